// The middle button's zoom rectangle in the real program under Wine, beside
// the shell stand-in, with the real mouse: dragged to the right with the
// middle button held, the rectangle between the press and the pointer is
// shown (the desktop around it dimmed, the inside as it was); the release
// zooms the view into it and nothing is dimmed any more.
#include "desktop/integration/ScreenPictures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

using tz2test::describe;
using tz2test::differingBox;
using tz2test::Picture;
using tz2test::RealInput;
using tz2test::RunningDesktop;

class ZoomRectangle : public tz2test::DesktopCase {
protected:
    ZoomRectangle() : DesktopCase(L"zoomrect") {}
};

TEST_F(ZoomRectangle, IsShownWhileTheMiddleButtonIsHeldAndTheReleaseZoomsIntoIt)
{
    RunningDesktop& orvide = this->orvide();
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    const POINT from = {w / 3, h / 3}, to = {w * 2 / 3, h * 2 / 3};

    // The pointer where the drag will end, before it.
    RealInput input = orvide.input();
    ASSERT_TRUE(input.moveTo(to.x, to.y).send());
    ASSERT_TRUE(orvide.waitUntilStill());
    const Picture before(orvide.screenshot());
    ASSERT_GT(before.width, to.x + 40);

    // Rightwards first: a rectangle to zoom into, then to its far corner.
    ASSERT_TRUE(input.moveTo(from.x, from.y).middleDown().moveTo(from.x + 40, from.y).moveTo(to.x, to.y).send());
    ASSERT_TRUE(orvide.waitUntilStill());
    const Picture held(orvide.screenshot());
    // Across its middle row: the inside as before, the sides dimmed.
    const int row = (from.y + to.y) / 2;
    int insideChanged = 0, outside = 0, outsideChanged = 0;
    for (int x = from.x + 3; x < to.x - 3; ++x)
        if (held.at(x, row) != before.at(x, row)) ++insideChanged;
    for (int x = 0; x < before.width; ++x) {
        if (x > from.x - 3 && x < to.x + 3) continue;
        ++outside;
        if (held.at(x, row) != before.at(x, row)) ++outsideChanged;
    }
    EXPECT_EQ(insideChanged, 0) << "inside the rectangle, row " << row;
    EXPECT_GT(outsideChanged, outside * 9 / 10)
        << "beside the rectangle, row " << row << ": " << outsideChanged << " of " << outside << " pixels dimmed";

    // The release moves the camera into it: the picture grows beyond the
    // rectangle, and what lay outside is no longer dimmed.
    ASSERT_TRUE(input.middleUp().send());
    ASSERT_TRUE(orvide.waitUntilStill());
    const Picture after(orvide.screenshot());
    const RECT grown = differingBox(before, after, tz2test::wholeOf(before));
    EXPECT_GT(grown.right - grown.left, to.x - from.x) << "what the zoom changed: " << describe(grown);
    for (const POINT corner : {POINT{20, 100}, POINT{20, h - 20}, POINT{w - 20, h - 20}})
        EXPECT_EQ(after.at(corner.x, corner.y), before.at(corner.x, corner.y))
            << "not dimmed at " << corner.x << "," << corner.y;
}

} // namespace
