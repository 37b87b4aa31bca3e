// The middle and right buttons of the mouse router, driven with a recording
// desk and recording input commands and no window: what a click opens or
// sets, what a press that closed something or a drag keeps from opening, the
// zoom rectangle's move and the pointer put back, the suspended middle drag
// resumed by the right release, and a release inside another handler's
// modal loop. The bound handlers' path (posted messages) stays covered by
// the Buttons tests of buttons_keys_test.cpp.
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/HandlerNesting.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/DragGeometry.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/MouseRouter.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "support/RecordingInputCommands.h"
#include "RecordingInputDesk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using V = tz2::Vector2Float;
using C = InputCommand;
using tz2test::commandNames;

using inputtest::RecordingInputDesk;
constexpr int kWidth = RecordingInputDesk::kWidth;
constexpr int kHeight = RecordingInputDesk::kHeight;

struct Router : inputtest::RouterRig {

    Router() { spaces.m_fEdgeBand = 0.02f; }
    Icon* icon(float size, bool marked)
    {
        items.m_Icons.push_back(tz2::makePtr<Icon>());
        Icon* made = items.m_Icons.back().get();
        made->setSize(size);
        made->setMarked(marked);
        if (marked) items.m_MarkedIcons.push_back(made);
        return made;
    }
    void middleClick()
    {
        mouse.onMiddleDown();
        mouse.onMiddleUp();
    }
    void rightClick()
    {
        mouse.onRightDown();
        mouse.onRightUp();
    }
    std::string commands() const { return commandNames(desk.recorded.commands); }
};

// The nearest icon a click reads is the one its own gesture's pick found:
// the middle double click's flight picks at the pointer. One an earlier
// gesture left is forgotten by the press, so a click on empty space opens
// the navigation menu again.
TEST(MouseButtons, MiddleClickOpensTheNavigationMenuOrSetsTheFocalDepth)
{
    enum Pick { None, Earlier, DoubleClick };
    const struct {
        const char* name;
        Pick pick;
        bool hovered;
        int x;
        std::string commands;
        float focus; // 0: unchanged
    } cases[] = {
        {"empty space", None, false, 500, commandNames({C::CancelGroupDrawing, C::ShowNavigationGestureMenu}), 0.0f},
        {"an earlier gesture's nearest icon", Earlier, false, 500,
         commandNames({C::CancelGroupDrawing, C::ShowNavigationGestureMenu}), 0.0f},
        {"a double click near an icon", DoubleClick, false, 500, "", 0.3f},
        {"a double click near an icon and over another", DoubleClick, true, 500, "", 0.3f},
        {"over an icon at the edge", None, true, 5, "", 0.2f},
        {"empty space at the right edge", None, false, 995, "", 0.0f},
    };
    for (const auto& c : cases) {
        Router r;
        r.desk.pixel = tz2::Vector2Int(c.x, 250);
        Icon* nearest = r.icon(0.3f, false);
        Icon* hovered = r.icon(0.2f, false);
        if (c.hovered) r.hover.m_pHoveredIcon = hovered;
        if (c.pick == Earlier) r.hover.m_pNearestIcon = nearest;
        if (c.pick == DoubleClick) {
            // The first click of the pair; its commands are not this case's.
            r.middleClick();
            r.desk.recorded.commands.clear();
            r.desk.pickNearest = nearest;
            r.mouse.onMiddleDoubleClick();
            EXPECT_EQ(r.hover.m_pNearestIcon, nearest) << c.name;
        } else {
            r.mouse.onMiddleDown();
        }
        const float before = r.views.m_fFocalDepth;
        r.mouse.onMiddleUp();
        EXPECT_EQ(r.commands(), c.commands) << c.name;
        EXPECT_FLOAT_EQ(r.views.m_fFocalDepth, c.focus > 0.0f ? c.focus : before) << c.name;
        EXPECT_FALSE(r.input.m_bMiddleDown) << c.name;
        EXPECT_FALSE(r.input.m_bMiddleDragged) << c.name;
    }
}

// A left click on empty space opens the selection menu unless its own
// gesture picked a nearest icon; one an earlier gesture left is forgotten.
TEST(MouseButtons, ALeftClickOnEmptySpaceOpensTheSelectionMenuWithoutANearestIcon)
{
    for (const bool pickedInGesture : {false, true}) {
        Router r;
        r.desk.opensSelection = true;
        Icon* nearest = r.icon(0.3f, false);
        r.hover.m_pNearestIcon = nearest; // left by an earlier gesture
        r.mouse.onLeftDown();
        if (pickedInGesture) {
            // The middle double click's flight picks while the left button is held.
            r.desk.pickNearest = nearest;
            r.mouse.onMiddleDoubleClick();
        }
        r.desk.calls.clear();
        r.mouse.onLeftUp();
        const std::string calls = r.desk.takeCalls();
        EXPECT_EQ(calls.find("showSelectionGestureMenu") != std::string::npos, !pickedInGesture) << calls;
    }
}

TEST(MouseButtons, APressThatClosedAGestureOverlayIsNoClick)
{
    // The navigation menu's own close is not among them: the release sees it
    // open no more and its click would open it again.
    for (const PressGesture gesture :
         {PressGesture::SelectionMenu, PressGesture::SelectGroupMenu, PressGesture::Question}) {
        Router middle;
        middle.desk.openGestures = {gesture};
        middle.middleClick();
        EXPECT_EQ(middle.commands(), "") << "middle, gesture " << int(gesture);

        Router right;
        right.desk.openGestures = {gesture};
        right.rightClick();
        EXPECT_EQ(right.commands(), "") << "right, gesture " << int(gesture);
        EXPECT_FALSE(right.input.m_bGestureClosedByPress) << "the release clears it";
    }
    Router right;
    right.desk.openGestures = {PressGesture::NavigationMenu};
    right.rightClick();
    EXPECT_EQ(right.commands(), "") << "a right press that closed the navigation menu";
}

TEST(MouseButtons, MiddleDragOfAZoomRectangleMovesTheCameraAndPutsThePointerBack)
{
    // The moves start the drag of the view by their direction: rightwards a
    // rectangle to zoom into, leftwards one to zoom out of, downwards the
    // vertical zoom, which has no rectangle.
    const struct {
        const char* name;
        tz2::Vector2Int to;
        const char* zoom; // the release's camera move, "" for none
    } cases[] = {{"into", {600, 130}, "zoomInto"}, {"vertical", {210, 300}, ""}, {"out of", {100, 80}, "zoomOutOf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Router r;
        r.desk.pixel = tz2::Vector2Int(200, 100);
        r.mouse.onMiddleDown();
        EXPECT_TRUE(r.input.m_bMiddleDown);
        ASSERT_NE(r.mouse.gestures().middle(), nullptr);
        r.desk.pixel = c.to;
        r.mouse.onMove();
        EXPECT_TRUE(r.input.m_bMiddleDragged);
        ASSERT_TRUE(r.mouse.view().middleDrag);
        r.desk.pixel = c.to;
        r.desk.calls.clear();
        r.mouse.onMiddleUp();
        std::vector<std::string> expected;
        if (*c.zoom) expected.push_back(c.zoom);
        expected.push_back("movePointerTo 200,100");
        EXPECT_EQ(r.desk.calls, expected);
        if (*c.zoom) {
            const V from(200.0f / kWidth, 100.0f / kHeight);
            const V to(float(c.to.x) / kWidth, float(c.to.y) / kHeight);
            EXPECT_EQ(r.desk.zoomedRect, tz2::RectFloat(std::min(from.x, to.x), std::min(from.y, to.y),
                                                        std::max(from.x, to.x), std::max(from.y, to.y)))
                << "the rectangle between the press and the release";
        }
        EXPECT_FALSE(r.mouse.view().middleDrag);
        EXPECT_FALSE(r.mouse.view().pointerHeld);
        EXPECT_EQ(r.mouse.gestures().middle(), nullptr) << "the drag ends with the release";
        EXPECT_EQ(r.commands(), "") << "a drag is no click";
    }
}

TEST(MouseButtons, MiddlePressOnAMarkedIconCarriesTheMarked)
{
    Router r;
    Icon* marked = r.icon(0.1f, true);
    r.hover.m_pHoveredIcon = marked;
    r.mouse.onMiddleDown();
    EXPECT_TRUE(r.mouse.view().carrying);
    EXPECT_EQ(r.mouse.view().heldAnchor, marked);
    EXPECT_EQ(r.desk.calls, (std::vector<std::string>{"collectMarkedIcons", "sortMarkedIcons"}));
    r.mouse.onMiddleUp();
    EXPECT_FALSE(r.mouse.view().markedHeld) << "the left button does not hold them";
    EXPECT_EQ(r.mouse.view().heldAnchor, nullptr);
    EXPECT_FALSE(r.mouse.isGestureRunning());
}

TEST(MouseButtons, RightClickOpensTheMenuOfWhatIsUnderThePointer)
{
    enum Under { Nothing, Unmarked, Marked, TopBar, Plate };
    const struct {
        const char* name;
        Under under;
        bool dragged; // a pan or a wheel turn between press and release
        std::string commands;
    } cases[] = {
        {"empty space", Nothing, false, commandNames({C::CancelGroupDrawing, C::ShowScreenPropsMenu})},
        {"an unmarked icon", Unmarked, false, commandNames({C::CancelGroupDrawing, C::ShowIconPropsMenu})},
        {"a marked icon", Marked, false, commandNames({C::CancelGroupDrawing, C::ShowIconPropsMenu})},
        {"a selection plate", Plate, false, commandNames({C::ShowIconPropsMenu})},
        {"a top-bar button", TopBar, false, ""},
        {"empty space after a pan", Nothing, true, ""},
        {"an icon after a pan", Unmarked, true, ""},
    };
    for (const auto& c : cases) {
        Router r;
        Icon* other = r.icon(0.1f, true);
        Icon* icon = r.icon(0.2f, c.under == Marked || c.under == Plate);
        if (c.under == Unmarked || c.under == Marked || c.under == TopBar) r.hover.m_pHoveredIcon = icon;
        if (c.under == TopBar) r.desk.topBarIcon = icon;
        if (c.under == Plate) r.desk.plateIcon = icon;
        r.mouse.onRightDown();
        EXPECT_NE(r.mouse.gestures().pan(), nullptr) << c.name;
        if (c.dragged) r.input.m_bRightDragged = true;
        r.mouse.onRightUp();
        EXPECT_EQ(r.commands(), c.commands) << c.name;
        const bool menu = !c.commands.empty();
        EXPECT_EQ(r.desk.menuIcon, menu && c.under != Nothing ? icon : nullptr) << c.name;
        // An unmarked icon becomes the only marked one; otherwise the marks stay.
        const std::vector<Icon*> marked = menu && c.under == Unmarked             ? std::vector<Icon*>{icon}
                                          : c.under == Marked || c.under == Plate ? std::vector<Icon*>{other, icon}
                                                                                  : std::vector<Icon*>{other};
        EXPECT_EQ(r.items.m_MarkedIcons, marked) << c.name;
        EXPECT_EQ(other->isMarked(), marked.front() == other) << c.name;
        EXPECT_FALSE(r.input.m_bRightDown || r.mouse.gestures().pan() || r.input.m_bRightDragged) << c.name;
        EXPECT_FALSE(r.mouse.view().markedHeld) << c.name << ": no button holds the marked icons";
    }
}

TEST(MouseButtons, TheMoveButtonMakesARightClickItsRelease)
{
    Router r;
    r.desk.moveButtonOn = true;
    r.mouse.pressRight(true); // the top bar's button pressed as the right button
    EXPECT_TRUE(r.desk.calls.empty()) << "its own press keeps it";
    r.mouse.releaseRight();
    EXPECT_EQ(r.desk.calls, std::vector<std::string>{"releaseMoveButton"});
    EXPECT_EQ(r.commands(), "") << "the release is consumed";
}

TEST(MouseButtons, ARightPressSuspendsTheMiddleDragAndItsReleaseResumesIt)
{
    const struct {
        const char* name;
        bool zoom; // a vertical-drag zoom; else a depth scaling of carried icons
    } cases[] = {{"vertical zoom", true}, {"depth scaling", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Router r;
        r.desk.pixel = tz2::Vector2Int(300, 200);
        Icon* marked = r.icon(0.1f, true);
        if (!c.zoom) r.hover.m_pHoveredIcon = marked;
        r.mouse.onMiddleDown();
        // Downwards: the zoom starts, or the carried icons scale; the
        // pointer is held at the press point.
        r.desk.pixel = tz2::Vector2Int(300, 230);
        r.mouse.onMove();
        EXPECT_EQ(r.mouse.view().middleDrag, c.zoom);
        ASSERT_TRUE(r.mouse.view().pointerHeld);
        r.desk.pixel = tz2::Vector2Int(300, 400);
        r.desk.calls.clear();

        r.mouse.onRightDown();
        EXPECT_EQ(r.desk.calls, std::vector<std::string>{"movePointerTo 300,200"});
        EXPECT_FALSE(r.input.m_bMiddleDown);
        EXPECT_FALSE(r.mouse.view().middleDrag || r.mouse.view().pointerHeld);
        ASSERT_NE(r.mouse.gestures().pan(), nullptr);
        EXPECT_EQ(r.mouse.gestures().pan()->lastPoint(), V(300.0f / (kWidth - 1), 200.0f / (kHeight - 1)))
            << "the pan starts at the press point";

        r.desk.pixel = tz2::Vector2Int(350, 250);
        r.mouse.onRightUp();
        EXPECT_TRUE(r.input.m_bMiddleDown);
        EXPECT_TRUE(r.mouse.view().pointerHeld);
        EXPECT_EQ(r.mouse.view().middleDrag, c.zoom);
        if (!c.zoom) {
            EXPECT_EQ(r.mouse.view().heldPointer, tz2::Vector2Int(350, 250)) << "the new press point";
        }
        if (c.zoom) {
            EXPECT_EQ(r.commands(), "") << "the suspended zoom made the press no click";
        }

        // It goes on from the pointer: the zoom about it, the scaling about
        // it as its new press point.
        r.desk.calls.clear();
        const float size = marked->getSize();
        r.desk.pixel = tz2::Vector2Int(350, 252);
        r.mouse.onMove();
        if (c.zoom) {
            EXPECT_FLOAT_EQ(r.desk.zoomStep, (250.0f / kHeight - 252.0f / kHeight) * 2.4f);
            EXPECT_EQ(r.desk.zoomAnchor, V(350.0f / kWidth, 250.0f / kHeight));
        } else {
            EXPECT_FLOAT_EQ(marked->getSize(), size * depthScaleFactor(252.0f / kHeight - 250.0f / kHeight));
        }
    }
}

TEST(MouseButtons, AReleaseInsideAnotherHandlersModalLoopOnlyLetsGoOfItsButton)
{
    Router r;
    r.mouse.onRightDown();
    r.mouse.onMiddleDown();
    ASSERT_TRUE(r.input.m_bMiddleDown);
    // With the right button held the first move starts the vertical zoom.
    r.desk.pixel = tz2::Vector2Int(500, 252);
    r.mouse.onMove();
    ASSERT_TRUE(r.mouse.view().middleDrag);
    r.desk.calls.clear();
    {
        const HandlerNesting::Entry waiting(r.nesting);
        r.mouse.onRightUp();
        r.mouse.onMiddleUp();
        r.mouse.onRightDown();
    }
    EXPECT_FALSE(r.input.m_bRightDown);
    EXPECT_EQ(r.mouse.gestures().pan(), nullptr) << "the right button's pan ends with it";
    EXPECT_FALSE(r.input.m_bMiddleDown);
    EXPECT_TRUE(r.mouse.view().middleDrag) << "the zoom waits for a release of its own";
    EXPECT_TRUE(r.desk.calls.empty());
    EXPECT_EQ(r.commands(), "");
}

// A press of any button ends an armed key assignment. The modes a menu row
// arms for the next left press wait through the other buttons' clicks; the
// unpacking takes that press before anything else, the placement of a jump
// location's view once the press reaches the scene, and its release then
// opens nothing (a click on empty space would open the selection menu).
TEST(MouseButtons, APressDisarmsTheKeyAssignmentAndTheArmedModesWaitForTheLeftPress)
{
    for (MouseButton button : {MouseButton::Left, MouseButton::Middle, MouseButton::Right}) {
        Router r;
        r.mouse.gestures().assignment().arm();
        if (button == MouseButton::Left) r.mouse.onLeftDown();
        if (button == MouseButton::Middle) r.mouse.onMiddleDown();
        if (button == MouseButton::Right) r.mouse.onRightDown();
        EXPECT_FALSE(r.mouse.view().shortcutKeyAwaited) << int(button);
    }

    Router r;
    r.desk.opensSelection = true;
    r.mouse.armUnzip();
    r.middleClick();
    r.rightClick();
    ASSERT_TRUE(r.mouse.view().unzipPending);
    r.desk.calls.clear();
    r.mouse.onLeftDown();
    EXPECT_EQ(r.desk.takeCalls(), "unzipMenuIcon");
    EXPECT_FALSE(r.input.m_bLeftDown) << "the press did nothing else";
    EXPECT_FALSE(r.mouse.view().unzipPending);
    r.mouse.onLeftUp();

    tz2::PtrOf<Icon> jumper = tz2::makePtr<Icon>();
    r.mouse.armJumpPlacement(*jumper);
    r.middleClick();
    r.rightClick();
    ASSERT_TRUE(r.mouse.view().jumpPlacementPending);
    r.desk.calls.clear();
    r.mouse.onLeftDown();
    EXPECT_FALSE(r.mouse.view().jumpPlacementPending);
    EXPECT_NE(r.desk.takeCalls().find("markLayoutChanged"), std::string::npos);
    r.mouse.onLeftUp();
    EXPECT_EQ(r.desk.takeCalls().find("showSelectionGestureMenu"), std::string::npos) << "the release opened nothing";
    r.mouse.onLeftDown();
    r.mouse.onLeftUp();
    EXPECT_NE(r.desk.takeCalls().find("showSelectionGestureMenu"), std::string::npos) << "the next click does";
}

} // namespace
