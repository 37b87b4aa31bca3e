// The free-hand selection in the real program under Wine, beside the shell
// stand-in, with the real mouse: the tool is chosen on the selection radial
// (a click on the empty desktop opens it, a stroke upwards picks the
// free-hand line); while the left button is held the stroke's outline is
// drawn, and with the release it is gone.
#include "desktop/integration/ScreenPictures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using tz2test::describe;
using tz2test::differingBox;
using tz2test::Picture;
using tz2test::pixelX;
using tz2test::pixelY;
using tz2test::RealInput;
using tz2test::RunningDesktop;

class Selection : public tz2test::DesktopCase {
protected:
    Selection() : DesktopCase(L"freehand") {}
};

TEST_F(Selection, TheFreeHandOutlineGoesWithTheRelease)
{
    RunningDesktop& orvide = this->orvide();
    const LayoutSnapshot& start = m_Start;

    // The stroke goes round an empty part of the desktop: the first of a few
    // places that holds no icon (where the listing put them varies), away
    // from the top bar and the info panel.
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    const POINT shape[] = {{0, 0}, {w / 8, -h / 20}, {w / 6, h / 12}, {w / 20, h / 8}, {10, 10}};
    auto regionAt = [&](const POINT& origin) {
        RECT region = {w, h, 0, 0};
        for (const POINT& point : shape) {
            region.left = std::min<LONG>(region.left, origin.x + point.x - 30);
            region.top = std::min<LONG>(region.top, origin.y + point.y - 30);
            region.right = std::max<LONG>(region.right, origin.x + point.x + 30);
            region.bottom = std::max<LONG>(region.bottom, origin.y + point.y + 30);
        }
        return region;
    };
    auto holdsNoIcon = [&](const RECT& region) {
        if (region.top < 80 || region.bottom > h - 160 || region.right > w - 20) return false;
        for (const IconRecord& record : start.icons) {
            const int left = pixelX(record.position.x) - 40, top = pixelY(record.position.y) - 40;
            const int right = pixelX(record.position.x + record.size) + 40;
            const int bottom = pixelY(record.position.y + record.size) + 60;
            if (left < region.right && right > region.left && top < region.bottom && bottom > region.top) return false;
        }
        return true;
    };
    POINT origin = {-1, -1};
    for (const POINT& candidate : {POINT{w / 20, h / 4}, POINT{w * 7 / 10, h / 4}, POINT{w / 20, h / 2},
                                   POINT{w * 7 / 10, h / 2}, POINT{w * 2 / 5, h / 6}})
        if (origin.x < 0 && holdsNoIcon(regionAt(candidate))) origin = candidate;
    std::string icons;
    for (const IconRecord& record : start.icons)
        icons += " " + std::to_string(pixelX(record.position.x)) + "," + std::to_string(pixelY(record.position.y)) +
                 "+" + std::to_string(pixelX(record.size));
    ASSERT_GE(origin.x, 0) << "no empty part of the desktop for the stroke; the icons at" << icons;
    std::vector<POINT> path;
    for (const POINT& point : shape) path.push_back(POINT{origin.x + point.x, origin.y + point.y});
    const RECT around = regionAt(origin);

    // A click on the empty desktop opens the selection radial; a stroke
    // upwards from its middle picks the free-hand line.
    RealInput input = orvide.input();
    const POINT radial = {(around.left + around.right) / 2, (around.top + around.bottom) / 2 + 20};
    ASSERT_TRUE(input.moveTo(radial.x, radial.y).send());
    ASSERT_TRUE(orvide.waitUntilStill());
    const Picture noRadial(orvide.screenshot());
    ASSERT_TRUE(input.leftClick().send());
    ASSERT_TRUE(orvide.waitUntilStill());
    const Picture withRadial(orvide.screenshot());
    const RECT opened = differingBox(noRadial, withRadial, tz2test::wholeOf(noRadial));
    ASSERT_GT(opened.right - opened.left, 40)
        << "the radial at " << radial.x << "," << radial.y << ": " << describe(opened);
    ASSERT_TRUE(input.leftDown().moveTo(radial.x, radial.y - 40).moveTo(radial.x, radial.y - 80).leftUp().send());
    ASSERT_TRUE(orvide.waitUntilStill());

    // The picture with the pointer where the stroke ends, before it.
    const POINT end = path.back();
    ASSERT_TRUE(input.moveTo(end.x, end.y).send());
    ASSERT_TRUE(orvide.waitUntilStill());
    const Picture before(orvide.screenshot());

    ASSERT_TRUE(input.moveTo(path[0].x, path[0].y).leftDown().send());
    for (const POINT& point : path) ASSERT_TRUE(input.moveTo(point.x, point.y).send());
    // Sent is not drawn yet: the picture once the held stroke is on the screen.
    ASSERT_TRUE(orvide.waitUntilStill());
    const Picture held(orvide.screenshot());
    const RECT outline = differingBox(before, held, around);
    EXPECT_GT(outline.right - outline.left, w / 8) << "the outline while the button is held: " << describe(outline);

    ASSERT_TRUE(input.leftUp().send());
    ASSERT_TRUE(orvide.waitUntilStill());
    const Picture after(orvide.screenshot());
    const RECT left = differingBox(before, after, around);
    EXPECT_LE(left.right - left.left, 0) << "what the release left of the outline: " << describe(left);
}

} // namespace
