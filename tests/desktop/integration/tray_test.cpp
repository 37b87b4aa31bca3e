// The tray icon and its menu in the real program under Wine, through the
// shell stand-in's notification area, with the real mouse: the first right
// click on the icon after the start opens the menu with its three rows
// (Show, the start-up row, Exit); Show closes it and changes nothing, the
// start-up row makes the start-up shortcut in the prefix's Startup folder
// (none of the user's own) or, when there is one, takes it away, and Exit
// ends the program cleanly and takes the icon away. Each row is chosen from
// the first menu of a start of its own.
//
// The program's menu is compared with a menu of the expected rows that this
// test tracks at the same place: the platform draws both, so equal pixels
// say equal rows (the program's menu cannot be read from another process).
#include "desktop/integration/ScreenPictures.h"

#include "app/window/WindowProc.h"
#include "desktop/core/shell/StartupShortcut.h"
#include "desktop/core/shell/TrayIcon.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/lang/Lang.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace {

using tz2test::RealInput;
using tz2test::waitUntil;

// A menu window of the process on the screen: where it stands and its
// pixels; empty when there is none.
struct MenuPicture {
    RECT rect = {};
    std::vector<uint32_t> pixels;
    bool empty() const { return pixels.empty(); }
};

HWND menuWindowOf(DWORD process)
{
    for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, L"#32768", nullptr)) != nullptr;) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == process && IsWindowVisible(w)) return w;
    }
    return nullptr;
}

// The screen's pixels in the rectangle, rows top first; none when they
// cannot be read.
std::vector<uint32_t> screenPixels(const RECT& r)
{
    const int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<uint32_t> pixels;
    if (w <= 0 || h <= 0) return pixels;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap) {
        HGDIOBJ before = SelectObject(memory, bitmap);
        if (BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY)) {
            GdiFlush();
            const uint32_t* from = static_cast<const uint32_t*>(bits);
            pixels.assign(from, from + size_t(w) * size_t(h));
            for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
        }
        SelectObject(memory, before);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The process's menu once it is drawn (two looks alike in a row).
MenuPicture shownMenu(DWORD process, const tz2test::Deadline& deadline)
{
    MenuPicture last;
    waitUntil(
        deadline, "",
        [&] {
            HWND menu = menuWindowOf(process);
            MenuPicture now;
            if (menu && GetWindowRect(menu, &now.rect)) now.pixels = screenPixels(now.rect);
            const bool alike = !now.empty() && EqualRect(&now.rect, &last.rect) && now.pixels == last.pixels;
            last = now;
            return alike;
        },
        [] { return ""; });
    return last;
}

// A menu of the tray menu's rows tracked by this process at the cursor as
// the program tracks its own, its picture taken once drawn and the menu
// closed again; the rows' rectangles on the screen beside it.
MenuPicture referenceMenu(const TrayMenuTexts& texts, bool startupShortcutExists, std::vector<RECT>& rows)
{
    MenuPicture picture;
    HWND owner = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"reference", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 nullptr, nullptr);
    HMENU menu = buildTrayMenu(texts, startupShortcutExists);
    if (!owner || !menu) return picture;
    ShowWindow(owner, SW_SHOWNOACTIVATE);
    std::thread look([&] {
        picture = shownMenu(GetCurrentProcessId(), tz2test::Deadline(20000));
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            RECT row = {};
            GetMenuItemRect(owner, menu, UINT(i), &row);
            // Under Wine a popup's rows come in its window's coordinates.
            if (!picture.empty() && row.right <= picture.rect.right - picture.rect.left)
                OffsetRect(&row, picture.rect.left, picture.rect.top);
            rows.push_back(row);
        }
        EndMenu();
    });
    trackTrayMenu(owner, menu);
    look.join();
    DestroyMenu(menu);
    DestroyWindow(owner);
    return picture;
}

std::string narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

class Tray : public tz2test::DesktopCase {
protected:
    Tray() : DesktopCase(L"tray") {}

    void SetUp() override
    {
        ASSERT_TRUE(StartupShortcut::locate(m_Link, m_Target));
        // The prefix's Startup folder, inside the build: nothing of the
        // user's own home.
        using UnixName = char*(CDECL*)(const wchar_t*);
        auto unixName = reinterpret_cast<UnixName>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
        ASSERT_NE(unixName, nullptr) << "runs under Wine only";
        char* unixLink = unixName(m_Link.c_str());
        ASSERT_NE(unixLink, nullptr);
        const std::string linkPath = unixLink;
        HeapFree(GetProcessHeap(), 0, unixLink);
        const char* build = std::getenv("ORVIDE_BUILD_DIR");
        ASSERT_NE(build, nullptr);
        ASSERT_EQ(linkPath.rfind(std::string(build) + "/wine/", 0), 0u) << linkPath;
        if (linkExists()) {
            ASSERT_TRUE(DeleteFileW(m_Link.c_str()));
        }
        if (m_bShortcutAtStart) {
            ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
            const bool made = StartupShortcut(m_Link, m_Target).create();
            CoUninitialize();
            ASSERT_TRUE(made);
        }

        ASSERT_TRUE(
            m_Lang.Load(tz2::Filename((tz2test::windowsPathOf("ORVIDE_BIN_DIR") + L"/data/lang/english.txt").c_str())));
        DesktopCase::SetUp();
    }
    void TearDown() override
    {
        DesktopCase::TearDown();
        DeleteFileW(m_Link.c_str());
    }

    bool linkExists() const { return GetFileAttributesW(m_Link.c_str()) != INVALID_FILE_ATTRIBUTES; }

    // The first right click on the icon after the start, the desktop
    // active: its menu shows the rows (the start-up row as the shortcut
    // stands), and the row `index` is chosen by a click on its middle.
    void chooseFromFirstMenu(int index)
    {
        ASSERT_TRUE(m_pShell->waitForLine("notification icon added", m_Deadline));
        POINT icon = {};
        ASSERT_TRUE(waitUntil(
            m_Deadline, "the icon in the notification area", [&] { return iconPoint(icon); },
            [&] { return m_pShell->log(); }));
        ASSERT_EQ(GetForegroundWindow(), orvide().helper());
        const MenuPicture shown = rightClickIcon();
        ASSERT_FALSE(shown.empty()) << "no menu\n" << orvide().seen();
        EXPECT_TRUE(tz2test::saveScreen(m_Folders.work + L"/tray-menu.bmp"));
        const LONG h = shown.rect.bottom - shown.rect.top;
        const LONG y = shown.rect.top + h * (2 * index + 1) / 6;
        const RECT clicked{shown.rect.left + 4, y - 1, shown.rect.right - 4, y + 1};
        ASSERT_TRUE(choose(clicked));

        // The menu shown was that of the rows, clicked in the row meant: a
        // reference tracked by this process at the cursor's place on the icon.
        RealInput to(FindWindowW(L"Progman", nullptr));
        POINT client = icon;
        ScreenToClient(FindWindowW(L"Progman", nullptr), &client);
        ASSERT_TRUE(to.moveTo(client.x, client.y).send(false));
        const TrayMenuTexts texts = TrayMenuTexts::fromLang(m_Lang);
        ASSERT_EQ(narrow(texts.startupOn), "Start Orvide on startup");
        std::vector<RECT> rows, otherRows;
        const MenuPicture expected = referenceMenu(texts, m_bShortcutAtStart, rows);
        const MenuPicture other = referenceMenu(texts, !m_bShortcutAtStart, otherRows);
        ASSERT_EQ(rows.size(), 3u);
        ASSERT_NE(expected.pixels, other.pixels) << "the start-up row reads otherwise";
        EXPECT_TRUE(sameMenu(shown, expected));
        const POINT middle = {(clicked.left + clicked.right) / 2, (clicked.top + clicked.bottom) / 2};
        EXPECT_TRUE(PtInRect(&rows[size_t(index)], middle)) << "row " << index;
    }

    // The middle of the program's icon in the notification area, on the
    // screen; false while there is none.
    bool iconPoint(POINT& out) const
    {
        HWND notify = FindWindowExW(FindWindowW(L"Shell_TrayWnd", nullptr), nullptr, L"TrayNotifyWnd", nullptr);
        RECT area = {};
        if (!notify || !GetClientRect(notify, &area) || area.right <= 4) return false;
        // The only icon: the first cell, 24 pixels from 2 on.
        out = {2 + 12, area.bottom / 2};
        return ClientToScreen(notify, &out) != FALSE;
    }

    // A right click on the icon with the real mouse, and the menu it opens.
    MenuPicture rightClickIcon()
    {
        POINT icon = {};
        if (!iconPoint(icon)) return {};
        RealInput input(orvide().helper());
        POINT client = icon;
        ScreenToClient(orvide().helper(), &client);
        if (!input.moveTo(client.x, client.y).rightClick().send(false)) return {};
        return shownMenu(orvide().process().processId(), m_Deadline);
    }

    // Chooses the row by a left click on its middle; the menu closes.
    ::testing::AssertionResult choose(const RECT& row)
    {
        POINT middle = {(row.left + row.right) / 2, (row.top + row.bottom) / 2};
        ScreenToClient(orvide().helper(), &middle);
        RealInput input(orvide().helper());
        if (!input.moveTo(middle.x, middle.y).leftClick().send(false)) {
            return ::testing::AssertionFailure() << "no click";
        }
        return waitUntil(
            m_Deadline, "the menu to close", [&] { return !menuWindowOf(orvide().process().processId()); },
            [&] { return m_Folders.log(); });
    }

    ::testing::AssertionResult sameMenu(const MenuPicture& shown, const MenuPicture& expected)
    {
        if (shown.empty()) return ::testing::AssertionFailure() << "no menu shown\n" << orvide().seen();
        if (expected.empty()) return ::testing::AssertionFailure() << "no reference menu";
        if (!EqualRect(&shown.rect, &expected.rect))
            return ::testing::AssertionFailure() << "the menu at " << tz2test::describe(shown.rect) << ", the rows' at "
                                                 << tz2test::describe(expected.rect);
        if (shown.pixels != expected.pixels) return ::testing::AssertionFailure() << "other rows drawn";
        return ::testing::AssertionSuccess();
    }

    std::wstring m_Link, m_Target;
    bool m_bShortcutAtStart = false;
    tz2::Lang m_Lang;
};

class TrayWithShortcut : public Tray {
protected:
    TrayWithShortcut() { m_bShortcutAtStart = true; }
};

TEST_F(Tray, ShowChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(chooseFromFirstMenu(0));
    EXPECT_TRUE(orvide().process().isRunning());
    EXPECT_FALSE(linkExists()) << "Show made a start-up shortcut";
}

TEST_F(Tray, TheStartUpRowMakesTheShortcut)
{
    ASSERT_NO_FATAL_FAILURE(chooseFromFirstMenu(1));
    EXPECT_TRUE(waitUntil(
        m_Deadline, "the start-up shortcut", [&] { return linkExists(); }, [&] { return m_Folders.log(); }));
    EXPECT_TRUE(orvide().process().isRunning());
}

TEST_F(TrayWithShortcut, TheStartUpRowTakesTheShortcutAway)
{
    ASSERT_NO_FATAL_FAILURE(chooseFromFirstMenu(1));
    EXPECT_TRUE(waitUntil(
        m_Deadline, "the start-up shortcut gone", [&] { return !linkExists(); }, [&] { return m_Folders.log(); }));
}

TEST_F(Tray, ExitEndsTheProgramAndTakesTheIconAway)
{
    ASSERT_NO_FATAL_FAILURE(chooseFromFirstMenu(2));
    EXPECT_TRUE(orvide().process().endsWith(0, m_Deadline)) << m_Folders.log();
    EXPECT_TRUE(m_pShell->waitForLine("notification icon removed", m_Deadline, "notification icon added"));
}

} // namespace
