// A ray of the engine's 3D math: the points origin + t * direction, t >= 0.
//
// The direction need not have length 1. A plain value; the default
// constructor leaves the components unset.
#pragma once

#include "fund/math/Vector3Float.h"

namespace tz2 {

class Ray {
public:
    Vector3Float origin;
    Vector3Float direction;

    Ray() = default; // components unset
    Ray(const Vector3Float& origin, const Vector3Float& direction) : origin(origin), direction(direction) {}
};

} // namespace tz2
