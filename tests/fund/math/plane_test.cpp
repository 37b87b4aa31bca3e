/*
 * Checks the plane, ray and triangle value types and the intersection of a ray with a plane. A
 * plane holds its normal at the given length and d = normal · point, so its points p satisfy
 * normal · p = d. An intersection solves for the ray parameter t and counts only when t is not
 * negative.
 */
#include "fund/math/Plane.h"
#include "fund/math/Ray.h"
#include "fund/math/Triangle.h"

#include <gtest/gtest.h>

#include <type_traits>

using tz2::Plane;
using tz2::Ray;
using tz2::Vector3Float;

TEST(Geometry, ArePlainValues)
{
    static_assert(std::is_trivially_copyable<Plane>::value, "plain value");
    static_assert(std::is_trivially_copyable<Ray>::value, "plain value");
    static_assert(std::is_trivially_copyable<tz2::Triangle>::value, "plain value");
    const tz2::Triangle t(Vector3Float(1, 0, 0), Vector3Float(0, 1, 0), Vector3Float(0, 0, 1));
    const tz2::Triangle copy = t;
    EXPECT_EQ(copy.a, Vector3Float(1, 0, 0));
    EXPECT_EQ(copy.b, Vector3Float(0, 1, 0));
    EXPECT_EQ(copy.c, Vector3Float(0, 0, 1));
}

TEST(Plane, SetKeepsNormalAsGivenAndComputesD)
{
    Plane plane;
    plane.set(Vector3Float(0, 0, 5), Vector3Float(0, 0, 2));
    // The normal keeps its length of 2, which d must share: 2 * 5 = 10. Normalising only one of
    // them would move the plane.
    EXPECT_EQ(plane.normal, Vector3Float(0, 0, 2));
    EXPECT_FLOAT_EQ(plane.d, 10.0f);

    plane.set(Vector3Float(1, 2, 3), Vector3Float(-1, 1, 2));
    EXPECT_FLOAT_EQ(plane.d, 7.0f);
}

TEST(Plane, IntersectRay)
{
    Plane plane;
    plane.set(Vector3Float(0, 0, 5), Vector3Float(0, 0, 2)); // z = 5

    struct Case {
        const char* name;
        Ray ray;
        bool hits;
        Vector3Float hit;
    };
    // For the slanted ray t = (10 - 2*1) / (2*2) = 2, giving (2, 0, 5). An origin on the plane has
    // t = 0 and counts as a hit. A parallel ray has no single t and misses, even inside the plane.
    const Case cases[] = {
        {"straight at it", {{0, 0, 0}, {0, 0, 1}}, true, {0, 0, 5}},
        {"long direction", {{1, 2, 0}, {0, 0, 10}}, true, {1, 2, 5}},
        {"slanted", {{0, 0, 1}, {1, 0, 2}}, true, {2, 0, 5}},
        {"from the far side", {{0, 0, 9}, {0, 1, -2}}, true, {0, 2, 5}},
        {"origin on the plane", {{3, 3, 5}, {0, 0, 1}}, true, {3, 3, 5}},
        {"parallel", {{0, 0, 0}, {1, 0, 0}}, false, {}},
        {"parallel in the plane", {{0, 0, 5}, {0, 1, 0}}, false, {}},
        {"plane behind", {{0, 0, 6}, {0, 0, 1}}, false, {}},
        {"pointing away", {{0, 0, 0}, {0, 0, -1}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // On a miss the output must keep these values.
        Vector3Float hit(99, 99, 99);
        EXPECT_EQ(plane.intersectRay(hit, c.ray), c.hits);
        const Vector3Float expected = c.hits ? c.hit : Vector3Float(99, 99, 99);
        EXPECT_NEAR(hit.x, expected.x, 1e-5f);
        EXPECT_NEAR(hit.y, expected.y, 1e-5f);
        EXPECT_NEAR(hit.z, expected.z, 1e-5f);
    }
}
