// The entry count of the desktop's handlers and what a released button or
// key lets go of (all a nested entry does).
#include "desktop/interaction/HandlerNesting.h"
#include "desktop/interaction/input/HeldInput.h"
#include "desktop/interaction/input/SelectionTools.h"
#include "desktop/interaction/InteractionState.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

// An entry counts from its construction to the end of its scope, so the inner braces decide which
// entries are alive at each check.
TEST(HandlerNesting, AnEntryInsideAnotherIsNested)
{
    HandlerNesting nesting;
    EXPECT_FALSE(nesting.isBusy());
    {
        const HandlerNesting::Entry outer(nesting);
        EXPECT_FALSE(outer.isNested());
        {
            const HandlerNesting::Entry inner(nesting);
            EXPECT_TRUE(inner.isNested());
        }
        // The inner entry has ended here, but it gives back only its own count: the outer one
        // still keeps the desktop busy.
        EXPECT_TRUE(nesting.isBusy());
    }
    EXPECT_FALSE(nesting.isBusy());
    const HandlerNesting::Entry next(nesting);
    EXPECT_FALSE(next.isNested());
}

// Every row starts with all latches, both held flags and brush sizing on, releases one key and
// checks the whole state, so a key that clears too much fails just as one that clears too little.
TEST(HandlerNesting, ReleasedKeysLetGoOfTheirLatchesAndHeldFlags)
{
    struct Row {
        const char* name;
        int key;
        int latch; // cleared; -1 none
        // The state expected after the release: false marks what the key lets go of.
        bool ctrlHeld, shiftHeld, brushSizing;
    } rows[] = {
        {"Ctrl: held flag", VK_CONTROL, -1, false, true, true},
        {"Shift", VK_SHIFT, -1, true, false, true},
        {"S: brush sizing", 'S', -1, true, true, false},
        {"Escape's latch", VK_ESCAPE, InteractionState::LatchEscape, true, true, true},
        {"C: both latches", 'C', InteractionState::LatchCtrlC, true, true, true},
        {"any other key: nothing", 'K', -1, true, true, true},
        {"Delete leaves Ctrl", VK_DELETE, InteractionState::LatchDelete, true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InteractionState in;
        for (bool& latch : in.m_KeyLatches) latch = true;
        in.m_bCtrlHeld = in.m_bShiftHeld = true;
        SelectionTools tools;
        tools.startBrushSizing(0.5f);
        releaseHeldKey(in, tools, row.key);
        for (int latch = 0; latch < InteractionState::KeyLatchCount; ++latch) {
            // The row holds one latch, so the second one of C is added here. A row with -1 matches
            // no index, as the loop starts at 0, and so expects every latch to stay set.
            const bool cleared = latch == row.latch || (row.key == 'C' && latch == InteractionState::LatchC);
            EXPECT_EQ(in.m_KeyLatches[latch], !cleared) << "latch " << latch;
        }
        EXPECT_EQ(in.m_bCtrlHeld, row.ctrlHeld);
        EXPECT_EQ(in.m_bShiftHeld, row.shiftHeld);
        EXPECT_EQ(tools.isBrushSizing(), row.brushSizing);
    }
}

TEST(HandlerNesting, ReleasedButtonsLetGoOfTheirHeldFlags)
{
    InteractionState in;
    in.m_bLeftDown = in.m_bMiddleDown = in.m_bRightDown = true;
    // The right button goes first and alone, so the left flag still being up shows that a release
    // leaves the other buttons held.
    releaseHeldButton(in, MouseButton::Right);
    EXPECT_FALSE(in.m_bRightDown);
    EXPECT_TRUE(in.m_bLeftDown);
    releaseHeldButton(in, MouseButton::Left);
    releaseHeldButton(in, MouseButton::Middle);
    EXPECT_FALSE(in.m_bLeftDown);
    EXPECT_FALSE(in.m_bMiddleDown);
}

} // namespace
