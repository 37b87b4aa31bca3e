// The real program under Wine, beside the shell stand-in, on a copy of the
// fixture desktop: a click at the left edge of the screen switches to the
// screen space, one at the right edge to the back space, and each mode's
// label stands readable in the top right corner of the screen beside the
// quit button: its text on a back of its own, sized to the text, over the
// desktop's white.
#include "desktop/integration/RunningDesktop.h"

#include "fund/io/file/File.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using tz2test::Deadline;
using tz2test::DesktopFolders;
using tz2test::RealInput;
using tz2test::RunningDesktop;
using tz2test::ShellStandIn;

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels; // 0xRRGGBB, top row first

    explicit Picture(const std::string& file)
    {
        if (!tz2test::isWholeBmp(file)) return;
        width = int32_t(tz2test::readU32(file, 18));
        height = std::abs(int32_t(tz2test::readU32(file, 22)));
        pixels.resize(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels[size_t(y) * size_t(width) + size_t(x)] = uint32_t(tz2test::bmpPixel(file, x, y));
    }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

int luma(uint32_t rgb) { return (int((rgb >> 16) & 0xff) * 3 + int((rgb >> 8) & 0xff) * 6 + int(rgb & 0xff)) / 10; }

// What the label looks like against the same corner before it showed.
struct LabelSeen {
    RECT box = {0, 0, 0, 0}; // where the two pictures differ
    uint32_t back = 0;       // the colour most of the box has
    int before = 0;          // the luma the desktop had there
    int text = 0;            // pixels on the back much brighter than it
};

LabelSeen lookAtCorner(const Picture& before, const Picture& after)
{
    LabelSeen seen;
    // The top right corner: a quarter of the width, a tenth of the height.
    const RECT corner = {after.width * 3 / 4, 0, after.width, after.height / 10};
    RECT& box = seen.box;
    box = {corner.right, corner.bottom, corner.left, corner.top};
    for (int y = corner.top; y < corner.bottom; ++y)
        for (int x = corner.left; x < corner.right; ++x)
            if (before.at(x, y) != after.at(x, y)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    if (box.right <= box.left) return seen;
    std::map<uint32_t, int> counts;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) ++counts[after.at(x, y)];
    seen.back = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                    return a.second < b.second;
                })->first;
    seen.before = luma(before.at((box.left + box.right) / 2, (box.top + box.bottom) / 2));
    // The text is in the rows the back fills (the shadow's rows below it
    // hold little of the back's colour): pixels much brighter than the back.
    for (int y = box.top; y < box.bottom; ++y) {
        int backPixels = 0, bright = 0;
        for (int x = box.left; x < box.right; ++x) {
            backPixels += after.at(x, y) == seen.back;
            bright += luma(after.at(x, y)) > luma(seen.back) + 40;
        }
        if (backPixels * 3 > int(box.right - box.left)) seen.text += bright;
    }
    return seen;
}

std::string describe(const LabelSeen& seen)
{
    char text[160];
    std::snprintf(text, sizeof text, "box %ld,%ld %ld,%ld back %06x (desktop luma %d) text pixels %d", seen.box.left,
                  seen.box.top, seen.box.right, seen.box.bottom, unsigned(seen.back), seen.before, seen.text);
    return text;
}

TEST(CornerLabel, EachSpacesLabelShowsItsTextOnABackSizedToItInTheTopRightCorner)
{
    const Deadline deadline;
    const DesktopFolders folders(L"cornerlabel");
    ASSERT_TRUE(folders.fillDesktop());
    ShellStandIn shell(folders.work, L"bottom");
    ASSERT_TRUE(shell.waitUntilReady(deadline));
    RunningDesktop orvide(folders, deadline);
    ASSERT_TRUE(orvide.waitUntilStarted());
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    RealInput input = orvide.input();
    // The pointer rests below the icons, away from the edges.
    ASSERT_TRUE(input.moveTo(width / 4, height * 3 / 4).send());
    ASSERT_TRUE(orvide.waitUntilStill());
    const Picture desktop(orvide.screenshot());
    ASSERT_GT(desktop.width, 0);

    struct Step {
        const char* name;
        int x; // where the click at the edge goes
        bool labelShown;
    } steps[] = {
        {"screen space: a click at the left edge", 0, true},
        {"back to the desktop: the left edge again", 0, false},
        {"back space: a click at the right edge", width - 1, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Each click at its own height: two clicks at one place within the
        // double-click time are a double click, which switches nothing.
        const int y = height / 2 + int(&step - steps) * 4 * GetSystemMetrics(SM_CYDOUBLECLK);
        ASSERT_TRUE(input.moveTo(step.x, y).leftClick().send());
        ASSERT_TRUE(input.moveTo(width / 4, height * 3 / 4).send());
        ASSERT_TRUE(orvide.waitUntilStill());
        const std::string file = orvide.screenshot();
        const Picture shot(file);
        ASSERT_EQ(shot.width, desktop.width);
        const std::wstring kept = folders.work + L"/label" + std::to_wstring(&step - steps) + L".bmp";
        tz2::writeFile(kept, file.data(), file.size());
        const LabelSeen seen = lookAtCorner(desktop, shot);
        if (!step.labelShown) {
            EXPECT_LE(seen.box.right, seen.box.left) << "nothing in the corner: " << describe(seen);
            continue;
        }
        // At the top right, ending where the quit button (16 pixels in the
        // corner) begins, as wide as its text and a margin, not a strip of
        // the screen; the button itself looks as it did.
        EXPECT_GE(seen.box.right, shot.width - 18) << describe(seen);
        EXPECT_LE(seen.box.right, shot.width - 16) << describe(seen);
        int quitChanged = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = shot.width - 16; x < shot.width; ++x) quitChanged += shot.at(x, y) != desktop.at(x, y);
        EXPECT_EQ(quitChanged, 0) << "the label covers the quit button";
        EXPECT_LE(seen.box.top, 2) << describe(seen);
        EXPECT_GT(seen.box.right - seen.box.left, 40) << describe(seen);
        EXPECT_LT(seen.box.right - seen.box.left, 300) << describe(seen);
        EXPECT_GT(seen.box.bottom - seen.box.top, 15) << describe(seen);
        EXPECT_LT(seen.box.bottom - seen.box.top, 80) << describe(seen);
        // A back that is not the desktop's white, and text that stands out
        // from it.
        EXPECT_GT(seen.before - luma(seen.back), 30) << describe(seen);
        EXPECT_GT(seen.text, 40) << describe(seen);
    }
    EXPECT_TRUE(orvide.close());
    EXPECT_TRUE(shell.stop(deadline));
}

} // namespace
