/*
 * Checks the three-component float vector: layout, arithmetic, normalize, dot and cross products,
 * and the rotations about the axes. The rotation tests fix two conventions that callers depend on,
 * the sense in which each axis turns and the order in which a combined rotation applies its
 * angles. Results that involve sines, cosines or roots go through expectNear, the others are
 * mostly compared exactly.
 */
#include "fund/math/MathConstants.h"
#include "fund/math/Vector3Float.h"

#include <gtest/gtest.h>

#include <type_traits>

using tz2::Vector3Float;

namespace {

// The tolerance is absolute and applies to each component by itself, so it suits values around 1
// such as those used here.
void expectNear(const Vector3Float& actual, const Vector3Float& expected, float tolerance = 1e-6f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

} // namespace

TEST(Vector3Float, IsAPlainTwelveByteValue)
{
    static_assert(sizeof(Vector3Float) == 12, "x, y, z floats");
    static_assert(std::is_trivially_copyable<Vector3Float>::value, "plain value");
    const Vector3Float v(1, 2, 3);
    // Reading y and z through the address of x relies on the three floats lying next to each other
    // in that order, without padding.
    const float* components = &v.x;
    EXPECT_EQ(components[1], 2.0f);
    EXPECT_EQ(components[2], 3.0f);
}

TEST(Vector3Float, ArithmeticIsComponentwise)
{
    Vector3Float v(1, 2, 3);
    v += Vector3Float(10, 20, 30);
    EXPECT_EQ(v, Vector3Float(11, 22, 33));
    v -= Vector3Float(1, 2, 3);
    EXPECT_EQ(v, Vector3Float(10, 20, 30));
    EXPECT_EQ(v - Vector3Float(1, 1, 1), Vector3Float(9, 19, 29)); // this minus other
    EXPECT_EQ(v * 0.5f, Vector3Float(5, 10, 15));
    v *= -2;
    EXPECT_EQ(v, Vector3Float(-20, -40, -60));
    v.set(7, 8, 9);
    EXPECT_EQ(v, Vector3Float(7, 8, 9));
    // 4 + 9 + 36 = 49, whose root is 7.
    EXPECT_FLOAT_EQ(Vector3Float(2, 3, 6).length(), 7.0f);
}

TEST(Vector3Float, NormalizeScalesToUnitLengthAndKeepsZero)
{
    struct Case {
        const char* name;
        Vector3Float input;
        Vector3Float expected;
    };
    // The tiny case squares to about 1e-30, which a float still holds. A cut-off that took such
    // short vectors for zero would leave it unscaled and fail.
    const Case cases[] = {
        {"zero stays zero", {0, 0, 0}, {0, 0, 0}},
        {"3 0 4", {3, 0, 4}, {0.6f, 0, 0.8f}},
        {"negative axis", {0, -5, 0}, {0, -1, 0}},
        {"tiny", {1e-15f, 0, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3Float v = c.input;
        v.normalize();
        expectNear(v, c.expected);
    }
}

TEST(Vector3Float, DotAndCross)
{
    EXPECT_FLOAT_EQ(tz2::dot(Vector3Float(1, 2, 3), Vector3Float(4, -5, 6)), 12.0f);

    struct Case {
        const char* name;
        Vector3Float a, b, expected;
    };
    // The general case by components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3.
    const Case cases[] = {
        {"x cross y", {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {"y cross x", {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {"y cross z", {0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {"general", {1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
        {"parallel", {1, 2, 3}, {2, 4, 6}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3Float out(9, 9, 9);
        tz2::cross(out, c.a, c.b);
        EXPECT_EQ(out, c.expected);
        // The output may be one of the inputs.
        Vector3Float a = c.a;
        // With the output in place of the first input, x must not be stored before y and z are
        // computed: in the general case an early x of -3 would turn y into 3*4 + 3*6 = 30.
        tz2::cross(a, a, c.b);
        EXPECT_EQ(a, c.expected);
    }
}

TEST(Vector3Float, RotationsTurnTheVectorInTheirStatedSense)
{
    struct Case {
        const char* name;
        void (Vector3Float::*rotate)(float);
        Vector3Float from;
        Vector3Float to;
    };
    // About x and z the turn is the right-handed one. About y it runs the other way, +x to +z, so
    // the three cannot be swapped round as a cycle.
    const Case cases[] = {
        {"x takes +y to +z", &Vector3Float::rotateX, {0, 1, 0}, {0, 0, 1}},
        {"x takes +z to -y", &Vector3Float::rotateX, {0, 0, 1}, {0, -1, 0}},
        {"x keeps x", &Vector3Float::rotateX, {2, 0, 0}, {2, 0, 0}},
        {"y takes +x to +z", &Vector3Float::rotateY, {1, 0, 0}, {0, 0, 1}},
        {"y takes +z to -x", &Vector3Float::rotateY, {0, 0, 1}, {-1, 0, 0}},
        {"y keeps y", &Vector3Float::rotateY, {0, 3, 0}, {0, 3, 0}},
        {"z takes +x to +y", &Vector3Float::rotateZ, {1, 0, 0}, {0, 1, 0}},
        {"z takes +y to -x", &Vector3Float::rotateZ, {0, 1, 0}, {-1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3Float v = c.from;
        (v.*c.rotate)(tz2::HALF_PI);
        // The cosine of a float pi/2 is not exactly zero, so components that should vanish only
        // come close to it.
        expectNear(v, c.to);
    }
}

TEST(Vector3Float, RotateAppliesXThenZThenY)
{
    // (0,1,0): about x by pi/2 gives (0,0,1), about y by pi/2 then (-1,0,0).
    // Taking y first would leave (0,1,0) alone and end at (0,0,1).
    Vector3Float v(0, 1, 0);
    // The arguments are the angles about y, z and x, the reverse of the order in which they are
    // applied.
    v.rotate(tz2::HALF_PI, 0.0f, tz2::HALF_PI);
    expectNear(v, Vector3Float(-1, 0, 0));

    // (1,0,0): about z by pi/2 gives (0,1,0), which y then leaves alone.
    // Taking y first would give (0,0,1), which z leaves alone.
    Vector3Float w(1, 0, 0);
    w.rotate(tz2::HALF_PI, tz2::HALF_PI, 0.0f);
    expectNear(w, Vector3Float(0, 1, 0));
}
