// The middle and right buttons, the wheel and the keys, driven as the user
// drives them: messages posted to the helper window of a `Tarvek` with the
// recording renderer, one frame between events, a move before each release,
// key messages with their repeat and transition bits. The commands the
// handlers ask of other concerns are recorded instead of run; the centred
// message is read from its text. Renderer and client area 1000 x 500 pixels,
// the desktop view 1:1. The middle release warps the system cursor back
// (SetCursorPos, which the test desktop's mouse records instead of moving
// the display's cursor), and every frame reads the display's cursor: these
// tests run one at a time.
#include "app/events/EventId.h"
#include "desktop/interaction/KeyTable.h"
#include "desktop/interaction/input/gestures/ArrangeGesture.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "scene/graphic/Rect.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"
#include "support/HeadlessTarvek.h"
#include "support/RecordingInputCommands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;
using V = tz2::Vector2Float;
using C = InputCommand;
using Commands = std::vector<InputCommand>;

// Lists are compared as text so that a failed check prints command names instead of raw enum
// values.
std::string names(const Commands& commands) { return tz2test::commandNames(commands); }

// A desktop driven by real window messages. Each helper posts one message and runs one frame, so
// the handlers have finished when it returns and a test can check the state on its next line.
// Commands land in `commands`, and `onCommand` lets a test run code in the middle of one.
class InputTarvek : public HeadlessTarvek {
public:
    // The body runs while the members are still alive, and they are destroyed before the base
    // class. The recorder and the message text are therefore detached here, or the base would hold
    // pointers to destroyed objects during its own teardown.
    ~InputTarvek() override
    {
        setInputCommands(nullptr);
        overlays().centredMessage().attach(nullptr, nullptr, nullptr);
        running() = false;
        destroyHelperWindow();
    }

    bool setUpInput()
    {
        // The events these tests post. The X buttons are listed with their press only, and the
        // right button without a double click.
        if (!setUpPostedInput({tz2::EventId::MouseMove, tz2::EventId::MouseLeftDown, tz2::EventId::MouseLeftUp,
                               tz2::EventId::MouseMiddleDown, tz2::EventId::MouseMiddleUp, tz2::EventId::MouseRightDown,
                               tz2::EventId::MouseRightUp, tz2::EventId::MouseWheel, tz2::EventId::MouseXDown,
                               tz2::EventId::MouseMiddleDoubleClick, tz2::EventId::KeyDown, tz2::EventId::KeyUp}))
            return false;
        // From here on the handlers' commands are recorded and not carried out, so no dialog opens
        // and no file is touched.
        setInputCommands(&m_Recorded);
        // The texts the tests compare with. Some are completed by the code: with one icon marked,
        // "icons copied" is expected on screen as "1 icons copied".
        const std::string texts = std::string(kIconTexts) + "textcenter\tnoiconsmarked\tNo icons marked\n"
                                                            "textcenter\ttonextmarked\tTo the next\n"
                                                            "textcenter\ticonscopied\ticons copied\n"
                                                            "textcenter\ticonscut\ticons cut\n"
                                                            "textcenter\tkeyres\tReserved\n"
                                                            "info\ttomarkedicons\tTo the marked\n"
                                                            "info\tzoomout\tZoom out\n"
                                                            "info\tdeletefilesquest\tDelete?\n";
        if (!loadTexts(texts)) return false;
        m_Message = tz2::makePtr<tz2::Text>();
        overlays().centredMessage().attach(m_Message.get(), nullptr, nullptr);
        // The question's sprites, so that it can be shown.
        scene().m_pYesNo = tz2::makePtr<tz2::Sprite>();
        // The sprites must exist before `attach` below is given the scene.
        scene().m_pYesNoShadow = tz2::makePtr<tz2::Sprite>();
        scene().m_pYesNoCheck = tz2::makePtr<tz2::Sprite>();
        gestures().attach(scene());
        // A first frame, so that messages left over from the set-up are handled before a test
        // posts its own.
        frame();
        return true;
    }

    // The frame between two events: the pump, the layout's save delay, the
    // drawing. The rest of the frame's update stays out: its hover pick
    // would replace the hover results the tests set.
    void frame()
    {
        setKeepRunning(true);
        // The pump comes first: it runs the handlers, and the drawing at the end of the same frame
        // then shows their result.
        pumpMessages();
        frameLoop().updateLayoutSaveDelay();
        renderFrame();
    }
    void post(UINT message, WPARAM wParam, LPARAM lParam)
    {
        // Posted, not sent, so the message takes the way through the queue and the pump as real
        // input does; the frame after it delivers it.
        PostMessageW(getHelperHwnd(), message, wParam, lParam);
        frame();
    }
    void moveTo(int x, int y)
    {
        // The button bits of the move are built from the input state, so that the message does not
        // contradict the buttons the desktop holds as down.
        WPARAM keys = (input().m_bLeftDown ? MK_LBUTTON : 0) | (input().m_bRightDown ? MK_RBUTTON : 0) |
                      (input().m_bMiddleDown ? MK_MBUTTON : 0);
        post(WM_MOUSEMOVE, keys, MAKELPARAM(x, y));
    }
    // A button press at the pixel on what the test set as hovered (the
    // move's frame may pick anew).
    void press(UINT message, int x, int y)
    {
        // Copied by value before the move and put back after it. Without this the button would act
        // on whatever the move's frame picked, not on the icon the test chose.
        const HoverState hovered = hover();
        moveTo(x, y);
        hover() = hovered;
        post(message, 0, MAKELPARAM(x, y));
    }
    void release(UINT message, int x, int y)
    {
        // As in `press`: the move must not change the hover result, so press and release of one
        // click act on the same icon.
        const HoverState hovered = hover();
        moveTo(x, y);
        hover() = hovered;
        post(message, 0, MAKELPARAM(x, y));
    }
    void rightClick(int x, int y)
    {
        // Press and release share one pixel, so the moves between them cover no distance and the
        // press remains a click. The whole click takes four frames, two for each helper.
        press(WM_RBUTTONDOWN, x, y);
        release(WM_RBUTTONUP, x, y);
    }
    void middleClick(int x, int y)
    {
        press(WM_MBUTTONDOWN, x, y);
        release(WM_MBUTTONUP, x, y);
    }
    // Only the sign of `step` counts: `wheel(3)` is still one notch of 120. The notch sits in the
    // high word, where -120 is stored as 65416. The position is sent as 0, so a test that cares
    // about the pointer calls `moveTo` first.
    void wheel(int step) { post(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(step > 0 ? 120 : -120)), 0); }
    // Key messages: a first press, an auto-repeat, a release.
    void keyDown(int key) { post(WM_KEYDOWN, WPARAM(key), 1); }
    // Bit 30 says that the key was already down, which is how Windows marks an auto-repeat; the 1
    // in the low bits is the repeat count.
    void keyRepeat(int key) { post(WM_KEYDOWN, WPARAM(key), 1 | (1 << 30)); }
    // A release carries bit 30 (was down) and bit 31 (is going up). The shifts are unsigned
    // because bit 31 does not fit a signed 32-bit int.
    void keyUp(int key) { post(WM_KEYUP, WPARAM(key), LPARAM(1u | (1u << 30) | (1u << 31))); }
    void tap(int key)
    {
        keyDown(key);
        keyUp(key);
    }

    Icon* icon(const wchar_t* name, int x, int y, float size = 0.05f)
    {
        // The path need not exist on disk; the name is what tells the icons apart.
        Icon* made = makeIcon(std::wstring(L"C:/desktop/") + name, IconKind::File);
        made->setSize(size);
        // Both sizes are set alike, so the icon has its final size from the start.
        made->setCurrentSize(size);
        // Pixels become fractions of the last pixel index, 999 across and 499 down: x = 100 gives
        // about 0.1001. An icon of size 0.05 placed there reaches to about pixel 150.
        made->jumpToPosition(V(float(x) / 999.0f, float(y) / 499.0f));
        return made;
    }
    void mark(const std::vector<Icon*>& icons)
    {
        // Sets the flag and the list together, as the code under test reads both. It adds to the
        // marks already there, so an icon must not be passed twice.
        for (Icon* each : icons) {
            each->setMarked(true);
            items().m_MarkedIcons.push_back(each);
        }
    }
    // The question to ungroup is used because its yes has an effect a test can see without any
    // command: the marked icon loses its group.
    void askQuestion() { desktopGestures().showYesNoQuestion(L"Ungroup?", YesNoUngroupMarked); }
    // Gives an empty string when no message is shown, even if the text object still holds an
    // earlier one, so a row can expect "no message" as L"".
    std::wstring message() const { return overlays().centredMessage().isShown() ? m_Message->getText() : L""; }
    // A menu open as its show leaves it (no menu has rows of its own yet,
    // so the frame's state is set); answers whether it counts as open.
    bool openMenu(PopupMenuId id)
    {
        // `getState` hands out a const state, hence the cast; only the two flags that `isOpen` is
        // checked against are changed.
        PopupMenuState& state = const_cast<PopupMenuState&>(menus()[id].getState());
        state.m_bOpen = true;
        state.m_bClosed = false;
        return menus()[id].isOpen();
    }
    SelectionPlates& plates() { return selection().plates(); }
    YesNoQuestion& question() { return gestures().m_YesNoQuestion; }

    tz2test::RecordingInputCommands m_Recorded;
    // These references give the tests short names for the recorder's members. They must stay
    // declared after `m_Recorded`, as members are initialised in the order of their declaration.
    Commands& commands = m_Recorded.commands;
    std::function<void(InputCommand)>& onCommand = m_Recorded.onCommand;

private:
    tz2::PtrOf<tz2::Text> m_Message;
};

struct Desk {
    bool setUp()
    {
        // Called before the desktop is set up, so the program's folders are settled when the
        // set-up runs.
        tz2test::programFolders();
        return tarvek.setUpInput();
    }
    // Declared before the desktop, so it is constructed first and destroyed last and spans the
    // desktop's whole life.
    tz2test::ComScope com;
    InputTarvek tarvek;
};

// ---- Keys -----------------------------------------------------------------

TEST(Keys, ChordsAgainstCommandAndMessage)
{
    // What is held when the key goes down. `RightButton` holds Ctrl as well, so in its Ctrl+A row
    // the button is the one thing that can stop the command.
    enum Held { Nothing, Ctrl, Shift, RightButton, LeftButton };
    // What is open or switched on when the key goes down; `Plain` is the bare desktop.
    enum Up { Plain, Menu, Overlay, Question, ScreenSpace, BackSpace };
    struct Row {
        const char* name;
        Held held;
        Up up;
        bool marked;
        int key;
        // The commands of the tested key alone; those recorded while the row was arranged are
        // dropped first.
        Commands expected;
        std::wstring message;
    };
    // Note the pair without marks: Ctrl+C and Ctrl+X both ask for their command, but only the copy
    // says that nothing is marked.
    const std::vector<Row> rows = {
        {"Ctrl+A marks all", Ctrl, Plain, false, 'A', {C::SelectAll}, L""},
        {"A alone: nothing", Nothing, Plain, false, 'A', {}, L""},
        {"Ctrl+A with a button held: nothing", RightButton, Plain, false, 'A', {}, L""},
        {"Delete asks", Nothing, Plain, true, VK_DELETE, {C::AskDeleteMarked}, L""},
        {"Delete with the question up: nothing", Nothing, Question, true, VK_DELETE, {}, L""},
        {"Ctrl+A with the question up: nothing", Ctrl, Question, false, 'A', {}, L""},
        {"F2 with the question up: nothing", Nothing, Question, true, VK_F2, {}, L""},
        {"Up with nothing marked: the message only",
         Nothing,
         Plain,
         false,
         VK_UP,
         {C::MessageOnly},
         L"No icons marked"},
        {"Ctrl+Up: the next marked", Ctrl, Plain, true, VK_UP, {C::FlyToNextMarked}, L"To the next"},
        {"Up: the marked icons", Nothing, Plain, true, VK_UP, {C::ZoomToMarkedIcons}, L"To the marked"},
        {"Up with the left button held: nothing", LeftButton, Plain, true, VK_UP, {}, L""},
        {"Down", Nothing, Plain, false, VK_DOWN, {C::ZoomOutToTop}, L"Zoom out"},
        {"Left", Nothing, Plain, false, VK_LEFT, {C::StepCameraPathBack}, L""},
        {"O", Nothing, Plain, false, 'O', {C::ZoomToOriginIcon}, L""},
        {"R", Nothing, Plain, false, 'R', {C::ZoomToTrashIcon}, L""},
        {"C", Nothing, Plain, false, 'C', {C::FlyToComputerIcon}, L""},
        {"Ctrl+C with marks: their count", Ctrl, Plain, true, 'C', {C::CopyIcons}, L"1 icons copied"},
        {"Ctrl+C without: none marked", Ctrl, Plain, false, 'C', {C::CopyIcons}, L"No icons marked"},
        {"Ctrl+X with marks", Ctrl, Plain, true, 'X', {C::CutIcons}, L"1 icons cut"},
        {"Ctrl+X without: no message", Ctrl, Plain, false, 'X', {C::CutIcons}, L""},
        {"F2", Nothing, Plain, true, VK_F2, {C::OpenRenameDialog}, L""},
        {"Space", Nothing, Plain, false, VK_SPACE, {C::OpenSearchDialog}, L""},
        {"F2 in an open menu: nothing", Nothing, Menu, true, VK_F2, {}, L""},
        {"Space under a gesture overlay: nothing", Nothing, Overlay, false, VK_SPACE, {}, L""},
        {"Tab enters the screen space", Nothing, Plain, false, VK_TAB, {C::EnterScreenSpace}, L""},
        {"Ctrl+Tab enters the back space", Ctrl, Plain, false, VK_TAB, {C::EnterBackSpace}, L""},
        {"Tab in the screen space leaves it", Nothing, ScreenSpace, false, VK_TAB, {C::LeaveScreenSpace}, L""},
        {"Ctrl+Tab in the back space leaves it", Ctrl, BackSpace, false, VK_TAB, {C::LeaveBackSpace}, L""},
        {"Shift: no command, held", Shift, Plain, true, VK_SHIFT, {}, L""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new desktop for each row: the keys and buttons pressed here are not let go again, so
        // they would leak into the next row.
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        InputTarvek& t = desk.tarvek;
        if (row.marked) t.mark({t.icon(L"a.txt", 100, 100)});
        switch (row.held) {
        case Ctrl:
            t.keyDown(VK_CONTROL);
            break;
        case Shift:
            t.keyDown(VK_SHIFT);
            break;
        case RightButton:
            // A real press through the messages, followed by Ctrl, which alone would make the
            // chord valid.
            t.press(WM_RBUTTONDOWN, 500, 250);
            t.keyDown(VK_CONTROL);
            break;
        case LeftButton:
            // Just the flag, without a press message, so no carry or marking gesture begins that
            // could act on its own.
            t.input().m_bLeftDown = true;
            break;
        case Nothing:
            break;
        }
        switch (row.up) {
        case Menu:
            ASSERT_TRUE(t.openMenu(PopupMenuId::ScreenProps));
            break;
        case Overlay:
            t.gestures().m_bSortingCircleShown = true;
            break;
        case Question:
            t.askQuestion();
            // Makes sure the question really came up; otherwise the rows that expect nothing could
            // pass for the wrong reason.
            ASSERT_TRUE(t.question().isShown());
            break;
        case ScreenSpace:
            t.spaces().m_bScreenSpaceMode = true;
            break;
        case BackSpace:
            t.spaces().m_bBackSpaceMode = true;
            break;
        case Plain:
            break;
        }
        // Pressing the buttons and modifiers may have recorded commands of its own.
        t.commands.clear();
        t.keyDown(row.key);
        EXPECT_EQ(names(t.commands), names(row.expected));
        EXPECT_EQ(t.message(), row.message);
        // This row presses Shift twice, once as the held key and once as the tested key. The flag
        // must still be up after the second press.
        if (row.held == Shift) {
            EXPECT_TRUE(t.input().m_bShiftHeld);
        }
    }
}

TEST(Keys, ARepeatActsOnceAndTheReleaseFreesTheLatch)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    InputTarvek& t = desk.tarvek;
    t.mark({t.icon(L"a.txt", 100, 100)});
    // One press and two auto-repeats must give one command; the list is then left uncleared, so
    // the press after the release makes it two.
    t.keyDown(VK_DELETE);
    t.keyRepeat(VK_DELETE);
    t.keyRepeat(VK_DELETE);
    EXPECT_EQ(names(t.commands), names({C::AskDeleteMarked}));
    t.keyUp(VK_DELETE);
    t.keyDown(VK_DELETE);
    EXPECT_EQ(names(t.commands), names({C::AskDeleteMarked, C::AskDeleteMarked}));
}

TEST(Keys, ModifiersAndBrushSizingFollowReleasesInAnOpenMenu)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    InputTarvek& t = desk.tarvek;
    ASSERT_TRUE(t.openMenu(PopupMenuId::ScreenProps));
    // A menu is open through this whole first part. Presses and releases must reach the held flags
    // all the same, or Ctrl would seem stuck once the menu is closed.
    t.keyDown(VK_CONTROL);
    EXPECT_TRUE(t.input().m_bCtrlHeld);
    t.keyUp(VK_CONTROL);
    EXPECT_FALSE(t.input().m_bCtrlHeld);
    EXPECT_FALSE(t.mouse().view().shortcutKeyAwaited) << "no assignment after Ctrl went up";
    t.keyDown('S');
    // S sizes the brush only as long as it is down; its release must end that in a menu too, or
    // the wheel would go on sizing the brush.
    EXPECT_TRUE(t.mouse().selectionTools().isBrushSizing());
    t.keyUp('S');
    EXPECT_FALSE(t.mouse().selectionTools().isBrushSizing());
    EXPECT_TRUE(t.commands.empty()) << "S's release in a menu saves nothing";

    // Back on the desktop the wheel zooms again.
    t.menus()[PopupMenuId::ScreenProps].close();
    // Read after the menu was closed, so the check below measures exactly one notch: a factor of
    // 1.1.
    const float zoom = t.views().m_DesktopView.zoomX;
    t.moveTo(500, 250);
    t.wheel(1);
    EXPECT_NEAR(t.views().m_DesktopView.zoomX, zoom * 1.1f, 1e-5f);

    // Delete's release leaves a held Ctrl held.
    t.keyDown(VK_CONTROL);
    // The release of one key must clear only what belongs to that key, not every held flag.
    t.tap(VK_DELETE);
    EXPECT_TRUE(t.input().m_bCtrlHeld);
}

TEST(Keys, ModifiersAndChordKeysNeverAssign)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    InputTarvek& t = desk.tarvek;
    Icon* a = t.icon(L"a.txt", 100, 100);
    t.mark({a});
    t.keyDown(VK_CONTROL);
    // Ctrl with a marked icon has armed an assignment, so the next key could be taken as a
    // shortcut. Shift is a modifier and must not be.
    t.keyDown(VK_SHIFT);
    EXPECT_FALSE(t.items().m_KeyShortcuts.hasGroup(VK_SHIFT));
    // C belongs to the chord Ctrl+C, so it copies although an assignment is armed.
    t.keyDown('C');
    EXPECT_EQ(names(t.commands), names({C::CopyIcons}));
    // K has no chord of its own and so receives the marked icons. The assignment stays armed until
    // Ctrl goes up, which allows several keys in a row.
    t.keyDown('K');
    EXPECT_TRUE(t.items().m_KeyShortcuts.hasGroup('K'));
    EXPECT_TRUE(t.mouse().view().shortcutKeyAwaited) << "Ctrl still held: armed for more";
    t.keyUp('K');
    t.keyUp(VK_SHIFT);
    t.keyUp(VK_CONTROL);
    EXPECT_FALSE(t.mouse().view().shortcutKeyAwaited);
}

TEST(Keys, ABoundOFliesToItsIconsOnceThenMarksThem)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    InputTarvek& t = desk.tarvek;
    Icon* a = t.icon(L"a.txt", 100, 100);
    Icon* b = t.icon(L"b.txt", 300, 100);
    // O is bound to `a` while `b` is marked, so the checks can tell the bound icons from the
    // marked ones.
    ASSERT_TRUE(t.items().m_KeyShortcuts.bind('O', {a}));
    t.mark({b});
    t.keyDown('O');
    EXPECT_TRUE(t.commands.empty()) << "no flight to the origin besides";
    // The flight's targets come from the binding; the built-in command of O, the flight to the
    // origin, must not run as well.
    EXPECT_EQ(t.views().m_ZoomTargets, std::vector<Icon*>{a});
    EXPECT_TRUE(t.mouse().gestures().flight().isFlying());
    // The release is needed: without it the second press would count as a repeat and do nothing.
    t.keyUp('O');
    t.keyDown('O');
    EXPECT_TRUE(t.commands.empty());
    EXPECT_EQ(t.items().m_MarkedIcons, std::vector<Icon*>{a}) << "a second press during the flight marks them";
}

TEST(Keys, LabelsStayAfterQ)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    InputTarvek& t = desk.tarvek;
    Icon* a = t.icon(L"a.txt", 100, 100);
    // The label has to show before Q is pressed, or the same check at the end would prove nothing.
    ASSERT_TRUE(t.labelShows(*a, L"a"));
    // Taking the log empties it, so the one read after Q holds only what Q caused.
    t.recording()->takeLog();
    t.tap('Q');
    // The pages went with the device and came back blank: the label shows
    // only when it was drawn anew.
    const auto log = t.recording()->takeLog();
    // Looks for a line that begins with "releaseTexture": `rfind` with position 0 matches only at
    // the start. It proves that textures really were released, so that the label check is not
    // passed by an old page.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                            [](const std::string& line) { return line.rfind("releaseTexture", 0) == 0; }));
    EXPECT_TRUE(t.labelShows(*a, L"a"));
}

TEST(Keys, TheWindowsKeyIsSentOnOnceAndItsEchoesNever)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    InputTarvek& t = desk.tarvek;
    // What is sent comes back as posted messages, told apart by the tag.
    struct Sent {
        int key;
        bool up;
    };
    std::vector<Sent> sent;
    // The number of echoes posted whose tag has not been read yet; the two lambdas below share it.
    int echoes = 0;
    // Stands in for the system: it records the key instead of sending it, then posts the same key
    // back to the helper window as an echo.
    t.windowsKeyRelay().setSender([&](int key, bool up, ULONG_PTR tag) {
        EXPECT_EQ(tag, WindowsKeyRelay::kTag);
        sent.push_back({key, up});
        ++echoes;
        PostMessageW(t.getHelperHwnd(), up ? WM_KEYUP : WM_KEYDOWN, WPARAM(key),
                     up ? LPARAM(1u | (1u << 30) | (1u << 31)) : 1);
    });
    // Answers the tag once for each outstanding echo and 0 otherwise, so the test's own key
    // messages count as the user's. This works because the first press is read before the sender
    // has posted anything.
    t.windowsKeyRelay().setTagReader([&]() -> ULONG_PTR {
        if (echoes == 0) return 0;
        --echoes;
        return WindowsKeyRelay::kTag;
    });
    t.keyDown(VK_LWIN);
    // The echoes are posted while the press is being handled, so further frames are run to deliver
    // them. If an echo were sent on again, the count below would grow.
    for (int i = 0; i < 3; ++i) t.frame();
    ASSERT_EQ(sent.size(), 2u);
    // One press sends two keys on, a release first and then a press; the user's own release adds
    // the third.
    EXPECT_TRUE(sent[0].up);
    EXPECT_FALSE(sent[1].up);
    t.keyUp(VK_LWIN);
    for (int i = 0; i < 3; ++i) t.frame();
    ASSERT_EQ(sent.size(), 3u) << "the release once, its echo never";
    EXPECT_TRUE(sent[2].up);
    // Zero means that the tag of every echo was read and none was left over for a later key.
    EXPECT_EQ(echoes, 0);
}

TEST(Keys, EscapeRungs)
{
    // Each row arranges one state on a desktop with one marked icon, presses Escape once and asks
    // `done` whether just that state ended. `marksStay` tells whether Escape stopped there or
    // cleared the marks as well.
    struct Row {
        const char* name;
        std::function<void(InputTarvek&)> setUp;
        std::function<bool(InputTarvek&)> done;
        bool marksStay;
    };
    const std::vector<Row> rows = {
        {"a line arrangement ends and unmarks",
         [](InputTarvek& t) {
             // Anchored at once, as its key anchors it while the marked icon
             // is held.
             t.mouse().armGroupDrawing(GroupShape::Line, false);
             // An ASSERT inside a lambda leaves only the lambda, not the test; it keeps the next
             // line from going through a null arrangement.
             ASSERT_NE(t.mouse().arrangement(), nullptr);
             t.mouse().arrangement()->anchorByKey(PointerSample(), false);
             ASSERT_TRUE(t.mouse().view().arrangementAnchored);
         },
         [](InputTarvek& t) { return !t.mouse().isArranging(); }, false},
        {"a grid arrangement ends and unmarks",
         [](InputTarvek& t) {
             t.mouse().armGroupDrawing(GroupShape::Rectangle, false);
             ASSERT_TRUE(t.mouse().view().isArranging(GroupShape::Rectangle));
         },
         [](InputTarvek& t) { return !t.mouse().isArranging(); }, false},
        {"an open menu closes, one level",
         [](InputTarvek& t) {
             // Two things are open at once here, the menu and an armed assignment. One Escape must
             // close the menu and leave the assignment awaited.
             ASSERT_TRUE(t.openMenu(PopupMenuId::ScreenProps));
             t.keys().armShortcutAssignment();
         },
         [](InputTarvek& t) {
             return t.menus()[PopupMenuId::ScreenProps].getState().m_bClosing && t.mouse().view().shortcutKeyAwaited;
         },
         true},
        {"the change-colour menu closes before its parent and forgets the chosen colour",
         [](InputTarvek& t) {
             // Parent and child are both open; only the child may start to close, while the
             // options menu stays open.
             ASSERT_TRUE(t.openMenu(PopupMenuId::Options));
             ASSERT_TRUE(t.openMenu(PopupMenuId::ChangeColor));
             // Set so that its fall back to false can be seen: closing the colour menu by Escape
             // gives the choice up.
             t.colorChosen() = true;
         },
         [](InputTarvek& t) {
             return t.menus()[PopupMenuId::ChangeColor].getState().m_bClosing && t.popupMenus().isOptionsMenuOpen() &&
                    !t.colorChosen();
         },
         true},
        {"an armed assignment ends", [](InputTarvek& t) { t.keys().armShortcutAssignment(); },
         [](InputTarvek& t) { return !t.mouse().view().shortcutKeyAwaited; }, true},
        {"the question closes unanswered", [](InputTarvek& t) { t.askQuestion(); },
         [](InputTarvek& t) { return t.question().isClosing(); }, true},
        {"else every mark goes", [](InputTarvek&) {}, [](InputTarvek&) { return true; }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new desktop for each row, as a closing menu or question would otherwise take the next
        // row's Escape.
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        InputTarvek& t = desk.tarvek;
        t.mark({t.icon(L"a.txt", 100, 100)});
        row.setUp(t);
        t.keyDown(VK_ESCAPE);
        EXPECT_TRUE(row.done(t));
        // One icon was marked, so the list holds 1 or 0. For the last row this is the real check,
        // since its `done` is always true.
        EXPECT_EQ(t.items().m_MarkedIcons.size(), row.marksStay ? 1u : 0u);
    }
}

TEST(Keys, EnterRungs)
{
    // The question's yes ungroups the marked icons: a's group shows it.
    const auto groupedAndMarked = [](InputTarvek& t) {
        // Puts `a` and `b` into one group and leaves only `a` marked, then answers `a`, whose
        // group pointer shows whether the yes was carried out.
        Icon* a = t.icon(L"a.txt", 100, 100);
        Icon* b = t.icon(L"b.txt", 200, 100);
        Group* group = t.makeGroup();
        std::vector<Icon*> members{a, b};
        group->create(members, GroupShape::Line, false);
        // Creating the group may have touched the marks, so the list and every icon's flag are
        // cleared before `a` alone is marked.
        t.items().m_MarkedIcons.clear();
        for (const tz2::PtrOf<Icon>& icon : t.items().m_Icons) icon->setMarked(false);
        t.mark({a});
        return a;
    };
    struct Row {
        const char* name;
        std::function<void(InputTarvek&)> before;
        Commands expected;
        bool ungrouped;
    };
    // In the rows with the question, marked icons are present too, so an Enter that fell through
    // to the desktop would show up as `OpenMarkedFiles`.
    const std::vector<Row> rows = {
        {"the question: yes, no files", [](InputTarvek& t) { t.askQuestion(); }, {}, true},
        {"after a no: nothing",
         [](InputTarvek& t) {
             t.askQuestion();
             // After the no the question is told to close; Enter must then neither turn the answer
             // into a yes nor open the marked files.
             t.question().answer(false);
             t.question().close();
         },
         {},
         false},
        {"after Escape: nothing",
         [](InputTarvek& t) {
             t.askQuestion();
             // The same for a question that Escape has begun to close without an answer.
             t.tap(VK_ESCAPE);
         },
         {},
         false},
        {"an open menu: nothing", [](InputTarvek& t) { ASSERT_TRUE(t.openMenu(PopupMenuId::ScreenProps)); }, {}, false},
        {"an armed assignment: nothing", [](InputTarvek& t) { t.keys().armShortcutAssignment(); }, {}, false},
        {"marked icons open", [](InputTarvek&) {}, {C::OpenMarkedFiles}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        InputTarvek& t = desk.tarvek;
        Icon* a = groupedAndMarked(t);
        row.before(t);
        // Commands recorded while the row was arranged are not Enter's.
        t.commands.clear();
        t.keyDown(VK_RETURN);
        EXPECT_EQ(names(t.commands), names(row.expected));
        // Compares two booleans, so it fails both when the yes leaves the group in place and when
        // any other row breaks it up.
        EXPECT_EQ(a->getGroup() == nullptr, row.ungrouped);
    }
}

TEST(Keys, WithTheQuestionUpMStillPressesTheRightButton)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    InputTarvek& t = desk.tarvek;
    t.askQuestion();
    t.moveTo(500, 250);
    // M works as the right button: down with the key, up with it. The question holds back other
    // keys but not this one.
    t.keyDown('M');
    EXPECT_TRUE(t.input().m_bRightDown);
    t.keyUp('M');
    EXPECT_FALSE(t.input().m_bRightDown);
}

// ---- Buttons, wheel -------------------------------------------------------

TEST(Buttons, RightClickOpensAMenuUnlessThePressWasNoClick)
{
    // `click` performs the whole gesture, release included. A row with no expected commands must
    // not even record `CancelGroupDrawing`.
    struct Row {
        const char* name;
        std::function<void(InputTarvek&, Icon*)> click;
        Commands expected;
    };
    const std::vector<Row> rows = {
        {"on empty space: the screen menu",
         [](InputTarvek& t, Icon*) { t.rightClick(500, 250); },
         {C::CancelGroupDrawing, C::ShowScreenPropsMenu}},
        {"on an icon: its menu",
         [](InputTarvek& t, Icon* a) {
             // Hovered by hand; pixel 110 lies on `a`, which reaches from 100 to about 150.
             t.hover().m_pHoveredIcon = a;
             t.rightClick(110, 110);
         },
         {C::CancelGroupDrawing, C::ShowIconPropsMenu}},
        {"after a pan: none",
         [](InputTarvek& t, Icon*) {
             t.press(WM_RBUTTONDOWN, 500, 250);
             // 20 pixels across and 10 down while the button is held: the press has become a pan,
             // so its release opens no menu.
             t.moveTo(520, 260);
             t.release(WM_RBUTTONUP, 520, 260);
         },
         {}},
        {"after a notch while held: none",
         [](InputTarvek& t, Icon*) {
             t.press(WM_RBUTTONDOWN, 500, 250);
             // The pointer stays where it was; the notch alone makes the press more than a click.
             t.wheel(1);
             t.release(WM_RBUTTONUP, 500, 250);
         },
         {}},
        {"a press that closed Rename: none",
         [](InputTarvek& t, Icon*) {
             // Only the flag is set. The press is spent on closing the dialog, and its release
             // must not open a menu on top of that.
             t.dialogs().m_bRenameDialogOpen = true;
             t.rightClick(500, 250);
         },
         {}},
        {"a press that closed the screen menu: none",
         [](InputTarvek& t, Icon*) {
             ASSERT_TRUE(t.openMenu(PopupMenuId::ScreenProps));
             t.rightClick(500, 250);
         },
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        InputTarvek& t = desk.tarvek;
        Icon* a = t.icon(L"a.txt", 100, 100);
        Icon* b = t.icon(L"b.txt", 300, 100);
        // Another icon than the clicked one is marked, so the row on the icon goes through a click
        // on an unmarked icon.
        t.mark({b});
        row.click(t, a);
        EXPECT_EQ(names(t.commands), names(row.expected));
        // Checked after each row, also those that open nothing: a button left down or a release
        // still to be swallowed would spoil the user's next click.
        EXPECT_FALSE(t.input().m_bRightDown);
        EXPECT_FALSE(t.input().m_bSwallowRelease);
    }
}

TEST(Buttons, RightClickOnAnUnmarkedIconMarksOnlyIt)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    InputTarvek& t = desk.tarvek;
    Icon* a = t.icon(L"a.txt", 100, 100);
    Icon* b = t.icon(L"b.txt", 300, 100);
    t.mark({b});
    t.hover().m_pHoveredIcon = a;
    t.rightClick(110, 110);
    // The old mark on `b` is replaced, not added to, and the menu belongs to the clicked icon.
    EXPECT_EQ(t.items().m_MarkedIcons, std::vector<Icon*>{a});
    EXPECT_FALSE(b->isMarked());
    EXPECT_EQ(t.menuIcon(), a);
}

TEST(Buttons, AfterARightClickInAPlateTheWheelZooms)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    InputTarvek& t = desk.tarvek;
    Icon* a = t.icon(L"a.txt", 100, 100);
    t.mark({a});
    tz2::PtrOf<tz2::Rect> frame = tz2::makePtr<tz2::Rect>();
    // A plate made by hand, in pixels: 90 to 260 across and 90 to 160 down. The click at (200,
    // 120) is inside it but right of the icon, which ends near pixel 150.
    frame->setRect(tz2::RectFloat(90.0f, 90.0f, 260.0f, 160.0f));
    frame->setVisible(true);
    t.plates().m_SelectionFrames.push_back(frame);
    // Nothing hovered, so only the plate can connect the click with the marked icon.
    t.hover().m_pHoveredIcon = nullptr;
    t.rightClick(200, 120);
    EXPECT_EQ(names(t.commands), names({C::ShowIconPropsMenu}));
    EXPECT_EQ(t.menuIcon(), a);
    EXPECT_FALSE(t.mouse().view().markedHeld) << "no button holds the marked icons";
    // Size and zoom are both noted: were the icons still held, the notch would scale `a`; as they
    // are not, it must zoom the view by 1.1.
    const float size = a->getSize();
    const float zoom = t.views().m_DesktopView.zoomX;
    t.wheel(1);
    EXPECT_FLOAT_EQ(a->getSize(), size);
    EXPECT_NEAR(t.views().m_DesktopView.zoomX, zoom * 1.1f, 1e-5f);
}

TEST(Buttons, MiddleClickOnEmptySpaceOpensTheNavigationMenuNearAnIconFocuses)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    InputTarvek& t = desk.tarvek;
    // With no nearest icon there is nothing to focus on, so the click opens the menu.
    t.hover().m_pNearestIcon = nullptr;
    t.middleClick(500, 250);
    EXPECT_EQ(names(t.commands), names({C::CancelGroupDrawing, C::ShowNavigationGestureMenu}));

    // A press that closed the question is no click.
    t.commands.clear();
    // The click is spent on the question: it begins to close and no command is recorded.
    t.askQuestion();
    t.middleClick(500, 250);
    EXPECT_TRUE(t.question().isClosing());
    EXPECT_TRUE(t.commands.empty());

    // A double click beside an icon: its flight's pick finds the icon
    // nearest to the pointer, and the double click's release takes that
    // icon's depth instead of opening the menu. The next click is a gesture
    // of its own and opens the menu again.
    t.commands.clear();
    // The two icons differ in size, 0.2 and 0.4, and the focal depth starts at 1.0, a value
    // neither of them has. The depth of 0.2 at the end can thus only come from `a`.
    Icon* a = t.icon(L"a.txt", 100, 100, 0.2f);
    t.icon(L"b.txt", 900, 450, 0.4f);
    t.views().m_fFocalDepth = 1.0f;
    // Windows reports a double click as press, release, double click, release, so a plain click
    // has to come first; its commands are then dropped.
    t.middleClick(400, 200);
    t.commands.clear();
    // Posted directly and not through `press`, which would put the old hover result back; the
    // nearest icon that the double click picks has to survive.
    t.post(WM_MBUTTONDBLCLK, MK_MBUTTON, MAKELPARAM(400, 200));
    EXPECT_EQ(t.hover().m_pNearestIcon, a);
    EXPECT_EQ(t.views().m_ZoomTargets, std::vector<Icon*>{a}) << "the flight goes to the nearest icon";
    t.release(WM_MBUTTONUP, 400, 200);
    EXPECT_TRUE(t.commands.empty());
    EXPECT_FLOAT_EQ(t.views().m_fFocalDepth, 0.2f);
    // A click on the same spot must open the menu again, which shows that the icon picked for the
    // flight was forgotten.
    t.middleClick(400, 200);
    EXPECT_EQ(names(t.commands), names({C::CancelGroupDrawing, C::ShowNavigationGestureMenu}));
    EXPECT_EQ(t.hover().m_pNearestIcon, nullptr);
}

TEST(Buttons, MiddleReleaseZoomsIntoARectangleOfAtLeast25Pixels)
{
    // The rectangle spans the press and the pointer, a quarter of the
    // height; the first move beyond 25 pixels sideways starts it (rightwards
    // zooms in, leftwards out), the last one gives its width.
    struct Row {
        const char* name;
        // Where the button goes down, a point beyond the threshold that settles the direction, and
        // the final column. In the first row 250 to 400 means zoom in; ending at 500 makes the
        // rectangle 250 of 1000 pixels wide, and 1 / 0.25 gives the zoom 4.
        int from, away, to; // pixels across
        bool moves;
        float zoom; // the move's target zoom
    } rows[] = {
        {"into a quarter of the width", 250, 400, 500, true, 4.0f},
        {"out of a quarter", 500, 300, 250, true, 0.25f},
        {"20 pixels wide: no move", 500, 600, 520, false, 0.0f},
        {"no width: no move", 500, 300, 500, false, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Desk desk;
        ASSERT_TRUE(desk.setUp());
        InputTarvek& t = desk.tarvek;
        // The press is at row 125 and the last move at row 250, so the rectangle's top is at 0.25
        // and its bottom at 0.5 of the height.
        t.press(WM_MBUTTONDOWN, row.from, 125);
        t.moveTo(row.away, 125);
        t.moveTo(row.to, 250);
        // A copy taken before the release, which ends the gesture.
        const InputView view = t.mouse().view();
        ASSERT_TRUE(view.zoomRect);
        // 0 stands for a start to the right and 2 for one to the left. It depends on `away` and
        // not on `to`: the third row begins with 600 and keeps 0 although it ends at 520.
        EXPECT_EQ(view.zoomDirection, row.away > row.from ? 0 : 2);
        EXPECT_NEAR(view.zoomRectangle.top, 0.25f, 0.01f);
        EXPECT_NEAR(view.zoomRectangle.bottom, 0.5f, 0.01f);
        // The pointer is already in place, so the release is posted without another move.
        t.post(WM_MBUTTONUP, 0, MAKELPARAM(row.to, 250));
        const CameraMove& move = t.views().m_CameraMove;
        EXPECT_EQ(move.moving, row.moves);
        // Without a move there is no target zoom to compare; the 0 in those rows is only a filler.
        if (row.moves) {
            EXPECT_NEAR(move.moveZoomXTo, row.zoom, 0.01f);
        }
        EXPECT_FALSE(t.mouse().view().middleDrag);
        // The gesture object must be gone in the refused cases too, otherwise the next middle
        // press would meet a drag that never ended.
        EXPECT_EQ(t.mouse().gestures().middle(), nullptr);
        EXPECT_FALSE(t.input().m_bMiddleDown);
        EXPECT_TRUE(t.commands.empty()) << "a middle drag is no click";
    }
}

TEST(Buttons, ReleasesThatEndEarlyStillLetGoOfTheirButton)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    InputTarvek& t = desk.tarvek;
    t.press(WM_RBUTTONDOWN, 500, 250);
    t.press(WM_MBUTTONDOWN, 500, 250);
    // Set by hand after the middle press, so that both buttons count as down whatever that press
    // did to the first.
    t.input().m_bRightDown = true;
    ASSERT_NE(t.mouse().gestures().pan(), nullptr);
    // The sorting circle (which nothing shows yet) ends both releases early.
    t.gestures().m_bSortingCircleShown = true;
    t.release(WM_RBUTTONUP, 500, 250);
    EXPECT_FALSE(t.input().m_bRightDown);
    EXPECT_EQ(t.mouse().gestures().pan(), nullptr);
    // Raised again, so the second release is tested under the same condition even if the first one
    // lowered the flag.
    t.gestures().m_bSortingCircleShown = true;
    t.release(WM_MBUTTONUP, 500, 250);
    EXPECT_FALSE(t.input().m_bMiddleDown);
    EXPECT_TRUE(t.commands.empty());
}

TEST(Buttons, MiddleDoubleClickFliesToTheIconOrSizesTheCarriedLikeIt)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    InputTarvek& t = desk.tarvek;
    Icon* a = t.icon(L"a.txt", 100, 100, 0.1f);
    // Pixel 120 is on `a`, which at size 0.1 spans about 100 to 200, so the frame's own pick can
    // find it.
    t.moveTo(120, 110);
    t.post(WM_MBUTTONDBLCLK, 0, MAKELPARAM(120, 110));
    EXPECT_TRUE(t.views().m_CameraMove.moving);
    EXPECT_EQ(t.views().m_ZoomTargets, std::vector<Icon*>{a});
    EXPECT_TRUE(t.commands.empty());

    // While the left button carries the marked icons: their size.
    Icon* b = t.icon(L"b.txt", 400, 300);
    t.mark({b});
    t.hover().m_pHoveredIcon = b;
    // The press on a marked, hovered icon begins a carry; it is this carry that changes the
    // meaning of the middle double click from a flight to a resize.
    t.press(WM_LBUTTONDOWN, 410, 310);
    t.post(WM_MBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(410, 310));
    EXPECT_EQ(names(t.commands), names({C::ResizeMarkedLikeNearest}));
}

TEST(Buttons, XButtonsStepThroughTheCameraPath)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    InputTarvek& t = desk.tarvek;
    t.post(WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON1), 0);
    // The releases are posted as well and must add nothing: four messages, two commands.
    t.post(WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON1), 0);
    t.post(WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON2), 0);
    t.post(WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON2), 0);
    EXPECT_EQ(names(t.commands), names({C::StepCameraPathBack, C::StepCameraPathForward}));
}

TEST(Wheel, ZoomsAtThePointerDownToTheMinimum)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    InputTarvek& t = desk.tarvek;
    t.moveTo(250, 125);
    // A reference, so `underPointer` below always works with the current view.
    const CameraView& view = t.views().m_DesktopView;
    const V pointer(250.0f / 999.0f, 125.0f / 499.0f);
    // The desktop point under the pointer is the offset plus the pointer divided by the zoom. For
    // x = 0.25025 at zoom 1 and offset 0 it is 0.25025; at zoom 1.1 the offset must become about
    // 0.02275 for the same point to stay there.
    const auto underPointer = [&] {
        return V(view.offsetX + pointer.x / view.zoomX, view.offsetY + pointer.y / view.zoomY);
    };
    const V before = underPointer();
    t.wheel(1);
    EXPECT_NEAR(underPointer().x, before.x, 1e-5f);
    EXPECT_NEAR(underPointer().y, before.y, 1e-5f);
    // Far more notches than are needed to reach the limit, so the later ones test that the zoom
    // stops at the minimum.
    for (int i = 0; i < 200; ++i) t.wheel(-1);
    EXPECT_NEAR(view.zoomX, t.camera().minimumViewZoom(), 1e-6f);
    // The tolerance is wider than after one notch, since rounding adds up over 200 steps.
    EXPECT_NEAR(underPointer().x, before.x, 1e-3f);
}

TEST(Wheel, CarriedIconsScaleAboutThePointer)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    InputTarvek& t = desk.tarvek;
    Icon* a = t.icon(L"a.txt", 100, 100, 0.1f);
    Icon* b = t.icon(L"b.txt", 400, 100, 0.1f);
    t.mark({a, b});
    t.hover().m_pHoveredIcon = a;
    // Pressed on `a` itself, 20 pixels right of its left edge, so the carry holds it off its
    // corner; scaling about the corner instead would fail the checks below.
    t.press(WM_LBUTTONDOWN, 120, 110);
    ASSERT_TRUE(t.mouse().view().carrying);
    // The point of a under the pointer, as a fraction of its size.
    const V pointer(120.0f / 999.0f, 110.0f / 499.0f);
    // The held point as a fraction of the icon: 20 / 999 divided by 0.1 is about 0.2 across. It
    // must be the same after the notch.
    const V inA = (pointer - a->getPosition()) * (1.0f / a->getSize());
    t.wheel(1);
    // One notch forward shrinks the carried icons, 0.1 to 0.08, a factor of 0.8. Both marked icons
    // scale, not just the one under the pointer.
    EXPECT_FLOAT_EQ(a->getSize(), 0.08f);
    EXPECT_FLOAT_EQ(b->getSize(), 0.08f);
    const V after = (pointer - a->getPosition()) * (1.0f / a->getSize());
    EXPECT_NEAR(after.x, inA.x, 1e-4f);
    EXPECT_NEAR(after.y, inA.y, 1e-4f);
    EXPECT_TRUE(t.input().m_bRightDragged);
}

// ---- Nesting --------------------------------------------------------------

TEST(Nesting, InputDuringACommandsModalLoopOnlyLetsGoOfHeldKeys)
{
    Desk desk;
    ASSERT_TRUE(desk.setUp());
    InputTarvek& t = desk.tarvek;
    Icon* a = t.icon(L"a.txt", 100, 100);
    t.mark({a});
    // Held before the dialog opens, so that its release arrives inside the nested loop.
    t.keyDown(VK_SHIFT);
    // The rename "dialog" waits in a modal loop of its own, pumping the
    // helper window's messages: a drag, a key and Shift's release arrive.
    const V place = a->getPosition();
    // Runs inside the F2 handler, at the moment it asks for the dialog. What is dispatched here
    // therefore reaches the input handlers while one of them has not yet returned.
    t.onCommand = [&](InputCommand command) {
        if (command != C::OpenRenameDialog) return;
        const HWND helper = t.getHelperHwnd();
        // A complete drag of the marked icon, from (110, 110) to (300, 300); if the nested input
        // were obeyed, the icon would move.
        PostMessageW(helper, WM_MOUSEMOVE, 0, MAKELPARAM(110, 110));
        PostMessageW(helper, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(110, 110));
        PostMessageW(helper, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(300, 300));
        PostMessageW(helper, WM_LBUTTONUP, 0, MAKELPARAM(300, 300));
        // Delete would ask about the marked icon; the single expected command below shows that it
        // was ignored.
        PostMessageW(helper, WM_KEYDOWN, VK_DELETE, 1);
        PostMessageW(helper, WM_KEYUP, VK_SHIFT, LPARAM(1u | (1u << 30) | (1u << 31)));
        MSG msg;
        while (PeekMessageW(&msg, helper, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    };
    t.hover().m_pHoveredIcon = a;
    t.keyDown(VK_F2);
    EXPECT_EQ(names(t.commands), names({C::OpenRenameDialog}));
    // Exact equality is meant: the icon must not have been moved at all.
    EXPECT_EQ(a->getPosition().x, place.x);
    // The press in the nested loop must not leave the button held after the dialog has gone.
    EXPECT_FALSE(t.input().m_bLeftDown);
    EXPECT_FALSE(t.input().m_bShiftHeld) << "Shift's release reached the held flag";
    EXPECT_EQ(t.items().m_MarkedIcons, std::vector<Icon*>{a});
}

} // namespace
