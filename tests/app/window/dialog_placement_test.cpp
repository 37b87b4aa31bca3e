// Where the program's dialogs open on a work area: centred, and a dialog
// shown beside others where it covers none of them, or the least of them
// when the area has no room for that.
#include "app/window/DialogPlacement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tz2::RectInt;

std::string text(const RectInt& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

long long overlap(const RectInt& a, const RectInt& b)
{
    const long long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

bool inside(const RectInt& outer, const RectInt& r)
{
    return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right && r.bottom <= outer.bottom;
}

TEST(DialogPlacement, CentredOnTheWorkAreaAndFromItsCornerWhenLarger)
{
    // A work area beside a taskbar at the left, on a second monitor.
    const RectInt area(1320, 0, 2560, 760);
    EXPECT_EQ(text(tz2::centredIn(area, 400, 200)), text(RectInt(1740, 280, 2140, 480)));
    EXPECT_EQ(text(tz2::centredIn(area, 2000, 900)), text(RectInt(1320, 0, 3320, 900))) << "larger: its corner";
}

TEST(DialogPlacement, ADialogBesideOthersCoversNoneWhereThereIsRoom)
{
    // The scene editor's three as the W key opens them (Add, Edit, the
    // tree), at their sizes in pixels, on a full-HD work area.
    const RectInt area(0, 0, 1920, 1040);
    const RectInt add = tz2::placeApart(area, 789, 220, {});
    EXPECT_EQ(text(add), text(tz2::centredIn(area, 789, 220))) << "the first one centred";
    const RectInt edit = tz2::placeApart(area, 375, 670, {add});
    EXPECT_EQ(overlap(edit, add), 0) << text(edit);
    EXPECT_TRUE(inside(area, edit)) << text(edit);
    const RectInt tree = tz2::placeApart(area, 390, 700, {add, edit});
    EXPECT_EQ(overlap(tree, add) + overlap(tree, edit), 0) << text(tree);
    EXPECT_TRUE(inside(area, tree)) << text(tree);
}

TEST(DialogPlacement, WithoutRoomTheLeastCoveredPlaceInTheArea)
{
    // Two dialogs of 450 px across a work area of 1000, the first centred:
    // the second cannot stand apart; it covers no more of the first than it
    // must anywhere in the area.
    const RectInt area(0, 0, 1000, 700);
    const RectInt first = tz2::placeApart(area, 450, 650, {});
    const RectInt second = tz2::placeApart(area, 450, 650, {first});
    EXPECT_TRUE(inside(area, second)) << text(second);
    long long least = -1;
    for (int left = 0; left <= 550; left += 5)
        for (int top = 0; top <= 50; top += 5) {
            const long long covered = overlap(RectInt(left, top, left + 450, top + 650), first);
            if (least < 0 || covered < least) least = covered;
        }
    EXPECT_EQ(overlap(second, first), least) << text(second);
    EXPECT_GT(least, 0);
}

} // namespace
