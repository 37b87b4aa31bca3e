/*
 * Drives the keyboard part of a fake window with the calls a window procedure would make and
 * compares the events that come out. Two results are checked side by side: the ordered list from
 * takeFired and the per-key down flag from isKeyDown. Events pile up until they are taken, so
 * several tests empty the list after their setup to compare only the step that matters.
 */
#include "app/events/EventId.h"
#include "app/input/FakeWindow.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using tz2::EventId;
using tz2test::FakeWindow;
using tz2test::Fired;

namespace {

// The window keeps a reference to system, so system is declared first and destroyed last. The
// keyboard reference is the same object as window, seen through its base class.
struct KeyboardTest : ::testing::Test {
    tz2test::RecordingMouseSystem system;
    FakeWindow window{system};
    tz2::input::Keyboard& keyboard = window;
};

} // namespace

TEST_F(KeyboardTest, HoldingAKeyGivesDownStrokesHeldAndUp)
{
    const int key = 0x41;
    keyboard.onKeyDown(key); // the window procedure's first WM_KEYDOWN
    keyboard.onKeyStroke(key);
    keyboard.update();
    keyboard.onKeyStroke(key); // auto-repeat: stroke only
    keyboard.update();
    keyboard.onKeyStroke(key);
    EXPECT_TRUE(keyboard.isKeyDown(key));
    keyboard.onKeyUp(key);
    keyboard.update(); // nothing held any more

    const std::vector<Fired> expected = {
        {EventId::KeyDown, key}, {EventId::KeyStroke, key}, {EventId::KeyHeld, key}, {EventId::KeyStroke, key},
        {EventId::KeyHeld, key}, {EventId::KeyStroke, key}, {EventId::KeyUp, key},
    };
    EXPECT_EQ(window.takeFired(), expected);
    EXPECT_FALSE(keyboard.isKeyDown(key));
}

// Pressed as 5A, 10, FF, 00 but reported as 00, 10, 5A, FF: the order follows the key code, not
// the time of the press. Codes 0x00 and 0xFF cover both ends of the table.
TEST_F(KeyboardTest, UpdateRepeatsHeldForEveryDownKeyAscending)
{
    keyboard.onKeyDown(0x5A);
    keyboard.onKeyDown(0x10);
    keyboard.onKeyDown(0xFF);
    keyboard.onKeyDown(0x00);
    window.takeFired();
    keyboard.update();
    EXPECT_EQ(
        window.takeFired(),
        (std::vector<Fired>{
            {EventId::KeyHeld, 0x00}, {EventId::KeyHeld, 0x10}, {EventId::KeyHeld, 0x5A}, {EventId::KeyHeld, 0xFF}}));
}

// Losing focus must clear the flags as well as fire KeyUp, otherwise the next update would go on
// reporting both keys as held.
TEST_F(KeyboardTest, FocusLossReleasesHeldKeysInAscendingOrder)
{
    keyboard.activate();
    EXPECT_TRUE(keyboard.isFocused());
    keyboard.onKeyDown(0x5A);
    keyboard.onKeyDown(0x11);
    window.takeFired();

    keyboard.deactivate();
    EXPECT_FALSE(keyboard.isFocused());
    EXPECT_EQ(window.takeFired(), (std::vector<Fired>{{EventId::KeyUp, 0x11}, {EventId::KeyUp, 0x5A}}));
    EXPECT_FALSE(keyboard.isKeyDown(0x11));
    EXPECT_FALSE(keyboard.isKeyDown(0x5A));
    keyboard.update();
    EXPECT_TRUE(window.takeFired().empty());
}

TEST_F(KeyboardTest, CharacterLeavesKeyFlagsAlone)
{
    keyboard.onKeyDown(0x41);
    window.takeFired();
    keyboard.onChar('a');
    keyboard.onChar(0x263A); // characters beyond 255 are characters, not keys
    EXPECT_EQ(window.takeFired(), (std::vector<Fired>{{EventId::KeyChar, 'a'}, {EventId::KeyChar, 0x263A}}));
    EXPECT_TRUE(keyboard.isKeyDown(0x41));
    EXPECT_FALSE(keyboard.isKeyDown('a'));
}

TEST_F(KeyboardTest, KeyCodesOutsideTheTableAreIgnored)
{
    // 256 is the first code past the table, and the negative codes catch a check that tests the
    // upper bound alone.
    for (int key : {256, 0x1000, -1, INT_MAX, INT_MIN}) {
        keyboard.onKeyDown(key);
        keyboard.onKeyStroke(key);
        keyboard.onKeyHeld(key);
        keyboard.update();
        keyboard.onKeyUp(key);
        EXPECT_FALSE(keyboard.isKeyDown(key)) << key;
        EXPECT_TRUE(window.takeFired().empty()) << key;
    }
    // Fires a KeyUp for any key still marked down, so an empty list shows that none of the codes
    // above left a flag behind.
    keyboard.deactivate();
    EXPECT_TRUE(window.takeFired().empty());
}

TEST_F(KeyboardTest, FilterHooksAnswerFalse)
{
    EXPECT_FALSE(keyboard.filterHookKeyDown(0x41));
    EXPECT_FALSE(keyboard.filterHookKeyUp(0x41));
}

// The listeners are registered even without binding, so the empty list comes from the skipped
// bindWindow and not from a deaf recorder.
TEST(Keyboard, UnboundFiresNothingButKeepsFlags)
{
    tz2test::RecordingMouseSystem system;
    FakeWindow window(system, false);
    tz2::input::Keyboard& keyboard = window;
    keyboard.onKeyDown(0x20);
    keyboard.update();
    EXPECT_TRUE(keyboard.isKeyDown(0x20));
    EXPECT_TRUE(window.takeFired().empty());
}
