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

} // namespace tz2
