/*
 * Checks how pointer coordinates become client, normalized and renderer positions, how buttons
 * capture the mouse, and how cursor requests turn into system calls. A test sets the plain
 * geometry fields of the fake window, calls the mouse part as a window procedure would, and
 * compares stored state, the events from takeFired and the text log in system.calls. Events and
 * calls pile up, so table tests empty them between rows. The down and up handlers take no
 * coordinates and use the position stored last, so a position has to be set before a press.
 */
#include "app/events/EventId.h"
#include "app/input/FakeWindow.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using tz2::EventId;
using tz2::input::Mouse;
using tz2test::FakeWindow;
using tz2test::Fired;
using Calls = std::vector<std::string>;

namespace {

// The window holds a reference to system and may still call it while being destroyed, so system
// must be declared before it.
struct MouseTest : ::testing::Test {
    tz2test::RecordingMouseSystem system;
    FakeWindow window{system};
    Mouse& mouse = window;
};

// A negative client coordinate as the window procedure delivers it during a
// captured drag: the low or high word of lParam, read unsigned.
int asWord(int value) { return value & 0xFFFF; }

} // namespace

// Follows one position through the three coordinate systems. The client value is clamped to the
// window, the normalized value is client / (size - 1), and the renderer value is that fraction of
// the renderer's size - 1, rounded to nearest. The in-area flag is judged on the position before
// clamping.
TEST_F(MouseTest, ClientPositionsConvertAndClamp)
{
    // The x and y after the sizes are the input; the fields that follow are the expected results.
    struct Row {
        const char* name;
        int clientWidth, clientHeight, rendererWidth, rendererHeight;
        int x, y;
        int clientX, clientY;
        float normalizedX, normalizedY;
        int rendererX, rendererY;
        bool inArea;
    };
    // In the drag row -5 arrives as 65531. Values above 65000 count as negative, so it clamps to
    // 0, while 65000 itself clamps to the far edge, 1023. The same row's y of 10 gives 10 / 767 *
    // 599 = 7.8, hence 8. A client one pixel wide would divide by zero, as size - 1 is 0, and must
    // give 0 instead.
    const Row rows[] = {
        {"centre", 1024, 768, 800, 600, 512, 384, 512, 384, 512.0f / 1023, 384.0f / 767, 400, 300, true},
        {"far corner", 1024, 768, 800, 600, 1023, 767, 1023, 767, 1.0f, 1.0f, 799, 599, true},
        {"origin", 1024, 768, 800, 600, 0, 0, 0, 0, 0.0f, 0.0f, 0, 0, true},
        {"left of the window in a drag", 1024, 768, 800, 600, asWord(-5), 10, 0, 10, 0.0f, 10.0f / 767, 0, 8, false},
        {"negative", 1024, 768, 800, 600, -5, -5, 0, 0, 0.0f, 0.0f, 0, 0, false},
        {"beyond right and bottom", 1024, 768, 800, 600, 2000, 900, 1023, 767, 1.0f, 1.0f, 799, 599, false},
        {"above 65000", 1024, 768, 800, 600, 300, 65001, 300, 0, 300.0f / 1023, 0.0f, 234, 0, false},
        {"65000 itself is clamped to the width", 1024, 768, 800, 600, 65000, 0, 1023, 0, 1.0f, 0.0f, 799, 0, false},
        {"client one pixel", 1, 1, 800, 600, 0, 0, 0, 0, 0.0f, 0.0f, 0, 0, true},
        {"client one pixel, off it", 1, 1, 800, 600, 3, 0, 0, 0, 0.0f, 0.0f, 0, 0, false},
        {"client without size", 0, 0, 800, 600, 0, 0, 0, 0, 0.0f, 0.0f, 0, 0, false},
        {"renderer one pixel", 1024, 768, 1, 1, 1023, 767, 1023, 767, 1.0f, 1.0f, 0, 0, true},
    };
    for (const Row& row : rows) {
        // The sizes must be in place before setPosition, which converts with the values it finds
        // at that moment.
        window.clientWidth = row.clientWidth;
        window.clientHeight = row.clientHeight;
        window.rendererWidth = row.rendererWidth;
        window.rendererHeight = row.rendererHeight;
        mouse.setPosition(row.x, row.y);
        EXPECT_EQ(mouse.getClientPositionX(), row.clientX) << row.name;
        EXPECT_EQ(mouse.getClientPositionY(), row.clientY) << row.name;
        EXPECT_FALSE(std::isnan(mouse.getNormalizedX()) || std::isnan(mouse.getNormalizedY())) << row.name;
        EXPECT_FLOAT_EQ(mouse.getNormalizedX(), row.normalizedX) << row.name;
        EXPECT_FLOAT_EQ(mouse.getNormalizedY(), row.normalizedY) << row.name;
        EXPECT_EQ(mouse.getRendererX(), row.rendererX) << row.name;
        EXPECT_EQ(mouse.getRendererY(), row.rendererY) << row.name;
        EXPECT_EQ(mouse.isInArea(), row.inArea) << row.name;
    }
    EXPECT_TRUE(window.takeFired().empty()); // setPosition fires nothing
}

// The previous renderer position moves on only when a new one can be worked out.
TEST_F(MouseTest, RendererPositionKeepsThePreviousOneAndWaitsForARenderer)
{
    mouse.onMove(0, 0);
    mouse.onMove(1023, 767);
    EXPECT_EQ(mouse.getPreviousRendererX(), 0);
    EXPECT_EQ(mouse.getPreviousRendererY(), 0);
    EXPECT_EQ(window.takeFired(), (std::vector<Fired>{{EventId::MouseMove, 0, 0}, {EventId::MouseMove, 799, 599}}));

    // Without a renderer the normalized position still follows the move, but the current renderer
    // position stays at 799, 599 and the previous one at 0, 0. Had the shift been made anyway, the
    // previous x would now be 799.
    window.hasRenderer = false;
    mouse.onMove(0, 0);
    EXPECT_FLOAT_EQ(mouse.getNormalizedX(), 0.0f);
    EXPECT_EQ(mouse.getRendererX(), 799);
    EXPECT_EQ(mouse.getRendererY(), 599);
    EXPECT_EQ(mouse.getPreviousRendererX(), 0);
}

// A press captures when the stored position is in the area and capture on press is switched on;
// the down flag and the events do not depend on either. The release must undo the capture and make
// no system call where there was none.
TEST_F(MouseTest, PressInsideCapturesAndReleaseLetsGo)
{
    struct Row {
        const char* name;
        int x;
        bool captureOnPress;
        std::function<void(Mouse&)> press, release;
        std::function<bool(const Mouse&)> isDown;
        int downId, upId, extra;
        bool captures;
    };
    auto left = [](const Mouse& m) { return m.isLeftDown(); };
    const std::function<bool(const Mouse&)> noFlag; // X buttons keep no down flag
    // The extra value is the X button's number, which reaches the record through the wheel step
    // field; the other buttons leave it 0. The outside rows use 65531 and 65535, read as negative,
    // and 5000, which lies past the right edge.
    const Row rows[] = {
        {"left inside", 10, true, &Mouse::onLeftDown, &Mouse::onLeftUp, left, EventId::MouseLeftDown,
         EventId::MouseLeftUp, 0, true},
        {"left outside", asWord(-5), true, &Mouse::onLeftDown, &Mouse::onLeftUp, left, EventId::MouseLeftDown,
         EventId::MouseLeftUp, 0, false},
        {"left inside, capture off", 10, false, &Mouse::onLeftDown, &Mouse::onLeftUp, left, EventId::MouseLeftDown,
         EventId::MouseLeftUp, 0, false},
        {"middle inside", 10, true, &Mouse::onMiddleDown, &Mouse::onMiddleUp,
         [](const Mouse& m) { return m.isMiddleDown(); }, EventId::MouseMiddleDown, EventId::MouseMiddleUp, 0, true},
        {"right inside", 10, true, &Mouse::onRightDown, &Mouse::onRightUp,
         [](const Mouse& m) { return m.isRightDown(); }, EventId::MouseRightDown, EventId::MouseRightUp, 0, true},
        {"right outside", 5000, true, &Mouse::onRightDown, &Mouse::onRightUp,
         [](const Mouse& m) { return m.isRightDown(); }, EventId::MouseRightDown, EventId::MouseRightUp, 0, false},
        {"x button inside", 10, true, [](Mouse& m) { m.onXDown(2); }, [](Mouse& m) { m.onXUp(2); }, noFlag,
         EventId::MouseXDown, EventId::MouseXUp, 2, true},
        {"x button outside", asWord(-1), true, [](Mouse& m) { m.onXDown(1); }, [](Mouse& m) { m.onXUp(1); }, noFlag,
         EventId::MouseXDown, EventId::MouseXUp, 1, false},
    };
    for (const Row& row : rows) {
        system.calls.clear();
        // Set for each row, since the row with capture off would otherwise carry over into the
        // ones after it.
        mouse.setCaptureOnPress(row.captureOnPress);
        mouse.setPosition(row.x, 0);
        // Read before the press, so the comparison below also shows that press and release keep
        // the stored position. For x = 10 it is 10 / 1023 * 799 = 7.8, rounded to 8.
        const int rx = mouse.getRendererX();

        row.press(mouse);
        EXPECT_EQ(mouse.isCaptured(), row.captures) << row.name;
        // An empty std::function tests false, and calling it would throw, so the X button rows
        // skip the flag checks.
        if (row.isDown) {
            EXPECT_TRUE(row.isDown(mouse)) << row.name;
        }
        row.release(mouse);
        if (row.isDown) {
            EXPECT_FALSE(row.isDown(mouse)) << row.name;
        }
        EXPECT_FALSE(mouse.isCaptured()) << row.name;

        const Calls expectedCalls = row.captures ? Calls{"capture 4242", "release"} : Calls{};
        EXPECT_EQ(system.calls, expectedCalls) << row.name;
        EXPECT_EQ(window.takeFired(),
                  (std::vector<Fired>{{row.downId, rx, 0, row.extra}, {row.upId, rx, 0, row.extra}}))
            << row.name;
    }
}

// A double click brings its own coordinates, unlike a press. The click at x = 2000 lies outside,
// yet the flag set by the earlier position stays true for left, right and X; only the middle
// button brings it up to date.
TEST_F(MouseTest, DoubleClicksStorePositionButOnlyMiddleStoresInArea)
{
    struct Row {
        const char* name;
        std::function<void(Mouse&, int, int)> click;
        int id, extra;
        bool inAreaAfter;
    };
    const Row rows[] = {
        {"left", &Mouse::onLeftDoubleClick, EventId::MouseLeftDoubleClick, 0, true},
        {"middle", &Mouse::onMiddleDoubleClick, EventId::MouseMiddleDoubleClick, 0, false},
        {"right", &Mouse::onRightDoubleClick, EventId::MouseRightDoubleClick, 0, true},
        {"x", [](Mouse& m, int x, int y) { m.onXDoubleClick(2, x, y); }, EventId::MouseXDoubleClick, 2, true},
    };
    for (const Row& row : rows) {
        // Puts the flag back to true for each row, as the middle row leaves it false.
        mouse.setPosition(10, 10);
        ASSERT_TRUE(mouse.isInArea());
        row.click(mouse, 2000, 767); // clamped to the far corner
        EXPECT_EQ(mouse.getClientPositionX(), 1023) << row.name;
        EXPECT_EQ(mouse.isInArea(), row.inAreaAfter) << row.name;
        EXPECT_EQ(window.takeFired(), (std::vector<Fired>{{row.id, 799, 599, row.extra}})) << row.name;
    }
    // No double click captures the mouse, even with the in-area flag still true.
    EXPECT_TRUE(system.calls.empty());
}

// Four calls give three events: the hover reaches no listener. The wheel step keeps its sign, and
// each event carries the stored position, 1023 becoming 799.
TEST_F(MouseTest, WheelLeaveAndHover)
{
    mouse.setPosition(1023, 0);
    mouse.onWheel(1);
    mouse.onWheel(-1);
    mouse.onMouseLeave();
    mouse.onMouseHover();
    EXPECT_EQ(window.takeFired(), (std::vector<Fired>{{EventId::MouseWheel, 799, 0, 1},
                                                      {EventId::MouseWheel, 799, 0, -1},
                                                      {EventId::MouseLeave, 799, 0, 0}}));
}

// Ids 0, 1 and 2 share one shape, yet each is expected to load it anew, so loaded cursors are kept
// by id and not by shape. The second setCursor with the same id sets the cursor again without
// loading.
TEST_F(MouseTest, CursorShapesAreLoadedOncePerId)
{
    const int systemCursors[] = {32512, 32512, 32512, 32515, 32649, 32651, 32648, 32640, 32514};
    for (int id = 0; id < 9; ++id) {
        system.calls.clear();
        mouse.setCursor(id);
        mouse.setCursor(id);
        const std::string shape = std::to_string(systemCursors[id]);
        // The fake returns id * 16 as the handle and divides by 16 when it is set, so a matching
        // number shows that the loaded handle is the one passed on.
        EXPECT_EQ(system.calls, (Calls{"load " + shape, "cursor " + shape, "cursor " + shape})) << "id " << id;
    }
}

// 9 is the first id past the table and -1 lies below it. 32512 is a shape number, which must not
// pass for an id.
TEST_F(MouseTest, UndefinedCursorIdIsReportedAndIgnored)
{
    for (int id : {9, -1, 32512}) {
        mouse.setCursor(id);
        EXPECT_TRUE(tz2test::tookAssertionContaining("Error in Mouse::setCursor. Cursor is not defined.")) << id;
    }
    EXPECT_TRUE(system.calls.empty());
}

// The way back from a normalized or renderer position to the screen: clamp, scale by the client's
// size - 1, round, then add the client's origin at 100, 50. A renderer move also stores the new
// renderer position, while a normalized move leaves the old one standing.
TEST_F(MouseTest, CursorMovesToNormalizedAndRendererPositions)
{
    struct Row {
        const char* name;
        int clientWidth, clientHeight;
        bool hasRenderer;
        int rendererWidth, rendererHeight;
        std::function<void(Mouse&)> move;
        Calls calls;
        int rendererX, rendererY; // renderer position afterwards
    };
    // Normalized 0.5 gives 511.5 and 383.5, which round up to 512 and 384, so the cursor goes to
    // 612, 434. Renderer 400, 300 ends there too: 400 / 799 * 1023 = 512.1. With no renderer there
    // is nothing to scale by, so no call is made and 7, 7 remains.
    const Row rows[] = {
        {"normalized origin",
         1024,
         768,
         true,
         800,
         600,
         [](Mouse& m) { m.setNormalizedPosition(0, 0); },
         {"pos 100 50"},
         7,
         7},
        {"normalized far corner",
         1024,
         768,
         true,
         800,
         600,
         [](Mouse& m) { m.setNormalizedPosition(1, 1); },
         {"pos 1123 817"},
         7,
         7},
        {"normalized half",
         1024,
         768,
         true,
         800,
         600,
         [](Mouse& m) { m.setNormalizedPosition(0.5f, 0.5f); },
         {"pos 612 434"},
         7,
         7},
        {"normalized clamped",
         1024,
         768,
         true,
         800,
         600,
         [](Mouse& m) { m.setNormalizedPosition(1.5f, -0.2f); },
         {"pos 1123 50"},
         7,
         7},
        {"normalized on a one-pixel client",
         1,
         1,
         true,
         800,
         600,
         [](Mouse& m) { m.setNormalizedPosition(1, 1); },
         {"pos 100 50"},
         7,
         7},
        {"renderer far corner",
         1024,
         768,
         true,
         800,
         600,
         [](Mouse& m) { m.setRendererPosition(799, 599); },
         {"pos 1123 817"},
         799,
         599},
        {"renderer middle",
         1024,
         768,
         true,
         800,
         600,
         [](Mouse& m) { m.setRendererPosition(400, 300); },
         {"pos 612 434"},
         400,
         300},
        {"renderer clamped",
         1024,
         768,
         true,
         800,
         600,
         [](Mouse& m) { m.setRendererPosition(-10, 9999); },
         {"pos 100 817"},
         0,
         599},
        {"renderer of one pixel",
         1024,
         768,
         true,
         1,
         1,
         [](Mouse& m) { m.setRendererPosition(5, 5); },
         {"pos 100 50"},
         0,
         0},
        {"no renderer", 1024, 768, false, 800, 600, [](Mouse& m) { m.setRendererPosition(5, 5); }, {}, 7, 7},
    };
    for (const Row& row : rows) {
        // Back to the common geometry first: under the sizes of the row before, or with no
        // renderer, setPosition would not arrive at 7, 7, and the check for an untouched position
        // would mean nothing.
        window.clientWidth = 1024;
        window.clientHeight = 768;
        window.hasRenderer = true;
        window.rendererWidth = 800;
        window.rendererHeight = 600;
        mouse.setPosition(9, 9); // renderer 7, 7
        ASSERT_EQ(mouse.getRendererX(), 7);

        window.clientWidth = row.clientWidth;
        window.clientHeight = row.clientHeight;
        window.hasRenderer = row.hasRenderer;
        window.rendererWidth = row.rendererWidth;
        window.rendererHeight = row.rendererHeight;
        system.calls.clear();
        row.move(mouse);
        EXPECT_EQ(system.calls, row.calls) << row.name;
        EXPECT_EQ(mouse.getRendererX(), row.rendererX) << row.name;
        EXPECT_EQ(mouse.getRendererY(), row.rendererY) << row.name;
    }
}

// Windows shows the cursor while its display count is 0 or more. Each request therefore calls
// showCursor at least once and repeats until the returned count has the right sign.
TEST_F(MouseTest, SystemCursorIsShownOrHiddenByItsDisplayCount)
{
    struct Row {
        const char* name;
        int countBefore;
        bool show;
        int calls;
        int countAfter;
    };
    // From -3 the count goes -2, -1, 0, which takes three calls; from 1 it goes 0, -1, which takes
    // two. The other two rows start in the wanted state and still change the count by one, so
    // repeated requests add up.
    const Row rows[] = {
        {"show from hidden three deep", -3, true, 3, 0},
        {"show when shown still counts once", 0, true, 1, 1},
        {"hide from shown twice", 1, false, 2, -1},
        {"hide when hidden still counts once", -1, false, 1, -2},
    };
    for (const Row& row : rows) {
        // Both ways in must act alike, so the count is put back before each pass.
        for (bool viaShowCursor : {false, true}) {
            system.displayCount = row.countBefore;
            system.calls.clear();
            if (viaShowCursor)
                mouse.showCursor(row.show);
            else if (row.show)
                mouse.showSystemCursor();
            else
                mouse.hideSystemCursor();
            // Builds a list of row.calls equal entries, so one call of the other kind would fail
            // the comparison.
            EXPECT_EQ(system.calls, Calls(row.calls, row.show ? "show" : "hide")) << row.name;
            EXPECT_EQ(system.displayCount, row.countAfter) << row.name;
        }
    }
}

// Destroying the window with a button down must give the capture back. The system object lives
// outside the inner blocks because the destructor still calls it.
TEST(Mouse, DestructionReleasesAHeldCapture)
{
    tz2test::RecordingMouseSystem system;
    {
        FakeWindow window(system);
        window.setPosition(10, 10);
        window.onLeftDown();
    }
    EXPECT_EQ(system.calls, (Calls{"capture 4242", "release"}));

    system.calls.clear();
    {
        FakeWindow window(system);
        window.setPosition(10, 10);
        window.onLeftDown();
        window.onLeftUp();
    }
    // A destructor that released without checking would add a second entry here.
    EXPECT_EQ(system.calls, (Calls{"capture 4242", "release"})); // released once, by the up
}

// Binding matters for firing events. Position and down flag are kept without it, and the geometry
// is still read from the window, as 1023 turns into 799.
TEST(Mouse, UnboundFiresNothingButTracksThePointer)
{
    tz2test::RecordingMouseSystem system;
    FakeWindow window(system, false);
    window.onMove(1023, 767);
    window.onLeftDown();
    window.onWheel(1);
    EXPECT_EQ(window.getRendererX(), 799);
    EXPECT_TRUE(window.isLeftDown());
    EXPECT_TRUE(window.takeFired().empty());
    window.onLeftUp();
}
