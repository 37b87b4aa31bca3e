// A triangle of the engine's 3D math: three corners in the order a, b, c.
//
// A plain value; the default constructor leaves the corners unset.
#pragma once

#include "fund/math/Vector3Float.h"

namespace tz2 {

class Triangle {
public:
    Vector3Float a;
    Vector3Float b;
    Vector3Float c;

    Triangle() = default; // corners unset
    Triangle(const Vector3Float& a, const Vector3Float& b, const Vector3Float& c) : a(a), b(b), c(c) {}
};

} // namespace tz2
