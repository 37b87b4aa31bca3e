// The desktop's per-frame update on a test desktop with driven time: the
// keep-running decision, the layout save's delay, the deadline timer that
// wakes a sleeping loop (a save, a folder change held back by the poll's
// throttle), the hover pick and its vetoes.
#include "desktop/interaction/input/gestures/BrushSelectGesture.h"
#include "desktop/interaction/input/gestures/MiddleDragGesture.h"
#include "desktop/core/Tarvek.h"
#include "desktop/items/Icon.h"
#include "desktop/items/ListenToDir.h"
#include "support/CarryStart.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The ticks every driven timer reads: milliseconds.
int64_t g_iNow = 1000;
int64_t nowTicks() { return g_iNow; }
tz2::Timer drivenTimer() { return tz2::Timer(&nowTicks, 1000.0); }

class FrameDesktop : public tz2test::HeadlessTarvek {
public:
    bool setUpFrame()
    {
        if (!setUp()) return false;
        layout().state().m_LayoutChangeTimer = drivenTimer();
        workers().m_FolderPollTimer = drivenTimer();
        workers().m_TexturePollTimer = drivenTimer();
        workers().m_FolderPollTimer.start();
        workers().m_TexturePollTimer.start();
        // The test's icons are at the focal depth: a carry's narrow depth
        // range keeps them selectable.
        views().m_fFocalDepth = 0.2f;
        return true;
    }
    bool layoutChanged() const { return layout().state().m_bLayoutChanged; }
    const std::wstring& currentSnapshot() const { return layout().state().m_CurrentSnapshotName; }

    // An icon of the desktop space whose picture covers the screen square
    // from `left`, `top` with the edge `size` (normalized units).
    Icon* iconAt(float left, float top, float size, IconKind kind = IconKind::File)
    {
        Icon* icon = makeIcon(kind == IconKind::File ? L"C:/nowhere/file.txt" : L"", kind);
        icon->setSize(size);
        icon->setCurrentSize(size);
        icon->jumpToPosition(tz2::Vector2Float(left, top));
        icon->updateLayout();
        return icon;
    }
    Icon* barIconAt(float left, float top, float size)
    {
        Icon* icon = new Icon(iconHost(), L"", IconKind::MoveButton);
        icon->placeOnBar();
        icon->jumpToCentre(tz2::Vector2Float(left + size / 2, top + size / 2));
        icon->setSize(size);
        icon->setCurrentSize(size);
        icon->updateLayout();
        items().m_GuiIcons.emplace_back(icon);
        return icon;
    }
    void mark(Icon* icon)
    {
        icon->setMarked(true);
        items().m_MarkedIcons.push_back(icon);
    }
    // A back-space picture's resize, its bottom-right handle taken by a
    // left press.
    void startResize()
    {
        spaces().m_bBackSpaceMode = true;
        Icon* picture = iconAt(0.4f, 0.4f, 0.1f);
        hover().m_bOverResizeHandle = true;
        hover().m_pHandlePicture = picture;
        hover().m_pHoveredHandleIcons[3] = picture;
        mouse().onLeftDown();
        spaces().m_bBackSpaceMode = false;
    }
    // The pick of this frame at the point.
    Icon* pickAt(float x, float y)
    {
        hover().m_FramePointer = tz2::Vector2Float(x, y);
        frameLoop().updateIconsAndHover();
        return hover().m_pHoveredIcon;
    }
};

// A middle drag of the view that zooms, as its press and a move 30 pixels
// sideways start it (a rectangle to zoom into, the pointer not yet moved on).
void startMiddleZoom(FrameDesktop& desktop)
{
    MouseRouter& mouse = desktop.mouse();
    MiddleDragGesture& drag = mouse.gestures().startMiddle(mouse.gestureContext(), false);
    PointerSample press;
    press.pixel = tz2::Vector2Int(500, 250);
    drag.pressAt(press, true, false);
    PointerSample aside = press;
    aside.pixel.x += 30;
    drag.startZoomIfFar(aside, false);
    ASSERT_TRUE(drag.isZooming());
}

TEST(Frame, KeepRunningDecision)
{
    struct Case {
        const char* name;
        bool animating, leftDown, draggingMarked, picturesWaiting, cameraMoving, overHandle, resizing;
        bool expected;
    } cases[] = {
        {"nothing moves", false, false, false, false, false, false, false, false},
        {"something animates", true, false, false, false, false, false, false, true},
        {"marked icons held by the left button", false, true, true, false, false, false, false, true},
        {"left button alone", false, true, false, false, false, false, false, false},
        {"carry flag without the button", false, false, true, false, false, false, false, false},
        // The loader's wake-up and the poll's deadline bring the turns.
        {"loaded pictures wait", false, false, false, true, false, false, false, false},
        {"a camera move runs", false, false, false, false, true, false, false, true},
        {"left button on a corner handle", false, true, false, false, false, true, false, true},
        {"a corner handle without the button", false, false, false, false, false, true, false, false},
        {"left button resizing", false, true, false, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameDesktop desktop;
        ASSERT_TRUE(desktop.setUpFrame());
        if (c.resizing) desktop.startResize();
        ASSERT_EQ(desktop.mouse().view().resizing, c.resizing);
        desktop.animating() = c.animating;
        desktop.input().m_bLeftDown = c.leftDown;
        if (c.draggingMarked) tz2test::startCarry(desktop.mouse(), *desktop.iconAt(0.5f, 0.5f, 0.1f));
        desktop.picturesWaiting() = c.picturesWaiting;
        desktop.views().m_CameraMove.moving = c.cameraMoving;
        desktop.hover().m_bOverResizeHandle = c.overHandle;
        desktop.setKeepRunning(!c.expected);
        desktop.frameLoop().decideKeepRunning();
        EXPECT_EQ(desktop.isKeepRunning(), c.expected);
        // Asleep with nothing due: no timer either.
        if (!c.expected && !c.picturesWaiting) {
            EXPECT_FALSE(desktop.isDeadlineTimerSet());
        }
    }
}

TEST(Frame, PicturesLeftByTheThrottledPollWakeTheLoopWhenThePollIsDue)
{
    FrameDesktop desktop;
    ASSERT_TRUE(desktop.setUpFrame());
    g_iNow += 200;
    desktop.picturesWaiting() = true;
    desktop.frameLoop().decideKeepRunning();
    EXPECT_FALSE(desktop.isKeepRunning());
    EXPECT_TRUE(desktop.isDeadlineTimerSet());
    ASSERT_TRUE(desktop.frameLoop().millisecondsToNextDeadline());
    EXPECT_NEAR(*desktop.frameLoop().millisecondsToNextDeadline(), 300.0, 1.0);
    // Taken: nothing is due any more.
    desktop.picturesWaiting() = false;
    EXPECT_FALSE(desktop.frameLoop().millisecondsToNextDeadline());
}

TEST(Frame, LayoutIsSavedSixHundredMillisecondsAfterTheLastChangeWithNoGestureRunning)
{
    tz2test::programFolders();
    FrameDesktop desktop;
    ASSERT_TRUE(desktop.setUpFrame());
    desktop.layout().markLayoutChanged();
    // A pending save keeps no frames coming: the deadline timer wakes the
    // loop for it.
    desktop.frameLoop().decideKeepRunning();
    EXPECT_FALSE(desktop.isKeepRunning());
    EXPECT_TRUE(desktop.isDeadlineTimerSet());
    ASSERT_TRUE(desktop.frameLoop().millisecondsToNextDeadline());
    EXPECT_NEAR(*desktop.frameLoop().millisecondsToNextDeadline(), 600.0, 1.0);

    g_iNow += 400;
    desktop.frameLoop().updateLayoutSaveDelay();
    EXPECT_TRUE(desktop.layoutChanged());
    // A new change starts the delay again.
    desktop.layout().markLayoutChanged();
    g_iNow += 400;
    desktop.frameLoop().updateLayoutSaveDelay();
    EXPECT_TRUE(desktop.layoutChanged());
    // Never during a drag, however long.
    desktop.input().m_bLeftDown = true;
    g_iNow += 5000;
    desktop.frameLoop().updateLayoutSaveDelay();
    EXPECT_TRUE(desktop.layoutChanged());
    EXPECT_FALSE(desktop.frameLoop().millisecondsToNextDeadline());
    desktop.input().m_bLeftDown = false;
    startMiddleZoom(desktop);
    desktop.frameLoop().updateLayoutSaveDelay();
    EXPECT_TRUE(desktop.layoutChanged());
    desktop.mouse().gestures().endMiddle();
    desktop.input().m_bRightDown = true;
    desktop.frameLoop().updateLayoutSaveDelay();
    EXPECT_TRUE(desktop.layoutChanged());
    desktop.input().m_bRightDown = false;
    // So does a gesture that has not ended, whatever the buttons say.
    desktop.mouse().gestures().start(std::make_unique<BrushSelectGesture>(desktop.mouse().gestureContext()));
    desktop.frameLoop().updateLayoutSaveDelay();
    EXPECT_TRUE(desktop.layoutChanged());
    EXPECT_FALSE(desktop.frameLoop().millisecondsToNextDeadline());
    desktop.mouse().gestures().cancel();
    // The first frame with the buttons up saves.
    desktop.frameLoop().updateLayoutSaveDelay();
    EXPECT_FALSE(desktop.layoutChanged());
    EXPECT_NE(desktop.currentSnapshot(), L"notset");
    EXPECT_FALSE(desktop.frameLoop().millisecondsToNextDeadline());
}

TEST(Frame, FolderChangeHeldBackByThePollWakesTheLoopAtTheThrottlesEnd)
{
    FrameDesktop desktop;
    ASSERT_TRUE(desktop.setUpFrame());
    ListenToDir* watcher = desktop.workers().m_ListenToDir;
    ASSERT_NE(watcher, nullptr);
    g_iNow += 200;
    desktop.frameLoop().pollFolderWhenDue();
    // The change arrives after the poll; the loop sleeps.
    watcher->setChanged();
    desktop.frameLoop().decideKeepRunning();
    EXPECT_FALSE(desktop.isKeepRunning());
    ASSERT_TRUE(desktop.frameLoop().millisecondsToNextDeadline());
    EXPECT_NEAR(*desktop.frameLoop().millisecondsToNextDeadline(), 300.0, 1.0);
    EXPECT_TRUE(desktop.isDeadlineTimerSet());
    // The timer's turn takes it.
    g_iNow += 301;
    desktop.frameLoop().pollFolderWhenDue();
    EXPECT_FALSE(watcher->hasChanged());
    EXPECT_FALSE(desktop.frameLoop().millisecondsToNextDeadline());
}

TEST(Frame, HoverPickTakesTheFrontMostAndTheBackMostInBackSpaceMode)
{
    FrameDesktop desktop;
    ASSERT_TRUE(desktop.setUpFrame());
    Icon* front = desktop.iconAt(0.1f, 0.1f, 0.2f);
    Icon* back = desktop.iconAt(0.15f, 0.15f, 0.2f);
    EXPECT_EQ(desktop.pickAt(0.2f, 0.2f), front);
    EXPECT_EQ(desktop.pickAt(0.12f, 0.11f), front);
    EXPECT_EQ(desktop.pickAt(0.9f, 0.9f), nullptr);

    // Back-space icons: only the marked ones outside the mode; in the mode
    // the walk runs from the end of the list.
    front->setBackSpace(true);
    back->setBackSpace(true);
    front->updateLayout();
    back->updateLayout();
    EXPECT_EQ(desktop.pickAt(0.2f, 0.2f), nullptr);
    desktop.spaces().m_bBackSpaceMode = true;
    EXPECT_EQ(desktop.pickAt(0.2f, 0.2f), back);
}

TEST(Frame, HoverPickVetoesAndDropTargets)
{
    struct Case {
        const char* name;
        void (*arrange)(FrameDesktop&, Icon* first, Icon* second, Icon* special);
        int expected; // 0 none, 1 first, 2 second
    } cases[] = {
        {"plain pick", [](FrameDesktop&, Icon*, Icon*, Icon*) {}, 1},
        {"a selection runs",
         [](FrameDesktop& d, Icon*, Icon*, Icon*) {
             d.mouse().gestures().start(std::make_unique<BrushSelectGesture>(d.mouse().gestureContext()));
         },
         0},
        {"right press that moved",
         [](FrameDesktop& d, Icon*, Icon*, Icon*) { d.input().m_bRightDown = d.input().m_bRightDragged = true; }, 0},
        {"right press that did not move", [](FrameDesktop& d, Icon*, Icon*, Icon*) { d.input().m_bRightDown = true; },
         1},
        {"middle press that has not moved", [](FrameDesktop& d, Icon*, Icon*, Icon*) { startMiddleZoom(d); }, 0},
        {"dragging the marked first icon: never its own target",
         [](FrameDesktop& d, Icon* first, Icon*, Icon*) {
             d.mark(first);
             tz2test::startCarry(d.mouse(), *first);
             d.input().m_bLeftDown = d.input().m_bLeftDragged = true;
         },
         2},
        {"dragging onto a marked icon",
         [](FrameDesktop& d, Icon* first, Icon* second, Icon*) {
             d.mark(first);
             d.mark(second);
             tz2test::startCarry(d.mouse(), *first);
             d.input().m_bLeftDown = d.input().m_bLeftDragged = true;
         },
         0},
        {"dragging only special icons",
         [](FrameDesktop& d, Icon*, Icon*, Icon* special) {
             d.mark(special);
             tz2test::startCarry(d.mouse(), *special);
             d.input().m_bLeftDown = d.input().m_bLeftDragged = true;
         },
         0},
        {"pressed icon in the screen space, targets on the desktop",
         [](FrameDesktop& d, Icon*, Icon* second, Icon* special) {
             d.mark(second);
             special->setScreenSpace(true);
             tz2test::startCarry(d.mouse(), *special);
             d.input().m_bLeftDown = d.input().m_bLeftDragged = true;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameDesktop desktop;
        ASSERT_TRUE(desktop.setUpFrame());
        Icon* first = desktop.iconAt(0.1f, 0.1f, 0.2f);
        Icon* second = desktop.iconAt(0.12f, 0.12f, 0.2f);
        Icon* special = desktop.iconAt(0.6f, 0.6f, 0.1f, IconKind::Jumper);
        c.arrange(desktop, first, second, special);
        Icon* picked = desktop.pickAt(0.2f, 0.2f);
        EXPECT_EQ(picked, c.expected == 0 ? nullptr : c.expected == 1 ? first : second);
    }
}

TEST(Frame, BarIconsComeFirstUnlessIconsAreHeld)
{
    FrameDesktop desktop;
    ASSERT_TRUE(desktop.setUpFrame());
    Icon* icon = desktop.iconAt(0.1f, 0.1f, 0.3f);
    Icon* button = desktop.barIconAt(0.15f, 0.15f, 0.1f);
    EXPECT_EQ(desktop.pickAt(0.2f, 0.2f), button);
    desktop.mark(icon);
    tz2test::startCarry(desktop.mouse(), *icon);
    EXPECT_NE(desktop.pickAt(0.2f, 0.2f), button);
}

} // namespace
