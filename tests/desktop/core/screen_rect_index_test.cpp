// The placement's rectangle index answers what a scan of every rectangle
// answers: touching edges meet, only the same space counts, the owner is
// left out, a removed owner's rectangles meet nothing, and rectangles too
// big for the grid or not a number are still compared.
#include "desktop/core/ScreenRectIndex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

struct Placed {
    tz2::RectFloat rect;
    int space;
    int owner;
    bool removed;
};

bool scanMeets(const std::vector<Placed>& placed, const tz2::RectFloat& rect, int space, const void* excluded)
{
    for (const Placed& each : placed)
        if (!each.removed && &each.owner != excluded && each.space == space && !each.rect.isDisjoint(rect)) return true;
    return false;
}

TEST(ScreenRectIndex, AnswersAsAScanOfEveryRectangle)
{
    std::vector<Placed> placed;
    placed.reserve(600);
    ScreenRectIndex index(0.02f);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> where(-0.5f, 1.5f), extent(0.0f, 0.05f);
    const auto randomRect = [&] {
        const float x = where(random), y = where(random);
        return tz2::RectFloat(x, y, x + extent(random), y + extent(random));
    };
    for (int i = 0; i < 500; ++i) {
        placed.push_back(Placed{randomRect(), i % 3, i, false});
        index.add(placed.back().rect, placed.back().space, &placed.back().owner);
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    placed.push_back(Placed{tz2::RectFloat(-100.0f, -100.0f, 100.0f, 100.0f), 0, 500, false});
    index.add(placed.back().rect, 0, &placed.back().owner);
    // Every seventh owner is placed again elsewhere: its old place goes.
    for (size_t i = 0; i < 500; i += 7) {
        index.remove(&placed[i].owner);
        placed[i].removed = true;
    }
    int meetings = 0;
    for (int i = 0; i < 2000; ++i) {
        const tz2::RectFloat rect = randomRect();
        const int space = i % 3;
        const void* excluded = &placed[size_t(i) % placed.size()].owner;
        const bool expected = scanMeets(placed, rect, space, excluded);
        meetings += expected;
        ASSERT_EQ(index.meets(rect, space, excluded), expected) << i;
    }
    EXPECT_GT(meetings, 100);
    EXPECT_LT(meetings, 1900);

    // Touching edges meet; the owner itself does not.
    ScreenRectIndex edges(0.05f);
    const int a = 0, b = 1;
    edges.add(tz2::RectFloat(0.1f, 0.1f, 0.2f, 0.2f), false, &a);
    EXPECT_TRUE(edges.meets(tz2::RectFloat(0.2f, 0.2f, 0.3f, 0.3f), false, &b));
    EXPECT_FALSE(edges.meets(tz2::RectFloat(0.2001f, 0.1f, 0.3f, 0.2f), false, &b));
    EXPECT_FALSE(edges.meets(tz2::RectFloat(0.1f, 0.1f, 0.2f, 0.2f), false, &a));
    EXPECT_FALSE(edges.meets(tz2::RectFloat(0.1f, 0.1f, 0.2f, 0.2f), true, &b)) << "another space";
    // A query that is not a number is compared with every rectangle, as a scan does.
    EXPECT_EQ(edges.meets(tz2::RectFloat(nan, nan, nan, nan), false, &b),
              !tz2::RectFloat(0.1f, 0.1f, 0.2f, 0.2f).isDisjoint(tz2::RectFloat(nan, nan, nan, nan)));
    // Removed, then added again: only the new place counts.
    edges.remove(&a);
    EXPECT_FALSE(edges.meets(tz2::RectFloat(0.1f, 0.1f, 0.2f, 0.2f), false, &b));
    edges.add(tz2::RectFloat(0.5f, 0.5f, 0.6f, 0.6f), false, &a);
    EXPECT_TRUE(edges.meets(tz2::RectFloat(0.55f, 0.55f, 0.7f, 0.7f), false, &b));
    edges.remove(&b); // never added: nothing changes
    EXPECT_TRUE(edges.meets(tz2::RectFloat(0.55f, 0.55f, 0.7f, 0.7f), false, &b));
}

} // namespace
