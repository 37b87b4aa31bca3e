// The window procedure of the helper window.
//
// It turns Windows messages into calls on the window application's window
// part: mouse and keyboard input (which fire events), activation, geometry,
// file drops, clipboard changes and the desktop's tray commands. While the
// application does not run (before the main loop and after quit) every
// message goes to DefWindowProcW unchanged.
//
// The skip flag tells the message pump that the last dispatched message was
// typing (key auto-repeat, WM_CHAR, system keys): the run loop then skips the
// update and the drawing of that turn. Main thread only.
#pragma once

#include <windows.h>

namespace tz2 {

class Window;

LRESULT CALLBACK mainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The message table itself, on a given window part; `mainWindowProc` calls
// it with the running window application.
LRESULT handleWindowMessage(Window& window, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

bool isSkipFlagSet();
void setSkipFlag(bool skip);

// The tray callback message of the desktop.
constexpr UINT kTrayCallbackMessage = WM_APP;

// Asks for a screenshot of the next frame into the file the command line
// named for it (`--screenshot-on-request`); nothing without one. A test hook:
// another process posts it to the helper window.
constexpr UINT kScreenshotRequestMessage = WM_APP + 1;

// Posted to the helper window by a background worker that has a result or
// saw a change while none was waiting. It carries nothing: receiving it ends
// the blocking wait of the message pump, so the loop runs one turn and the
// update collects what is waiting.
constexpr UINT kWorkerWakeMessage = WM_APP + 2;

// Posted to the helper window where one of the program's dialogs or boxes
// ended: once the ending is through, the helper window takes the activation
// back and stands above the desktop again (`Window::restoreAboveDesktop`).
constexpr UINT kRestoreAboveDesktopMessage = WM_APP + 3;

// The tray menu's commands (WM_COMMAND ids).
constexpr UINT kTrayCommandShow = 32769;
constexpr UINT kTrayCommandToggleStartup = 32770;
constexpr UINT kTrayCommandExit = 32771;

// The shell's registered "TaskbarCreated" message, which every top-level
// window receives when the taskbar (re)starts: notification icons must be
// added again then. Registered on first use; 0 when registering failed.
UINT taskbarCreatedMessage();

} // namespace tz2
