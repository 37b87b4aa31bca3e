// The one replaceable message-box function of the engine. Every error box of
// the engine and of the start-up, and every question box of the program,
// goes through `tz2::messageBoxFunction`; tests replace it so that no test
// can block on a modal box.
//
// A box belongs to the window set as the box owner of the thread that shows
// it (the program's helper window on the main thread, once it exists): an
// owned box stays in front of its owner, keeps it disabled while it is up
// (a click on the owner never hides the box) and hands the activation back
// to it when it closes. Threads without an owner show boxes of their own.
#pragma once

#include <string>

struct HWND__;

namespace tz2 {

// caption, text, type (MessageBoxW's type flags; 16 = error icon, OK button);
// answers the box's result.
using MessageBoxFunc = int (*)(const std::wstring& caption, const std::wstring& text, int type);

// Shows a standard Windows message box owned by the calling thread's box
// owner (none when it has none).
int showMessageBox(const std::wstring& caption, const std::wstring& text, int type);

extern MessageBoxFunc messageBoxFunction;

// The window the modal boxes and dialogs shown on the calling thread belong
// to; null (the default) for none. Kept per thread.
void setBoxOwner(HWND__* owner);
HWND__* getBoxOwner();

} // namespace tz2
