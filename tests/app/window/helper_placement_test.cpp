// Where the helper window goes for each taskbar edge.
#include "app/window/HelperPlacement.h"

#include <gtest/gtest.h>

namespace {

using tz2::RectInt;

// The expected area is what the taskbar leaves of the view. With a top bar from -2 to 30 the
// helper starts at 30 and is 800 - 30 = 770 high: the bar's visible edge counts, not its height of
// 32. Where the view is already shorter, nothing is taken off again, so the height stays 760, and
// the edge is reported as bottom even for a top bar.
TEST(HelperPlacement, CoversTheWorkAreaForEveryTaskbarEdge)
{
    const RectInt screen(0, 0, 1280, 800);
    struct Case {
        const char* name;
        RectInt view;
        // Tells a missing taskbar, passed as null, from one with an empty rectangle; both must
        // leave the whole view.
        bool hasTaskbar;
        RectInt taskbar;
        int x, y, width, height, edge;
    } cases[] = {
        {"bottom", screen, true, RectInt(0, 760, 1280, 800), 0, 0, 1280, 760, tz2::TaskbarBottom},
        {"top", screen, true, RectInt(0, 0, 1280, 40), 0, 40, 1280, 760, tz2::TaskbarTop},
        {"left", screen, true, RectInt(0, 0, 60, 800), 60, 0, 1220, 800, tz2::TaskbarLeft},
        {"right", screen, true, RectInt(1220, 0, 1280, 800), 0, 0, 1220, 800, tz2::TaskbarRight},
        // A taskbar hanging off the screen edge (negative origin) still
        // counts by its left or top edge.
        {"top, off screen", screen, true, RectInt(-2, -2, 1282, 30), 0, 30, 1280, 770, tz2::TaskbarTop},
        {"left, off screen", screen, true, RectInt(-2, -2, 50, 802), 50, 0, 1230, 800, tz2::TaskbarLeft},
        {"no taskbar", screen, false, RectInt(), 0, 0, 1280, 800, tz2::TaskbarBottom},
        {"empty taskbar", screen, true, RectInt(0, 0, 0, 0), 0, 0, 1280, 800, tz2::TaskbarBottom},
        {"flat taskbar", screen, true, RectInt(0, 0, 1280, 0), 0, 0, 1280, 800, tz2::TaskbarBottom},
        // The shell already keeps the taskbar out of the view.
        {"shorter view", RectInt(0, 0, 1280, 760), true, RectInt(0, 760, 1280, 800), 0, 0, 1280, 760,
         tz2::TaskbarBottom},
        {"shorter view, top bar", RectInt(0, 40, 1280, 800), true, RectInt(0, 0, 1280, 40), 0, 40, 1280, 760,
         tz2::TaskbarBottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 800 is the height of the full screen and stays the same in the cases where the view
        // is shorter.
        const tz2::HelperPlacement p = tz2::computeHelperPlacement(c.view, 800, c.hasTaskbar ? &c.taskbar : nullptr);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(p.taskbarEdge, c.edge);
    }
}

} // namespace
