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
// yes/no question by the Delete key; two of the options menu's switches are
// turned on, so that its check markers show. The picture of every open menu
// is saved in the run's working folder (printed at the end), to look at. Not
// reached: the size menu (a full picture in the back space), the sorting
// menu (a group) and the move, copy or link menu (a drop from another
// program).
//
// Under Wine the program's CPU time is read from the host's /proc. Built on
// the tests' support, it runs through the tests' main; ctest never runs it:
//   scripts/wine-run.sh --build build build/tests-bin/menus_idle_bench.exe
#include "BuildConfig.h"
#include "desktop/integration/ScreenPictures.h"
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
using tz2test::Picture;
using tz2test::pixelX;
using tz2test::pixelY;
using tz2test::RealInput;
using tz2test::RunningDesktop;
using tz2test::ShellStandIn;
using tz2test::TextLine;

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
        lines = tz2test::menuLinesAt(before, open, x, y);
        ASSERT_FALSE(lines.empty()) << "no menu opened at " << x << "," << y;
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
    // Two switches on (selection plates, help): their check markers show.
    ASSERT_GE(optionsMenu.size(), 9u);
    for (const TextLine& row : {optionsMenu[7], optionsMenu[8]})
        ASSERT_TRUE(input.moveTo(row.left + 5, row.y).leftClick().send());
    ASSERT_TRUE(input.moveTo(optionColours.left + 5, optionColours.y).send());
    measure("options menu, two switches on");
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
