// Angle constants of the engine's math, as 32-bit floats.
//
// Compile-time constants, so they hold their values from the first
// instruction on and no static initialiser of another file can see them
// unset. The values equal the float results of atan2(1, 1) * 4, pi + pi,
// pi * 0.5, pi * (1/180 as a float) and 180 / pi.
//
// Angles are radians everywhere; DEG_TO_RAD converts the few degree values
// (Transformation rotations, sprite rotation, the camera's mouse rotation).
#pragma once

namespace tz2 {

constexpr float PI = 3.14159265358979323846f;      // 3.1415927
constexpr float TWO_PI = PI + PI;                  // 6.2831855
constexpr float HALF_PI = PI * 0.5f;               // 1.5707964
constexpr float DEG_TO_RAD = PI * (1.0f / 180.0f); // 0.017453294
constexpr float RAD_TO_DEG = 180.0f / PI;          // 57.295776

} // namespace tz2
