// The window procedure's message table, run against a window part that
// records what it is asked to do (and a mouse whose system calls are
// recorded instead of made).
#include "app/window/WindowProc.h"

#include "app/events/CommandEvent.h"
#include "app/events/EventId.h"
#include "app/events/InputEvents.h"
#include "app/input/FakeWindow.h"
#include "app/window/Window.h"

#include <gtest/gtest.h>

#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace {

using tz2::EventId;

// Made-up values that are compared but belong to no real window. The first two become the window's
// own handles; the third stands for a foreign window.
const HWND kHelper = reinterpret_cast<HWND>(0x5150);
const HWND kView = reinterpret_cast<HWND>(0x5160);
const HWND kOther = reinterpret_cast<HWND>(0x5170);

// Stands in for the real window and turns each overridden call and each mouse or command event
// into a line of text in one list. Since both kinds share the list, a test can compare what
// happened and also in which order. The overrides do not call the base class, so nothing but the
// record comes of them.
class RecordingWindow : public tz2::Window {
public:
    explicit RecordingWindow(tz2test::RecordingMouseSystem& system) : Window(nullptr, L"ProcTest", 0, 0, 0, system)
    {
        m_HelperHwnd = kHelper;
        m_Hwnd = kView;
        m_iClientWidth = 1000;
        m_iClientHeight = 800;
        addChannel(0, "test");
        // Listens to every built-in event id, so a mouse or command event that a case does not
        // expect shows up as an extra entry and fails the comparison.
        for (int id = 1; id <= EventId::BuiltInCount; ++id)
            addListener("test", id, tz2::events::ListenerPtr(new Recorder(this, &RecordingWindow::onEvent)));
    }
    // This body runs before the base destructor, which then finds null handles.
    ~RecordingWindow() override
    {
        // The handles are made up: nothing to destroy.
        m_HelperHwnd = nullptr;
        m_Hwnd = nullptr;
    }

    void setShowWindowsCursor(bool show) { m_bShowWindowsCursor = show; }
    // The same size as the client area set in the constructor, so renderer coordinates equal the
    // client coordinates in the messages and the tests can expect them unscaled.
    bool getRendererSize(int& width, int& height) const override
    {
        width = 1000;
        height = 800;
        return true;
    }

    std::vector<std::string> calls;

    void onClose() override { calls.push_back("close"); }
    void onDropBegin(const tz2::Vector2Float& p) override
    {
        calls.push_back("drop begin " + std::to_string(int(p.x)) + " " + std::to_string(int(p.y)));
    }
    void onDropFile(const std::wstring& path) override
    {
        // Narrows the path unit by unit, which keeps the text only for ASCII paths like those used
        // below.
        calls.push_back("drop " + std::string(path.begin(), path.end()));
    }
    void onDropEnd() override { calls.push_back("drop end"); }
    void onClipboardUpdate() override { calls.push_back("clipboard"); }
    void showTrayMenu(HWND) override { calls.push_back("tray menu"); }
    void onTrayShow() override { calls.push_back("tray show"); }
    void onTrayToggleStartup() override { calls.push_back("tray toggle"); }
    void onTrayExit() override { calls.push_back("tray exit"); }
    void onKeyDown(int key) override { calls.push_back("keydown " + std::to_string(key)); }
    void onKeyStroke(int key) override { calls.push_back("keystroke " + std::to_string(key)); }
    void onKeyUp(int key) override { calls.push_back("keyup " + std::to_string(key)); }
    void onChar(int c) override { calls.push_back("char " + std::to_string(c)); }
    // WM_SETFOCUS ends here and WM_KILLFOCUS in deactivate. The flag behind isActive is a separate
    // matter, driven by the activation messages.
    void activate() override { calls.push_back("focus"); }
    void deactivate() override { calls.push_back("unfocus"); }
    void onMouseHover() override { calls.push_back("hover"); }
    void onMouseLeave() override { calls.push_back("leave"); }

private:
    using Recorder = tz2::MethodCallback2Param<RecordingWindow, void, int, tz2::events::Event*>;

    // Tells the events apart by their exact class; an event of another class leaves no entry. For
    // a command only its number is kept, not the event id.
    void onEvent(int id, tz2::events::Event* event)
    {
        if (event->isExactly(tz2::input::MouseEvent::classRtti())) {
            const auto* e = static_cast<tz2::input::MouseEvent*>(event);
            calls.push_back("mouse " + std::to_string(id) + " " + std::to_string(e->getRendererX()) + " " +
                            std::to_string(e->getRendererY()) + " " + std::to_string(e->getWheelStep()));
        } else if (event->isExactly(tz2::CommandEvent::classRtti())) {
            calls.push_back("command " + std::to_string(static_cast<tz2::CommandEvent*>(event)->getCommand()));
        }
    }
};

// Builds the text that onEvent records for a mouse event, so the two formats must change together.
// The last number is the wheel step, or the button for X button events.
std::string mouse(int id, int x, int y, int wheel = 0)
{
    return "mouse " + std::to_string(id) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(wheel);
}

// The test framework builds a new fixture for each test, so held buttons and the last mouse
// position start afresh. The skip flag lives outside the window and has to be reset by hand.
class WindowProcTest : public ::testing::Test {
protected:
    void SetUp() override { tz2::setSkipFlag(false); }

    // Calls the message handler directly, with no queue and no system in between, so everything a
    // message causes is recorded by the time this returns.
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, HWND target = kHelper)
    {
        return tz2::handleWindowMessage(window, target, message, wParam, lParam);
    }

    // Declared before the window, which takes a reference to it: it is built first and destroyed
    // last.
    tz2test::RecordingMouseSystem system;
    RecordingWindow window{system};
};

// Bit 30 of a key message's lParam says that the key was already down, which marks an automatic
// repeat.
const LPARAM kRepeat = LPARAM(1) << 30;

TEST_F(WindowProcTest, MessagesBecomeTheirCalls)
{
    // The cases run in order on one window, and the wheel cases depend on it: their lParam is 0,
    // and they expect the position 5, 6 left by the double clicks. Moving a mouse case in between
    // changes what they must expect.
    struct Case {
        const char* name;
        UINT message;
        // A command is reported with the whole wParam: MAKEWPARAM(40, 1) is 65536 + 40 = 65576.
        // For the wheel the high word decides, with the limit at 5000: 120 and 4999 give step 1,
        // while 5000 and 0xFF88, which is 65416 unsigned or -120 signed, give -1. The size of the
        // turn does not matter.
        WPARAM wParam;
        LPARAM lParam;
        std::vector<std::string> calls;
        // The keyboard messages and the capture change answer 1, the other messages here 0.
        LRESULT result;
        // Whether the global skip flag is set afterwards. Repeated key-downs and both character
        // messages set it; a first key-down and a key-up do not.
        bool skip;
    } cases[] = {
        {"close", WM_CLOSE, 0, 0, {"close"}, 0, false},
        {"destroy", WM_DESTROY, 0, 0, {"close"}, 0, false},
        {"quit", WM_QUIT, 0, 0, {"close"}, 0, false},
        {"ncdestroy", WM_NCDESTROY, 0, 0, {"close"}, 0, false},
        {"tray show", WM_COMMAND, 32769, 0, {"tray show", "command 32769"}, 0, false},
        {"tray toggle", WM_COMMAND, 32770, 0, {"tray toggle", "command 32770"}, 0, false},
        {"tray exit", WM_COMMAND, 32771, 0, {"tray exit", "command 32771"}, 0, false},
        {"other command", WM_COMMAND, MAKEWPARAM(40, 1), 0, {"command 65576"}, 0, false},
        {"set focus", WM_SETFOCUS, 0, 0, {"focus"}, 0, false},
        {"kill focus", WM_KILLFOCUS, 0, 0, {"unfocus"}, 0, false},
        {"key down", WM_KEYDOWN, 65, 0, {"keydown 65", "keystroke 65"}, 1, false},
        {"key repeat", WM_KEYDOWN, 65, kRepeat, {"keystroke 65"}, 1, true},
        {"key up", WM_KEYUP, 65, 0, {"keyup 65"}, 1, false},
        {"system key up", WM_SYSKEYUP, 18, 0, {"keyup 18"}, 1, false},
        {"char", WM_CHAR, 97, 0, {"char 97"}, 1, true},
        {"system key down", WM_SYSKEYDOWN, 18, 0, {"keydown 18"}, 1, false},
        {"system key repeat", WM_SYSKEYDOWN, 18, kRepeat, {}, 1, true},
        {"system char", WM_SYSCHAR, 97, 0, {}, 1, true},
        {"move", WM_MOUSEMOVE, 0, MAKELPARAM(30, 40), {mouse(EventId::MouseMove, 30, 40)}, 0, false},
        {"double click", WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 6), {mouse(EventId::MouseLeftDoubleClick, 5, 6)}, 0, false},
        {"right double click",
         WM_RBUTTONDBLCLK,
         0,
         MAKELPARAM(5, 6),
         {mouse(EventId::MouseRightDoubleClick, 5, 6)},
         0,
         false},
        // The wheel reports at the position of the double clicks above.
        {"wheel forward", WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0, {mouse(EventId::MouseWheel, 5, 6, 1)}, 0, false},
        {"wheel backward", WM_MOUSEWHEEL, MAKEWPARAM(0, 0xFF88), 0, {mouse(EventId::MouseWheel, 5, 6, -1)}, 0, false},
        {"wheel big forward", WM_MOUSEWHEEL, MAKEWPARAM(0, 4999), 0, {mouse(EventId::MouseWheel, 5, 6, 1)}, 0, false},
        {"wheel at 5000", WM_MOUSEWHEEL, MAKEWPARAM(0, 5000), 0, {mouse(EventId::MouseWheel, 5, 6, -1)}, 0, false},
        {"clipboard", WM_CLIPBOARDUPDATE, 0, 0, {"clipboard"}, 0, false},
        {"tray click", tz2::kTrayCallbackMessage, 0, WM_LBUTTONDOWN, {"tray menu"}, 0, false},
        {"tray right click", tz2::kTrayCallbackMessage, 0, WM_RBUTTONDOWN, {"tray menu"}, 0, false},
        {"tray context menu", tz2::kTrayCallbackMessage, 0, WM_CONTEXTMENU, {"tray menu"}, 0, false},
        {"tray move", tz2::kTrayCallbackMessage, 0, WM_MOUSEMOVE, {}, 0, false},
        {"worker wake", tz2::kWorkerWakeMessage, 0, 0, {}, 0, false},
        {"capture to our window", WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(kHelper), {}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.calls.clear();
        // A flag set by one case would otherwise still be set in the next, which may expect it
        // clear.
        tz2::setSkipFlag(false);
        EXPECT_EQ(send(c.message, c.wParam, c.lParam), c.result);
        EXPECT_EQ(window.calls, c.calls);
        EXPECT_EQ(tz2::isSkipFlagSet(), c.skip);
    }
}

TEST_F(WindowProcTest, ActivationAndCursorRules)
{
    struct Case {
        const char* name;
        UINT message;
        // For WM_ACTIVATE the low word holds the kind of activation and the high word tells
        // whether the window is minimized. The minimized case checks that only the low word
        // decides.
        WPARAM wParam;
        // Both the helper and the view count as our window, so the cases use either one.
        HWND target;
        bool showWindowsCursor;
        bool active; // expected afterwards (starts opposite when touched)
        std::vector<std::string> cursorCalls;
    } cases[] = {
        {"activate hides cursor", WM_ACTIVATE, WA_ACTIVE, kHelper, false, true, {"hide"}},
        {"click activation is activation", WM_ACTIVATE, WA_CLICKACTIVE, kHelper, false, true, {"hide"}},
        {"minimized activation", WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), kView, false, true, {"hide"}},
        {"activate keeps windows cursor", WM_ACTIVATE, WA_ACTIVE, kHelper, true, true, {}},
        {"deactivate leaves cursor", WM_ACTIVATE, WA_INACTIVE, kHelper, false, false, {}},
        {"deactivate shows windows cursor", WM_ACTIVATE, WA_INACTIVE, kHelper, true, false, {"show"}},
        {"app activate", WM_ACTIVATEAPP, TRUE, kHelper, false, true, {"hide"}},
        {"app deactivate", WM_ACTIVATEAPP, FALSE, kView, true, false, {"show"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the opposite state, so the check below proves that the message changed it.
        window.setActive(!c.active);
        window.setShowWindowsCursor(c.showWindowsCursor);
        // Windows shows the cursor while its display count is 0 or more. Starting at 0 leaves a
        // visible cursor to hide, and -1 a hidden one to show, so the one call the rule may ask
        // for would have an effect and an empty list means that none was made.
        system.displayCount = c.showWindowsCursor ? -1 : 0;
        system.calls.clear();
        EXPECT_EQ(send(c.message, c.wParam, 0, c.target), 0);
        EXPECT_EQ(window.isActive(), c.active);
        EXPECT_EQ(system.calls, c.cursorCalls);
    }
    // A message for any other window changes nothing.
    window.setActive(false);
    send(WM_ACTIVATE, WA_ACTIVE, 0, kOther);
    EXPECT_FALSE(window.isActive());
}

TEST_F(WindowProcTest, HoverLeaveAndXButtonsFollowTheCursorRule)
{
    struct Case {
        const char* name;
        UINT message;
        // The X button is in the high word: XBUTTON1 is 1 and XBUTTON2 is 2, and these appear as
        // the last number of the event. A double click gives two events, first the button's
        // release and then the double click.
        WPARAM wParam;
        bool showWindowsCursor;
        std::vector<std::string> calls;
        std::vector<std::string> cursorCalls;
    } cases[] = {
        {"hover hides", WM_MOUSEHOVER, 0, false, {"hover"}, {"hide"}},
        {"hover keeps windows cursor", WM_MOUSEHOVER, 0, true, {"hover"}, {}},
        {"leave shows windows cursor", WM_MOUSELEAVE, 0, true, {"leave"}, {"show"}},
        {"leave keeps own cursor", WM_MOUSELEAVE, 0, false, {"leave"}, {}},
        {"non-client leave", WM_NCMOUSELEAVE, 0, true, {}, {"show"}},
        // The event's extra value carries the button.
        {"x down", WM_XBUTTONDOWN, MAKEWPARAM(0, XBUTTON1), false, {mouse(EventId::MouseXDown, 0, 0, 1)}, {"hide"}},
        {"x up", WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON2), true, {mouse(EventId::MouseXUp, 0, 0, 2)}, {}},
        {"x double click",
         WM_XBUTTONDBLCLK,
         MAKEWPARAM(0, XBUTTON1),
         true,
         {mouse(EventId::MouseXUp, 0, 0, 1), mouse(EventId::MouseXDoubleClick, 0, 0, 1)},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.setShowWindowsCursor(c.showWindowsCursor);
        // As in the activation test, the count starts where the cursor call in question is still
        // needed.
        system.displayCount = c.showWindowsCursor ? -1 : 0;
        system.calls.clear();
        window.calls.clear();
        send(c.message, c.wParam, 0);
        EXPECT_EQ(window.calls, c.calls);
        std::vector<std::string> cursorCalls;
        // Keeps the cursor calls alone, so other recorded calls to the mouse system do not disturb
        // the comparison.
        for (const std::string& call : system.calls)
            if (call == "show" || call == "hide") cursorCalls.push_back(call);
        EXPECT_EQ(cursorCalls, c.cursorCalls);
    }
}

TEST_F(WindowProcTest, ButtonsPressAndReleaseAndALostCaptureReleasesThem)
{
    // Two presses at different places, so that the releases below show which position they use.
    send(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 20));
    send(WM_RBUTTONDOWN, 0, MAKELPARAM(11, 21));
    EXPECT_EQ(window.calls, (std::vector<std::string>{mouse(EventId::MouseLeftDown, 10, 20),
                                                      mouse(EventId::MouseRightDown, 11, 21)}));
    EXPECT_TRUE(window.isLeftDown());
    EXPECT_TRUE(window.isRightDown());

    // Another window takes the capture: both held buttons are released.
    window.calls.clear();
    EXPECT_EQ(send(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(kOther)), 1);
    // A capture change carries no position, so both releases report the last known one, 11, 21
    // from the right press, even for the left button pressed at 10, 20. Left is released before
    // right.
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{mouse(EventId::MouseLeftUp, 11, 21), mouse(EventId::MouseRightUp, 11, 21)}));
    EXPECT_FALSE(window.isLeftDown());
    EXPECT_FALSE(window.isRightDown());
    EXPECT_FALSE(window.isCaptured());

    // Nothing is held any more: a further capture change does nothing.
    window.calls.clear();
    // An lParam of 0 means that no window takes the capture.
    send(WM_CAPTURECHANGED, 0, 0);
    EXPECT_TRUE(window.calls.empty());

    send(WM_MBUTTONDOWN, 0, MAKELPARAM(3, 4));
    send(WM_MBUTTONUP, 0, MAKELPARAM(3, 4));
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{mouse(EventId::MouseMiddleDown, 3, 4), mouse(EventId::MouseMiddleUp, 3, 4)}));
}

// The capture moving to our own helper window while a button is held loses
// nothing: the button stays held until the capture really goes elsewhere,
// and is released then, once.
TEST_F(WindowProcTest, CaptureTakenByTheHelperKeepsAHeldButtonHeld)
{
    send(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 20));
    // Drops the press from the record, so that the list at the end holds releases only.
    window.calls.clear();
    EXPECT_EQ(send(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(kHelper)), 1);
    EXPECT_TRUE(window.isLeftDown());
    EXPECT_TRUE(window.calls.empty());

    EXPECT_EQ(send(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(kOther)), 1);
    EXPECT_FALSE(window.isLeftDown());
    // Sent a second time to show that the release is not repeated: the list below has a single
    // entry.
    send(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(kOther));
    EXPECT_EQ(window.calls, (std::vector<std::string>{mouse(EventId::MouseLeftUp, 10, 20)}));
}

// Releasing one of two held buttons gives back the capture, which Windows
// reports as a capture change: the other button stays held and reports its
// own release once.
TEST_F(WindowProcTest, OwnCaptureReleaseKeepsTheOtherButtonHeld)
{
    // Windows sends the capture change from within the release call, so the handler is entered
    // again before the button-up is finished. The hook imitates this nesting, and a handler that
    // took it for a lost capture would release the right button too early.
    system.onReleaseCapture = [&] { send(WM_CAPTURECHANGED, 0, 0); };
    send(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 20));
    send(WM_RBUTTONDOWN, 0, MAKELPARAM(10, 20));
    send(WM_LBUTTONUP, 0, MAKELPARAM(12, 22));
    EXPECT_TRUE(window.isRightDown());
    send(WM_RBUTTONUP, 0, MAKELPARAM(14, 24));
    // The releases are expected at 10, 20 although their messages carry 12, 22 and 14, 24: a
    // button-up reports the stored position and does not take over its own.
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{mouse(EventId::MouseLeftDown, 10, 20), mouse(EventId::MouseRightDown, 10, 20),
                                        mouse(EventId::MouseLeftUp, 10, 20), mouse(EventId::MouseRightUp, 10, 20)}));
    // The hook sends into this fixture's window, so it is taken off before the window is torn
    // down.
    system.onReleaseCapture = nullptr;
}

// A drop handle as the shell hands it over: DROPFILES, then the wide paths,
// each ended by a 0, and one more 0.
HDROP makeDrop(const std::vector<std::wstring>& paths, POINT point)
{
    // Starts at 1 for the closing 0 of the list. The three paths of the test below have 14, 15 and
    // 8 characters, so the count is 15 + 16 + 9 + 1 = 41.
    size_t chars = 1;
    for (const auto& p : paths) chars += p.size() + 1;
    // GHND gives movable memory filled with zeros. The loop below copies characters only and
    // relies on that fill for the 0 after each path and for the last one.
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // The offset from the start of the structure to the first path; it must agree with where the
    // copying begins, directly behind the header.
    drop->pFiles = sizeof(DROPFILES);
    drop->pt = point;
    drop->fWide = TRUE;
    wchar_t* out = reinterpret_cast<wchar_t*>(drop + 1);
    for (const auto& p : paths) {
        std::copy(p.begin(), p.end(), out);
        // Steps over the path and the 0 behind it.
        out += p.size() + 1;
    }
    GlobalUnlock(memory);
    // A drop handle is the memory handle itself, not the locked address, so the block is unlocked
    // before it is handed out.
    return static_cast<HDROP>(memory);
}

TEST_F(WindowProcTest, DropOfThreeFilesGivesBeginThreeFilesInOrderAndEnd)
{
    HDROP drop = makeDrop({L"C:/a/first.txt", L"C:/b/second.png", L"C:/third"}, POINT{12, 34});
    EXPECT_EQ(send(WM_DROPFILES, reinterpret_cast<WPARAM>(drop)), 0);
    // The drop point comes once, before the files; the files keep their order in the list, and the
    // end comes after the last of them.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"drop begin 12 34", "drop C:/a/first.txt", "drop C:/b/second.png",
                                                      "drop C:/third", "drop end"}));
}

TEST_F(WindowProcTest, UnhandledMessagesGoToTheDefaultProcedure)
{
    // A real window is needed here, since the default procedure has to find a text to return. Its
    // handle is neither of the two made-up ones.
    HWND real = CreateWindowExW(0, L"STATIC", L"text", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(real, nullptr);
    wchar_t text[16] = {};
    // The answer is the number of characters copied without the closing 0, so 4 for this text, and
    // it must come back unchanged.
    EXPECT_EQ(tz2::handleWindowMessage(window, real, WM_GETTEXT, 16, reinterpret_cast<LPARAM>(text)), 4);
    EXPECT_EQ(std::wstring(text), L"text");
    EXPECT_TRUE(window.calls.empty());
    DestroyWindow(real);
}

} // namespace
