// The popup menus in the real program under Wine, beside the shell
// stand-in on a copy of the fixture desktop, with the real mouse
// (SendInput): a right click on a fixture icon opens the icon menu's panel
// at the pointer, once its opening is over; a left click on the empty
// desktop closes it again.
#include "desktop/integration/RunningDesktop.h"

#include "desktop/items/IconKind.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>

namespace {

using tz2test::Deadline;
using tz2test::DesktopFolders;
using tz2test::pixelX;
using tz2test::pixelY;
using tz2test::RealInput;
using tz2test::RunningDesktop;
using tz2test::ShellStandIn;

std::wstring nameOf(const std::wstring& path) { return path.substr(path.find_last_of(L"\\/") + 1); }

// The pixels of a whole 24- or 32-bit BMP, top row first, as 0xRRGGBB.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    explicit Picture(const std::string& file)
    {
        if (!tz2test::isWholeBmp(file)) return;
        const uint32_t offset = tz2test::readU32(file, 10);
        const int w = int32_t(tz2test::readU32(file, 18)), rows = int32_t(tz2test::readU32(file, 22));
        const int bits = uint8_t(file[28]) | uint8_t(file[29]) << 8;
        const int h = rows < 0 ? -rows : rows;
        const size_t stride = ((size_t(w) * bits / 8) + 3) & ~size_t(3);
        if ((bits != 24 && bits != 32) || w <= 0 || offset + stride * size_t(h) > file.size()) return;
        width = w;
        height = h;
        pixels.resize(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y) {
            const size_t row = rows > 0 ? size_t(h - 1 - y) : size_t(y);
            for (int x = 0; x < w; ++x) {
                const size_t at = offset + row * stride + size_t(x) * bits / 8;
                pixels[size_t(y) * size_t(w) + size_t(x)] =
                    uint32_t(uint8_t(file[at + 2])) << 16 | uint32_t(uint8_t(file[at + 1])) << 8 | uint8_t(file[at]);
            }
        }
    }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Where two pictures differ, within the part of the screen the test looks
// at; empty when nowhere.
RECT differingBox(const Picture& a, const Picture& b, const RECT& within)
{
    RECT box = {within.right, within.bottom, within.left, within.top};
    for (int y = within.top; y < within.bottom; ++y)
        for (int x = within.left; x < within.right; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

std::string describe(const RECT& box)
{
    return std::to_string(box.left) + "," + std::to_string(box.top) + " " + std::to_string(box.right) + "," +
           std::to_string(box.bottom);
}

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

} // namespace
