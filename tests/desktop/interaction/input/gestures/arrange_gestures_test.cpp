// The line, grid and stroke arrangements, each driven through its own
// interface with the recording desk and no window, and the mouse router's
// arming and questions of them. The handlers' paths (the keys, the press
// that anchors, the moves, the wheel, the release that makes the group)
// stay covered by key_handler_test, pointer_move_test, mouse_wheel_test and
// the PointerInput tests.
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/RecordingInputDesk.h"
#include "desktop/interaction/input/gestures/GridArrangeGesture.h"
#include "desktop/interaction/input/gestures/LineArrangeGesture.h"
#include "desktop/interaction/input/gestures/RectSelectGesture.h"
#include "desktop/interaction/input/gestures/StrokeArrangeGesture.h"
#include "support/CarryStart.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using V = tz2::Vector2Float;
using Px = tz2::Vector2Int;

PointerSample at(V scene, Px pixel = Px(0, 0))
{
    PointerSample pointer;
    pointer.scene = scene;
    pointer.pixel = pixel;
    return pointer;
}

InputView viewOf(const Gesture& gesture)
{
    InputView view;
    gesture.describe(view);
    return view;
}

struct Rig : inputtest::GestureRig {
    Icon* icon(float size, bool marked)
    {
        items.m_Icons.push_back(tz2::makePtr<Icon>());
        Icon* made = items.m_Icons.back().get();
        made->setSize(size);
        made->setCurrentSize(size);
        if (marked) items.m_MarkedIcons.push_back(made);
        return made;
    }
    Group* group(GroupShape shape)
    {
        items.m_Groups.push_back(tz2::makePtr<Group>());
        Group* made = items.m_Groups.back().get();
        made->setShape(shape);
        return made;
    }
    std::unique_ptr<ArrangeGesture> armed(GroupShape shape, bool reverse)
    {
        switch (shape) {
        case GroupShape::Line:
            return std::make_unique<LineArrangeGesture>(context(), reverse);
        case GroupShape::Rectangle:
            return std::make_unique<GridArrangeGesture>(context());
        case GroupShape::FreePath:
            break;
        }
        return std::make_unique<StrokeArrangeGesture>(context(), reverse);
    }
};

struct Shape {
    const char* name;
    GroupShape shape;
    const char* starts;  // what the fixed point's start asks of the desk
    const char* arrange; // one step
};
const Shape kShapes[] = {
    {"line", GroupShape::Line, "storeMarkedSizes", "arrangeMarkedOnLine"},
    {"grid", GroupShape::Rectangle, "averageMarkedSize", "arrangeMarkedInRect"},
    {"stroke", GroupShape::FreePath, "", "arrangeAlongStroke"},
};

// The fixed point of the step as the desk was handed it.
V stepAnchor(const inputtest::GestureRig& r, GroupShape shape)
{
    if (shape == GroupShape::Line) return r.desk.line.anchor;
    if (shape == GroupShape::Rectangle) return r.desk.grid.anchor;
    return r.desk.stroke.empty() ? V(-9.0f, -9.0f) : r.desk.stroke.front();
}

// Armed, an arrangement waits: no move lays anything out, and only a left
// press with marked icons takes the fixed point, once; then each move lays
// the icons out from it, the first also ungrouping them (whole groups too).
TEST(ArrangeGestures, TheLeftPressAnchorsAnArmedArrangementOnceAndOnlyWithMarkedIcons)
{
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        Rig r;
        std::unique_ptr<ArrangeGesture> gesture = r.armed(s.shape, false);
        InputView view = viewOf(*gesture);
        EXPECT_TRUE(view.isArranging(s.shape));
        EXPECT_TRUE(view.drawsNewGroup);
        EXPECT_FALSE(view.arrangementAnchored);
        gesture->move(at(V(0.5f, 0.5f)));
        EXPECT_EQ(r.desk.takeCalls(), "") << "armed only";

        EXPECT_FALSE(gesture->anchorAtPress(at(V(0.3f, 0.4f)))) << "nothing marked";
        r.icon(0.1f, true);
        Icon* last = r.icon(0.1f, true);
        EXPECT_FALSE(gesture->press(MouseButton::Left, at(V(0.3f, 0.4f)))) << "the router's step anchors";
        EXPECT_FALSE(viewOf(*gesture).arrangementAnchored);
        EXPECT_FALSE(viewOf(*gesture).markedHeld);
        EXPECT_TRUE(gesture->anchorAtPress(at(V(0.3f, 0.4f))));
        view = viewOf(*gesture);
        EXPECT_TRUE(view.arrangementAnchored);
        EXPECT_TRUE(view.markedHeld) << "the arrangement holds them";
        EXPECT_FALSE(view.carrying);
        EXPECT_EQ(view.heldAnchor, last) << "the last marked icon";
        EXPECT_EQ(r.desk.takeCalls(), s.starts);
        EXPECT_FALSE(gesture->anchorAtPress(at(V(0.9f, 0.9f)))) << "anchored already";

        gesture->move(at(V(0.5f, 0.6f)));
        EXPECT_EQ(r.desk.takeCalls(), std::string("markLayoutChanged, ungroupWhole, ") + s.arrange);
        EXPECT_EQ(stepAnchor(r, s.shape), V(0.3f, 0.4f));
        gesture->move(at(V(0.6f, 0.6f)));
        EXPECT_EQ(r.desk.takeCalls(), std::string("markLayoutChanged, ") + s.arrange) << "ungrouped once";
        EXPECT_EQ(stepAnchor(r, s.shape), V(0.3f, 0.4f));
        EXPECT_FALSE(gesture->isOver());
    }
}

// The order chosen at arming holds for every step; the key that re-anchors
// a running line runs it in the marked order from then on.
TEST(LineArrange, ReverseHoldsForEveryStepUntilTheKeyReanchorsIt)
{
    Rig r;
    r.icon(0.1f, true);
    LineArrangeGesture line(r.context(), true);
    ASSERT_TRUE(line.anchorAtPress(at(V(0.1f, 0.1f))));
    for (const float x : {0.4f, 0.6f}) {
        line.move(at(V(x, 0.1f)));
        EXPECT_TRUE(r.desk.line.reverse) << x;
        EXPECT_EQ(r.desk.line.draggedMarker, nullptr);
    }
    line.anchorByKey(at(V(0.2f, 0.3f)), true);
    EXPECT_EQ(r.desk.takeCalls(), "storeMarkedSizes, markLayoutChanged, ungroupWhole, arrangeMarkedOnLine, "
                                  "markLayoutChanged, arrangeMarkedOnLine")
        << "re-anchored: the sizes stay as the press kept them";
    line.move(at(V(0.7f, 0.3f)));
    EXPECT_FALSE(r.desk.line.reverse);
    EXPECT_EQ(r.desk.line.anchor, V(0.2f, 0.3f));
    EXPECT_EQ(r.desk.takeCalls(), "markLayoutChanged, arrangeMarkedOnLine") << "the anchor was set: no ungrouping";
}

// A key of a stroke re-anchors it: the stroke starts anew from the new
// fixed point.
TEST(StrokeArrange, TheKeyRestartsTheStrokeFromItsNewAnchor)
{
    Rig r;
    r.icon(0.1f, true);
    StrokeArrangeGesture stroke(r.context(), true);
    stroke.anchorByKey(at(V(0.1f, 0.1f)), false);
    stroke.move(at(V(0.2f, 0.1f)));
    stroke.move(at(V(0.3f, 0.1f)));
    EXPECT_EQ(r.desk.stroke, (std::vector<V>{V(0.1f, 0.1f), V(0.2f, 0.1f), V(0.3f, 0.1f)}));
    EXPECT_TRUE(r.desk.strokeReverse);
    stroke.anchorByKey(at(V(0.5f, 0.5f)), true);
    stroke.move(at(V(0.6f, 0.5f)));
    EXPECT_EQ(r.desk.stroke, (std::vector<V>{V(0.5f, 0.5f), V(0.6f, 0.5f)}));
}

// The left release after a drag makes the new group of the marked icons,
// its markers placed by where the arrangement began; a release without a
// drag, or a stroke of a single point, makes none. The release's first
// stage leaves the arrangement to its last one.
TEST(ArrangeGestures, TheReleaseAfterADragMakesTheNewGroupFromTheArrangementsAnchors)
{
    const struct {
        const char* name;
        GroupShape shape;
        bool dragged;
        int moves;
        const char* made;
    } rows[] = {
        {"line dragged", GroupShape::Line, true, 1, "makeGroupOfMarked line 0"},
        {"line clicked", GroupShape::Line, false, 0, nullptr},
        {"grid dragged", GroupShape::Rectangle, true, 1, "makeGroupOfMarked rectangle 0"},
        {"grid clicked", GroupShape::Rectangle, false, 0, nullptr},
        {"stroke dragged", GroupShape::FreePath, true, 2, "makeGroupOfMarked free 3"},
        {"stroke of one point", GroupShape::FreePath, true, 0, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Rig r;
        r.icon(0.1f, true);
        r.desk.gridLaidOut.corner = V(0.9f, 0.8f);
        std::unique_ptr<ArrangeGesture> gesture = r.armed(row.shape, false);
        ASSERT_TRUE(gesture->anchorAtPress(at(V(0.2f, 0.3f))));
        for (int i = 0; i < row.moves; ++i) gesture->move(at(V(0.4f + 0.1f * float(i), 0.5f)));
        r.desk.takeCalls();
        r.input.m_bLeftDragged = row.dragged;
        gesture->release(MouseButton::Left, at(V(0.6f, 0.5f)));
        EXPECT_FALSE(gesture->isOver()) << "the group waits for the release's last stage";
        gesture->endRelease(MouseButton::Right, at(V(0.6f, 0.5f)));
        EXPECT_FALSE(gesture->isOver());
        gesture->endRelease(MouseButton::Left, at(V(0.6f, 0.5f)));
        EXPECT_TRUE(gesture->isOver());
        EXPECT_EQ(r.desk.takeCalls(), row.made ? row.made : "");
        if (!row.made) continue;
        const GroupAnchors& anchors = r.desk.groupAnchors;
        if (row.shape == GroupShape::Line) {
            EXPECT_EQ(anchors.line, V(0.2f, 0.3f));
        }
        if (row.shape == GroupShape::Rectangle) {
            EXPECT_EQ(anchors.grid, V(0.2f, 0.3f));
            EXPECT_EQ(anchors.gridCorner, V(0.9f, 0.8f)) << "the corner the last step laid out";
        }
        if (row.shape == GroupShape::FreePath) {
            EXPECT_EQ(anchors.stroke, V(0.2f, 0.3f));
        }
    }
}

// A group's re-arrangement makes no new group: a line's or a rectangle's
// ends with the release's first stage; a free-hand group's path becomes the
// redrawn stroke, unless the pointer never left the press pixel.
TEST(ArrangeGestures, ARearrangementEndsWithTheReleaseAndKeepsItsGroup)
{
    {
        Rig r;
        Group* group = r.group(GroupShape::Line);
        Icon* start = r.icon(0.05f, true);
        Icon* end = r.icon(0.05f, true);
        start->jumpToCentre(V(0.1f, 0.1f));
        end->jumpToCentre(V(0.5f, 0.1f));
        group->setMarker(GroupMarker::LineStart, start);
        group->setMarker(GroupMarker::LineEnd, end);
        start->setGroup(group);
        end->setGroup(group);
        LineArrangeGesture line(r.context(), *start, *end, true);
        EXPECT_EQ(r.desk.takeCalls(), "markLayoutChanged, storeMarkedSizes, sortMarkedIcons");
        EXPECT_TRUE(viewOf(line).arrangementAnchored);
        EXPECT_FALSE(viewOf(line).drawsNewGroup);
        line.move(at(V(0.0f, 0.2f)));
        EXPECT_EQ(r.desk.line.anchor, end->getCentre()) << "the other end marker is the fixed point";
        EXPECT_TRUE(r.desk.line.reverse) << "the start marker dragged";
        EXPECT_EQ(r.desk.line.draggedMarker, start);
        EXPECT_EQ(r.desk.line.fixedMarker, end);
        r.desk.takeCalls();
        r.input.m_bLeftDragged = true;
        line.release(MouseButton::Left, at(V(0.0f, 0.2f)));
        EXPECT_TRUE(line.isOver());
        EXPECT_EQ(r.desk.takeCalls(), "");
    }
    for (const bool moved : {true, false}) {
        SCOPED_TRACE(moved ? "stroke redrawn" : "stroke clicked");
        Rig r;
        r.icon(0.1f, true);
        Group* group = r.group(GroupShape::FreePath);
        group->setPath({V(0.1f, 0.1f), V(0.2f, 0.1f)});
        Icon* end = r.icon(0.05f, true);
        group->setMarker(GroupMarker::LineEnd, end);
        r.input.m_LeftPressPixel = Px(100, 50);
        StrokeArrangeGesture stroke(r.context(), *group, *end, false);
        stroke.move(at(V(0.3f, 0.1f), Px(150, 50)));
        r.input.m_bLeftDragged = true;
        stroke.release(MouseButton::Left, at(V(0.3f, 0.1f)));
        EXPECT_FALSE(stroke.isOver());
        stroke.endRelease(MouseButton::Left, at(V(0.3f, 0.1f), moved ? Px(150, 50) : Px(100, 50)));
        EXPECT_TRUE(stroke.isOver());
        const std::vector<V> path(group->pathBegin(), group->pathEnd());
        EXPECT_EQ(path, moved ? (std::vector<V>{V(0.1f, 0.1f), V(0.2f, 0.1f), V(0.3f, 0.1f)})
                              : (std::vector<V>{V(0.1f, 0.1f), V(0.2f, 0.1f)}));
        EXPECT_EQ(r.desk.takeCalls().find("makeGroupOfMarked"), std::string::npos);
    }
}

// Escape unmarks every icon and ends the arrangement; the end of a group
// drawing by another command (a stop) leaves the icons marked.
TEST(ArrangeGestures, EscapeUnmarksAndEndsAStopLeavesTheMarks)
{
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        Rig r;
        r.icon(0.1f, true);
        std::unique_ptr<ArrangeGesture> gesture = r.armed(s.shape, false);
        gesture->anchorAtPress(at(V(0.1f, 0.1f)));
        r.desk.takeCalls();
        gesture->cancel();
        EXPECT_TRUE(gesture->isOver());
        EXPECT_EQ(r.desk.takeCalls(), "unmarkAll");

        RunningGestures running;
        running.start(r.armed(s.shape, false));
        running.letGo();
        EXPECT_EQ(running.get(), nullptr);
        EXPECT_EQ(r.desk.takeCalls(), "");
    }
}

// A re-arrangement lets go of the group or markers that go; one without its
// group ends with the next move. A null group stands for every group.
TEST(ArrangeGestures, ARearrangementLetsGoOfWhatGoesAndEndsWithoutItsGroup)
{
    const struct {
        const char* name;
        bool grid;
        bool all;
    } rows[] = {{"grid", true, false},
                {"grid, every group", true, true},
                {"stroke", false, false},
                {"stroke, every group", false, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Rig r;
        r.icon(0.1f, true);
        Group* group = r.group(row.grid ? GroupShape::Rectangle : GroupShape::FreePath);
        Group* other = r.group(GroupShape::Rectangle);
        group->setPath({V(0.1f, 0.1f), V(0.2f, 0.1f)});
        std::unique_ptr<ArrangeGesture> gesture;
        if (row.grid)
            gesture = std::make_unique<GridArrangeGesture>(r.context(), *group, V(0.1f, 0.1f), V(0.0f, 0.0f), false);
        else
            gesture = std::make_unique<StrokeArrangeGesture>(r.context(), *group, *r.icon(0.05f, true), false);
        r.desk.takeCalls();
        gesture->forgetGroup(other);
        gesture->move(at(V(0.3f, 0.3f)));
        EXPECT_FALSE(gesture->isOver());
        EXPECT_EQ(row.grid ? r.desk.grid.group : r.desk.strokeGroup, group);
        r.desk.takeCalls();
        gesture->forgetGroup(row.all ? nullptr : group);
        gesture->move(at(V(0.4f, 0.3f)));
        EXPECT_TRUE(gesture->isOver());
        EXPECT_EQ(r.desk.takeCalls(), "") << "nothing laid out without the group";
    }

    // A line's end markers.
    Rig r;
    Group* group = r.group(GroupShape::Line);
    Icon* start = r.icon(0.05f, true);
    Icon* end = r.icon(0.05f, true);
    group->setMarker(GroupMarker::LineStart, start);
    start->setGroup(group);
    LineArrangeGesture line(r.context(), *end, *start, false);
    EXPECT_EQ(viewOf(line).heldAnchor, end) << "anchored to the dragged marker";
    line.forgetIcon(end);
    EXPECT_EQ(viewOf(line).heldAnchor, nullptr) << "nor its anchor";
    line.move(at(V(0.3f, 0.3f)));
    EXPECT_EQ(r.desk.line.draggedMarker, nullptr);
    EXPECT_EQ(r.desk.line.fixedMarker, start);
    EXPECT_FALSE(r.desk.line.reverse) << "the end marker dragged";
    line.forgetIcon(start);
    line.move(at(V(0.4f, 0.3f)));
    EXPECT_EQ(r.desk.line.fixedMarker, nullptr);
    EXPECT_FALSE(line.isOver()) << "a line goes on without its markers";
}

// The wheel scales the marked icons of an anchored arrangement, which holds
// them (not while the right button pans), and lays them out again; the
// line's current sizes follow at once.
TEST(ArrangeGestures, TheWheelScalesOnlyAnAnchoredArrangement)
{
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        Rig r;
        Icon* a = r.icon(0.1f, true);
        std::unique_ptr<ArrangeGesture> gesture = r.armed(s.shape, false);
        EXPECT_FALSE(gesture->turnWheel(1, at(V(0.2f, 0.2f)))) << "not anchored";
        gesture->anchorAtPress(at(V(0.1f, 0.1f)));
        r.input.m_bRightDown = true;
        EXPECT_FALSE(gesture->turnWheel(1, at(V(0.2f, 0.2f)))) << "the right button pans";
        r.input.m_bRightDown = false;
        r.desk.takeCalls();
        EXPECT_TRUE(gesture->turnWheel(-1, at(V(0.2f, 0.2f))));
        EXPECT_FLOAT_EQ(a->getSize(), 0.12f);
        EXPECT_FLOAT_EQ(a->getCurrentSize(), s.shape == GroupShape::Line ? 0.12f : 0.1f);
        EXPECT_FLOAT_EQ(r.views.m_fFocalDepth, 0.12f) << "the anchor in focus";
        EXPECT_EQ(r.desk.takeCalls(), std::string(s.arrange) + ", markLayoutChanged");
    }
}

// The router arms one arrangement at a time for the marked icons: nothing
// without them, nothing new while that shape's runs (it keeps its state),
// another shape's in place of the running one; it says whether one runs
// (no other gesture counts) and ends it as it stands.
TEST(ArrangeRouter, ArmsOneArrangementAtATimeAndSaysWhetherOneRuns)
{
    inputtest::RouterRig r;
    MouseRouter& mouse = r.mouse;
    mouse.armGroupDrawing(GroupShape::Line, false);
    EXPECT_FALSE(mouse.isArranging()) << "nothing marked";
    r.items.m_Icons.push_back(tz2::makePtr<Icon>());
    r.items.m_MarkedIcons.push_back(r.items.m_Icons.back().get());

    mouse.armGroupDrawing(GroupShape::Line, true);
    ASSERT_TRUE(mouse.view().isArranging(GroupShape::Line));
    ASSERT_TRUE(mouse.arrangement()->anchorAtPress(at(V(0.1f, 0.1f))));
    mouse.armGroupDrawing(GroupShape::Line, false);
    EXPECT_TRUE(mouse.view().arrangementAnchored) << "the running line stays as it was";
    mouse.armGroupDrawing(GroupShape::FreePath, false);
    EXPECT_TRUE(mouse.view().isArranging(GroupShape::FreePath));
    EXPECT_FALSE(mouse.view().arrangementAnchored);

    EXPECT_TRUE(mouse.endGroupDrawing());
    EXPECT_FALSE(mouse.isArranging());
    EXPECT_FALSE(mouse.endGroupDrawing()) << "none runs";

    mouse.gestures().start(
        std::make_unique<RectSelectGesture>(mouse.gestureContext(), V(0.1f, 0.1f), at(V(0.2f, 0.2f))));
    EXPECT_FALSE(mouse.isArranging()) << "a selection is no arrangement";
    EXPECT_FALSE(mouse.endGroupDrawing());
    EXPECT_TRUE(mouse.view().selecting) << "and is not ended by it";
}

// Armed while the marked icons are carried, an arrangement lets the carry
// go (its release drops nothing). Through the router's press: an armed
// arrangement takes its fixed point at the press and the last marked icon
// as its anchor, and the press neither marks nor prepares a selection. The
// wheel before: the armed arrangement holds nothing, the view zooms.
TEST(ArrangeRouter, ThePressAnchorsAnArmedArrangementAndTheWheelWaitsForTheAnchor)
{
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        inputtest::RouterRig r;
        r.views.m_DesktopView.zoomX = r.views.m_DesktopView.zoomY = 1.0f;
        for (int i = 0; i < 2; ++i) {
            r.items.m_Icons.push_back(tz2::makePtr<Icon>());
            Icon* icon = r.items.m_Icons.back().get();
            icon->setSize(0.1f);
            icon->setCurrentSize(0.1f);
            icon->setMarked(true);
            r.items.m_MarkedIcons.push_back(icon);
        }
        tz2test::startCarry(r.mouse, *r.items.m_MarkedIcons.front());
        ASSERT_TRUE(r.mouse.view().carrying);
        r.mouse.armGroupDrawing(s.shape, false);
        EXPECT_FALSE(r.mouse.view().carrying) << "the carry was let go";
        EXPECT_FALSE(r.mouse.view().markedHeld);
        r.mouse.turnWheel(1);
        Icon* first = r.items.m_MarkedIcons.front();
        EXPECT_FLOAT_EQ(first->getSize(), 0.1f);
        EXPECT_FLOAT_EQ(r.views.m_DesktopView.zoomX, 1.1f);

        r.input = InteractionState();
        r.desk.scenePointer = V(0.4f, 0.3f);
        r.desk.takeCalls();
        r.mouse.onLeftDown();
        EXPECT_TRUE(r.mouse.view().arrangementAnchored);
        EXPECT_TRUE(r.mouse.view().markedHeld);
        EXPECT_EQ(r.mouse.view().heldAnchor, r.items.m_MarkedIcons.back()) << "the last marked icon";
        EXPECT_EQ(r.items.m_MarkedIcons.size(), 2u);
        r.desk.pixel = Px(520, 260);
        r.mouse.onMove();
        EXPECT_EQ(stepAnchor(r, s.shape), V(0.4f, 0.3f));
    }
}

} // namespace
