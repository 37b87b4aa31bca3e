// A plane in constant-normal form: the points p with dot(normal, p) == d.
//
// The normal need not have length 1. The side it points to is the inner
// side: dot(normal, p) - d > 0 there (the view frustum relies on this). A
// plain value; the default constructor leaves the components unset.
#pragma once

#include "fund/math/Ray.h"
#include "fund/math/Vector3Float.h"

namespace tz2 {

class Plane {
public:
    Vector3Float normal;
    float d;

    Plane() = default; // components unset
    Plane(const Vector3Float& normal, float d) : normal(normal), d(d) {}

    // The plane through `point` with `normal` stored as given (not
    // normalised): d = dot(normal, point).
    void set(const Vector3Float& point, const Vector3Float& normal);

    // Where the ray meets the plane. False, with `hit` untouched, when the
    // ray runs parallel to the plane or the plane lies behind its origin; a
    // hit exactly at the origin counts.
    bool intersectRay(Vector3Float& hit, const Ray& ray) const;
};

} // namespace tz2
