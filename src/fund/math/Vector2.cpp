/*
 * Measures, normalises and projects 2D vectors, testing the squared length before dividing by it.
 */
#include "fund/math/Vector2.h"

#include <cmath>

namespace tz2 {

float Vector2Float::length() const { return std::sqrt(x * x + y * y); }

void Vector2Float::normalize()
{
    const float squared = x * x + y * y;
    if (squared > 0.0f) {
        const float inverse = 1.0f / std::sqrt(squared);
        x *= inverse;
        y *= inverse;
    }
}

void project(Vector2Float& out, const Vector2Float& onto, const Vector2Float& v)
{
    const float squared = dot(onto, onto);
    if (squared <= 0.0f) return;
    // (3, 4) onto (2, 0) gives 6 / 4 = 1.5, hence (3, 0).
    out = onto * (dot(v, onto) / squared);
}

} // namespace tz2
