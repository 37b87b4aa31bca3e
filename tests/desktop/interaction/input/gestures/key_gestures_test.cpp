// The keys' gestures and the modes armed for the next left press, each
// driven through its own interface with the recording desk and no window:
// the assignment of keys to the marked icons, the flight to a key's icons,
// the unpacking of an archive and the placement of a jump location's view.
// The key handler's and the router's paths stay covered by key_handler_test,
// mouse_buttons_test and the Keys tests.
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/RecordingInputDesk.h"
#include "desktop/interaction/input/gestures/JumpPlacementGesture.h"
#include "desktop/interaction/input/gestures/RunningGestures.h"
#include "desktop/interaction/input/gestures/ShortcutAssignGesture.h"
#include "desktop/interaction/input/gestures/ShortcutFlightGesture.h"
#include "desktop/interaction/input/gestures/UnzipGesture.h"
#include "desktop/items/Icon.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

using inputtest::RecordingInputDesk;

// Unarmed it takes no key; armed, no modifier and none of the desktop's
// own chords, but every other key, assigned or refused.
TEST(ShortcutAssign, TakesOnlyAssignableKeysWhileArmed)
{
    RecordingInputDesk desk;
    ShortcutAssignGesture assignment;
    EXPECT_FALSE(assignment.press('K', true, desk));
    EXPECT_FALSE(assignment.release('K', true));
    assignment.arm();
    for (int key : {VK_CONTROL, VK_SHIFT, VK_LSHIFT, VK_MENU, int('C'), int('V'), int('X'), int('A'), VK_SPACE, VK_TAB,
                    VK_RETURN, VK_LEFT, VK_DOWN}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(assignment.press(key, true, desk));
        EXPECT_FALSE(assignment.release(key, true)) << "a key not taken keeps its release";
    }
    EXPECT_EQ(desk.takeCalls(), "");
    EXPECT_TRUE(assignment.isArmed());

    desk.assigns = false;
    EXPECT_TRUE(assignment.press('K', true, desk));
    EXPECT_EQ(desk.takeCalls(), "assignKeyShortcut K") << "refused: no layout change";
    EXPECT_TRUE(assignment.isArmed());
    EXPECT_TRUE(assignment.release('K', true)) << "the refused key is taken all the same";
}

// With Ctrl held the assignment stays armed for more keys; with Ctrl up
// the key is the last, and its release is taken once. A new arming forgets
// the key taken before it.
TEST(ShortcutAssign, CtrlHeldKeepsItArmedAndTheLastKeysReleaseIsTakenOnce)
{
    RecordingInputDesk desk;
    ShortcutAssignGesture assignment;
    assignment.arm();
    EXPECT_TRUE(assignment.press('K', true, desk));
    EXPECT_EQ(desk.takeCalls(), "assignKeyShortcut K, markLayoutChanged");
    EXPECT_TRUE(assignment.isArmed());
    EXPECT_TRUE(assignment.press('L', false, desk));
    EXPECT_FALSE(assignment.isArmed()) << "Ctrl up: the last key";
    EXPECT_FALSE(assignment.release('K', false)) << "only the last key's release";
    EXPECT_TRUE(assignment.release('L', true)) << "Ctrl pressed again meanwhile: still waiting";
    EXPECT_TRUE(assignment.release('L', false));
    EXPECT_FALSE(assignment.release('L', false)) << "taken once";

    assignment.arm();
    assignment.press('K', true, desk);
    assignment.disarm();
    EXPECT_FALSE(assignment.release('K', true)) << "disarmed before its release";
    assignment.arm();
    EXPECT_FALSE(assignment.release('K', true)) << "armed afresh: no key taken yet";
}

// The first press flies, its repeats while held do nothing, any key then
// goes on; a second press during the flight marks, after the landing it
// flies again; another key flies to its own icons.
TEST(ShortcutFlight, FliesOnceWhileHeldAndASecondPressDuringTheFlightMarks)
{
    RecordingInputDesk desk;
    desk.boundKeys = {'K', 'L'};
    ShortcutFlightGesture flight;
    EXPECT_FALSE(flight.press('J', desk)) << "bound to nothing";
    EXPECT_TRUE(flight.press('K', desk));
    EXPECT_TRUE(flight.isFlying());
    EXPECT_FALSE(flight.press('K', desk)) << "held";
    EXPECT_FALSE(flight.press('L', desk)) << "another key while K is held goes on too";
    flight.release('L');
    EXPECT_FALSE(flight.press('K', desk)) << "only K's own release lets go";
    flight.release('K');
    EXPECT_EQ(desk.takeCalls(), "zoomToKeyShortcutIcons K");
    EXPECT_TRUE(flight.press('K', desk));
    EXPECT_FALSE(flight.isFlying());
    EXPECT_EQ(desk.takeCalls(), "selectKeyShortcutIcons K");

    EXPECT_TRUE(flight.press('K', desk));
    flight.release('K');
    flight.land();
    EXPECT_TRUE(flight.press('K', desk));
    flight.release('K');
    EXPECT_TRUE(flight.press('L', desk));
    EXPECT_EQ(desk.takeCalls(), "zoomToKeyShortcutIcons K, zoomToKeyShortcutIcons K, zoomToKeyShortcutIcons L")
        << "landed, K flies again; L during K's flight flies to its own icons";
}

PointerSample pointer() { return PointerSample{}; }

// The armed modes take the left press only, once, and say so while armed;
// the jump location going ends its placement unplaced.
TEST(ArmedPress, UnzipAndJumpPlacementTakeTheNextLeftPressOnly)
{
    RecordingInputDesk desk;
    RunningGestures running;
    running.armUnzip(desk);
    InputView view;
    running.describe(view);
    EXPECT_TRUE(view.unzipPending);
    EXPECT_FALSE(view.jumpPlacementPending);
    EXPECT_TRUE(running.pressUnzip(pointer()));
    EXPECT_FALSE(running.pressUnzip(pointer())) << "once";
    EXPECT_EQ(desk.takeCalls(), "unzipMenuIcon");
    view = InputView();
    running.describe(view);
    EXPECT_FALSE(view.unzipPending);

    UnzipGesture unzip(desk);
    EXPECT_FALSE(unzip.press(MouseButton::Middle, pointer()));
    EXPECT_FALSE(unzip.press(MouseButton::Right, pointer()));
    EXPECT_FALSE(unzip.isOver());
    EXPECT_EQ(desk.takeCalls(), "");

    tz2::PtrOf<Icon> jumper = tz2::makePtr<Icon>();
    tz2::PtrOf<Icon> other = tz2::makePtr<Icon>();
    JumpPlacementGesture placement(desk, *jumper);
    EXPECT_FALSE(placement.press(MouseButton::Right, pointer()));
    EXPECT_TRUE(placement.press(MouseButton::Left, pointer()));
    EXPECT_TRUE(placement.isOver());
    EXPECT_EQ(desk.takeCalls(), "markLayoutChanged");

    running.armJumpPlacement(desk, *jumper);
    running.forgetIcon(other.get());
    view = InputView();
    running.describe(view);
    EXPECT_TRUE(view.jumpPlacementPending) << "another icon went";
    running.forgetIcon(jumper.get());
    view = InputView();
    running.describe(view);
    EXPECT_FALSE(view.jumpPlacementPending);
    EXPECT_FALSE(running.pressJumpPlacement(pointer()));
    EXPECT_EQ(desk.takeCalls(), "") << "nothing stored, no layout change";
}

} // namespace
