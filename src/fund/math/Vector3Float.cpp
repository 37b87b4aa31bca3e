/*
 * Computes lengths, rotations and cross products of 3D vectors. The axis rotations share one
 * planar helper and differ only in the pair of components they pass.
 */
#include "fund/math/Vector3Float.h"

#include <cmath>

namespace tz2 {

float Vector3Float::length() const { return std::sqrt(x * x + y * y + z * z); }

void Vector3Float::normalize()
{
    const float squared = x * x + y * y + z * z;
    if (squared > 0.0f) {
        const float inverse = 1.0f / std::sqrt(squared);
        x *= inverse;
        y *= inverse;
        z *= inverse;
    }
}

namespace {

// Turns the pair (a, b) by the angle in its own plane, from a towards b.
void rotatePair(float& a, float& b, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Both results are formed before either reference is written, because newB still needs the old
    // a.
    const float newA = c * a - s * b;
    const float newB = s * a + c * b;
    a = newA;
    b = newB;
}

} // namespace

void Vector3Float::rotateX(float angle) { rotatePair(y, z, angle); }

void Vector3Float::rotateY(float angle) { rotatePair(x, z, angle); }

void Vector3Float::rotateZ(float angle) { rotatePair(x, y, angle); }

void Vector3Float::rotate(float aroundY, float aroundZ, float aroundX)
{
    // Rotations about different axes do not commute, so reordering these calls changes the result.
    rotateX(aroundX);
    rotateZ(aroundZ);
    rotateY(aroundY);
}

void cross(Vector3Float& out, const Vector3Float& a, const Vector3Float& b)
{
    // Built in a local, since out may be a or b.
    const Vector3Float result(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    out = result;
}

} // namespace tz2
