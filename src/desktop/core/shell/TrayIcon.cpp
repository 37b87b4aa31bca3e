// The notification-area icon (add, add again, remove) and the tray menu's items and tracking.
#include "desktop/core/shell/TrayIcon.h"

#include "app/window/WindowProc.h"
#include "fund/io/file/lang/Lang.h"

#include <cwchar>

// Keeps one icon registered with the shell, and builds and tracks its popup menu. m_bWanted says
// that an icon was asked for, m_bShown that the shell accepted it. install fills the record and
// adds it through reinstall, which can send the same record again after the taskbar restarts,
// until remove clears both flags. The menu functions keep no state: the caller builds a menu,
// tracks it and destroys it.
TrayIcon::TrayIcon(NotifyFunc notify) : m_Notify(notify) { m_TrayIconData.cbSize = sizeof(m_TrayIconData); }

TrayIcon::~TrayIcon() { remove(); }

bool TrayIcon::install(HWND window, HICON picture, const std::wstring& tip)
{
    // Must come before the record is cleared: NIM_DELETE finds the old icon by the window and id
    // held in it.
    remove();
    m_TrayIconData = {};
    m_TrayIconData.cbSize = sizeof(m_TrayIconData);
    m_TrayIconData.hWnd = window;
    m_TrayIconData.uID = 1;
    m_TrayIconData.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
    m_TrayIconData.uCallbackMessage = tz2::kTrayCallbackMessage;
    m_TrayIconData.hIcon = picture;
    // szTip holds 128 characters, so room is 127. wcsncpy writes no terminator when the tip is
    // that long or longer, hence the explicit one at index 127.
    const size_t room = sizeof(m_TrayIconData.szTip) / sizeof(m_TrayIconData.szTip[0]) - 1;
    std::wcsncpy(m_TrayIconData.szTip, tip.c_str(), room);
    m_TrayIconData.szTip[room] = L'\0';
    // Set before reinstall, which refuses an unwanted icon, and left set when the shell says no,
    // so a later reinstall can succeed.
    m_bWanted = true;
    return reinstall();
}

bool TrayIcon::reinstall()
{
    if (!m_bWanted) return false;
    m_bShown = m_Notify(NIM_ADD, &m_TrayIconData) != FALSE;
    return m_bShown;
}

void TrayIcon::remove()
{
    if (!m_bWanted) return;
    if (m_bShown) m_Notify(NIM_DELETE, &m_TrayIconData);
    m_bWanted = false;
    m_bShown = false;
}

TrayMenuTexts TrayMenuTexts::fromLang(tz2::Lang& lang)
{
    lang.selectGroup(L"tray");
    return {lang.getText(L"show"), lang.getText(L"startupon"), lang.getText(L"startupoff"), lang.getText(L"exit")};
}

HMENU buildTrayMenu(const TrayMenuTexts& texts, bool startupShortcutExists)
{
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    // The entries refer to the strings in texts without copying them; the array does not outlive
    // this call.
    const struct {
        UINT id;
        const std::wstring& text;
    } items[] = {
        {tz2::kTrayCommandShow, texts.show},
        {tz2::kTrayCommandToggleStartup, startupShortcutExists ? texts.startupOff : texts.startupOn},
        {tz2::kTrayCommandExit, texts.exit},
    };
    for (const auto& item : items) {
        // Position -1 appends, so the menu shows the items in the array's order.
        if (!InsertMenuW(menu, UINT(-1), MF_BYPOSITION | MF_STRING, item.id, item.text.c_str())) {
            // A half-filled menu is destroyed here, since the caller gets null and could not free
            // it.
            DestroyMenu(menu);
            return nullptr;
        }
    }
    return menu;
}

void trackTrayMenu(HWND owner, HMENU menu)
{
    POINT cursor = {};
    GetCursorPos(&cursor);
    // What the window system has queued for this thread (the focus the
    // click took) is taken in before the owner comes to the front.
    MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
    SetForegroundWindow(owner);
    TrackPopupMenu(menu, TPM_BOTTOMALIGN, cursor.x, cursor.y, 0, owner, nullptr);
    PostMessageW(owner, WM_NULL, 0, 0);
}
