// Angle routines: directions to angles, in radians.
#pragma once

#include "fund/math/Vector2.h"
#include "fund/math/Vector3Float.h"

namespace tz2 {

// Three angles; the camera reads x as yaw (about y), y as pitch (about z) and
// z as roll (about x). Zero after default construction.
class Angles {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Angles() = default;
    Angles(float x, float y, float z) : x(x), y(y), z(z) {}
};

// The angle of v measured from +x towards +y, in [0, 2 pi); 0 for (0, 0).
void vectorToAngle(float& angle, const Vector2Float& v);

// yaw: the angle of the (x, z) projection from +x towards +z, in [0, 2 pi).
// pitch: the elevation, positive when the direction points up, in
// [-pi/2, pi/2]; a vertical direction gives +-pi/2 and the zero vector -pi/2.
void directionToAngles(float& yaw, float& pitch, const Vector3Float& direction);

} // namespace tz2
