// The key handler alone: no window, the input commands recorded, the
// desktop's side a desk that answers what the test sets and writes down
// every step asked of it. The messages are shown as "group/key" with the
// count in front where the handler counts. The marked icons are only counted
// and handed on by the handler, so stand-in pointers serve.
#include "desktop/base/SpaceState.h"
#include "desktop/interaction/HandlerNesting.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/input/KeyHandler.h"
#include "desktop/interaction/input/WindowsKeyRelay.h"
#include "support/RecordingInputCommands.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>
#include <vector>

namespace {

using tz2test::commandNames;
using C = InputCommand;
using Overlay = KeyDesk::Overlay;
using Id = PopupMenuId;

std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

class TestDesk : public KeyDesk {
public:
    bool isOverlayShown(Overlay overlay) const override { return shown.count(overlay) > 0; }
    bool isOverlayClosing(Overlay overlay) const override { return closing.count(overlay) > 0; }
    void closeOverlay(Overlay overlay) override
    {
        static const char* const names[] = {"question", "select-group menu", "navigation menu", "selection menu"};
        step(std::string("close ") + names[int(overlay)]);
        shown.erase(overlay);
    }
    int questionAction() const override { return action; }
    void answerYesNoQuestion(bool yes) override { step(yes ? "answer yes" : "answer no"); }

    bool isMenuOpen(PopupMenuId id) const override { return menus.count(id) > 0; }
    void closeMenu(PopupMenuId id) override
    {
        step("close menu " + std::to_string(int(id)));
        menus.erase(id);
    }
    void forgetChosenColor() override { step("forget colour"); }
    bool isPopupMenuOpenForInput() const override { return !menus.empty(); }
    bool isGestureOverlayUp() const override { return gestureUp; }

    bool isMoveOrZoomButtonOn() const override { return barButtonOn; }
    void releaseBarButtons() override { step("release bar"); }
    void pressRightButton() override { step("right down"); }
    void releaseRightButton() override { step("right up"); }
    void pressMiddleButton() override { step("middle down"); }
    void releaseMiddleButton() override { step("middle up"); }

    bool assignKeyShortcut(int key) override
    {
        step("assign " + std::string(1, char(key)));
        return assigns;
    }
    // Every key not held may be a shortcut key: only a flight to a bound
    // key's icons is written down.
    bool zoomToKeyShortcutIcons(int key) override
    {
        if (!boundKeys.count(key)) return false;
        step("fly to " + std::string(1, char(key)));
        return true;
    }
    bool selectKeyShortcutIcons(int key) override
    {
        step("mark " + std::string(1, char(key)));
        return true;
    }

    void unmarkAll() override { step("unmark"); }
    void sortMarkedIcons() override { step("sort"); }
    void storeMarkedSizes() override { step("store sizes"); }
    void averageMarkedSize() override { step("average size"); }
    bool sortsAscending() const override { return ascending; }
    tz2::Vector2Float pointerInScene() const override { return pointer; }
    float normalizedPointerY() const override { return 0.25f; }

    void markLayoutChanged() override { step("layout changed"); }
    void keepRunning() override { step("keep running"); }
    std::wstring text(const wchar_t* group, const wchar_t* key) override { return std::wstring(group) + L"/" + key; }
    void showCentredMessage(const std::wstring& text) override { step("message " + narrow(text)); }
    void renewDeviceObjects() override { step("renew device objects"); }

    std::string takeSteps()
    {
        std::string out;
        for (const std::string& each : steps) out += (out.empty() ? "" : ", ") + each;
        steps.clear();
        return out;
    }

    std::set<Overlay> shown, closing;
    std::set<PopupMenuId> menus;
    std::set<int> boundKeys;
    int action = 4;
    bool gestureUp = false;
    bool barButtonOn = false;
    bool assigns = true;
    bool ascending = true;
    tz2::Vector2Float pointer{3.0f, -2.0f};

    void step(const std::string& what) { steps.push_back(what); }

private:
    std::vector<std::string> steps;
};

class KeyHandlerTest : public testing::Test {
protected:
    // The left Windows key's events sent on are written down with the desk's
    // steps; none is taken for an echo of our own.
    KeyHandlerTest()
    {
        windowsKey.setSender([this](int key, bool up, ULONG_PTR tag) {
            if (key == VK_LWIN && tag == WindowsKeyRelay::kTag) desk.step(up ? "send up" : "send down");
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
        const std::string out = commandNames(recorded.commands);
        recorded.commands.clear();
        return out;
    }

    InteractionState in;
    HandlerNesting nesting;
    std::vector<Icon*> marked;
    SpaceState spaces;
    tz2test::RecordingInputCommands recorded;
    TestDesk desk;
    WindowsKeyRelay windowsKey;
    KeyHandler keys{{in, nesting, marked, spaces, windowsKey, recorded, desk}};
    long long iconStandIns[8] = {};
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
        {"Up, none marked", VK_UP, false, 0, false, false, false, "MessageOnly", "message textcenter/noiconsmarked"},
        {"Ctrl+Up, marked", VK_UP, true, 1, false, false, false, "FlyToNextMarked", "message textcenter/tonextmarked"},
        {"Up, marked", VK_UP, false, 1, false, false, false, "ZoomToMarkedIcons", "message info/tomarkedicons"},
        {"Up, marked, left held", VK_UP, false, 1, true, false, false, "", ""},
        {"Down", VK_DOWN, false, 0, false, false, false, "ZoomOutToTop", "message info/zoomout"},
        {"O", 'O', false, 0, false, false, false, "ZoomToOriginIcon", ""},
        {"R", 'R', false, 0, false, false, false, "ZoomToTrashIcon", ""},
        {"C", 'C', false, 0, false, false, false, "FlyToComputerIcon", ""},
        {"F2", VK_F2, false, 1, false, false, false, "OpenRenameDialog", ""},
        {"Space", VK_SPACE, false, 0, false, false, false, "OpenSearchDialog", ""},
        {"Tab in screen space", VK_TAB, true, 0, false, true, true, "LeaveScreenSpace", ""},
        {"Tab in back space", VK_TAB, true, 0, false, false, true, "LeaveBackSpace", ""},
        {"Ctrl+Tab", VK_TAB, true, 0, false, false, false, "EnterBackSpace", ""},
        {"Tab", VK_TAB, false, 0, false, false, false, "EnterScreenSpace", ""},
        {"Ctrl+C, none marked", 'C', true, 0, false, false, false, "CopyIcons", "message textcenter/noiconsmarked"},
        {"Ctrl+C, three marked", 'C', true, 3, false, false, false, "CopyIcons", "message 3 textcenter/iconscopied"},
        {"Ctrl+X, none marked", 'X', true, 0, false, false, false, "CutIcons", ""},
        {"Ctrl+X, two marked", 'X', true, 2, false, false, false, "CutIcons", "message 2 textcenter/iconscut"},
        {"Ctrl+V, one marked", 'V', true, 1, false, false, false, "PasteIcons", "message 1 textcenter/iconspasted"},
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
        EXPECT_EQ(desk.takeSteps(), row.steps);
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
    desk.menus = {Id::Options, Id::Language, Id::ChangeColor};
    for (int key : {int('A'), VK_UP, VK_TAB, int('G'), int('O')}) press(key);
    EXPECT_EQ(commands(), "");
    EXPECT_EQ(desk.takeSteps(), "");

    // Language before the change-colour menu, that before the options.
    for (int i = 0; i < 3; ++i) tap(VK_ESCAPE);
    EXPECT_EQ(desk.takeSteps(), "close menu " + std::to_string(int(Id::Language)) + ", keep running, close menu " +
                                    std::to_string(int(Id::ChangeColor)) +
                                    ", forget colour, keep running, close menu " + std::to_string(int(Id::Options)) +
                                    ", keep running");

    desk.gestureUp = true;
    press(VK_DOWN);
    EXPECT_EQ(commands(), "");
}

// Escape's rungs: the first that applies acts, whatever comes after it.
TEST_F(KeyHandlerTest, EscapeEndsTheFirstThingThatRuns)
{
    struct Row {
        const char* what;
        void (*set)(InteractionState&, TestDesk&);
        const char* steps;
        bool lineLeft, assignLeft;
    } rows[] = {
        {"line arrangement before all",
         [](InteractionState& in, TestDesk& desk) {
             in.m_bLineArrange = in.m_bLineAnchorSet = in.m_bGridArrange = true;
             desk.menus = {Id::Options};
         },
         "unmark, keep running", false, false},
        {"grid arrangement",
         [](InteractionState& in, TestDesk& desk) {
             in.m_bGridArrange = in.m_bGridAnchorSet = true;
             desk.menus = {Id::Options};
         },
         "unmark, keep running", false, false},
        {"stroke arrangement",
         [](InteractionState& in, TestDesk&) { in.m_bStrokeArrange = in.m_bStrokeAnchorSet = true; },
         "unmark, keep running", false, false},
        {"an armed assignment before the question",
         [](InteractionState& in, TestDesk& desk) {
             in.m_bShortcutAssignArmed = true;
             desk.shown = {Overlay::YesNoQuestion};
         },
         "keep running", false, false},
        {"the question before the gesture menus",
         [](InteractionState&, TestDesk& desk) {
             desk.shown = {Overlay::YesNoQuestion, Overlay::SelectionMenu};
         },
         "close question, keep running", false, false},
        {"a closing question gives way to the next",
         [](InteractionState&, TestDesk& desk) {
             desk.shown = {Overlay::YesNoQuestion, Overlay::NavigationMenu, Overlay::SelectionMenu};
             desk.closing = {Overlay::YesNoQuestion};
         },
         "close navigation menu, keep running", false, false},
        {"the select-group menu", [](InteractionState&, TestDesk& desk) { desk.shown = {Overlay::SelectGroupMenu}; },
         "close select-group menu, keep running", false, false},
        {"nothing else: unmark", [](InteractionState&, TestDesk&) {}, "unmark, keep running", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        in = InteractionState();
        desk = TestDesk();
        row.set(in, desk);
        press(VK_ESCAPE);
        release(VK_ESCAPE);
        EXPECT_EQ(desk.takeSteps(), row.steps);
        EXPECT_EQ(in.m_bLineArrange || in.m_bLineAnchorSet, row.lineLeft);
        EXPECT_EQ(in.m_bShortcutAssignArmed, row.assignLeft);
        EXPECT_EQ(commands(), "");
    }
    // Both running: the line ends, the grid waits for the next Escape.
    in = InteractionState();
    desk = TestDesk();
    in.m_bLineArrange = in.m_bGridArrange = true;
    tap(VK_ESCAPE);
    EXPECT_FALSE(in.m_bLineArrange);
    EXPECT_TRUE(in.m_bGridArrange);
}

TEST_F(KeyHandlerTest, EnterAnswersTheQuestionElseOpensTheMarkedFiles)
{
    struct Row {
        const char* what;
        int marked;
        void (*set)(InteractionState&, TestDesk&);
        const char* steps;
        const char* commands;
    } rows[] = {
        {"marked icons open", 2, [](InteractionState&, TestDesk&) {}, "", "OpenMarkedFiles"},
        {"nothing marked", 0, [](InteractionState&, TestDesk&) {}, "", ""},
        {"a menu open", 2, [](InteractionState&, TestDesk& desk) { desk.menus = {Id::Size}; }, "", ""},
        {"an armed assignment", 2, [](InteractionState& in, TestDesk&) { in.m_bShortcutAssignArmed = true; }, "", ""},
        {"the question: yes", 2, [](InteractionState&, TestDesk& desk) { desk.shown = {Overlay::YesNoQuestion}; },
         "answer yes, close question", ""},
        {"a closing question: nothing, no files either", 2,
         [](InteractionState&, TestDesk& desk) { desk.shown = desk.closing = {Overlay::YesNoQuestion}; }, "", ""},
        {"a question without action", 2,
         [](InteractionState&, TestDesk& desk) {
             desk.shown = {Overlay::YesNoQuestion};
             desk.action = -1;
         },
         "", ""},
        {"a gesture menu open", 2, [](InteractionState&, TestDesk& desk) { desk.shown = {Overlay::NavigationMenu}; },
         "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        in = InteractionState();
        desk = TestDesk();
        mark(row.marked);
        row.set(in, desk);
        tap(VK_RETURN);
        EXPECT_EQ(desk.takeSteps(), row.steps);
        EXPECT_EQ(commands(), row.commands);
    }
}

TEST_F(KeyHandlerTest, WithTheQuestionUpOnlyMAndZActBesideEscapeAndEnter)
{
    mark(1);
    desk.shown = {Overlay::YesNoQuestion};
    for (int key : {int('A'), VK_UP, VK_DELETE, int('K'), int('J')}) tap(key);
    EXPECT_EQ(commands(), "");
    EXPECT_EQ(desk.takeSteps(), "");

    desk.barButtonOn = true;
    press('M');
    in.m_bRightDown = true; // as the right press leaves it
    release('M');
    press('Z');
    in.m_bMiddleDown = true;
    release('Z');
    EXPECT_EQ(desk.takeSteps(), "release bar, right down, right up, release bar, middle down, middle up");
    // Held down already, the key does not press the button again.
    press('M');
    EXPECT_EQ(desk.takeSteps(), "");
}

TEST_F(KeyHandlerTest, CtrlArmsTheAssignmentOfTheNextKeyToTheMarkedIcons)
{
    mark(2);
    press(VK_CONTROL);
    EXPECT_TRUE(in.m_bShortcutAssignArmed);
    // Keys of the desktop's own chords are never assigned.
    press('V');
    EXPECT_EQ(commands(), "PasteIcons");
    desk.takeSteps();
    press('K');
    EXPECT_EQ(desk.takeSteps(), "assign K, layout changed");
    EXPECT_TRUE(in.m_bShortcutAssignArmed) << "Ctrl still held: more keys may follow";
    EXPECT_EQ(in.m_iLastAssignedKey, 'K');
    release('K');
    EXPECT_EQ(desk.takeSteps(), "") << "the assigned key's release ends there";

    // Ctrl let go before the key: the assignment ends with it; the key's
    // release is swallowed once.
    in.m_bCtrlHeld = false;
    press('J');
    EXPECT_FALSE(in.m_bShortcutAssignArmed);
    EXPECT_TRUE(in.m_bShortcutAssignDone);
    release('J');
    EXPECT_EQ(commands(), "") << "no jump icon for the assigned J";
    EXPECT_FALSE(in.m_bShortcutAssignDone);
    tap('J');
    EXPECT_EQ(commands(), "CreateJumpIcon");

    // A refused assignment changes no layout, but the key is taken.
    desk.takeSteps();
    desk.assigns = false;
    press(VK_CONTROL);
    press('K');
    EXPECT_EQ(desk.takeSteps(), "assign K");
    EXPECT_EQ(in.m_iLastAssignedKey, 'K');
}

TEST_F(KeyHandlerTest, AShortcutKeyFliesToItsIconsAndASecondPressDuringTheFlightMarksThem)
{
    desk.boundKeys = {'K'};
    press('K');
    EXPECT_EQ(desk.takeSteps(), "fly to K");
    press('K');
    EXPECT_EQ(desk.takeSteps(), "") << "held: no second flight";
    release('K');
    press('K');
    EXPECT_EQ(desk.takeSteps(), "mark K");
    EXPECT_FALSE(in.m_bShortcutFlightPending);
    release('K');
    // An unbound key goes on to the table: O flies to the origin. Bound, it
    // flies to its icons only.
    press('O');
    EXPECT_EQ(commands(), "ZoomToOriginIcon");
    release('O');
    desk.boundKeys.insert('O');
    press('O');
    EXPECT_EQ(desk.takeSteps(), "fly to O");
    EXPECT_EQ(commands(), "");
}

TEST_F(KeyHandlerTest, GDAndFStartTheirArrangementOfTheMarkedIconsAndTheirReleaseEndsIt)
{
    press('G');
    EXPECT_EQ(desk.takeSteps(), "") << "nothing marked: nothing starts";
    mark(3);
    release('G');
    EXPECT_EQ(commands(), "EndGroupDrawing");

    // Not carried: armed only.
    press('G');
    EXPECT_EQ(desk.takeSteps(), "sort, layout changed");
    EXPECT_TRUE(in.m_bLineArrange && in.m_bLineGroupPending && in.m_bUngroupWholeGroups);
    EXPECT_FALSE(in.m_bLineAnchorSet);
    EXPECT_EQ(in.m_iArrangeSortMode, 1);
    // D and F wait while the line runs.
    press('D');
    press('F');
    EXPECT_FALSE(in.m_bGridArrange || in.m_bStrokeArrange);
    desk.takeSteps();

    // Carried: the anchor at the pointer, the last marked icon its icon.
    in = InteractionState();
    in.m_bDraggingMarked = true;
    press('D');
    EXPECT_EQ(desk.takeSteps(), "sort, average size, layout changed");
    EXPECT_TRUE(in.m_bGridArrange && in.m_bGridAnchorSet && in.m_bFirstDragMove);
    EXPECT_EQ(in.m_GridAnchor.x, 3.0f);
    EXPECT_EQ(in.m_GridAnchor.y, -2.0f);
    EXPECT_EQ(in.m_pAnchorIcon, marked.back());
    // Again: re-anchored only.
    in.m_bFirstDragMove = false;
    desk.pointer = {5.0f, 1.0f};
    release('D');
    press('D');
    EXPECT_EQ(desk.takeSteps(), "layout changed");
    EXPECT_FALSE(in.m_bFirstDragMove) << "the anchor was set already";
    EXPECT_EQ(in.m_GridAnchor.x, 5.0f);

    in = InteractionState();
    in.m_bDraggingMarked = true;
    desk.ascending = false;
    press('F');
    EXPECT_EQ(desk.takeSteps(), "sort, layout changed");
    EXPECT_TRUE(in.m_bStrokeArrange && in.m_bStrokeReverse);
    ASSERT_EQ(in.m_Stroke.size(), 1u);
    EXPECT_EQ(in.m_Stroke[0].x, 5.0f);

    in = InteractionState();
    in.m_bDraggingMarked = true;
    press('G');
    EXPECT_EQ(desk.takeSteps(), "sort, store sizes, layout changed");
    EXPECT_TRUE(in.m_bLineAnchorSet);
}

// The release's steps in their order: the arrangement's end, the
// assignment, the buttons of M and Z, then the question, the overlays and
// menus stop what follows.
TEST_F(KeyHandlerTest, ReleasesRunTheirCommandsUnlessAQuestionMenuOrOverlayStopsThem)
{
    struct Row {
        const char* what;
        int key;
        void (*set)(TestDesk&);
        const char* commands;
        const char* steps;
    } rows[] = {
        {"I", 'I', [](TestDesk&) {}, "ResizeMarkedLikeNearest", ""},
        {"I under a menu", 'I', [](TestDesk& desk) { desk.menus = {Id::Add}; }, "ResizeMarkedLikeNearest", ""},
        {"I under the question", 'I', [](TestDesk& desk) { desk.shown = {Overlay::YesNoQuestion}; }, "", ""},
        {"Q under a menu", 'Q', [](TestDesk& desk) { desk.menus = {Id::Add}; }, "", "renew device objects"},
        {"J", 'J', [](TestDesk&) {}, "CreateJumpIcon", ""},
        {"J under a gesture overlay", 'J', [](TestDesk& desk) { desk.gestureUp = true; }, "", ""},
        {"W", 'W', [](TestDesk&) {}, "OpenSceneEditor", ""},
        {"L", 'L', [](TestDesk&) {}, "LoadAndLinkObjectFile", ""},
        {"S", 'S', [](TestDesk&) {}, "SaveSelectedObject", ""},
        {"S under a menu", 'S', [](TestDesk& desk) { desk.menus = {Id::Add}; }, "", ""},
        {"U", 'U', [](TestDesk&) {}, "DragMarkedOut", ""},
        {"F under the question", 'F', [](TestDesk& desk) { desk.shown = {Overlay::YesNoQuestion}; }, "EndGroupDrawing",
         ""},
        {"the left Windows key", VK_LWIN, [](TestDesk&) {}, "", "send up"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        desk = TestDesk();
        row.set(desk);
        release(row.key);
        EXPECT_EQ(commands(), row.commands);
        EXPECT_EQ(desk.takeSteps(), row.steps);
    }
}

TEST_F(KeyHandlerTest, TheHeldFlagsFollowEveryKeyFirst)
{
    desk.menus = {Id::Options};
    press('S');
    EXPECT_TRUE(in.m_bBrushSizing);
    EXPECT_EQ(in.m_fBrushSizingLastY, 0.25f);
    press(VK_SHIFT);
    EXPECT_TRUE(in.m_bShiftHeld);
    press(VK_LWIN);
    EXPECT_EQ(desk.takeSteps(), "send up, send down") << "sent on as a release and a press";
    release(VK_SHIFT);
    release('S');
    EXPECT_FALSE(in.m_bShiftHeld || in.m_bBrushSizing);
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
    keys.onKeyDown(-1);
    keys.onKeyUp(-1);
    EXPECT_EQ(commands(), "");
}

} // namespace
