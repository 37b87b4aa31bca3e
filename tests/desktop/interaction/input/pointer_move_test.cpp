// The pointer move of the mouse router, driven with a recording desk and no
// window: what ends a move early (a modal loop, the same pixel, a menu or an
// overlay taking it) and what the held buttons close, the order of the
// carry's, the arrangements' and the middle drags' steps and what each
// leaves, and which group a carry offers its icons to. The bound handler's
// path (posted WM_MOUSEMOVE with the frame's pick between) stays covered by
// the PointerInput tests of pointer_input_test.cpp; each test here names the
// one it stands beside.
#include "desktop/base/CameraView.h"
#include "desktop/base/CameraViews.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/DragGeometry.h"
#include "desktop/interaction/HandlerNesting.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/PopupMenuState.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/MouseRouter.h"
#include "desktop/interaction/input/gestures/StrokeArrangeGesture.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "support/CarryStart.h"
#include "RecordingInputDesk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using V = tz2::Vector2Float;
using Px = tz2::Vector2Int;
using M = PopupMenuId;

using inputtest::RecordingInputDesk;
constexpr int kWidth = RecordingInputDesk::kWidth;
constexpr int kHeight = RecordingInputDesk::kHeight;

// The recording desk's normalized pointer at a pixel.
V normalized(int x, int y) { return V(float(x) / float(kWidth), float(y) / float(kHeight)); }

struct Move : inputtest::RouterRig {
    Icon* icon(V position, float size, bool marked)
    {
        items.m_Icons.push_back(tz2::makePtr<Icon>());
        Icon* made = items.m_Icons.back().get();
        made->setSize(size);
        made->setCurrentSize(size);
        made->jumpToPosition(position);
        made->setMarked(marked);
        if (marked) items.m_MarkedIcons.push_back(made);
        return made;
    }
    Group* group(GroupShape shape, const std::vector<Icon*>& members)
    {
        items.m_Groups.push_back(tz2::makePtr<Group>());
        Group* made = items.m_Groups.back().get();
        made->setShape(shape);
        made->setMembers(members);
        for (Icon* member : members) member->setGroup(made);
        return made;
    }
    void mark(Group* group, GroupMarker slot, Icon* marker)
    {
        group->setMarker(slot, marker);
        marker->setGroup(group);
    }
    // The marked icons carried by the left button pressed at (500, 250);
    // with `firstMove` the press's first move, which ungroups them, is
    // still to come.
    void carry(Icon* anchor, bool firstMove = false)
    {
        input.m_bLeftDown = true;
        input.m_LeftPressPixel = Px(500, 250);
        input.m_bFirstDragMove = firstMove;
        const Px at = desk.pixel;
        desk.pixel = Px(500, 250);
        tz2test::startCarry(mouse, *anchor);
        desk.pixel = at;
    }
    // The left button pressed at (500, 250), no carry running (an
    // arrangement holds the marked icons).
    void holdLeft()
    {
        input.m_bLeftDown = true;
        input.m_LeftPressPixel = Px(500, 250);
    }
    // The middle button pressed at (500, 250), as its press leaves its drag.
    MiddleDragGesture& holdMiddle()
    {
        input.m_bMiddleDown = true;
        MiddleDragGesture& middle = mouse.gestures().startMiddle(mouse.gestureContext(), false);
        middle.pressAt(at(500, 250), true, false);
        return middle;
    }
    static PointerSample at(int x, int y) { return PointerSample{Px(x, y), normalized(x, y), V()}; }
    void moveTo(int x, int y)
    {
        desk.pixel = Px(x, y);
        mouse.onMove();
    }
    // The desk's calls since the last, joined.
    std::string calls() { return desk.takeCalls(); }
};

bool near(V a, V b) { return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f; }

// Beside PointerInput.MoveToTheSamePixelIsDropped and
// PointerInput.NestedInputOnlyLetsGoOfTheButton.
TEST(PointerMove, MovesInsideAModalLoopOrToTheLastPixelDoNothing)
{
    Move r;
    r.input.m_bLeftDown = true;
    r.moveTo(300, 200);
    EXPECT_EQ(r.calls(), "showArrowCursor, trackTopBar");
    EXPECT_TRUE(r.input.m_bLeftDragged);

    r.input.m_bLeftDragged = false;
    r.moveTo(300, 200);
    EXPECT_EQ(r.calls(), "");
    EXPECT_FALSE(r.input.m_bLeftDragged);

    {
        const HandlerNesting::Entry outer(r.nesting);
        r.moveTo(310, 200);
    }
    EXPECT_EQ(r.calls(), "");
    EXPECT_FALSE(r.input.m_bLeftDragged);
    // The nested move did not take the pixel: the same move acts afterwards.
    r.moveTo(310, 200);
    EXPECT_EQ(r.calls(), "showArrowCursor, trackTopBar");
    EXPECT_TRUE(r.input.m_bLeftDragged);
}

// New: the move's menu steps had no test of their own.
TEST(PointerMove, HeldButtonsCloseMenusAndTheFirstOpenMenuTakesTheMove)
{
    const struct {
        const char* name;
        bool right, middle;
        std::set<M> open;
        std::string calls;
    } cases[] = {
        {"no button: the first of the track order follows",
         false,
         false,
         {M::IconProps, M::Language, M::Size},
         "showArrowCursor, trackMenu Language"},
        {"right: a settings sub-menu with its parent, the first of the icon family with the icon menu",
         true,
         false,
         {M::Theme, M::Options, M::Size, M::OpenWith, M::IconProps},
         "showArrowCursor, closeMenu ChangeColor, closeMenu Theme, closeMenu Options, closeMenu ScreenProps, "
         "closeMenu Size, closeMenu IconProps, trackMenu OpenWith"},
        {"right: the options menu alone",
         true,
         false,
         {M::Options, M::OpenWith},
         "showArrowCursor, closeMenu ChangeColor, closeMenu Options, closeMenu ScreenProps, closeMenu OpenWith, "
         "closeMenu IconProps, trackTopBar"},
        {"middle: the move-copy menu stays and follows",
         false,
         true,
         {M::Add, M::MoveCopyPaste},
         "showArrowCursor, closeMenu ChangeColor, closeMenu Add, closeMenu ScreenProps, closeMenu IconProps, "
         "trackMenu MoveCopyPaste"},
    };
    for (const auto& c : cases) {
        Move r;
        r.input.m_bLeftDown = true;
        r.input.m_bRightDown = c.right;
        if (c.middle) r.holdMiddle();
        r.desk.openMenus = c.open;
        r.moveTo(600, 300);
        EXPECT_EQ(r.calls(), c.calls) << c.name;
        // A menu that follows ends the move before the drag flags.
        const bool tracked = c.calls.find("trackMenu") != std::string::npos;
        EXPECT_EQ(r.input.m_bLeftDragged, !tracked) << c.name;
    }
}

// New: the overlays' order had no test of its own.
TEST(PointerMove, TheFirstOverlayUpTakesTheMoveAfterTheDragFlagsAndTheTopBar)
{
    using O = MoveOverlay;
    const struct {
        std::set<O> up;
        std::string tracked; // "": none up, the carry goes on
    } cases[] = {
        {{O::Question, O::DeleteGesture, O::SortingCircle, O::SelectGroupMenu}, "SelectGroupMenu"},
        {{O::Question, O::DeleteGesture, O::SortingCircle}, "SortingCircle"},
        {{O::Question, O::DeleteGesture}, "DeleteGesture"},
        {{O::Question}, "Question"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        Move r;
        Icon* a = r.icon(V(0.2f, 0.2f), 0.1f, true);
        r.carry(a);
        r.spaces.m_bDragCarriesBackSpaceEvaluated = true;
        r.desk.overlaysUp = c.up;
        r.moveTo(600, 300);
        const std::string expected = c.tracked.empty() ? "showArrowCursor, trackTopBar, markLayoutChanged"
                                                       : "showArrowCursor, trackTopBar, trackOverlay " + c.tracked;
        EXPECT_EQ(r.calls(), expected) << c.tracked;
        EXPECT_TRUE(r.input.m_bLeftDragged) << c.tracked;
        EXPECT_FALSE(r.spaces.m_bDragCarriesBackSpaceEvaluated) << c.tracked << ": the first drag move asks again";
        EXPECT_EQ(near(a->getPosition(), V(0.2f, 0.2f)), !c.tracked.empty()) << c.tracked;
    }
}

// Beside PointerInput.ArmedArrangementMakesItsGroupOnlyAfterADrag: each
// arrangement armed to make a new group sorts the marked icons again on
// every move until the left button drags.
TEST(PointerMove, ArmedGroupsResortTheMarkedUntilTheLeftDrag)
{
    Move r;
    r.icon(V(0.2f, 0.2f), 0.1f, true);
    r.moveTo(290, 200);
    EXPECT_EQ(r.calls(), "showArrowCursor, trackTopBar") << "nothing armed";
    r.mouse.armGroupDrawing(GroupShape::FreePath, false);
    r.moveTo(300, 200);
    EXPECT_EQ(r.calls(), "showArrowCursor, sortMarkedIcons, trackTopBar");
    r.mouse.armGroupDrawing(GroupShape::Rectangle, false);
    r.input.m_bLeftDown = true;
    r.moveTo(310, 200);
    EXPECT_EQ(r.calls(), "showArrowCursor, sortMarkedIcons, trackTopBar")
        << "the move that starts the drag still sorts";
    r.moveTo(320, 200);
    EXPECT_EQ(r.calls(), "showArrowCursor, trackTopBar");
}

// Beside PointerInput.CarryMovesAFullyMarkedGroupOncePerMove: each space's
// step, and the right button's pan holding the icons of the panned space.
TEST(PointerMove, TheCarryMovesEachIconByItsSpacesStepButNotThePannedSpacesWithTheRightButton)
{
    const struct {
        bool right, screenMode;
        bool desktopMoves, screenMoves;
    } cases[] = {
        {false, false, true, true},
        {false, true, true, true},
        {true, false, false, true},
        {true, true, false, false},
    };
    for (const auto& c : cases) {
        Move r;
        r.views.m_DesktopView.zoomX = r.views.m_DesktopView.zoomY = 2.0f;
        r.views.m_ScreenSpaceView.zoomX = r.views.m_ScreenSpaceView.zoomY = 0.5f;
        r.spaces.m_bScreenSpaceMode = c.screenMode;
        Icon* desktop = r.icon(V(0.2f, 0.2f), 0.1f, true);
        Icon* screen = r.icon(V(0.6f, 0.2f), 0.2f, true);
        screen->setScreenSpaceFlag(true);
        r.carry(desktop);
        r.input.m_bRightDown = c.right;
        r.views.m_fFocalDepth = 0.5f;
        r.moveTo(600, 300);

        const V d = normalized(600, 300) - normalized(500, 250);
        const CameraView& active = c.screenMode ? r.views.m_ScreenSpaceView : r.views.m_DesktopView;
        const V desktopStep(d.x / active.zoomX, d.y / active.zoomY);
        const V screenStep(d.x / 0.5f, d.y / 0.5f);
        const std::string name = std::string(c.right ? "right held" : "no right") + (c.screenMode ? ", screen" : "");
        EXPECT_TRUE(near(desktop->getPosition(), V(0.2f, 0.2f) + (c.desktopMoves ? desktopStep : V(0, 0)))) << name;
        EXPECT_TRUE(near(screen->getPosition(), V(0.6f, 0.2f) + (c.screenMoves ? screenStep : V(0, 0)))) << name;
        // The focal depth follows a desktop anchor seen from the desktop.
        EXPECT_FLOAT_EQ(r.views.m_fFocalDepth, c.screenMode ? 0.5f : 0.1f) << name;
        // The next move carries them on from this one's pointer.
        const V at = desktop->getPosition();
        r.moveTo(610, 300);
        const V next(normalized(610, 300).x - normalized(600, 300).x, 0.0f);
        EXPECT_TRUE(near(desktop->getPosition(), at + (c.desktopMoves ? V(next.x / active.zoomX, 0.0f) : V(0, 0))))
            << name;
    }
}

// Beside PointerInput.CarriedIconIsSavedWhereReleased and
// PointerInput.CarrySurvivesForgottenIcons: the ungrouping waits for a
// move off the press pixel and comes once, after the carry's step.
TEST(PointerMove, AFirstMoveOffThePressPixelUngroupsTheCarriedOnce)
{
    Move r;
    Icon* a = r.icon(V(0.2f, 0.2f), 0.1f, true);
    r.carry(a, true);
    r.mouse.forgetIcon(a); // an anchor forgotten by the resync: the first marked icon takes its place
    EXPECT_EQ(r.mouse.view().heldAnchor, nullptr);
    r.moveTo(500, 250);
    EXPECT_EQ(r.mouse.view().heldAnchor, a);
    EXPECT_EQ(r.calls(), "showArrowCursor, trackTopBar, markLayoutChanged") << "not off the press pixel yet";
    r.moveTo(520, 250);
    EXPECT_EQ(r.calls(), "showArrowCursor, trackTopBar, markLayoutChanged, markLayoutChanged, ungroup");
    r.moveTo(540, 250);
    EXPECT_EQ(r.calls(), "showArrowCursor, trackTopBar, markLayoutChanged") << "once";

    // Every carried icon forgotten: the carry ends.
    r.items.m_MarkedIcons.clear();
    r.moveTo(560, 250);
    EXPECT_FALSE(r.mouse.view().markedHeld);
    EXPECT_EQ(r.mouse.gestures().get(), nullptr);
    EXPECT_EQ(r.mouse.view().heldAnchor, nullptr);
    EXPECT_TRUE(near(a->getPosition(), V(0.2f, 0.2f) + normalized(540, 250) - normalized(500, 250)));
}

// Beside PointerInput.LineMarkerDragRearrangesWithoutANewGroup and
// PointerInput.ArmedArrangementMakesItsGroupOnlyAfterADrag: the anchored
// arrangement follows after the depth scaling of its sizes, and its own
// first-move ungrouping (whole groups too when asked) comes before it.
TEST(PointerMove, AnAnchoredArrangementFollowsAfterItsSizesScaleAndItsUngrouping)
{
    const struct {
        const char* name;
        GroupShape shape;
        const char* arrange;
    } kinds[] = {
        {"line", GroupShape::Line, "arrangeMarkedOnLine"},
        {"grid", GroupShape::Rectangle, "arrangeMarkedInRect"},
        {"stroke", GroupShape::FreePath, "arrangeAlongStroke"},
    };
    for (const auto& kind : kinds) {
        for (const bool middle : {false, true}) {
            const std::string name = std::string(kind.name) + (middle ? ", middle held" : "");
            Move r;
            Icon* a = r.icon(V(0.2f, 0.2f), 0.1f, true);
            r.holdLeft();
            // Armed by its key for a new group: its first move ungroups
            // wholly marked groups too.
            r.anchorArrangement(kind.shape, V(0.1f, 0.1f));
            r.input.m_bLeftDragged = true; // a later move: no re-sort for the pending group
            r.input.m_bFirstDragMove = true;
            if (middle) r.holdMiddle();
            r.moveTo(500, 260);
            // The held middle button closes the menus first (none is open).
            const std::string closings =
                middle ? "closeMenu ChangeColor, closeMenu ScreenProps, closeMenu IconProps, " : "";
            const std::string scaling = middle ? "markLayoutChanged, " : "";
            EXPECT_EQ(r.calls(), "showArrowCursor, " + closings + "trackTopBar, " + scaling +
                                     "markLayoutChanged, ungroupWhole, " + kind.arrange)
                << name;
            // Only the sizes scale: the arrangement places the icons.
            const float f = depthScaleFactor(normalized(500, 260).y - normalized(500, 250).y);
            EXPECT_FLOAT_EQ(a->getSize(), middle ? 0.1f * f : 0.1f) << name;
            EXPECT_TRUE(near(a->getPosition(), V(0.2f, 0.2f))) << name;
            EXPECT_EQ(r.mouse.view().pointerHeld, middle) << name;
            // The ungrouping was the first move's only; the carry's own waits.
            r.moveTo(500, 262);
            EXPECT_EQ(r.calls(),
                      "showArrowCursor, " + closings + "trackTopBar, " + scaling + "markLayoutChanged, " + kind.arrange)
                << name;
        }
    }
}

// Beside PointerInput.TheFreeHandOutlineGoesWithTheRelease: the stroke of a
// free-hand arrangement grows at its dragged end, not while the right
// button pans or the middle button scales.
TEST(PointerMove, TheStrokeArrangementGrowsAtItsDraggedEnd)
{
    const V first(0.1f, 0.1f);
    const V pointer = normalized(700, 100);
    const struct {
        const char* name;
        bool atFront, right, middle;
        std::vector<V> stroke;
    } cases[] = {
        {"end dragged", false, false, false, {first, pointer}},
        {"start dragged", true, false, false, {pointer, first}},
        {"right held", false, true, false, {first}},
        {"middle held", false, false, true, {first}},
    };
    for (const auto& c : cases) {
        Move r;
        Icon* a = r.icon(V(0.2f, 0.2f), 0.1f, true);
        r.holdLeft();
        if (c.atFront) {
            // A free-hand group redrawn from its start marker.
            Group* group = r.group(GroupShape::FreePath, {a});
            group->setPath({first});
            Icon* start = r.icon(V(0.1f, 0.1f), 0.05f, false);
            r.mark(group, GroupMarker::LineStart, start);
            r.mouse.gestures().start(std::make_unique<StrokeArrangeGesture>(r.context(), *group, *start, false));
        } else {
            r.anchorArrangement(GroupShape::FreePath, first);
        }
        r.input.m_bRightDown = c.right;
        if (c.middle) r.holdMiddle();
        r.desk.scenePointer = pointer;
        r.moveTo(700, 100);
        ASSERT_EQ(r.desk.stroke.size(), c.stroke.size()) << c.name;
        for (size_t i = 0; i < c.stroke.size(); ++i) EXPECT_TRUE(near(r.desk.stroke[i], c.stroke[i])) << c.name;
    }
}

TEST(PointerMove, MiddleDragsPutThePointerBackBeyondTheirLimits)
{
    const struct {
        const char* name;
        bool carried;
        int dy;
        float pickedSize; // 0: no icon picked
        bool warped;
    } cases[] = {
        {"scaling, 40 pixels", true, 40, 0.0f, false},       {"scaling, 60 pixels", true, 60, 0.0f, true},
        {"zoom, 4 pixels", false, -4, 0.0f, false},          {"zoom, 8 pixels", false, 8, 0.0f, true},
        {"zoom over a small icon", false, -4, 0.01f, false},
    };
    for (const auto& c : cases) {
        Move r;
        Icon* a = r.icon(V(0.2f, 0.2f), 0.1f, true);
        Icon* picked = r.icon(V(0.7f, 0.7f), c.pickedSize, false);
        if (c.pickedSize > 0.0f) r.hover.m_pNearestIcon = picked;
        MiddleDragGesture& middle = r.holdMiddle();
        if (c.carried) {
            tz2test::startCarry(r.mouse, *a, MouseButton::Middle);
        } else {
            // The vertical drag's zoom runs already, from the press point
            // (as a middle press with the right button held starts it).
            middle.startZoomIfFar(Move::at(500, 250), true);
            ASSERT_TRUE(middle.isZooming()) << c.name;
        }
        r.moveTo(500, 250 + c.dy);
        const std::vector<std::string>& calls = r.desk.calls;
        const bool moved = std::find(calls.begin(), calls.end(), "movePointerTo 500,250") != calls.end();
        EXPECT_EQ(moved, c.warped) << c.name;
        EXPECT_EQ(r.desk.pixel, c.warped ? Px(500, 250) : Px(500, 250 + c.dy)) << c.name;
        EXPECT_TRUE(r.mouse.view().pointerHeld) << c.name;
        EXPECT_EQ(r.mouse.view().heldPointer, Px(500, 250)) << c.name;
        float f = 1.0f;
        if (c.carried) {
            f = depthScaleFactor(normalized(500, 250 + c.dy).y - normalized(500, 250).y);
            EXPECT_FLOAT_EQ(a->getSize(), 0.1f * f) << c.name;
            EXPECT_EQ(std::count(calls.begin(), calls.end(), "zoomViewAtPointer"), 0) << c.name;
        } else {
            const float step = (normalized(500, 250).y - normalized(500, 250 + c.dy).y) * 2.4f;
            EXPECT_FLOAT_EQ(r.desk.zoomStep, c.pickedSize > 0.0f ? zoomStepOverIcon(step, c.pickedSize) : step)
                << c.name;
            EXPECT_EQ(r.desk.zoomAnchor, normalized(500, 250)) << c.name << ": about the press point";
            EXPECT_FLOAT_EQ(a->getSize(), 0.1f) << c.name;
        }
        // The next step counts from the press point when the pointer was put
        // back there, else from where the last one ended.
        const float last =
            c.warped ? pixelToNormalized(Px(500, 250), kWidth, kHeight).y : normalized(500, 250 + c.dy).y;
        const Px from = r.desk.pixel;
        r.moveTo(from.x, from.y + 1);
        if (c.carried) {
            const float next = depthScaleFactor(normalized(from.x, from.y + 1).y - last);
            EXPECT_FLOAT_EQ(a->getSize(), 0.1f * f * next) << c.name << ": the next step";
        } else {
            const float step = (last - normalized(from.x, from.y + 1).y) * 2.4f;
            EXPECT_FLOAT_EQ(r.desk.zoomStep, c.pickedSize > 0.0f ? zoomStepOverIcon(step, c.pickedSize) : step)
                << c.name << ": the next step";
        }
    }
}

// The height a vertical zoom's next step counts from after the move to
// `moved`: the middle press point when the pointer was put back there.
float lastStepY(const Move& r, Px press, Px moved)
{
    return r.desk.pixel == press ? pixelToNormalized(press, kWidth, kHeight).y : normalized(moved.x, moved.y).y;
}

// Beside PointerInput.TheSelectionsPickFocusesOnTheNearestIcon: the pick at
// the selection tool's start, through the left press and the moves. Its
// nearest icon gives the focal depth and speeds up a middle zoom of the same
// gesture; an icon under the point gives neither; the next gesture starts
// without it.
TEST(PointerMove, TheSelectionsNearestIconSetsTheDepthAndSpeedsUpItsMiddleZoom)
{
    const struct {
        const char* name;
        bool allDepths; // the selection menu's flag: no pick
        bool under;     // the pick finds an icon under the pointer
        bool nearest;   // the pick finds a nearest icon
    } cases[] = {
        {"a nearest icon", false, false, true},
        {"an icon under the pointer", false, true, false},
        {"no icon at all", false, false, false},
        {"every depth selected", true, false, true},
    };
    for (const auto& c : cases) {
        Move r;
        Icon* small = r.icon(V(0.8f, 0.8f), 0.02f, false);
        Icon* big = r.icon(V(0.4f, 0.4f), 0.3f, false);
        r.desk.pickUnder = c.under ? big : nullptr;
        r.desk.pickNearest = c.nearest ? small : nullptr;
        if (!c.allDepths) r.mouse.selectionTools().toggleAllDepths();
        r.views.m_fFocalDepth = 0.5f;
        r.views.m_DesktopView.zoomX = 2.0f;
        const bool picks = !c.allDepths;
        const bool near = picks && c.nearest;

        r.desk.pixel = Px(500, 250);
        r.mouse.onLeftDown();
        ASSERT_FALSE(r.mouse.view().selecting) << c.name << ": the press waits for its first move";
        r.moveTo(510, 255);
        EXPECT_TRUE(r.mouse.view().isSelecting(SelectionToolRect)) << c.name;
        EXPECT_EQ(r.desk.takeCalls().find("pickIcon") != std::string::npos, picks) << c.name;
        EXPECT_EQ(r.hover.m_pNearestIcon, near ? small : nullptr) << c.name;
        EXPECT_FLOAT_EQ(r.views.m_fFocalDepth, near ? 0.02f : 0.5f) << c.name;

        // A vertical middle drag while the selection runs: the first move
        // starts the zoom, the next one steps it.
        r.mouse.onMiddleDown();
        r.moveTo(510, 245);
        ASSERT_TRUE(r.mouse.view().middleDrag) << c.name;
        float last = lastStepY(r, Px(510, 255), Px(510, 245));
        r.moveTo(510, 241);
        const float step = (last - normalized(510, 241).y) * 2.4f;
        EXPECT_FLOAT_EQ(r.desk.zoomStep, near ? zoomStepOverIcon(step, 0.02f * 2.0f) : step) << c.name;
        r.mouse.onMiddleUp();
        r.mouse.onLeftUp();

        // The next gesture, with no pick of its own, zooms at the plain step.
        r.desk.pixel = Px(300, 250);
        r.mouse.onMiddleDown();
        EXPECT_EQ(r.hover.m_pNearestIcon, nullptr) << c.name;
        r.moveTo(300, 240);
        ASSERT_TRUE(r.mouse.view().middleDrag) << c.name;
        last = lastStepY(r, Px(300, 250), Px(300, 240));
        r.moveTo(300, 236);
        EXPECT_FLOAT_EQ(r.desk.zoomStep, (last - normalized(300, 236).y) * 2.4f) << c.name;
        r.mouse.onMiddleUp();
    }
}

// Beside PointerInput.CarryOverAGroupMakesItTheDropGroup, with the rules of
// the spaces and of the anchor's own group.
TEST(PointerMove, ACarryOffersItsIconsToTheGroupUnderThem)
{
    enum Hovered { None, Anchor, Other };
    const struct {
        const char* name;
        Hovered hovered;
        bool ownGroup, memberMarked, backSpace, screenAnchor, screenGroup;
        bool offered;
    } cases[] = {
        {"a free group", None, false, false, false, false, false, true},
        {"the anchor itself under the pointer", Anchor, false, false, false, false, false, true},
        {"another icon under the pointer", Other, false, false, false, false, false, false},
        {"the anchor's own group", None, true, false, false, false, false, false},
        {"a member of the group marked", None, false, true, false, false, false, false},
        {"a back-space icon carried", None, false, false, true, false, false, false},
        {"a screen-space anchor over a desktop group", None, false, false, false, true, false, false},
        {"a screen-space anchor over a screen-space group", None, false, false, false, true, true, true},
        {"a desktop anchor over a screen-space group", None, false, false, false, false, true, true},
    };
    for (const auto& c : cases) {
        Move r;
        Icon* a = r.icon(V(0.2f, 0.2f), 0.1f, true);
        Icon* carried = r.icon(V(0.3f, 0.2f), 0.1f, true);
        Icon* member = r.icon(V(0.6f, 0.6f), 0.1f, c.memberMarked);
        Icon* marker = r.icon(V(0.5f, 0.5f), 0.05f, false);
        Group* target = r.group(GroupShape::Rectangle, {member});
        r.mark(target, GroupMarker::CornerTopLeft, marker);
        marker->setScreenSpaceFlag(c.screenGroup);
        if (c.ownGroup) a->setGroup(target);
        carried->setBackSpaceFlag(c.backSpace);
        a->setScreenSpaceFlag(c.screenAnchor);
        r.spaces.m_bScreenSpaceMode = c.screenAnchor;
        r.hover.m_pHoveredIcon = c.hovered == Anchor ? a : c.hovered == Other ? member : nullptr;
        r.desk.hoveredGroup = target;
        r.carry(a);
        r.moveTo(600, 300);
        EXPECT_EQ(r.mouse.view().dropGroup, c.offered ? target : nullptr) << c.name;
    }
    // Offered by one move, taken back by the next.
    Move r;
    Icon* a = r.icon(V(0.2f, 0.2f), 0.1f, true);
    Icon* member = r.icon(V(0.6f, 0.6f), 0.1f, false);
    Group* target = r.group(GroupShape::Rectangle, {member});
    r.desk.hoveredGroup = target;
    r.carry(a);
    r.moveTo(600, 300);
    ASSERT_EQ(r.mouse.view().dropGroup, target);
    r.hover.m_pHoveredIcon = member;
    r.moveTo(610, 300);
    EXPECT_EQ(r.mouse.view().dropGroup, nullptr);
}

// Beside PointerInput.LineMarkerDragRearrangesWithoutANewGroup and
// PointerInput.CornerDragRearrangesTheGridUntilItsGroupGoes: which marker
// starts which re-arrangement, what it takes from the group, and that the
// same move then runs it.
TEST(PointerMove, DraggingAGroupsMarkerStartsItsRearrangement)
{
    enum Dragged { TopLeft, TopRight, BottomLeft, BottomRight, LineStart, LineEnd, PathEnd, LineMember };
    const tz2::RectFloat rect(0.2f, 0.3f, 0.6f, 0.5f);
    const struct {
        const char* name;
        Dragged dragged;
        bool screenMarker; // while the desktop is active
        V corner, opposite;
        std::string calls;
    } cases[] = {
        {"top-left corner", TopLeft, false, V(0.2f, 0.3f), V(0.6f, 0.5f),
         "markLayoutChanged, averageMarkedSize, markLayoutChanged, ungroup, arrangeMarkedInRect"},
        {"top-right corner", TopRight, false, V(0.6f, 0.3f), V(0.2f, 0.5f),
         "markLayoutChanged, averageMarkedSize, markLayoutChanged, ungroup, arrangeMarkedInRect"},
        {"bottom-left corner", BottomLeft, false, V(0.2f, 0.5f), V(0.6f, 0.3f),
         "markLayoutChanged, averageMarkedSize, markLayoutChanged, ungroup, arrangeMarkedInRect"},
        {"bottom-right corner", BottomRight, false, V(0.6f, 0.5f), V(0.2f, 0.3f),
         "markLayoutChanged, averageMarkedSize, markLayoutChanged, ungroup, arrangeMarkedInRect"},
        {"line start", LineStart, false, V(), V(),
         "markLayoutChanged, storeMarkedSizes, sortMarkedIcons, markLayoutChanged, ungroup, arrangeMarkedOnLine"},
        {"line end", LineEnd, false, V(), V(),
         "markLayoutChanged, storeMarkedSizes, sortMarkedIcons, markLayoutChanged, ungroup, arrangeMarkedOnLine"},
        {"free path end", PathEnd, false, V(), V(),
         "markLayoutChanged, markLayoutChanged, ungroup, arrangeAlongStroke"},
        // No re-arrangement: the carry and its first-move ungrouping.
        {"a line's member", LineMember, false, V(), V(), "markLayoutChanged, markLayoutChanged, ungroup"},
        {"a screen-space corner seen from the desktop", TopLeft, true, V(), V(),
         "markLayoutChanged, enterScreenSpace, markLayoutChanged, ungroup"},
    };
    for (const auto& c : cases) {
        Move r;
        Icon* marker = r.icon(V(0.2f, 0.3f), 0.05f, true);
        Icon* member = r.icon(V(0.4f, 0.4f), 0.1f, true);
        Icon* other = r.icon(V(0.8f, 0.4f), 0.05f, false);
        const GroupShape shape = c.dragged == PathEnd                                ? GroupShape::FreePath
                                 : c.dragged >= LineStart && c.dragged <= LineMember ? GroupShape::Line
                                                                                     : GroupShape::Rectangle;
        Group* group = r.group(shape, {member});
        group->setRect(rect);
        const Group::Path path = {V(0.1f, 0.1f), V(0.3f, 0.2f)};
        group->setPath(path);
        if (shape == GroupShape::Rectangle) {
            const GroupMarker slots[] = {GroupMarker::CornerTopLeft, GroupMarker::CornerTopRight,
                                         GroupMarker::CornerBottomLeft, GroupMarker::CornerBottomRight};
            r.mark(group, slots[c.dragged], marker);
        } else {
            const bool start = c.dragged == LineStart;
            r.mark(group, start ? GroupMarker::LineStart : GroupMarker::LineEnd, marker);
            r.mark(group, start ? GroupMarker::LineEnd : GroupMarker::LineStart, other);
        }
        marker->setScreenSpaceFlag(c.screenMarker);
        r.carry(c.dragged == LineMember ? member : marker, true);
        r.desk.scenePointer = normalized(600, 300);
        r.moveTo(600, 300);
        EXPECT_EQ(r.calls(), "showArrowCursor, trackTopBar, " + c.calls) << c.name;

        // What the re-arrangement took from the group: the fixed point and
        // the dragged corner's offset (grid), the fixed end marker and the
        // order (line), the path to grow (stroke), as its step hands them on.
        const InputView running = r.mouse.view();
        const bool grid = shape == GroupShape::Rectangle && !c.screenMarker;
        const bool line = c.dragged == LineStart || c.dragged == LineEnd;
        EXPECT_EQ(running.isArranging(GroupShape::Rectangle), grid) << c.name;
        EXPECT_EQ(running.isArranging(GroupShape::Line), line) << c.name;
        EXPECT_EQ(running.isArranging(GroupShape::FreePath), c.dragged == PathEnd) << c.name;
        if (running.arranging) {
            EXPECT_TRUE(running.arrangementAnchored) << c.name;
            EXPECT_FALSE(running.drawsNewGroup) << c.name;
        }
        if (grid) {
            EXPECT_TRUE(near(r.desk.grid.anchor, c.opposite)) << c.name;
            EXPECT_TRUE(near(r.desk.grid.cornerOffset, c.corner - normalized(600, 300))) << c.name;
            EXPECT_EQ(running.heldAnchor, member) << c.name << ": the last marked icon";
            EXPECT_EQ(r.desk.grid.group, group) << c.name;
        }
        if (line) {
            EXPECT_EQ(r.desk.line.reverse, c.dragged == LineStart) << c.name;
            EXPECT_TRUE(near(r.desk.line.anchor, other->getCentre())) << c.name;
            EXPECT_EQ(r.desk.line.draggedMarker, marker) << c.name;
            EXPECT_EQ(r.desk.line.fixedMarker, other) << c.name;
        }
        if (c.dragged == PathEnd) {
            // The group's path, then the pointer at the dragged end.
            ASSERT_EQ(r.desk.stroke.size(), 3u) << c.name;
            EXPECT_TRUE(near(r.desk.stroke[0], path[0]) && near(r.desk.stroke[1], path[1])) << c.name;
            EXPECT_TRUE(near(r.desk.stroke[2], normalized(600, 300))) << c.name;
            EXPECT_EQ(r.desk.strokeGroup, group) << c.name;
        }
        const bool carriedOn = c.dragged == LineMember || c.screenMarker;
        EXPECT_EQ(near(member->getPosition(), V(0.4f, 0.4f)), !carriedOn) << c.name;
        // A re-arrangement takes the carried icons over: the carry ends.
        EXPECT_EQ(r.mouse.view().carrying, carriedOn) << c.name;
    }
}

} // namespace
