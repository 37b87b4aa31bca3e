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

TEST(ScreenRectIndex, AnswersAsAScanWhileThousandsOfOwnersComeAndGo)
{
    // Far more cells and owners than the tables start with, spread wide
    // (keys of large and negative cells), each owner placed up to three
    // times (two rectangles each, the old ones given up), queried between.
    constexpr int kOwners = 3000;
    std::vector<Placed> placed;
    placed.reserve(6 * kOwners);
    std::vector<int> owners(kOwners);
    ScreenRectIndex index(0.05f);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> where(-60.0f, 60.0f), extent(0.0f, 0.2f), chance(0.0f, 1.0f);
    const auto randomRect = [&](float x, float y) {
        return tz2::RectFloat(x, y, x + extent(random), y + extent(random));
    };
    const auto place = [&](int owner) {
        const float x = where(random), y = where(random);
        for (int piece = 0; piece < 2; ++piece) {
            placed.push_back(Placed{randomRect(x, y + 0.2f * float(piece)), owner % 2, owner, false});
            index.add(placed.back().rect, placed.back().space, &owners[size_t(owner)]);
        }
    };
    const auto giveUp = [&](int owner) {
        index.remove(&owners[size_t(owner)]);
        for (Placed& each : placed)
            if (each.owner == owner) each.removed = true;
    };
    const auto scan = [&](const tz2::RectFloat& rect, int space, int excluded) {
        for (const Placed& each : placed)
            if (!each.removed && each.owner != excluded && each.space == space && !each.rect.isDisjoint(rect))
                return true;
        return false;
    };
    int meetings = 0, queries = 0;
    for (int round = 0; round < 3; ++round)
        for (int owner = 0; owner < kOwners; ++owner) {
            if (round > 0) {
                if (chance(random) < 0.5f) continue;
                giveUp(owner);
            }
            place(owner);
            if (owner % 3 != 0) continue;
            // Near an icon already placed, where meetings are likely.
            const Placed& near = placed[size_t(random()) % placed.size()];
            const tz2::RectFloat rect = randomRect(near.rect.left + 0.1f * chance(random), near.rect.top);
            const int space = owner % 2, excluded = int(random() % kOwners);
            const bool expected = scan(rect, space, excluded);
            meetings += expected;
            ++queries;
            ASSERT_EQ(index.meets(rect, space, &owners[size_t(excluded)]), expected) << round << " " << owner;
        }
    EXPECT_GT(meetings, queries / 10);
    EXPECT_LT(meetings, queries - queries / 10);
}

} // namespace
