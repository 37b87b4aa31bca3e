// The popup menus in the real program under Wine, beside the shell
// stand-in on a copy of the fixture desktop, with the real mouse
// (SendInput): a right click on a fixture icon opens the icon menu's panel
// at the pointer, once its opening is over; a left click on the empty
// desktop closes it again. The icon menu of one text file ends with its
// "Properties" row, whose click asks the shell for the file's properties.
#include "desktop/integration/ScreenPictures.h"

#include "desktop/base/IconKind.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using tz2test::Deadline;
using tz2test::describe;
using tz2test::DesktopFolders;
using tz2test::differingBox;
using tz2test::Picture;
using tz2test::pixelX;
using tz2test::pixelY;
using tz2test::RealInput;
using tz2test::RunningDesktop;
using tz2test::ShellStandIn;

std::wstring nameOf(const std::wstring& path) { return path.substr(path.find_last_of(L"\\/") + 1); }

TEST(Menus, RightClickOnAFixtureIconOpensItsMenuAtThePointerAndAPressClosesIt)
{
    const Deadline deadline;
    const DesktopFolders folders(L"iconmenu");
    ASSERT_TRUE(folders.fillDesktop());
    ShellStandIn shell(folders.work, L"bottom");
    ASSERT_TRUE(shell.waitUntilReady(deadline));
    RunningDesktop orvide(folders, deadline);
    ASSERT_TRUE(orvide.waitUntilStarted());
    ASSERT_TRUE(orvide.waitUntilStill());
    LayoutSnapshot start;
    ASSERT_TRUE(folders.currentSnapshot(start));
    const IconRecord* icon = nullptr;
    for (const IconRecord& record : start.icons)
        if (nameOf(record.path) == L"readme.txt") icon = &record;
    ASSERT_NE(icon, nullptr);
    const int x = pixelX(icon->position.x + icon->size / 2.0f), y = pixelY(icon->position.y + icon->size / 2.0f);

    // The pointer's place at rest: the empty desktop below the icons, away
    // from the screen's edges.
    const int restX = GetSystemMetrics(SM_CXSCREEN) / 4, restY = GetSystemMetrics(SM_CYSCREEN) * 3 / 4;
    for (const IconRecord& record : start.icons) {
        const int left = pixelX(record.position.x) - 40, top = pixelY(record.position.y) - 40;
        ASSERT_FALSE(restX > left && restX < left + 120 && restY > top && restY < top + 140) << "an icon at rest place";
    }
    RealInput input = orvide.input();
    ASSERT_TRUE(input.moveTo(restX, restY).send());
    ASSERT_TRUE(orvide.waitUntilStill());
    const Picture resting(orvide.screenshot());
    ASSERT_TRUE(input.moveTo(x, y).send());
    ASSERT_TRUE(orvide.waitUntilStill());
    const Picture before(orvide.screenshot());
    ASSERT_GT(before.width, 0);
    ASSERT_TRUE(input.rightClick().send());
    // The panel grows for its opening time: once two frames are alike it
    // stands open.
    ASSERT_TRUE(orvide.waitUntilStill());
    const Picture open(orvide.screenshot());
    ASSERT_EQ(open.width, before.width);
    // Away from the info panel in the bottom left corner (the right click
    // marked the icon) and the icon itself.
    const RECT screen = {0, 0, before.width, before.height - 140};
    const RECT panel = differingBox(before, open, RECT{x + 12, std::max(0, y - 200), screen.right, screen.bottom});
    EXPECT_GT(panel.right - panel.left, 60) << "the panel: " << describe(panel) << "; pointer " << x << "," << y;
    EXPECT_GT(panel.bottom - panel.top, 40) << "the panel: " << describe(panel);
    // At the pointer: beside it, the pointer within its height (a panel
    // low on the screen stands higher).
    EXPECT_LT(panel.left - x, 60) << describe(panel) << "; pointer " << x << "," << y;
    EXPECT_LE(panel.top, y + 20) << describe(panel) << "; pointer " << x << "," << y;
    EXPECT_GE(panel.bottom, y) << describe(panel) << "; pointer " << x << "," << y;
    // A left press on the empty desktop closes it: where it stood, the
    // picture with the pointer resting there again.
    ASSERT_TRUE(input.moveTo(restX, restY).leftClick().send());
    ASSERT_TRUE(orvide.waitUntilStill());
    const Picture closed(orvide.screenshot());
    ASSERT_EQ(closed.width, before.width);
    // Labels under it may be drawn a shade apart (a mark came and went):
    // the panel itself is gone when hardly any of its pixels differ.
    int differing = 0;
    for (int py = panel.top; py < panel.bottom; ++py)
        for (int px = panel.left; px < panel.right; ++px) differing += resting.at(px, py) != closed.at(px, py);
    const int area = (panel.right - panel.left) * (panel.bottom - panel.top);
    EXPECT_LT(differing * 10, area) << differing << " of the panel's " << area << " pixels still differ";
    EXPECT_TRUE(orvide.close());
    EXPECT_TRUE(shell.stop(deadline));
}

// The icon menu of one marked text file has eight lines, "Properties" the
// last: open / with, rename, cut / copy / delete, key shortcut, colours,
// mark same size / in view, depth, properties. A click on it asks the shell
// for the file's properties, which Wine's shell refuses (README: the
// properties command says "propertiesfailed"): the centred message comes and goes.
class IconMenu : public tz2test::DesktopCase {
protected:
    IconMenu() : DesktopCase(L"properties") {}
};

TEST_F(IconMenu, TheIconMenuOfAFileEndsWithPropertiesWhichAsksTheShell)
{
    int x = 0, y = 0;
    ASSERT_TRUE(iconPixel(L"readme.txt", x, y));
    RunningDesktop& orvide = this->orvide();
    RealInput input = orvide.input();
    ASSERT_TRUE(input.moveTo(x, y).send());
    ASSERT_TRUE(orvide.waitUntilStill());
    const Picture before(orvide.screenshot());
    ASSERT_TRUE(input.rightClick().send());
    ASSERT_TRUE(orvide.waitUntilStill());
    const Picture open(orvide.screenshot());
    const std::vector<tz2test::TextLine> lines = tz2test::menuLinesAt(before, open, x, y);
    ASSERT_EQ(lines.size(), 8u) << "the icon menu's lines";
    const tz2test::TextLine properties = lines.back();

    ASSERT_TRUE(input.moveTo(properties.left + 5, properties.y).leftClick().send());
    // The frames while the message shows (it holds 2 s between its fades;
    // the menu's closing fade of 0.25 s is over before the first one kept),
    // then the picture without it.
    std::vector<Picture> frames;
    const ULONGLONG clicked = GetTickCount64();
    while (GetTickCount64() - clicked < 4000) {
        const bool menuGone = GetTickCount64() - clicked > 500;
        Picture frame(orvide.screenshot());
        if (menuGone) frames.push_back(std::move(frame));
    }
    ASSERT_FALSE(frames.empty());
    ASSERT_TRUE(orvide.waitUntilStill());
    const Picture gone(orvide.screenshot());
    RECT message = {gone.width, gone.height, 0, 0};
    for (const Picture& frame : frames) {
        const RECT changed = differingBox(frame, gone, tz2test::wholeOf(gone));
        if (changed.right <= changed.left) continue;
        message.left = std::min(message.left, changed.left);
        message.top = std::min(message.top, changed.top);
        message.right = std::max(message.right, changed.right);
        message.bottom = std::max(message.bottom, changed.bottom);
    }
    const int middleX = (message.left + message.right) / 2, middleY = (message.top + message.bottom) / 2;
    EXPECT_GT(message.right - message.left, 100) << "a message came and went: " << describe(message);
    EXPECT_NEAR(middleX, gone.width / 2, 40) << "centred on the screen: " << describe(message);
    EXPECT_NEAR(middleY, gone.height / 2, 60) << "centred on the screen: " << describe(message);
}

} // namespace
