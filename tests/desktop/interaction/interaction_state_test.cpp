// The mouse router's query of a drag of marked icons, from the facts that
// make it and no other. Whether a group is being drawn is asked of the
// router too (arrange_gestures_test.cpp).
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/input/RecordingInputDesk.h"
#include "support/CarryStart.h"

#include <gtest/gtest.h>

namespace {

Icon* markedIcon(inputtest::RouterRig& r)
{
    r.items.m_Icons.push_back(tz2::makePtr<Icon>());
    Icon* made = r.items.m_Icons.back().get();
    made->setMarked(true);
    r.items.m_MarkedIcons.push_back(made);
    return made;
}

TEST(InteractionState, EachQueryHoldsForItsOwnFlagsOnly)
{
    struct Row {
        const char* name;
        bool InteractionState::*flag;
    } rows[] = {
        {"left button", &InteractionState::m_bLeftDown},
        {"left drag moved", &InteractionState::m_bLeftDragged},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        inputtest::RouterRig r;
        r.input.*row.flag = true;
        // One of the drag's three facts alone is no drag.
        EXPECT_FALSE(r.mouse.areMarkedDragged());
    }
    inputtest::RouterRig held;
    tz2test::startCarry(held.mouse, *markedIcon(held));
    EXPECT_FALSE(held.mouse.areMarkedDragged()) << "held alone";
}

// Held: carried, or laid out by an arrangement that took its fixed point.
TEST(InteractionState, MarkedIconsAreDraggedWhenHeldByTheLeftButtonAndMoved)
{
    enum Held { None, Carried, Arranged };
    struct Row {
        const char* name;
        bool leftDown;
        Held held;
        bool leftDragged;
        bool dragged;
    } rows[] = {
        {"carried and moved", true, Carried, true, true},  {"arranged and moved", true, Arranged, true, true},
        {"not moved yet", true, Carried, false, false},    {"button let go", false, Carried, true, false},
        {"no marked icons held", true, None, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        inputtest::RouterRig r;
        Icon* anchor = markedIcon(r);
        if (row.held == Carried) tz2test::startCarry(r.mouse, *anchor);
        if (row.held == Arranged) r.anchorArrangement(GroupShape::Rectangle, tz2::Vector2Float(0.0f, 0.0f));
        r.input.m_bLeftDown = row.leftDown;
        r.input.m_bLeftDragged = row.leftDragged;
        EXPECT_EQ(r.mouse.areMarkedDragged(), row.dragged);
        EXPECT_EQ(r.mouse.view().markedHeld, row.held != None);
        EXPECT_EQ(r.mouse.view().carrying, row.held == Carried);
        EXPECT_EQ(r.mouse.view().heldAnchor, row.held == None ? nullptr : anchor);
    }
}

} // namespace
