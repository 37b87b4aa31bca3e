// The key handler alone: no window, the desktop's side the recording input
// desk of the input handlers' tests (RecordingInputDesk.h), which answers
// what the test sets, writes down every call asked of it and records the
// input commands. The messages are shown as "group/key" with the count in
// front where the handler counts. The marked icons are only counted and
// handed on by the handler, so stand-in pointers serve. The desk's calls
// are spelt as its operations; they stand for the steps the key handler's
// own desk wrote down before the key and mouse desks became one.
#include "desktop/base/SpaceState.h"
#include "desktop/interaction/HandlerNesting.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/KeyHandler.h"
#include "desktop/interaction/input/SelectionTools.h"
#include "desktop/interaction/input/WindowsKeyRelay.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/gestures/RunningGestures.h"
#include "support/RecordingInputCommands.h"
#include "RecordingInputDesk.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A gesture that only counts its cancels.
class CancelCounter final : public Gesture {
public:
    explicit CancelCounter(int& cancels) : m_Cancels(cancels) {}
    void cancel() override
    {
        ++m_Cancels;
        end();
    }

private:
    int& m_Cancels;
};

// A gesture that says it carries the marked icons, as the carry does.
class CarryStandIn final : public Gesture {
public:
    void describe(InputView& view) const override { view.markedHeld = view.carrying = true; }
};

using tz2test::commandNames;
using C = InputCommand;
using G = PressGesture;
using Id = PopupMenuId;
using inputtest::RecordingInputDesk;
using V = tz2::Vector2Float;

class KeyHandlerTest : public testing::Test {
protected:
    // The left Windows key's events sent on are written down with the desk's
    // steps; none is taken for an echo of our own.
    KeyHandlerTest()
    {
        windowsKey.setSender([this](int key, bool up, ULONG_PTR tag) {
            if (key == VK_LWIN && tag == WindowsKeyRelay::kTag) desk.calls.push_back(up ? "send up" : "send down");
        });
        windowsKey.setTagReader([] { return ULONG_PTR(0); });
    }
    void press(int key) { keys.onKeyDown(key); }
    void release(int key) { keys.onKeyUp(key); }
    void tap(int key)
    {
        press(key);
        release(key);
    }
    void mark(int count)
    {
        marked.clear();
        for (int i = 0; i < count; ++i) marked.push_back(reinterpret_cast<Icon*>(&iconStandIns[i]));
    }
    std::string commands()
    {
        const std::string out = commandNames(desk.recorded.commands);
        desk.recorded.commands.clear();
        return out;
    }

    // The mouse router's own state: the keys arm its arrangements and
    // Escape cancels its gesture.
    inputtest::RouterRig rig;
    InteractionState& in = rig.input;
    HandlerNesting& nesting = rig.nesting;
    std::vector<Icon*>& marked = rig.items.m_MarkedIcons;
    SpaceState& spaces = rig.spaces;
    RecordingInputDesk& desk = rig.desk;
    WindowsKeyRelay windowsKey;
    RunningGestures& gestures = rig.mouse.gestures();
    SelectionTools& tools = rig.mouse.selectionTools();
    KeyHandler keys{{in, nesting, marked, spaces, windowsKey, desk, rig.mouse, gestures, tools}};
    long long iconStandIns[8] = {};

    // The pointer `dx` pixels further right, moved there.
    void moveBy(int dx)
    {
        desk.pixel.x += dx;
        rig.mouse.onMove();
    }
};

// The table of shortcut keys: each chord in the moment of its press gives
// its command and message; the first row whose condition holds acts.
TEST_F(KeyHandlerTest, ShortcutKeysRunTheirRowsCommandAndMessage)
{
    struct Row {
        const char* what;
        int key;
        bool ctrl;
        int marked;
        bool leftDown;
        bool screenSpace, backSpace;
        const char* commands;
        const char* steps;
    } rows[] = {
        {"Ctrl+A", 'A', true, 0, false, false, false, "SelectAll", ""},
        {"Ctrl+A with a button held", 'A', true, 0, true, false, false, "", ""},
        {"A alone", 'A', false, 0, false, false, false, "", ""},
        {"Delete", VK_DELETE, false, 2, false, false, false, "AskDeleteMarked", ""},
        {"Delete with a button held", VK_DELETE, false, 2, true, false, false, "", ""},
        {"Left", VK_LEFT, false, 0, false, false, false, "StepCameraPathBack", ""},
        {"Right", VK_RIGHT, true, 0, false, false, false, "StepCameraPathForward", ""},
        {"Up, none marked", VK_UP, false, 0, false, false, false, "MessageOnly",
         "showCentredMessage textcenter/noiconsmarked"},
        {"Ctrl+Up, marked", VK_UP, true, 1, false, false, false, "FlyToNextMarked",
         "showCentredMessage textcenter/tonextmarked"},
        {"Up, marked", VK_UP, false, 1, false, false, false, "ZoomToMarkedIcons",
         "showCentredMessage info/tomarkedicons"},
        {"Up, marked, left held", VK_UP, false, 1, true, false, false, "", ""},
        {"Down", VK_DOWN, false, 0, false, false, false, "ZoomOutToTop", "showCentredMessage info/zoomout"},
        {"O", 'O', false, 0, false, false, false, "ZoomToOriginIcon", ""},
        {"R", 'R', false, 0, false, false, false, "ZoomToTrashIcon", ""},
        {"C", 'C', false, 0, false, false, false, "FlyToComputerIcon", ""},
        {"F2", VK_F2, false, 1, false, false, false, "OpenRenameDialog", ""},
        {"Space", VK_SPACE, false, 0, false, false, false, "OpenSearchDialog", ""},
        {"Tab in screen space", VK_TAB, true, 0, false, true, true, "LeaveScreenSpace", ""},
        {"Tab in back space", VK_TAB, true, 0, false, false, true, "LeaveBackSpace", ""},
        {"Ctrl+Tab", VK_TAB, true, 0, false, false, false, "EnterBackSpace", ""},
        {"Tab", VK_TAB, false, 0, false, false, false, "EnterScreenSpace", ""},
        {"Ctrl+C, none marked", 'C', true, 0, false, false, false, "CopyIcons",
         "showCentredMessage textcenter/noiconsmarked"},
        {"Ctrl+C, three marked", 'C', true, 3, false, false, false, "CopyIcons",
         "showCentredMessage 3 textcenter/iconscopied"},
        {"Ctrl+X, none marked", 'X', true, 0, false, false, false, "CutIcons", ""},
        {"Ctrl+X, two marked", 'X', true, 2, false, false, false, "CutIcons",
         "showCentredMessage 2 textcenter/iconscut"},
        {"Ctrl+V, one marked", 'V', true, 1, false, false, false, "PasteIcons",
         "showCentredMessage 1 textcenter/iconspasted"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        in = InteractionState();
        // Ctrl as held, without the assignment its press arms.
        in.m_bCtrlHeld = row.ctrl;
        in.m_bLeftDown = row.leftDown;
        spaces.m_bScreenSpaceMode = row.screenSpace;
        spaces.m_bBackSpaceMode = row.backSpace;
        mark(row.marked);
        press(row.key);
        EXPECT_EQ(commands(), row.commands);
        EXPECT_EQ(desk.takeCalls(), row.steps);
    }
}

TEST_F(KeyHandlerTest, AKeyActsOncePerPressAndAgainAfterItsRelease)
{
    press(VK_LEFT);
    press(VK_LEFT);
    EXPECT_EQ(commands(), "StepCameraPathBack") << "held down, the key acts once";
    release(VK_LEFT);
    press(VK_LEFT);
    EXPECT_EQ(commands(), "StepCameraPathBack");
    // C's two latches: with Ctrl and without.
    press('C');
    in.m_bCtrlHeld = true;
    press('C');
    press('C');
    EXPECT_EQ(commands(), "FlyToComputerIcon CopyIcons");
}

TEST_F(KeyHandlerTest, WhileAMenuOrGestureOverlayIsUpTheTableKeysRestAndEscapeClosesOneMenuLevel)
{
    mark(1);
    desk.openMenus = {Id::Options, Id::Language, Id::ChangeColor};
    for (int key : {int('A'), VK_UP, VK_TAB, int('G'), int('O')}) press(key);
    EXPECT_EQ(commands(), "");
    EXPECT_EQ(desk.takeCalls(), "");

    // Language before the change-colour menu, that before the options.
    for (int i = 0; i < 3; ++i) tap(VK_ESCAPE);
    EXPECT_EQ(desk.takeCalls(), "closeMenu Language, keepRunning, closeMenu ChangeColor, forgetChosenColor, "
                                "keepRunning, closeMenu Options, keepRunning");

    desk.overlayUp = true;
    press(VK_DOWN);
    EXPECT_EQ(commands(), "");
}

// Escape's rungs: the first that applies acts, whatever comes after it.
TEST_F(KeyHandlerTest, EscapeEndsTheFirstThingThatRuns)
{
    using Rig = inputtest::RouterRig;
    struct Row {
        const char* what;
        void (*set)(Rig&);
        const char* steps;
        bool assignLeft;
    } rows[] = {
        // An arrangement is the mouse's running gesture: its cancel unmarks.
        {"line arrangement before all",
         [](Rig& r) {
             r.anchorArrangement(GroupShape::Line, V(0.0f, 0.0f));
             r.desk.openMenus = {Id::Options};
         },
         "unmarkAll, keepRunning", false},
        {"grid arrangement",
         [](Rig& r) {
             r.anchorArrangement(GroupShape::Rectangle, V(0.0f, 0.0f));
             r.desk.openMenus = {Id::Options};
         },
         "unmarkAll, keepRunning", false},
        {"stroke arrangement", [](Rig& r) { r.anchorArrangement(GroupShape::FreePath, V(0.0f, 0.0f)); },
         "unmarkAll, keepRunning", false},
        {"an armed line arrangement",
         [](Rig& r) {
             r.mouse.armGroupDrawing(GroupShape::Line, false);
             r.mouse.gestures().assignment().arm();
         },
         "unmarkAll, keepRunning", true},
        {"an armed assignment before the question",
         [](Rig& r) {
             r.mouse.gestures().assignment().arm();
             r.desk.openGestures = {G::Question};
         },
         "keepRunning", false},
        {"the question before the gesture menus",
         [](Rig& r) {
             r.desk.openGestures = {G::Question, G::SelectionMenu};
         },
         "closeGesture Question, keepRunning", false},
        {"a closing question gives way to the next",
         [](Rig& r) {
             r.desk.openGestures = {G::Question, G::NavigationMenu, G::SelectionMenu};
             r.desk.closingGestures = {G::Question};
         },
         "closeGesture NavigationMenu, keepRunning", false},
        {"the select-group menu", [](Rig& r) { r.desk.openGestures = {G::SelectGroupMenu}; },
         "closeGesture SelectGroupMenu, keepRunning", false},
        {"nothing else: unmark", [](Rig&) {}, "unmarkAll, keepRunning", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        gestures = RunningGestures();
        in = InteractionState();
        desk = RecordingInputDesk();
        mark(1);
        row.set(rig);
        press(VK_ESCAPE);
        release(VK_ESCAPE);
        EXPECT_EQ(desk.takeCalls(), row.steps);
        EXPECT_FALSE(rig.mouse.isArranging());
        EXPECT_EQ(gestures.assignment().isArmed(), row.assignLeft);
        EXPECT_EQ(commands(), "");
    }
    // A running gesture of the mouse goes before the whole chain: its cancel
    // is all that Escape does; the next Escape goes on with the chain.
    gestures = RunningGestures();
    in = InteractionState();
    desk = RecordingInputDesk();
    gestures.assignment().arm();
    int cancels = 0;
    gestures.start(std::make_unique<CancelCounter>(cancels));
    tap(VK_ESCAPE);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(gestures.get(), nullptr);
    EXPECT_TRUE(gestures.assignment().isArmed());
    EXPECT_EQ(desk.takeCalls(), "keepRunning");
    tap(VK_ESCAPE);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(gestures.assignment().isArmed());
    EXPECT_EQ(desk.takeCalls(), "keepRunning");
}

TEST_F(KeyHandlerTest, EnterAnswersTheQuestionElseOpensTheMarkedFiles)
{
    struct Row {
        const char* what;
        int marked;
        void (*set)(RunningGestures&, RecordingInputDesk&);
        const char* steps;
        const char* commands;
    } rows[] = {
        {"marked icons open", 2, [](RunningGestures&, RecordingInputDesk&) {}, "", "OpenMarkedFiles"},
        {"nothing marked", 0, [](RunningGestures&, RecordingInputDesk&) {}, "", ""},
        {"a menu open", 2, [](RunningGestures&, RecordingInputDesk& desk) { desk.openMenus = {Id::Size}; }, "", ""},
        {"an armed assignment", 2, [](RunningGestures& gestures, RecordingInputDesk&) { gestures.assignment().arm(); },
         "", ""},
        {"the question: yes", 2, [](RunningGestures&, RecordingInputDesk& desk) { desk.openGestures = {G::Question}; },
         "answerYes, closeGesture Question", ""},
        {"a closing question: nothing, no files either", 2,
         [](RunningGestures&, RecordingInputDesk& desk) { desk.openGestures = desk.closingGestures = {G::Question}; },
         "", ""},
        {"a question without action", 2,
         [](RunningGestures&, RecordingInputDesk& desk) {
             desk.openGestures = {G::Question};
             desk.questionActionBound = -1;
         },
         "", ""},
        {"a gesture menu open", 2,
         [](RunningGestures&, RecordingInputDesk& desk) { desk.openGestures = {G::NavigationMenu}; }, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        in = InteractionState();
        desk = RecordingInputDesk();
        mark(row.marked);
        gestures = RunningGestures();
        row.set(gestures, desk);
        tap(VK_RETURN);
        EXPECT_EQ(desk.takeCalls(), row.steps);
        EXPECT_EQ(commands(), row.commands);
    }
}

TEST_F(KeyHandlerTest, WithTheQuestionUpOnlyMAndZActBesideEscapeAndEnter)
{
    mark(1);
    desk.openGestures = {G::Question};
    for (int key : {int('A'), VK_UP, VK_DELETE, int('K'), int('J')}) tap(key);
    EXPECT_EQ(commands(), "");
    EXPECT_EQ(desk.takeCalls(), "");

    desk.moveButtonOn = true;
    press('M');
    in.m_bRightDown = true; // as the right press leaves it
    release('M');
    press('Z');
    in.m_bMiddleDown = true;
    release('Z');
    EXPECT_EQ(desk.takeCalls(), "releaseBarButtons, pressRightButton, releaseRightButton, releaseBarButtons, "
                                "pressMiddleButton, releaseMiddleButton");
    // Held down already, the key does not press the button again.
    press('M');
    EXPECT_EQ(desk.takeCalls(), "");
}

TEST_F(KeyHandlerTest, CtrlArmsTheAssignmentOfTheNextKeyToTheMarkedIcons)
{
    mark(2);
    press(VK_CONTROL);
    EXPECT_TRUE(gestures.assignment().isArmed());
    // Keys of the desktop's own chords are never assigned.
    press('V');
    EXPECT_EQ(commands(), "PasteIcons");
    desk.takeCalls();
    press('K');
    EXPECT_EQ(desk.takeCalls(), "assignKeyShortcut K, markLayoutChanged");
    EXPECT_TRUE(gestures.assignment().isArmed()) << "Ctrl still held: more keys may follow";
    release('K');
    EXPECT_EQ(desk.takeCalls(), "") << "the assigned key's release ends there";
    press('W');
    EXPECT_EQ(desk.takeCalls(), "assignKeyShortcut W, markLayoutChanged");
    release('W');
    EXPECT_EQ(commands(), "") << "no scene editor for the assigned W";

    // Ctrl let go before the key: the assignment ends with it; the key's
    // release is swallowed once.
    in.m_bCtrlHeld = false;
    press('J');
    EXPECT_FALSE(gestures.assignment().isArmed());
    release('J');
    EXPECT_EQ(commands(), "") << "no jump icon for the assigned J";
    tap('J');
    EXPECT_EQ(commands(), "CreateJumpIcon");

    // A refused assignment changes no layout, but the key is taken.
    desk.takeCalls();
    desk.assigns = false;
    press(VK_CONTROL);
    press('J');
    EXPECT_EQ(desk.takeCalls(), "assignKeyShortcut J");
    release('J');
    EXPECT_EQ(commands(), "") << "no jump icon for the refused J either";
}

TEST_F(KeyHandlerTest, AShortcutKeyFliesToItsIconsAndASecondPressDuringTheFlightMarksThem)
{
    desk.boundKeys = {'K'};
    press('K');
    EXPECT_EQ(desk.takeCalls(), "zoomToKeyShortcutIcons K");
    press('K');
    EXPECT_EQ(desk.takeCalls(), "") << "held: no second flight";
    release('K');
    press('K');
    EXPECT_EQ(desk.takeCalls(), "selectKeyShortcutIcons K");
    EXPECT_FALSE(gestures.flight().isFlying());
    release('K');
    press('K');
    EXPECT_EQ(desk.takeCalls(), "zoomToKeyShortcutIcons K") << "marked, the next press flies again";
    // The camera lands: the flight is over, so the next press flies again.
    keys.endShortcutFlight();
    release('K');
    press('K');
    EXPECT_EQ(desk.takeCalls(), "zoomToKeyShortcutIcons K");
    release('K');
    // An unbound key goes on to the table: O flies to the origin. Bound, it
    // flies to its icons only.
    press('O');
    EXPECT_EQ(commands(), "ZoomToOriginIcon");
    release('O');
    desk.boundKeys.insert('O');
    press('O');
    EXPECT_EQ(desk.takeCalls(), "zoomToKeyShortcutIcons O");
    EXPECT_EQ(commands(), "");
}

TEST_F(KeyHandlerTest, GDAndFStartTheirArrangementOfTheMarkedIconsAndTheirReleaseEndsIt)
{
    const InputView idle = rig.mouse.view();
    press('G');
    EXPECT_EQ(desk.takeCalls(), "") << "nothing marked: nothing starts";
    EXPECT_FALSE(rig.mouse.isArranging());
    mark(3);
    release('G');
    EXPECT_EQ(commands(), "EndGroupDrawing");

    // Not carried: armed only, to draw a new group.
    press('G');
    EXPECT_EQ(desk.takeCalls(), "sortMarkedIcons, markLayoutChanged");
    InputView running = rig.mouse.view();
    EXPECT_TRUE(running.isArranging(GroupShape::Line));
    EXPECT_TRUE(running.drawsNewGroup);
    EXPECT_FALSE(running.arrangementAnchored);
    // D and F wait while the line runs.
    press('D');
    press('F');
    EXPECT_TRUE(rig.mouse.view().isArranging(GroupShape::Line));
    desk.takeCalls();

    // Carried: the anchor at the pointer, the last marked icon its icon;
    // the arrangement takes the icons over from the carry.
    gestures.letGo();
    in = InteractionState();
    gestures.start(std::make_unique<CarryStandIn>());
    press('D');
    EXPECT_FALSE(rig.mouse.view().carrying) << "the carry was let go";
    EXPECT_EQ(desk.takeCalls(), "sortMarkedIcons, averageMarkedSize, markLayoutChanged");
    running = rig.mouse.view();
    EXPECT_TRUE(running.isArranging(GroupShape::Rectangle) && running.arrangementAnchored);
    EXPECT_EQ(running.heldAnchor, marked.back());
    // Its first move lays the icons out from the anchor and ungroups them,
    // whole groups too (no left drag yet: the new group's order is sorted
    // again).
    moveBy(10);
    EXPECT_EQ(desk.takeCalls(),
              "showArrowCursor, sortMarkedIcons, trackTopBar, markLayoutChanged, ungroupWhole, arrangeMarkedInRect");
    EXPECT_EQ(desk.grid.anchor, V(3.0f, -2.0f));
    // Again: re-anchored only.
    desk.scenePointer = {5.0f, 1.0f};
    release('D');
    press('D');
    EXPECT_EQ(desk.takeCalls(), "markLayoutChanged");
    EXPECT_TRUE(rig.mouse.view().isArranging(GroupShape::Rectangle));
    moveBy(10);
    EXPECT_EQ(desk.takeCalls(), "showArrowCursor, sortMarkedIcons, trackTopBar, markLayoutChanged, arrangeMarkedInRect")
        << "the anchor was set already: no second ungrouping";
    EXPECT_EQ(desk.grid.anchor, V(5.0f, 1.0f));

    gestures.letGo();
    in = InteractionState();
    gestures.start(std::make_unique<CarryStandIn>());
    desk.ascending = false;
    press('F');
    EXPECT_EQ(desk.takeCalls(), "sortMarkedIcons, markLayoutChanged");
    EXPECT_TRUE(rig.mouse.view().isArranging(GroupShape::FreePath));
    // The stroke starts at the anchor; descending, the last marked first.
    moveBy(10);
    desk.takeCalls();
    ASSERT_EQ(desk.stroke.size(), 2u);
    EXPECT_EQ(desk.stroke[0], V(5.0f, 1.0f));
    EXPECT_TRUE(desk.strokeReverse);

    gestures.letGo();
    in = InteractionState();
    gestures.start(std::make_unique<CarryStandIn>());
    press('G');
    EXPECT_EQ(desk.takeCalls(), "sortMarkedIcons, storeMarkedSizes, markLayoutChanged");
    EXPECT_TRUE(rig.mouse.view().arrangementAnchored);
    EXPECT_FALSE(idle.arranging);
}

// The release's steps in their order: the arrangement's end, the
// assignment, the buttons of M and Z, then the question, the overlays and
// menus stop what follows.
TEST_F(KeyHandlerTest, ReleasesRunTheirCommandsUnlessAQuestionMenuOrOverlayStopsThem)
{
    struct Row {
        const char* what;
        int key;
        void (*set)(RecordingInputDesk&);
        const char* commands;
        const char* steps;
    } rows[] = {
        {"I", 'I', [](RecordingInputDesk&) {}, "ResizeMarkedLikeNearest", ""},
        {"I under a menu", 'I', [](RecordingInputDesk& desk) { desk.openMenus = {Id::Add}; }, "ResizeMarkedLikeNearest",
         ""},
        {"I under the question", 'I', [](RecordingInputDesk& desk) { desk.openGestures = {G::Question}; }, "", ""},
        {"Q under a menu", 'Q', [](RecordingInputDesk& desk) { desk.openMenus = {Id::Add}; }, "", "renewDeviceObjects"},
        {"J", 'J', [](RecordingInputDesk&) {}, "CreateJumpIcon", ""},
        {"J under a gesture overlay", 'J', [](RecordingInputDesk& desk) { desk.overlayUp = true; }, "", ""},
        {"W", 'W', [](RecordingInputDesk&) {}, "OpenSceneEditor", ""},
        {"L", 'L', [](RecordingInputDesk&) {}, "LoadAndLinkObjectFile", ""},
        {"S", 'S', [](RecordingInputDesk&) {}, "SaveSelectedObject", ""},
        {"S under a menu", 'S', [](RecordingInputDesk& desk) { desk.openMenus = {Id::Add}; }, "", ""},
        {"U", 'U', [](RecordingInputDesk&) {}, "DragMarkedOut", ""},
        {"F under the question", 'F', [](RecordingInputDesk& desk) { desk.openGestures = {G::Question}; },
         "EndGroupDrawing", ""},
        {"the left Windows key", VK_LWIN, [](RecordingInputDesk&) {}, "", "send up"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        desk = RecordingInputDesk();
        row.set(desk);
        release(row.key);
        EXPECT_EQ(commands(), row.commands);
        EXPECT_EQ(desk.takeCalls(), row.steps);
    }
}

TEST_F(KeyHandlerTest, TheHeldFlagsFollowEveryKeyFirst)
{
    desk.openMenus = {Id::Options};
    desk.pixel.y = RecordingInputDesk::kHeight / 4; // the pointer's normalized y: 0.25
    press('S');
    EXPECT_TRUE(tools.isBrushSizing());
    // Sized from the pointer's height at the press.
    tools.sizeBrushTo(0.35f);
    EXPECT_FLOAT_EQ(tools.brushRadius(), 100.0f * (1.0f + 0.1f * 1.4f));
    press(VK_SHIFT);
    EXPECT_TRUE(in.m_bShiftHeld);
    press(VK_LWIN);
    EXPECT_EQ(desk.takeCalls(), "send up, send down") << "sent on as a release and a press";
    release(VK_SHIFT);
    release('S');
    EXPECT_FALSE(in.m_bShiftHeld || tools.isBrushSizing());
    EXPECT_EQ(commands(), "") << "S's release under a menu saves nothing";
}

// Inside another handler's modal loop a press does nothing and a release
// only lets go of its latch and held flags.
TEST_F(KeyHandlerTest, InsideAnotherHandlerKeysOnlyLetGo)
{
    press(VK_LEFT);
    EXPECT_EQ(commands(), "StepCameraPathBack");
    {
        const HandlerNesting::Entry outer(nesting);
        press(VK_CONTROL);
        EXPECT_FALSE(in.m_bCtrlHeld);
        release(VK_LEFT);
        release('J');
        EXPECT_EQ(commands(), "");
    }
    press(VK_LEFT);
    EXPECT_EQ(commands(), "StepCameraPathBack") << "the nested release cleared the latch";

    // Ctrl's release disarms the assignment, the release of a key that flew
    // to its icons lets go of its hold.
    desk.boundKeys = {'K'};
    press('K');
    press(VK_CONTROL);
    ASSERT_TRUE(gestures.assignment().isArmed());
    desk.takeCalls();
    {
        const HandlerNesting::Entry outer(nesting);
        release(VK_CONTROL);
        release('K');
    }
    EXPECT_FALSE(in.m_bCtrlHeld);
    EXPECT_FALSE(gestures.assignment().isArmed());
    press('K');
    EXPECT_EQ(desk.takeCalls(), "selectKeyShortcutIcons K") << "no longer held, the flight's second press marks";
    keys.onKeyDown(-1);
    keys.onKeyUp(-1);
    EXPECT_EQ(commands(), "");
}

} // namespace
