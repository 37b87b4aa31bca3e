// The interaction state's queries: a group drawing (an arrangement armed,
// or its group waiting for the release), a running selection and a drag of
// marked icons, each from the flags that make it and no other.
#include "desktop/interaction/InteractionState.h"

#include <gtest/gtest.h>

namespace {

TEST(InteractionState, EachQueryHoldsForItsOwnFlagsOnly)
{
    struct Row {
        const char* name;
        bool InteractionState::*flag;
        bool groupDrawing, selectionRunning;
    } rows[] = {
        {"line arrangement", &InteractionState::m_bLineArrange, true, false},
        {"grid arrangement", &InteractionState::m_bGridArrange, true, false},
        {"stroke arrangement", &InteractionState::m_bStrokeArrange, true, false},
        {"line group waits", &InteractionState::m_bLineGroupPending, true, false},
        {"grid group waits", &InteractionState::m_bGridGroupPending, true, false},
        {"stroke group waits", &InteractionState::m_bStrokeGroupPending, true, false},
        {"rectangle selection", &InteractionState::m_bRectSelecting, false, true},
        {"brush selection", &InteractionState::m_bBrushSelecting, false, true},
        {"free-line selection", &InteractionState::m_bStrokeSelecting, false, true},
        {"left button", &InteractionState::m_bLeftDown, false, false},
        {"marked icons held", &InteractionState::m_bDraggingMarked, false, false},
        {"left drag moved", &InteractionState::m_bLeftDragged, false, false},
    };
    const InteractionState idle;
    EXPECT_FALSE(idle.isGroupDrawing());
    EXPECT_FALSE(idle.isSelectionRunning());
    EXPECT_FALSE(idle.areMarkedDragged());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InteractionState in;
        in.*row.flag = true;
        EXPECT_EQ(in.isGroupDrawing(), row.groupDrawing);
        EXPECT_EQ(in.isSelectionRunning(), row.selectionRunning);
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
        EXPECT_FALSE(in.isSelectionRunning());
    }
}

} // namespace
