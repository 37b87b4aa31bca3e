/*
 * Pins down the arithmetic and memory layout of the two-component vectors, mostly with float
 * coordinates. Results that floats can hold exactly are compared exactly, while those that pass
 * through a square root or a decimal fraction get a tolerance. The zero vector is the special
 * input: normalize leaves it as it is, and projecting onto it leaves the output as the caller set
 * it.
 */
#include "fund/math/Vector2.h"

#include <gtest/gtest.h>

#include <type_traits>

using tz2::Vector2Float;
using tz2::Vector2Int;

TEST(Vector2, ArePlainValues)
{
    static_assert(sizeof(Vector2Float) == 8 && sizeof(Vector2Int) == 8, "two 32-bit components");
    static_assert(std::is_trivially_copyable<Vector2Float>::value, "plain value");
    static_assert(std::is_trivially_copyable<Vector2Int>::value, "plain value");
    const Vector2Int p(-3, 4);
    Vector2Int copy(0, 0);
    copy = p;
    EXPECT_EQ(copy.x, -3);
    EXPECT_EQ(copy.y, 4);
}

TEST(Vector2Float, ArithmeticIsComponentwise)
{
    Vector2Float v(1, 2);
    v += Vector2Float(3, 4);
    EXPECT_EQ(v, Vector2Float(4, 6));
    v *= 2;
    EXPECT_EQ(v, Vector2Float(8, 12));
    v /= 4;
    EXPECT_EQ(v, Vector2Float(2, 3));
    EXPECT_EQ(v * 3, Vector2Float(6, 9));
    EXPECT_EQ(v + Vector2Float(1, 1), Vector2Float(3, 4));
    EXPECT_EQ(v - Vector2Float(5, 1), Vector2Float(-3, 2)); // this minus other
    v.set(-1, 7);
    EXPECT_EQ(v, Vector2Float(-1, 7));
    EXPECT_FLOAT_EQ(Vector2Float(3, 4).length(), 5.0f);
    EXPECT_FLOAT_EQ(tz2::dot(Vector2Float(1, 2), Vector2Float(3, -4)), -5.0f);
}

TEST(Vector2Float, DivisionIsATrueDivision)
{
    // 10 / 3 and 10 * (1/3) differ in the last bit for floats.
    Vector2Float v(10, 10);
    v /= 3.0f;
    const float three = 3.0f;
    EXPECT_EQ(v.x, 10.0f / three);
}

TEST(Vector2Float, NormalizeScalesToUnitLengthAndKeepsZero)
{
    struct Case {
        const char* name;
        Vector2Float input;
        Vector2Float expected;
    };
    // The vector 3, 4 has length 5, so the result is 3/5 and 4/5. Neither fraction is exact in
    // binary, hence the tolerance below.
    const Case cases[] = {
        {"zero stays zero", {0, 0}, {0, 0}},
        {"3 4", {3, 4}, {0.6f, 0.8f}},
        {"negative", {0, -2}, {0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector2Float v = c.input;
        v.normalize();
        EXPECT_NEAR(v.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-6f);
    }
}

TEST(Vector2Float, ProjectOntoDirection)
{
    struct Case {
        const char* name;
        Vector2Float onto;
        Vector2Float v;
        Vector2Float expected;
    };
    // Expected is onto * dot(onto, v) / dot(onto, onto), so the length of the direction cancels
    // out. For 0, 5 and 2, 3 that is 15 / 25 = 0.6 times 5, which gives y = 3.
    const Case cases[] = {
        {"onto x axis", {1, 0}, {2, 3}, {2, 0}},   {"onto long y axis", {0, 5}, {2, 3}, {0, 3}},
        {"onto diagonal", {1, 1}, {2, 0}, {1, 1}}, {"perpendicular", {0, 1}, {4, 0}, {0, 0}},
        {"opposite", {-2, 0}, {3, 1}, {3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at 9, 9 so that a component left unwritten shows up.
        Vector2Float out(9, 9);
        tz2::project(out, c.onto, c.v);
        EXPECT_NEAR(out.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(out.y, c.expected.y, 1e-6f);
    }

    Vector2Float untouched(9, 9);
    tz2::project(untouched, Vector2Float(0, 0), Vector2Float(2, 3));
    EXPECT_EQ(untouched, Vector2Float(9, 9));
}
