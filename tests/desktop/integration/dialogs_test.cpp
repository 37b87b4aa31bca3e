// The desktop's dialogs and boxes in the real program under Wine, beside the
// shell stand-in, with the real mouse: after the rename dialog closes the
// screen shows the desktop's picture (not the shell stand-in's desktop
// colour) and the helper window is active again; the quit question stays in
// front of the desktop through a click on the desktop and is answered by a
// click.
#include "desktop/integration/ScreenPictures.h"

#include "res/ResourceIds.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

using tz2test::RealInput;
using tz2test::waitUntil;
using tz2test::windowOf;

std::string hex(long colour)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%06lx", colour);
    return text;
}

// Two colours alike but for a few steps of rounding on the way to the screen.
bool alike(long a, long b)
{
    if (a < 0 || b < 0) return false;
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 8) return false;
    return true;
}

// The windows of the stand-in have handled everything sent and posted to
// them so far (an activation a closing dialog handed to them among it).
bool flushStandIn()
{
    HWND progman = FindWindowW(L"Progman", nullptr);
    DWORD_PTR result = 0;
    return progman && SendMessageTimeoutW(progman, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &result) != 0;
}

class Dialogs : public tz2test::DesktopCase {
protected:
    Dialogs() : DesktopCase(L"dialogs") {}

    // A point of the empty desktop in the helper window, away from the icons
    // around the origin, the top bar and the info panel.
    POINT emptyPoint() const { return POINT{GetSystemMetrics(SM_CXSCREEN) / 10, GetSystemMetrics(SM_CYSCREEN) / 4}; }

    // The screen at the point shows the program's own frame there: the
    // helper window is in front of the desktop.
    ::testing::AssertionResult screenShowsTheDesktopsPicture(const POINT& at)
    {
        const tz2test::Picture frame(m_pOrvide->screenshot());
        if (frame.width == 0) return ::testing::AssertionFailure() << "no frame";
        POINT screen = at;
        ClientToScreen(m_pOrvide->helper(), &screen);
        const long shown = tz2test::screenPixel(screen.x, screen.y), drawn = long(frame.at(at.x, at.y));
        const COLORREF desktop = GetSysColor(COLOR_DESKTOP);
        const long standIn = long(GetRValue(desktop)) << 16 | long(GetGValue(desktop)) << 8 | GetBValue(desktop);
        if (alike(shown, drawn) && !alike(shown, standIn)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the screen shows " << hex(shown) << " where the frame has "
                                             << hex(drawn) << " (the stand-in's desktop is " << hex(standIn) << ")";
    }

    // A box that would not go: whether it stood in front and what the
    // pointer was over.
    std::string describeBox(HWND box, HWND button, const RECT& clicked) const
    {
        POINT cursor = {};
        GetCursorPos(&cursor);
        RECT now = {};
        GetWindowRect(button, &now);
        const HWND under = WindowFromPoint(cursor);
        const char* over = under == button ? "the button" : under == box ? "the box" : "another window";
        if (under == m_pOrvide->helper()) over = "the helper window";
        // The program's input state as its thread holds it.
        GUITHREADINFO thread = {};
        thread.cbSize = sizeof(thread);
        const bool known = GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &thread) != FALSE;
        auto name = [&](HWND window) -> std::string {
            if (!window) return "none";
            if (window == box) return "the box";
            if (window == button) return "the button";
            if (window == m_pOrvide->helper()) return "the helper window";
            return "another window";
        };
        const std::string input = known ? "; its thread's capture " + name(thread.hwndCapture) + ", active " +
                                              name(thread.hwndActive) + ", focus " + name(thread.hwndFocus)
                                        : "";
        int boxes = 0;
        const DWORD process = m_pOrvide->process().processId();
        for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, L"#32770", nullptr)) != nullptr;) {
            DWORD owner = 0;
            GetWindowThreadProcessId(w, &owner);
            boxes += owner == process && IsWindowVisible(w) ? 1 : 0;
        }
        return std::to_string(boxes) + " box(es) of the program shown; the box " +
               (IsWindowVisible(box) ? "shown" : "hidden") + (IsWindowEnabled(box) ? ", enabled" : ", disabled") +
               (GetForegroundWindow() == box ? ", in front" : ", not in front") + "; its button at " +
               tz2test::describe(now) + " (clicked in " + tz2test::describe(clicked) + "), the pointer at " +
               std::to_string(cursor.x) + "," + std::to_string(cursor.y) + " over " + over + input;
    }
};

TEST_F(Dialogs, AfterTheRenameDialogClosesByEnterTheDesktopIsInFrontAndActive)
{
    ASSERT_TRUE(screenShowsTheDesktopsPicture(emptyPoint())) << "before any dialog";
    int x = 0, y = 0;
    ASSERT_TRUE(iconPixel(L"readme.txt", x, y));
    RealInput input = m_pOrvide->input();
    ASSERT_TRUE(input.moveTo(x, y).leftClick().send());
    ASSERT_TRUE(input.tap(VK_F2).send());
    HWND dialog = nullptr;
    ASSERT_TRUE(waitUntil(
        m_Deadline, "the rename dialog",
        [&] { return (dialog = windowOf(m_pOrvide->process().processId(), L"#32770", nullptr)) != nullptr; },
        [&] { return m_Folders.log(); }));
    HWND edit = GetDlgItem(dialog, IDC_TEXTEDIT);
    ASSERT_NE(edit, nullptr);
    // The name as the label shows it, without its extension.
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"renamed"));
    // Enter in the edit renames and closes the dialog.
    ASSERT_TRUE(PostMessageW(edit, WM_KEYDOWN, VK_RETURN, 1));
    ASSERT_TRUE(waitUntil(
        m_Deadline, "the dialog to close and the file to be renamed",
        [&] { return !IsWindow(dialog) && tz2::fileExists(m_Folders.desktop + L"/renamed.txt"); },
        [&] { return m_Folders.log(); }));
    // Whatever the dialog's end handed to the stand-in has been handled, and
    // the program has drawn a frame after it.
    ASSERT_TRUE(flushStandIn());
    ASSERT_TRUE(input.settle());
    EXPECT_TRUE(screenShowsTheDesktopsPicture(emptyPoint())) << "after the dialog closed";
    EXPECT_EQ(GetForegroundWindow(), m_pOrvide->helper()) << "the helper window active again";
}

// The quit question of the close sprite: a click on the desktop while it is
// up leaves it in front (its owner, the helper window, takes no click while
// it is up), "No" by a click answers it, and the program goes on: it answers
// the next input and draws its frames.
TEST_F(Dialogs, TheQuitQuestionStaysInFrontThroughAClickOnTheDesktopAndIsAnsweredByAClick)
{
    RealInput input = m_pOrvide->input();
    // The close sprite: the screen's top-right 16 pixels.
    const int closeX = GetSystemMetrics(SM_CXSCREEN) - 8, closeY = 8;
    ASSERT_TRUE(input.moveTo(closeX, closeY).send());
    // The box's loop draws no frames: nothing to wait for after the release.
    ASSERT_TRUE(input.leftDown().leftUp().send(false));
    const DWORD process = m_pOrvide->process().processId();
    HWND box = nullptr;
    ASSERT_TRUE(waitUntil(
        m_Deadline, "the quit question",
        [&] { return (box = windowOf(process, L"#32770", nullptr)) != nullptr && IsWindowVisible(box); },
        [&] { return m_Folders.log(); }));
    HWND no = GetDlgItem(box, IDNO);
    ASSERT_NE(no, nullptr);
    const POINT empty = emptyPoint();
    ASSERT_TRUE(input.moveTo(empty.x, empty.y).leftClick().send(false));
    ASSERT_TRUE(IsWindow(box) && IsWindowVisible(box)) << "the click on the desktop closed nothing";
    // "No" by a click where the button stands on the screen: it is reached
    // only while the box is in front.
    RECT button = {};
    ASSERT_TRUE(GetWindowRect(no, &button));
    POINT middle = {(button.left + button.right) / 2, (button.top + button.bottom) / 2};
    ScreenToClient(m_pOrvide->helper(), &middle);
    ASSERT_TRUE(input.moveTo(middle.x, middle.y).leftClick().send(false));
    EXPECT_TRUE(waitUntil(
        m_Deadline, "the quit question to go", [&] { return !IsWindow(box); },
        [&] { return describeBox(box, no, button) + "\n" + m_Folders.log(); }));
    EXPECT_TRUE(m_pOrvide->process().isRunning()) << "No keeps the program running";
    // It answers the next input: a move draws a frame after it.
    EXPECT_TRUE(input.moveTo(empty.x + 20, empty.y + 20).send());
    EXPECT_TRUE(screenShowsTheDesktopsPicture(empty)) << "after the question";
}

} // namespace
