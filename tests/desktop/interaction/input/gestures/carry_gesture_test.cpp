// The carry of the marked icons driven through its own interface with the
// recording desk and no window: what its press marks and what its click
// then does, when its release drops, its cancel that puts every carried
// icon back, and the middle button that joins and ends it. The drops by
// target kind, the group a release joins and Escape through the handlers
// stay covered by left_release_test and the PointerInput tests.
#include "desktop/base/ViewState.h"
#include "desktop/interaction/DragGeometry.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/RecordingInputDesk.h"
#include "desktop/interaction/input/gestures/CarryGesture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using V = tz2::Vector2Float;
using Px = tz2::Vector2Int;

struct Rig : inputtest::GestureRig {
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
    Group* group(const std::vector<Icon*>& members)
    {
        items.m_Groups.push_back(tz2::makePtr<Group>());
        Group* made = items.m_Groups.back().get();
        made->setShape(GroupShape::Rectangle);
        made->setMembers(members);
        for (Icon* member : members) member->setGroup(made);
        return made;
    }
    // The pointer at a renderer pixel of the desk's 1000 x 500 (the views
    // are 1:1, so normalized is scene).
    PointerSample at(int x, int y) const
    {
        const V normalized =
            pixelToNormalized(Px(x, y), inputtest::RecordingInputDesk::kWidth, inputtest::RecordingInputDesk::kHeight);
        return PointerSample{Px(x, y), normalized, normalized};
    }
    // The left button pressed on `hovered` at (500, 250).
    std::unique_ptr<CarryGesture> pressLeft(Icon& hovered, bool ctrlOrShift = false)
    {
        input.m_bLeftDown = true;
        input.m_bLeftDragged = false;
        input.m_bFirstDragMove = true;
        input.m_LeftPressPixel = Px(500, 250);
        hover.m_pHoveredIcon = &hovered;
        return CarryGesture::pressOnIcon(context(), hovered, ctrlOrShift, at(500, 250));
    }
    void moveTo(CarryGesture& carry, int x, int y)
    {
        input.m_bLeftDragged = true;
        carry.move(at(x, y));
    }
};

InputView viewOf(const Gesture& gesture)
{
    InputView view;
    gesture.describe(view);
    return view;
}

bool near(V a, V b) { return std::abs(a.x - b.x) < 1e-5f && std::abs(a.y - b.y) < 1e-5f; }

// What the press marks and what a click (a release without a drag) on the
// pressed icon does with it.
TEST(Carry, ThePressMarksAndItsClickActsOnWhatThePressFound)
{
    enum Press { Unmarked, UnmarkedCtrl, Marked, MarkedCtrl, WholeGroupMember };
    const struct {
        const char* name;
        Press press;
        int markedAfterPress;
        const char* click;
        bool hoveredMarkedAfterClick;
    } rows[] = {
        {"an unmarked icon: it alone", Unmarked, 1, "", true},
        {"an unmarked icon with Ctrl: added", UnmarkedCtrl, 2, "", true},
        {"a marked icon: the group shapes", Marked, 2, "showSelectGroupGestureMenu", true},
        {"a marked icon with Ctrl: unmarked", MarkedCtrl, 2, "", false},
        {"a member of one wholly marked group: its ungrouping", WholeGroupMember, 3,
         "showYesNoQuestion ungroupquestion 5", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Rig r;
        Icon* other = r.icon(V(0.1f, 0.1f), 0.1f, true);
        const bool marked = row.press != Unmarked && row.press != UnmarkedCtrl;
        Icon* pressed = r.icon(V(0.5f, 0.5f), 0.1f, marked);
        if (row.press == WholeGroupMember) r.group({other, pressed, r.icon(V(0.6f, 0.5f), 0.1f, true)});
        const bool ctrl = row.press == UnmarkedCtrl || row.press == MarkedCtrl;
        r.input.m_bCtrlHeld = ctrl;
        std::unique_ptr<CarryGesture> carry = r.pressLeft(*pressed, ctrl);
        EXPECT_EQ(int(r.items.m_MarkedIcons.size()), row.markedAfterPress);
        EXPECT_TRUE(pressed->isMarked());
        EXPECT_EQ(viewOf(*carry).heldAnchor, pressed);
        r.desk.takeCalls();

        r.input.m_bLeftDown = false;
        carry->release(MouseButton::Left, r.at(500, 250));
        EXPECT_FALSE(carry->isOver()) << "the click follows";
        EXPECT_TRUE(r.desk.recorded.commands.empty()) << "no drag, no drop";
        carry->click(r.at(500, 250));
        EXPECT_EQ(r.desk.takeCalls(), row.click);
        EXPECT_EQ(pressed->isMarked(), row.hoveredMarkedAfterClick);
    }
}

// The left release drops onto the icon under the pointer only after a
// drag, onto another icon than the pressed one, with no other button
// held (an arrangement armed lets the carry go: ArrangeRouter tests); then
// the carry ends unless the middle button still holds it.
TEST(Carry, TheLeftReleaseDropsOnlyADraggedCarryOntoAnotherIcon)
{
    enum Under { Target, Anchor, Nothing };
    const struct {
        const char* name;
        bool dragged;
        Under under;
        bool middle, right;
        bool drops, ends;
    } rows[] = {
        {"dragged onto another icon", true, Target, false, false, true, true},
        {"clicked: the click follows", false, Target, false, false, false, false},
        {"onto the pressed icon itself", true, Anchor, false, false, false, true},
        {"onto empty space", true, Nothing, false, false, false, true},
        {"the middle button holds them on", true, Target, true, false, false, false},
        {"the right button pans", true, Target, false, true, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Rig r;
        Icon* a = r.icon(V(0.2f, 0.2f), 0.1f, true);
        Icon* target = r.icon(V(0.8f, 0.8f), 0.1f, false);
        std::unique_ptr<CarryGesture> carry = r.pressLeft(*a);
        if (row.dragged) r.moveTo(*carry, 800, 400);
        r.desk.takeCalls();
        r.hover.m_pHoveredIcon = row.under == Target ? target : row.under == Anchor ? a : nullptr;
        r.input.m_bMiddleDown = row.middle;
        r.input.m_bRightDown = row.right;
        r.input.m_bLeftDown = false;
        const ReleaseOutcome outcome = carry->release(MouseButton::Left, r.at(800, 400));
        EXPECT_EQ(outcome.droppedOnIcon, row.drops);
        // A plain icon takes no files: they go back to their places.
        EXPECT_EQ(tz2test::commandNames(r.desk.recorded.commands), row.drops ? "ReloadCurrentSnapshot" : "");
        EXPECT_EQ(carry->isOver(), row.ends);
    }
}

// Escape: every carried icon goes back to its place and size as the press
// found them, a wholly marked group's frame with them; they stay marked,
// the carry ends. (Their groups and spaces need the desktop's icons: the
// PointerInput test puts those back.)
TEST(Carry, EscapePutsTheCarriedIconsBackWhereThePressFoundThem)
{
    Rig r;
    Icon* a = r.icon(V(0.2f, 0.2f), 0.1f, true);
    Icon* screen = r.icon(V(0.3f, 0.2f), 0.05f, true);
    screen->setScreenSpaceFlag(true);
    Icon* member = r.icon(V(0.5f, 0.5f), 0.1f, true);
    Group* whole = r.group({member});
    whole->setRect(tz2::RectFloat(0.4f, 0.4f, 0.6f, 0.6f));
    Icon* still = r.icon(V(0.7f, 0.7f), 0.1f, false);
    std::unique_ptr<CarryGesture> carry = r.pressLeft(*screen, true);
    ASSERT_EQ(r.items.m_MarkedIcons.size(), 3u);

    // Carried (a screen-space anchor: into the screen space) over `still`,
    // one of them scaled by the wheel.
    r.moveTo(*carry, 750, 450);
    r.moveTo(*carry, 800, 400);
    EXPECT_FALSE(near(a->getPosition(), V(0.2f, 0.2f)));
    EXPECT_FALSE(whole->getRect() == tz2::RectFloat(0.4f, 0.4f, 0.6f, 0.6f)) << "the whole group moved along";
    a->setSize(0.3f);
    a->setCurrentSize(0.3f);
    r.desk.takeCalls();

    carry->cancel();
    EXPECT_TRUE(carry->isOver());
    EXPECT_TRUE(near(a->getPosition(), V(0.2f, 0.2f)));
    EXPECT_TRUE(near(screen->getPosition(), V(0.3f, 0.2f)));
    EXPECT_TRUE(near(member->getPosition(), V(0.5f, 0.5f)));
    EXPECT_FLOAT_EQ(a->getSize(), 0.1f);
    EXPECT_FLOAT_EQ(a->getCurrentSize(), 0.1f);
    EXPECT_TRUE(screen->isInScreenSpace());
    EXPECT_EQ(whole->getRect(), tz2::RectFloat(0.4f, 0.4f, 0.6f, 0.6f));
    EXPECT_TRUE(near(still->getPosition(), V(0.7f, 0.7f)));
    for (Icon* icon : {a, screen, member}) EXPECT_TRUE(icon->isMarked());
    EXPECT_EQ(r.items.m_MarkedIcons.size(), 3u);
    EXPECT_EQ(r.desk.takeCalls(), "markLayoutChanged") << "the desk did not switch the screen space on: none to leave";
}

// The screen space entered for carried screen-space icons is left by the
// release and by the cancel alike.
TEST(Carry, TheScreenSpaceEnteredForTheCarryIsLeftAgain)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "left release");
        Rig r;
        Icon* screen = r.icon(V(0.3f, 0.2f), 0.05f, true);
        screen->setScreenSpaceFlag(true);
        std::unique_ptr<CarryGesture> carry = r.pressLeft(*screen);
        r.moveTo(*carry, 600, 300);
        EXPECT_EQ(r.desk.takeCalls(), "markLayoutChanged, enterScreenSpace, markLayoutChanged, ungroup");
        r.spaces.m_bScreenSpaceMode = true; // what the desk's switch does
        r.input.m_bLeftDown = false;
        if (escape)
            carry->cancel();
        else
            carry->release(MouseButton::Left, r.at(600, 300));
        const std::string calls = r.desk.takeCalls();
        EXPECT_EQ(calls.rfind("leaveScreenSpace", 0), 0u) << calls;
        EXPECT_TRUE(carry->isOver());
    }
}

// The middle button joins a carry of the left one (its icon anchors it);
// a middle release ends a carry only when the left button is up.
TEST(Carry, TheMiddleButtonJoinsAndEndsIt)
{
    Rig r;
    Icon* a = r.icon(V(0.2f, 0.2f), 0.1f, true);
    Icon* b = r.icon(V(0.4f, 0.2f), 0.1f, true);
    std::unique_ptr<CarryGesture> carry = r.pressLeft(*a);
    r.desk.takeCalls();
    r.hover.m_pHoveredIcon = b;
    EXPECT_TRUE(carry->press(MouseButton::Middle, r.at(520, 250)));
    EXPECT_EQ(r.desk.takeCalls(), "collectMarkedIcons, sortMarkedIcons");
    EXPECT_EQ(viewOf(*carry).heldAnchor, b);
    r.input.m_bMiddleDown = true;
    carry->release(MouseButton::Middle, r.at(520, 250));
    EXPECT_FALSE(carry->isOver()) << "the left button holds them";

    // The left release leaves them to the middle button, whose release
    // ends the carry.
    r.input.m_bLeftDown = false;
    r.input.m_bLeftDragged = true;
    carry->release(MouseButton::Left, r.at(520, 250));
    EXPECT_FALSE(carry->isOver());
    carry->release(MouseButton::Middle, r.at(520, 250));
    EXPECT_TRUE(carry->isOver());

    // A left press ends a carry the middle button holds.
    std::unique_ptr<CarryGesture> middle = CarryGesture::pressMiddleOnMarked(r.context(), *a, r.at(500, 250));
    EXPECT_FALSE(middle->press(MouseButton::Left, r.at(500, 250))) << "the press goes on";
    EXPECT_TRUE(middle->isOver());
}

} // namespace
