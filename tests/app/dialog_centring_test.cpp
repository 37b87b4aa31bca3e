// The system's colour, font and file dialogs open centred on the work area
// of the monitor under the pointer, as the program's own dialogs do: each
// is opened for real, with the hook the program gives it, and a watching
// thread reads where it stands and cancels it. The dialogs take the
// keyboard focus as they open (GetFocus() of their thread), so this program
// runs under the display's focus lock.
#include "app/DialogCentring.h"
#include "app/FileDialog.h"
#include "desktop/core/shell/DesktopShell.h"
#include "fund/io/file/Filename.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commdlg.h>

#include <functional>
#include <string>
#include <thread>

namespace {

struct Seen {
    RECT rect = {};
    bool found = false;
};

// The first shown dialog of the thread `thread`: its rectangle a moment
// after it showed; then it is cancelled.
Seen watchAndCancel(DWORD thread)
{
    Seen seen;
    for (int i = 0; i < 400 && !seen.found; ++i) {
        Sleep(25);
        HWND dialog = nullptr;
        EnumThreadWindows(
            thread,
            [](HWND window, LPARAM found) -> BOOL {
                wchar_t name[32] = {};
                GetClassNameW(window, name, 32);
                if (std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
                *reinterpret_cast<HWND*>(found) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&dialog));
        if (!dialog) continue;
        // Where it ends up once its own layout is through.
        Sleep(200);
        GetWindowRect(dialog, &seen.rect);
        seen.found = true;
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    return seen;
}

TEST(DialogCentring, TheColourFontAndFileDialogsOpenCentredOnThePointersWorkArea)
{
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"colour",
         [] {
             COLORREF custom[16] = {};
             CHOOSECOLORW choice = {};
             choice.lStructSize = sizeof(choice);
             choice.rgbResult = RGB(10, 20, 30);
             choice.lpCustColors = custom;
             choice.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK;
             choice.lpfnHook = &tz2::centringDialogHook;
             ChooseColorW(&choice);
         }},
        {"font",
         [] {
             LOGFONTW font = {};
             COLORREF color = 0;
             showFontDialog(nullptr, font, color);
         }},
        {"file",
         [] {
             tz2::Filename chosen;
             tz2::showLoadFileDialog(chosen, L"", {{L"Qv", L"*.qv"}});
         }},
    };
    const DWORD thread = GetCurrentThreadId();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        std::thread watcher([&] { seen = watchAndCancel(thread); });
        c.open();
        watcher.join();
        ASSERT_TRUE(seen.found) << "the dialog showed";
        const RECT& r = seen.rect;
        const tz2::RectInt centred = tz2::centredIn(tz2::pointerWorkArea(), r.right - r.left, r.bottom - r.top);
        EXPECT_EQ(r.left, centred.left);
        EXPECT_EQ(r.top, centred.top);
    }
}

} // namespace
