#include "fund/math/Angle.h"

#include "fund/math/MathConstants.h"

#include <cmath>

namespace tz2 {

namespace {

// Angle of (x, y) from +x towards +y by quadrant, all tests exact, so that
// the axis directions give exactly 0, pi/2, pi and 3 pi/2.
float planarAngle(float x, float y)
{
    if (x == 0.0f && y == 0.0f) return 0.0f;
    if (y == 0.0f) return x > 0.0f ? 0.0f : PI;
    if (x == 0.0f) return y > 0.0f ? HALF_PI : PI * 1.5f;
    if (x > 0.0f && y > 0.0f) return std::atan(y / x);
    if (x < 0.0f && y > 0.0f) return PI - std::atan(y / -x);
    if (x < 0.0f) return PI + std::atan(-y / -x);
    // Just below +x the difference can round up to 2 pi itself; that angle
    // is 0, and callers that cut the circle into sectors rely on the range.
    const float angle = TWO_PI - std::atan(-y / x);
    return angle < TWO_PI ? angle : 0.0f;
}

} // namespace

void vectorToAngle(float& angle, const Vector2Float& v) { angle = planarAngle(v.x, v.y); }

void directionToAngles(float& yaw, float& pitch, const Vector3Float& direction)
{
    yaw = planarAngle(direction.x, direction.z);
    const float horizontal = std::sqrt(direction.x * direction.x + direction.z * direction.z);
    if (horizontal > 0.0f) {
        const float elevation = std::atan(std::fabs(direction.y) / horizontal);
        pitch = direction.y < 0.0f ? -elevation : elevation;
    } else {
        pitch = direction.y > 0.0f ? HALF_PI : -HALF_PI;
    }
}

} // namespace tz2
