// What the open options menu costs at rest: its per-frame step (the
// markers' conditions, among them the start-up shortcut's file check, and
// the hit test) frame after frame with the pointer still, the file check on
// its own, and whether the step keeps the run loop rendering (the menu sets
// the animation flag every frame while it is up, so the loop renders at
// its frame rate until the menu closes).
//
// Built on the tests' support (a `Tarvek` without the desktop, recording
// renderer), so it runs through the tests' main; ctest never runs it:
//   scripts/wine-run.sh --build build build/tests-bin/options_menu_bench.exe
#include "desktop/interaction/SettingsMenus.h"
#include "support/BenchmarkSupport.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using tz2test::median;
using tz2test::nowMicroseconds;

using tz2test::HeadlessTarvek;

class Bench : public HeadlessTarvek {
public:
};

TEST(OptionsMenuBench, OpenMenuAtRest)
{
    tz2test::ComScope com;
    Bench tarvek;
    ASSERT_TRUE(tarvek.setUp());
    ASSERT_TRUE(tarvek.loadTexts("options\tcolor\tColours\noptions\tfont\tFont\noptions\tlanguage\tLanguage\n"
                                 "options\ttheme\tTheme\noptions\tstartatstartup\tStart with Windows\n"
                                 "options\tshowfileext\tShow file extensions\noptions\tshowpicprev\tShow previews\n"
                                 "options\tshowselrect\tShow plates\noptions\tshowhelp\tShow help\n"
                                 "options\tcheckupdates\tCheck for updates\n"));
    double time = 0.0;
    tarvek.clock().setSource([&time] { return time; });
    tarvek.setClientArea(0, 0, 1000, 500);
    tarvek.popupMenus().buildOptionsMenu();
    tarvek.setPosition(300, 100);
    tarvek.popupMenus().showOptionsMenu();
    tarvek.popupMenus().updateOptionsMenu();
    time = 0.3;
    tarvek.popupMenus().updateOptionsMenu();
    ASSERT_TRUE(tarvek.popupMenus().isOptionsMenuOpen());
    tarvek.setPosition(320, 140); // on a row, still

    const int frames = 2000;
    std::vector<double> step, check;
    int flagged = 0;
    for (int frame = 0; frame < frames; ++frame) {
        time += 1.0 / 60.0;
        tarvek.animating() = false;
        const double start = nowMicroseconds();
        tarvek.popupMenus().updateOptionsMenu();
        step.push_back(nowMicroseconds() - start);
        flagged += tarvek.animating() ? 1 : 0;
    }
    for (int i = 0; i < frames; ++i) {
        const double start = nowMicroseconds();
        const bool exists = tarvek.shell().hasStartupShortcut();
        check.push_back(nowMicroseconds() - start);
        (void)exists;
    }
    const double perFrame = median(step);
    std::printf("options menu open at rest, %d frames (median): per-frame step %.1f us, of it the start-up "
                "shortcut check %.1f us; animation flag set in %d of %d frames; at 60 frames a second the step "
                "takes %.2f %% of one core\n",
                frames, perFrame, median(check), flagged, frames, perFrame * 60.0 / 1e4);
    std::fflush(stdout);
}

} // namespace
