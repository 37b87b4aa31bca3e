// The CPU the real program uses over 10 seconds with each popup menu and
// radial open at rest (the pointer still on it), beside the same 10 seconds
// with nothing open: Orvide.exe beside the shell stand-in on a copy of the
// fixture desktop, driven with the real mouse (SendInput) as the
// integration tests drive it. A menu at rest draws no frames: its figure
// should be the idle one.
//
// The menus are reached as a user reaches them: the icon menu by a right
// click on a fixture icon, the screen menu by one on the empty desktop, the
// sub-menus through their parents' rows (found on the screenshot: the lines
// of white text in the panel that opened), the selection radial by a click
// on the empty desktop, the navigation radial by a middle click there, the
// yes/no question by the Delete key. The picture of every open menu is
// saved in the run's working folder (printed at the end), to look at. Not
// reached: the size menu (a full picture in the back space), the sorting
// menu (a group) and the move, copy or link menu (a drop from another
// program).
//
// Under Wine the program's CPU time is read from the host's /proc. Built on
// the tests' support, it runs through the tests' main; ctest never runs it:
//   scripts/wine-run.sh --build build build/tests-bin/menus_idle_bench.exe
#include "BuildConfig.h"
#include "desktop/integration/RunningDesktop.h"
#include "support/BenchmarkSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using tz2test::Deadline;
using tz2test::DesktopFolders;
using tz2test::pixelX;
using tz2test::pixelY;
using tz2test::RealInput;
using tz2test::RunningDesktop;
using tz2test::ShellStandIn;

// The pixels of a whole BMP, top row first, as 0xRRGGBB.
struct Picture {
    int width = 0, height = 0;
    std::vector<long> pixels;

    explicit Picture(const std::string& file)
    {
        if (!tz2test::isWholeBmp(file)) return;
        width = int(tz2test::readU32(file, 18));
        height = std::abs(int(int32_t(tz2test::readU32(file, 22))));
        pixels.reserve(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels.push_back(tz2test::bmpPixel(file, x, y));
    }
    long at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Where two pictures of one size differ (empty when nowhere).
RECT differingBox(const Picture& a, const Picture& b)
{
    RECT box = {a.width, a.height, 0, 0};
    for (int y = 0; y < a.height && y < b.height; ++y)
        for (int x = 0; x < a.width && x < b.width; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

// The panel within the box: the columns and rows where most of the box's
// dark pixels (the grey panel; the desktop and the shadow are light) lie.
RECT panelWithin(const Picture& picture, const RECT& box)
{
    auto dark = [&](int x, int y) {
        const long pixel = picture.at(x, y);
        return std::max({pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF}) < 200;
    };
    std::vector<int> columns(size_t(std::max<LONG>(0, box.right - box.left))),
        rows(size_t(std::max<LONG>(0, box.bottom - box.top)));
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (dark(x, y)) {
                ++columns[size_t(x - box.left)];
                ++rows[size_t(y - box.top)];
            }
    auto span = [](const std::vector<int>& counts, LONG origin, LONG& from, LONG& to) {
        const int most = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
        from = to = origin;
        for (size_t i = 0; i < counts.size(); ++i)
            if (counts[i] * 2 > most) {
                if (to == origin) from = origin + LONG(i);
                to = origin + LONG(i) + 1;
            }
    };
    RECT panel;
    span(columns, box.left, panel.left, panel.right);
    span(rows, box.top, panel.top, panel.bottom);
    return panel;
}

// One line of white text (the menus' text colour) in the panel: its middle
// row and its leftmost and rightmost white pixels.
struct TextLine {
    int y, left, right;
};

// Rows with white pixels a few rows apart belong to one line; a run lower
// than a letter or narrower than one (the panel's rounded edge) is none.
std::vector<TextLine> textLines(const Picture& picture, RECT panel)
{
    InflateRect(&panel, -4, -4);
    auto white = [&](int x, int y) {
        const long pixel = picture.at(x, y);
        return std::min({pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF}) >= 240;
    };
    std::vector<TextLine> lines;
    int first = -1, last = -1, left = 0, right = 0;
    auto close = [&] {
        if (first >= 0 && last - first >= 4 && right - left >= 6) lines.push_back({(first + last) / 2, left, right});
        first = -1;
    };
    for (int y = panel.top; y < panel.bottom; ++y) {
        int rowLeft = -1, rowRight = -1;
        for (int x = panel.left; x < panel.right; ++x)
            if (white(x, y)) {
                if (rowLeft < 0) rowLeft = x;
                rowRight = x;
            }
        if (rowLeft < 0) {
            if (first >= 0 && y - last > 3) close();
            continue;
        }
        if (first < 0) {
            first = y;
            left = rowLeft;
            right = rowRight;
        }
        last = y;
        left = std::min(left, rowLeft);
        right = std::max(right, rowRight);
    }
    close();
    return lines;
}

class MenusIdle : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Through wine-run.sh only the build folder is in the environment.
        const char* build = std::getenv("ORVIDE_BUILD_DIR");
        ASSERT_NE(build, nullptr) << "run it through scripts/wine-run.sh";
        if (!std::getenv("ORVIDE_BIN_DIR")) _putenv_s("ORVIDE_BIN_DIR", (std::string(build) + "/bin").c_str());
        if (!std::getenv("ORVIDE_SOURCE_DIR")) _putenv_s("ORVIDE_SOURCE_DIR", ORVIDE_SOURCE_DIR);
    }
};

TEST_F(MenusIdle, CpuOverTenSecondsWithEachMenuOpenAtRest)
{
    const Deadline deadline(400000);
    const DesktopFolders folders(L"menusidle");
    ASSERT_TRUE(folders.fillDesktop());
    ShellStandIn shell(folders.work, L"bottom");
    ASSERT_TRUE(shell.waitUntilReady(deadline));
    RunningDesktop orvide(folders, deadline);
    ASSERT_TRUE(orvide.waitUntilStarted());
    ASSERT_TRUE(orvide.waitUntilStill());
    const int hostPid = tz2test::hostPidOf("Orvide.exe", folders.desktop);
    ASSERT_GT(hostPid, 0) << "no host process of Orvide.exe found under /proc";

    LayoutSnapshot start;
    ASSERT_TRUE(folders.currentSnapshot(start));
    const IconRecord* icon = nullptr;
    for (const IconRecord& record : start.icons)
        if (record.path.size() >= 10 && record.path.substr(record.path.size() - 10) == L"readme.txt") icon = &record;
    ASSERT_NE(icon, nullptr);
    const int iconX = pixelX(icon->position.x + icon->size / 2.0f);
    const int iconY = pixelY(icon->position.y + icon->size / 2.0f);
    // The empty desktop high on the screen and to the left, where a menu
    // and its sub-menus open without being pushed back from an edge.
    const int emptyX = GetSystemMetrics(SM_CXSCREEN) / 10, emptyY = GetSystemMetrics(SM_CYSCREEN) / 8;
    for (const IconRecord& record : start.icons) {
        const int left = pixelX(record.position.x) - 40, top = pixelY(record.position.y) - 40;
        ASSERT_FALSE(emptyX > left && emptyX < left + 120 && emptyY > top && emptyY < top + 140) << "an icon there";
    }

    RealInput input = orvide.input();
    std::vector<std::pair<std::string, double>> figures;
    // The pointer stays where the last input left it.
    auto measure = [&](const std::string& what) {
        ASSERT_TRUE(orvide.waitUntilStill());
        const std::string frame = orvide.screenshot();
        tz2::writeFile(folders.work + L"/" + std::wstring(what.begin(), what.end()) + L".bmp", frame.data(),
                       frame.size());
        const double before = tz2test::hostCpuSeconds(hostPid);
        Sleep(10000);
        const double after = tz2test::hostCpuSeconds(hostPid);
        figures.emplace_back(what, after - before);
        std::printf("%-34s %.3f s of CPU in 10 s\n", what.c_str(), after - before);
        std::fflush(stdout);
    };
    // A menu opened by a click at (x, y): its lines of text, top to bottom.
    // A menu opens with its top-left corner up and left of the pointer; what
    // stands further up or left (its parent) is not looked at.
    auto openAt = [&](int x, int y, const std::function<void(RealInput&)>& click, std::vector<TextLine>& lines) {
        ASSERT_TRUE(input.moveTo(x, y).send());
        ASSERT_TRUE(orvide.waitUntilStill());
        const Picture before(orvide.screenshot());
        click(input);
        ASSERT_TRUE(input.send());
        ASSERT_TRUE(orvide.waitUntilStill());
        const Picture open(orvide.screenshot());
        RECT box = differingBox(before, open);
        ASSERT_GT(box.right - box.left, 20) << "nothing opened at " << x << "," << y;
        box.left = std::max<LONG>(box.left, x - 20);
        box.top = std::max<LONG>(box.top, y - 12);
        const RECT panel = panelWithin(open, box);
        lines = textLines(open, panel);
        ASSERT_FALSE(lines.empty()) << "no text in the panel at " << x << "," << y;
        std::printf("panel %ld,%ld %ld,%ld:", panel.left, panel.top, panel.right, panel.bottom);
        for (const TextLine& line : lines) std::printf(" %d (%d-%d)", line.y, line.left, line.right);
        std::printf("\n");
    };
    auto leftClick = [](RealInput& run) { run.leftClick(); };
    auto rightClick = [](RealInput& run) { run.rightClick(); };
    // Escape closes one level; enough of them close everything.
    auto closeAll = [&] {
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(input.tap(VK_ESCAPE).send());
        ASSERT_TRUE(input.moveTo(emptyX, emptyY).send());
        ASSERT_TRUE(orvide.waitUntilStill());
    };
    std::vector<TextLine> iconMenu, screenMenu, optionsMenu, lines;

    ASSERT_TRUE(input.moveTo(emptyX, emptyY).send());
    measure("nothing open, pointer on the desktop");

    // The icon menu of one marked text file: open / with, rename,
    // cut / copy / delete, key shortcut, colours, mark same size / in view,
    // depth, properties.
    openAt(iconX, iconY, rightClick, iconMenu);
    measure("icon menu");
    ASSERT_GE(iconMenu.size(), 7u);
    const TextLine with = iconMenu[0], colours = iconMenu[4], depth = iconMenu[6];
    openAt(with.right - 3, with.y, leftClick, lines);
    measure("open-with menu");
    closeAll();
    openAt(iconX, iconY, rightClick, iconMenu);
    openAt(colours.left + 5, colours.y, leftClick, lines);
    measure("change-colour menu (icons)");
    closeAll();
    openAt(iconX, iconY, rightClick, iconMenu);
    openAt(depth.left + 5, depth.y, leftClick, lines);
    measure("arrange menu");
    closeAll();

    // The screen menu without icons to paste: new, options, selection
    // tool, search, mark all / in view.
    openAt(emptyX, emptyY, rightClick, screenMenu);
    measure("screen menu");
    ASSERT_GE(screenMenu.size(), 5u);
    openAt(screenMenu[0].left + 5, screenMenu[0].y, leftClick, lines);
    measure("add menu");
    closeAll();
    openAt(emptyX, emptyY, rightClick, screenMenu);
    openAt(screenMenu[1].left + 5, screenMenu[1].y, leftClick, optionsMenu);
    measure("options menu");
    // Colours, font, language, theme, ...
    ASSERT_GE(optionsMenu.size(), 4u);
    const TextLine optionColours = optionsMenu[0], language = optionsMenu[2], theme = optionsMenu[3];
    openAt(language.left + 5, language.y, leftClick, lines);
    measure("language menu");
    ASSERT_TRUE(input.tap(VK_ESCAPE).send());
    openAt(theme.left + 5, theme.y, leftClick, lines);
    measure("theme menu");
    ASSERT_TRUE(input.tap(VK_ESCAPE).send());
    openAt(optionColours.left + 5, optionColours.y, leftClick, lines);
    measure("change-colour menu (settings)");
    closeAll();

    // The radials and the question.
    ASSERT_TRUE(input.moveTo(emptyX, emptyY).leftClick().send());
    measure("selection radial");
    closeAll();
    ASSERT_TRUE(input.moveTo(emptyX, emptyY).middleClick().send());
    measure("navigation radial");
    closeAll();
    ASSERT_TRUE(input.moveTo(iconX, iconY).leftClick().moveTo(iconX + 60, iconY + 60).tap(VK_DELETE).send());
    measure("yes-no question");
    closeAll();

    std::printf("pictures of the open menus in %ls\n", folders.work.c_str());
    EXPECT_TRUE(orvide.close());
    EXPECT_TRUE(shell.stop(deadline));
}

} // namespace
