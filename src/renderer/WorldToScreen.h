// A point of the 3D scene projected into renderer pixels, as the renderer
// would draw it with the camera: its current viewport, the camera's
// projection and view matrices and the identity as world matrix. The
// renderer's on-screen tests use it. Main thread only.
#pragma once

#include "fund/math/Vector2.h"
#include "fund/math/Vector3Float.h"

namespace tz2 {

class Camera;
class Renderer;

// x and y of the projected point, in pixels of the renderer's back buffer.
Vector2Float worldToScreen(Renderer& renderer, const Camera& camera, const Vector3Float& point);

} // namespace tz2
