/*
 * Pins down the numbers of the built-in event ids and the way new ids are handed out. The built-in
 * ids run from 1 to 32 without gaps, and newEventId continues above them, so the two kinds cannot
 * collide.
 */
#include "app/events/EventId.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Read by a static initialiser of this file, before main: the values must
// already be final then, whatever order the files' initialisers run in.
const int g_keyStrokeSeenBeforeMain = tz2::EventId::KeyStroke;
const int g_mouseMoveSeenBeforeMain = tz2::EventId::MouseMove;

} // namespace

TEST(EventId, ValuesFollowTheTableOrder)
{
    using tz2::EventId;
    // Listed by hand in the expected order, so inserting or moving an id shows up here as a
    // changed number.
    const int inTableOrder[] = {
        EventId::MouseMove,
        EventId::MouseLeave,
        EventId::MouseDelta,
        EventId::MouseLeftDown,
        EventId::MouseLeftHeld,
        EventId::MouseLeftUp,
        EventId::MouseLeftDoubleClick,
        EventId::MouseMiddleDown,
        EventId::MouseMiddleHeld,
        EventId::MouseMiddleUp,
        EventId::MouseMiddleDoubleClick,
        EventId::MouseRightDown,
        EventId::MouseRightHeld,
        EventId::MouseRightUp,
        EventId::MouseRightDoubleClick,
        EventId::MouseXDown,
        EventId::MouseXUp,
        EventId::MouseXDoubleClick,
        EventId::MouseWheel,
        EventId::Command,
        EventId::PadAxisStart,
        EventId::PadAxisHeld,
        EventId::PadAxisEnd,
        EventId::PadButtonDown,
        EventId::PadButtonHeld,
        EventId::PadButtonUp,
        EventId::PadReserved,
        EventId::KeyDown,
        EventId::KeyHeld,
        EventId::KeyUp,
        EventId::KeyChar,
        EventId::KeyStroke,
    };
    // Stops the test on a differing count, since the loop below would otherwise read past the
    // array or leave entries unchecked.
    ASSERT_EQ(sizeof(inTableOrder) / sizeof(inTableOrder[0]), static_cast<size_t>(EventId::BuiltInCount));
    for (int i = 0; i < EventId::BuiltInCount; ++i) EXPECT_EQ(inTableOrder[i], i + 1) << "entry " << i;
}

TEST(EventId, FinalBeforeMain)
{
    EXPECT_EQ(g_keyStrokeSeenBeforeMain, 32);
    EXPECT_EQ(g_mouseMoveSeenBeforeMain, 1);
}

TEST(EventId, NewIdsFollowTheBuiltInOnesAndNeverRepeat)
{
    std::set<int> seen;
    // Starting from the highest built-in id makes the first new one prove that it lies above 32.
    int previous = tz2::EventId::BuiltInCount;
    for (int i = 0; i < 5; ++i) {
        const int id = tz2::newEventId();
        EXPECT_GT(id, previous);
        // The second member of the result is false if the id was already in the set.
        EXPECT_TRUE(seen.insert(id).second);
        previous = id;
    }
}
