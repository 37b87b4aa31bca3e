#include "fund/math/Plane.h"

namespace tz2 {

void Plane::set(const Vector3Float& point, const Vector3Float& newNormal)
{
    normal = newNormal;
    d = dot(newNormal, point);
}

bool Plane::intersectRay(Vector3Float& hit, const Ray& ray) const
{
    // A direction whose dot product with the normal rounds to zero as a
    // float counts as parallel.
    const float denominator = dot(ray.direction, normal);
    if (denominator == 0.0f) return false;
    const float t = (d - dot(ray.origin, normal)) / denominator;
    if (t < 0.0f) return false;
    Vector3Float point = ray.origin;
    point += ray.direction * t;
    hit = point;
    return true;
}

} // namespace tz2
