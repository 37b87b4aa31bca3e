// The rectangle, brush and free-hand selections, each driven through its
// own interface with the recording desk and no window. The handlers' paths
// (the first move starts the tool, the release marks, Escape) stay covered
// by pointer_move_test and the PointerInput tests.
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/RecordingInputDesk.h"
#include "desktop/interaction/input/gestures/BrushSelectGesture.h"
#include "desktop/interaction/input/gestures/RectSelectGesture.h"
#include "desktop/interaction/input/gestures/SelectionPress.h"
#include "desktop/interaction/input/gestures/StrokeSelectGesture.h"

#include <gtest/gtest.h>

namespace {

using V = tz2::Vector2Float;

PointerSample at(V scene)
{
    PointerSample pointer;
    pointer.scene = scene;
    return pointer;
}

InputView viewOf(const Gesture& gesture)
{
    InputView view;
    gesture.describe(view);
    return view;
}

// The press waits for its first move; the gesture it starts is the chosen
// tool's, from the press point to that move's pointer.
TEST(SelectionPress, StartsTheChosenToolFromThePressPoint)
{
    const V press(0.6f, 0.8f), pointer(0.7f, 0.9f);
    for (const SelectionTool tool : {SelectionToolRect, SelectionToolBrush, SelectionToolFreeLine}) {
        SCOPED_TRACE(int(tool));
        inputtest::GestureRig r;
        const SelectionPress pending(press);
        const std::unique_ptr<Gesture> started = pending.startTool(r.context(), tool, at(pointer));
        ASSERT_NE(started, nullptr);
        const InputView view = viewOf(*started);
        EXPECT_TRUE(view.isSelecting(tool));
        if (tool == SelectionToolRect) {
            EXPECT_EQ(view.selectionStart, press);
            EXPECT_EQ(view.selectionRect, tz2::RectFloat(0.6f, 0.8f, 0.7f, 0.9f));
        }
        if (tool == SelectionToolFreeLine) {
            ASSERT_NE(view.selectionStroke, nullptr);
            EXPECT_EQ(*view.selectionStroke, (std::vector<V>{press, pointer}));
        }
        EXPECT_EQ(r.desk.takeCalls(), "") << "starting marks nothing";
    }
}

// The rectangle spans the press point and the latest pointer (a move or a
// frame); only the left release applies it, with the modifiers held then.
TEST(RectSelect, SpansThePressAndThePointerAndTheLeftReleaseAppliesIt)
{
    const struct {
        const char* name;
        bool ctrl, shift;
        const char* call;
    } rows[] = {{"toggle", false, false, "applySelectionRectangle"},
                {"Ctrl marks", true, false, "applySelectionRectangle ctrl"},
                {"Shift unmarks", false, true, "applySelectionRectangle shift"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        inputtest::GestureRig r;
        RectSelectGesture rect(r.context(), V(0.6f, 0.8f), at(V(0.7f, 0.9f)));
        EXPECT_TRUE(viewOf(rect).isSelecting(SelectionToolRect));
        EXPECT_EQ(viewOf(rect).selectionRect, tz2::RectFloat(0.6f, 0.8f, 0.7f, 0.9f));
        rect.move(at(V(0.2f, 0.3f)));
        EXPECT_EQ(viewOf(rect).selectionRect, tz2::RectFloat(0.2f, 0.3f, 0.6f, 0.8f));
        rect.frame(at(V(0.1f, 0.9f)));
        const InputView view = viewOf(rect);
        EXPECT_EQ(view.selectionRect, tz2::RectFloat(0.1f, 0.8f, 0.6f, 0.9f));
        EXPECT_EQ(view.selectionStart, V(0.6f, 0.8f));

        rect.release(MouseButton::Right, at(V(0.1f, 0.9f)));
        rect.release(MouseButton::Middle, at(V(0.1f, 0.9f)));
        EXPECT_FALSE(rect.isOver());
        EXPECT_EQ(r.desk.takeCalls(), "");
        r.input.m_bCtrlHeld = row.ctrl;
        r.input.m_bShiftHeld = row.shift;
        rect.release(MouseButton::Left, at(V(0.1f, 0.9f)));
        EXPECT_TRUE(rect.isOver());
        EXPECT_EQ(r.desk.takeCalls(), std::string(row.call) + ", collectMarkedIcons");
        EXPECT_EQ(r.desk.appliedRect, tz2::RectFloat(0.1f, 0.8f, 0.6f, 0.9f));
    }
}

TEST(RectSelect, EscapeEndsItWithoutMarking)
{
    inputtest::GestureRig r;
    RectSelectGesture rect(r.context(), V(0.1f, 0.1f), at(V(0.5f, 0.5f)));
    rect.cancel();
    EXPECT_TRUE(rect.isOver());
    EXPECT_EQ(r.desk.takeCalls(), "");
}

// The icons mark themselves under the brush; its end, by the left release
// or by Escape (the marks made so far stay), brings the groups' markers
// and the marked list up to date.
TEST(BrushSelect, ItsEndBringsTheMarksUpToDate)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "left release");
        inputtest::GestureRig r;
        BrushSelectGesture brush(r.context());
        EXPECT_TRUE(viewOf(brush).isSelecting(SelectionToolBrush));
        brush.release(MouseButton::Right, at(V()));
        EXPECT_FALSE(brush.isOver());
        if (escape)
            brush.cancel();
        else
            brush.release(MouseButton::Left, at(V()));
        EXPECT_TRUE(brush.isOver());
        EXPECT_EQ(r.desk.takeCalls(), "refreshGroupMarks, collectMarkedIcons");
    }
}

// The outline runs from the press through every move; the left release
// hides it and has the icons marked that it encloses (which icons, the
// PointerInput tests show).
TEST(StrokeSelect, TheOutlineFollowsEveryMoveUntilTheLeftRelease)
{
    inputtest::GestureRig r;
    StrokeSelectGesture stroke(r.context(), V(0.3f, 0.3f), at(V(0.7f, 0.3f)));
    stroke.move(at(V(0.7f, 0.7f)));
    stroke.move(at(V(0.3f, 0.7f)));
    const InputView view = viewOf(stroke);
    EXPECT_TRUE(view.isSelecting(SelectionToolFreeLine));
    ASSERT_NE(view.selectionStroke, nullptr);
    EXPECT_EQ(*view.selectionStroke, (std::vector<V>{V(0.3f, 0.3f), V(0.7f, 0.3f), V(0.7f, 0.7f), V(0.3f, 0.7f)}));

    stroke.release(MouseButton::Middle, at(V(0.3f, 0.7f)));
    EXPECT_FALSE(stroke.isOver());
    stroke.release(MouseButton::Left, at(V(0.3f, 0.7f)));
    EXPECT_TRUE(stroke.isOver());
    EXPECT_EQ(r.desk.takeCalls(), "hideSelectionStroke, refreshGroupMarks, collectMarkedIcons");
}

TEST(StrokeSelect, EscapeHidesTheOutlineAndMarksNothing)
{
    inputtest::GestureRig r;
    StrokeSelectGesture stroke(r.context(), V(0.3f, 0.3f), at(V(0.7f, 0.3f)));
    stroke.move(at(V(0.7f, 0.7f)));
    stroke.move(at(V(0.3f, 0.7f)));
    stroke.cancel();
    EXPECT_TRUE(stroke.isOver());
    EXPECT_EQ(r.desk.takeCalls(), "hideSelectionStroke");
}

} // namespace
