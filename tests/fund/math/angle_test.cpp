/*
 * Pins the float constants and the two conversions from vectors to angles. Constants are mostly
 * compared for exact equality, because one particular rounding is expected, while angles get a
 * tolerance of 1e-6. Both conversion tests walk a table and preload the outputs with -99, so an
 * output that is never written fails the comparison.
 */
#include "fund/math/Angle.h"
#include "fund/math/MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>

using tz2::PI;
using tz2::Vector2Float;
using tz2::Vector3Float;

// Usable while other files' static initialisers run: fixed at compile time.
static_assert(tz2::PI > 3.14159f && tz2::PI < 3.1416f, "pi is a compile-time constant");
// Doubling a float only changes its exponent, so this comparison can be exact.
static_assert(tz2::TWO_PI == tz2::PI + tz2::PI, "two pi");

TEST(MathConstants, EqualTheFloatResultsOfTheirDefinitions)
{
    // Computed in double and rounded to float once, at the end.
    const float pi = static_cast<float>(std::atan2(1.0, 1.0) * 4.0);
    EXPECT_EQ(tz2::PI, pi);
    EXPECT_EQ(tz2::PI, 3.1415927f);
    EXPECT_EQ(tz2::TWO_PI, 6.2831855f);
    EXPECT_EQ(tz2::HALF_PI, 1.5707964f);
    EXPECT_EQ(tz2::DEG_TO_RAD, pi * (1.0f / 180.0f));
    EXPECT_EQ(tz2::DEG_TO_RAD, 0.017453294f);
    EXPECT_EQ(tz2::RAD_TO_DEG, 180.0f / pi);
    EXPECT_EQ(tz2::RAD_TO_DEG, 57.295776f);
    // DEG_TO_RAD is already rounded, so multiplying back may miss PI by a last bit.
    EXPECT_NEAR(tz2::DEG_TO_RAD * 180.0f, tz2::PI, 1e-6f);
}

TEST(Angles, DefaultIsZero)
{
    const tz2::Angles angles;
    EXPECT_EQ(angles.x, 0.0f);
    EXPECT_EQ(angles.y, 0.0f);
    EXPECT_EQ(angles.z, 0.0f);
}

TEST(Angles, VectorToAngleCoversEveryQuadrantAndAxis)
{
    struct Case {
        const char* name;
        Vector2Float v;
        float expected;
    };
    // Angles run from +x towards +y in [0, 2*PI). For {1, -3} the arctangent is about -1.249, and
    // adding a full turn gives 5.034. For y = -1e-8 that sum would round to 2*PI itself, outside
    // the range, so 0 is expected.
    const Case cases[] = {
        {"zero", {0, 0}, 0},
        {"+x", {2, 0}, 0},
        {"-x", {-1, 0}, PI},
        {"+y", {0, 3}, PI / 2},
        {"-y", {0, -1}, PI * 1.5f},
        {"first quadrant", {1, 1}, PI / 4},
        {"second quadrant", {-1, 1}, PI * 0.75f},
        {"third quadrant", {-1, -1}, PI * 1.25f},
        {"fourth quadrant", {1, -1}, PI * 1.75f},
        {"steep fourth", {1, -3}, 2 * PI - std::atan(3.0f)},
        {"just below +x wraps to 0", {1, -1e-8f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float angle = -99;
        tz2::vectorToAngle(angle, c.v);
        EXPECT_NEAR(angle, c.expected, 1e-6f);
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 2 * PI);
    }
}

TEST(Angles, DirectionToAnglesGivesYawInXZAndPitchUp)
{
    struct Case {
        const char* name;
        Vector3Float direction;
        float yaw;
        float pitch;
    };
    // Yaw treats z as the second axis, and pitch compares y with the horizontal length: {0, -2,
    // -2} drops 2 over a length of 2, giving -PI / 4. The zero vector shares the result of
    // straight down.
    const Case cases[] = {
        {"straight up", {0, 1, 0}, 0, PI / 2},      {"straight down", {0, -2, 0}, 0, -PI / 2},
        {"zero vector", {0, 0, 0}, 0, -PI / 2},     {"+x level", {1, 0, 0}, 0, 0},
        {"+z level", {0, 0, 1}, PI / 2, 0},         {"-x -z level", {-1, 0, -1}, PI * 1.25f, 0},
        {"+x -z level", {1, 0, -1}, PI * 1.75f, 0}, {"just below +x wraps to 0", {1, 0, -1e-8f}, 0, 0},
        {"up at 45 degrees", {1, 1, 0}, 0, PI / 4}, {"down at 45 degrees", {0, -2, -2}, PI * 1.5f, -PI / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float yaw = -99, pitch = -99;
        tz2::directionToAngles(yaw, pitch, c.direction);
        EXPECT_NEAR(yaw, c.yaw, 1e-6f);
        EXPECT_LT(yaw, 2 * PI);
        EXPECT_NEAR(pitch, c.pitch, 1e-6f);
    }
}
