/*
 * Checks the float and int rectangles, given as left, top, right, bottom with y growing downwards.
 * Edges belong to the rectangle in each test: points on them are contained, and rectangles that
 * merely touch are not disjoint. The geometry checks use the float form, while the int form is
 * covered for layout and construction.
 */
#include "fund/math/Rect.h"

#include <gtest/gtest.h>

#include <type_traits>

using tz2::RectFloat;
using tz2::RectInt;
using tz2::Vector2Float;

TEST(Rect, DefaultIsZeroAndCopiesArePlain)
{
    static_assert(std::is_trivially_copyable<RectFloat>::value, "plain value");
    static_assert(std::is_trivially_copyable<RectInt>::value, "plain value");
    // Neither type has room for an extra field or padding.
    static_assert(sizeof(RectInt) == 16 && sizeof(RectFloat) == 16, "four 32-bit fields");
    EXPECT_EQ(RectFloat(), RectFloat(0, 0, 0, 0));
    EXPECT_EQ(RectInt(), RectInt(0, 0, 0, 0));
    const RectInt r(1, 2, 3, 4);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 3);
    EXPECT_EQ(r.bottom, 4);
}

TEST(RectFloat, ContainsPointWithEdgesInside)
{
    const RectFloat rect(1, 2, 5, 4);
    struct Case {
        const char* name;
        Vector2Float point;
        bool inside;
    };
    // Corners and edges test the inclusive comparisons; 0.999 and 5.001 lie just past them, each
    // breaking a single bound.
    const Case cases[] = {
        {"top left corner", {1, 2}, true},
        {"top right corner", {5, 2}, true},
        {"bottom left corner", {1, 4}, true},
        {"bottom right corner", {5, 4}, true},
        {"middle", {3, 3}, true},
        {"on left edge", {1, 3}, true},
        {"left of it", {0.999f, 3}, false},
        {"right of it", {5.001f, 3}, false},
        {"above", {3, 1.999f}, false},
        {"below", {3, 4.001f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rect.contains(c.point), c.inside);
    }
}

TEST(RectFloat, ContainsRectangleWhollyInside)
{
    const RectFloat rect(0, 0, 10, 10);
    struct Case {
        const char* name;
        RectFloat other;
        bool inside;
    };
    // Both rectangles may share edges, so a rectangle contains itself. One side outside is enough
    // to fail, as 11 > 10 does on the right. Containment has a direction: the enclosing rectangle
    // is not contained.
    const Case cases[] = {
        {"itself", {0, 0, 10, 10}, true},
        {"inner", {2, 3, 4, 5}, true},
        {"sharing the left edge", {0, 3, 4, 5}, true},
        {"over the right edge", {5, 5, 11, 6}, false},
        {"over the top edge", {5, -1, 6, 6}, false},
        {"enclosing", {-1, -1, 11, 11}, false},
        {"outside", {20, 20, 30, 30}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rect.contains(c.other), c.inside);
    }
}

TEST(RectFloat, DisjointOnlyWhenApartNotWhenTouching)
{
    const RectFloat rect(0, 0, 10, 10);
    struct Case {
        const char* name;
        RectFloat other;
        bool disjoint;
    };
    // A gap on one axis is enough. {11, 0, 20, 10} covers the same heights as rect, yet 11 > 10
    // separates them; with a left edge of 10 the strict comparison fails and they count as
    // touching.
    const Case cases[] = {
        {"shares right edge", {10, 0, 20, 10}, false},
        {"shares left edge", {-10, 0, 0, 10}, false},
        {"shares bottom edge", {0, 10, 10, 20}, false},
        {"shares top edge", {0, -10, 10, 0}, false},
        {"touches a corner", {10, 10, 12, 12}, false},
        {"overlaps", {5, 5, 15, 15}, false},
        {"inside", {2, 2, 3, 3}, false},
        {"one unit right", {11, 0, 20, 10}, true},
        {"one unit left", {-10, 0, -1, 10}, true},
        {"one unit below", {0, 11, 10, 20}, true},
        {"one unit above", {0, -10, 10, -1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rect.isDisjoint(c.other), c.disjoint);
        // Swapping the operands must not change the answer, which also exercises the opposite
        // side's comparison.
        EXPECT_EQ(c.other.isDisjoint(rect), c.disjoint);
    }
}
