// Projecting a scene point into renderer pixels.
#include "renderer/WorldToScreen.h"

#include "renderer/Renderer.h"
#include "scene/camera/Camera.h"
#include "scene/renderstate/Viewport.h"

#include <d3dx9math.h>

namespace tz2 {

namespace {

// The engine's matrices have Direct3D's layout: row vectors, translation in
// the fourth row.
D3DXMATRIX toD3D(const Matrix4& matrix) { return D3DXMATRIX(matrix.data()); }

} // namespace

Vector2Float worldToScreen(Renderer& renderer, const Camera& camera, const Vector3Float& point)
{
    Viewport viewport;
    renderer.getViewport(viewport);
    D3DVIEWPORT9 port;
    port.X = viewport.getX();
    port.Y = viewport.getY();
    port.Width = viewport.getWidth();
    port.Height = viewport.getHeight();
    port.MinZ = viewport.getMinZ();
    port.MaxZ = viewport.getMaxZ();
    const D3DXMATRIX projection = toD3D(camera.getProjectionMatrix());
    const D3DXMATRIX view = toD3D(camera.getViewMatrix());
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    const D3DXVECTOR3 in(point.x, point.y, point.z);
    D3DXVECTOR3 out(0.0f, 0.0f, 0.0f);
    D3DXVec3Project(&out, &in, &port, &projection, &view, &world);
    return Vector2Float(out.x, out.y);
}

} // namespace tz2
