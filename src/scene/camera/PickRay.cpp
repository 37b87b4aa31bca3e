/*
 * Turns a viewport pixel into a world ray by undoing the projection scales and then the view
 * matrix, with all variants sharing the unnormalised computation.
 */
#include "scene/camera/PickRay.h"

namespace tz2 {

Ray computePickRayUnnormalized(int x, int y, int width, int height, const Matrix4& projection, const Matrix4& view)
{
    // The casts avoid integer division. At width 800, x = 400 gives 0 and x = 0 gives -1 / m[0].
    const float vx = (2.0f * static_cast<float>(x) / static_cast<float>(width) - 1.0f) / projection.m[0];
    const float vy = -(2.0f * static_cast<float>(y) / static_cast<float>(height) - 1.0f) / projection.m[5];

    Matrix4 inverse; // identity, kept when the view is singular
    view.getInverse(inverse);
    const float* m = inverse.m;

    const Vector3Float direction(vx * m[0] + vy * m[4] + m[8], vx * m[1] + vy * m[5] + m[9],
                                 vx * m[2] + vy * m[6] + m[10]);
    const Vector3Float origin(m[12], m[13], m[14]);
    return Ray(origin, direction);
}

void computePickRay(Ray& out, int x, int y, int width, int height, const Matrix4& projection, const Matrix4& view)
{
    out = computePickRayUnnormalized(x, y, width, height, projection, view);
    out.direction.normalize();
}

void computePickRayLookAt(Ray& out, int x, int y, int width, int height, const Matrix4& projection,
                          const Vector3Float& at, const Vector3Float& up)
{
    Matrix4 view;
    // With the eye at the origin, the ray starts there too.
    view.setLookAt(Vector3Float(0.0f, 0.0f, 0.0f), at, up);
    computePickRay(out, x, y, width, height, projection, view);
}

} // namespace tz2
