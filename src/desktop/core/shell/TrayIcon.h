// The desktop's notification-area icon and its menu.
//
// The icon sends the tray callback message (0x8000) to the helper window,
// whose procedure answers clicks with `Tarvek::showTrayMenu`. An icon the
// shell did not take (no taskbar yet) is still wanted: the shell's
// "TaskbarCreated" broadcast adds it again, as it does after the taskbar
// restarted. The shell call is replaceable for tests. Main thread only.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace tz2 {
class Lang;
}

class TrayIcon {
public:
    using NotifyFunc = BOOL(WINAPI*)(DWORD message, PNOTIFYICONDATAW data);

    explicit TrayIcon(NotifyFunc notify = &Shell_NotifyIconW);
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Adds the icon for `window` with the picture and the tool tip (cut to
    // the record's 127 characters); answers whether the shell took it.
    bool install(HWND window, HICON picture, const std::wstring& tip);
    // After "TaskbarCreated": adds a wanted icon again.
    bool reinstall();
    // Takes the icon away; nothing when none is wanted.
    void remove();

    bool isWanted() const { return m_bWanted; }
    bool isShown() const { return m_bShown; }
    const NOTIFYICONDATAW& getData() const { return m_TrayIconData; }

private:
    NOTIFYICONDATAW m_TrayIconData = {};
    bool m_bWanted = false;
    bool m_bShown = false;
    NotifyFunc m_Notify;
};

// The texts of the tray menu, from the language group "tray".
struct TrayMenuTexts {
    std::wstring show;       // key "show"
    std::wstring startupOn;  // key "startupon": when no start-up shortcut exists
    std::wstring startupOff; // key "startupoff": when it exists
    std::wstring exit;       // key "exit"

    static TrayMenuTexts fromLang(tz2::Lang& lang);
};

// A new popup menu with "show" (32769), the start-up item (32770) and
// "exit" (32771); null when no menu can be made. The caller destroys it.
HMENU buildTrayMenu(const TrayMenuTexts& texts, bool startupShortcutExists);

// Tracks the menu at the cursor, bottom-aligned, owned by `owner`. The owner
// is brought to the front first and sent WM_NULL afterwards, so that a click
// outside the menu closes it. The chosen command reaches the owner as
// WM_COMMAND.
void trackTrayMenu(HWND owner, HMENU menu);
