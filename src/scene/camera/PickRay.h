// Pick rays: the world ray through a pixel of the viewport.
//
// (x, y) is a pixel position and (width, height) the viewport size, all in
// pixels with y growing downwards. The pixel is taken to view space as
// ((2x / width - 1) / P11, -(2y / height - 1) / P22, 1), with P11 and P22
// the projection's elements 0 and 5, and then to world space through the
// inverse of the view matrix (a singular view counts as the identity). The
// ray starts at the eye, the inverse view's translation row. Left-handed,
// row vectors.
#pragma once

#include "fund/math/Matrix4.h"
#include "fund/math/Ray.h"
#include "fund/math/Vector3Float.h"

namespace tz2 {

// The pick ray with a unit direction.
void computePickRay(Ray& out, int x, int y, int width, int height, const Matrix4& projection, const Matrix4& view);

// The same ray with the direction as computed: its view-space z component
// is 1, so a point at view depth z is origin + direction * z.
Ray computePickRayUnnormalized(int x, int y, int width, int height, const Matrix4& projection, const Matrix4& view);

// As computePickRay with the view looking from (0, 0, 0) towards `at`.
void computePickRayLookAt(Ray& out, int x, int y, int width, int height, const Matrix4& projection,
                          const Vector3Float& at, const Vector3Float& up);

} // namespace tz2
