// The interaction state's queries: a group drawing (an arrangement armed,
// or its group waiting for the release) and a drag of marked icons, each
// from the flags that make it and no other.
#include "desktop/interaction/InteractionState.h"

#include <gtest/gtest.h>

namespace {

TEST(InteractionState, EachQueryHoldsForItsOwnFlagsOnly)
{
    struct Row {
        const char* name;
        bool InteractionState::*flag;
        bool groupDrawing;
    } rows[] = {
        {"line arrangement", &InteractionState::m_bLineArrange, true},
        {"grid arrangement", &InteractionState::m_bGridArrange, true},
        {"stroke arrangement", &InteractionState::m_bStrokeArrange, true},
        {"line group waits", &InteractionState::m_bLineGroupPending, true},
        {"grid group waits", &InteractionState::m_bGridGroupPending, true},
        {"stroke group waits", &InteractionState::m_bStrokeGroupPending, true},
        {"left button", &InteractionState::m_bLeftDown, false},
        {"marked icons held", &InteractionState::m_bDraggingMarked, false},
        {"left drag moved", &InteractionState::m_bLeftDragged, false},
    };
    const InteractionState idle;
    EXPECT_FALSE(idle.isGroupDrawing());
    EXPECT_FALSE(idle.areMarkedDragged());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InteractionState in;
        in.*row.flag = true;
        EXPECT_EQ(in.isGroupDrawing(), row.groupDrawing);
        // One of the drag's three facts alone is no drag.
        EXPECT_FALSE(in.areMarkedDragged());
    }
}

TEST(InteractionState, MarkedIconsAreDraggedWhenHeldByTheLeftButtonAndMoved)
{
    struct Row {
        const char* name;
        bool leftDown, draggingMarked, leftDragged;
        bool dragged;
    } rows[] = {
        {"held and moved", true, true, true, true},
        {"not moved yet", true, true, false, false},
        {"button let go", false, true, true, false},
        {"no marked icons held", true, false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InteractionState in;
        in.m_bLeftDown = row.leftDown;
        in.m_bDraggingMarked = row.draggingMarked;
        in.m_bLeftDragged = row.leftDragged;
        EXPECT_EQ(in.areMarkedDragged(), row.dragged);
        EXPECT_FALSE(in.isGroupDrawing());
    }
}

} // namespace
