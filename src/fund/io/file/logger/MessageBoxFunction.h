// The one replaceable message-box function of the engine. Every error box of
// the engine and of the start-up goes through `tz2::messageBoxFunction`; tests
// replace it so that no test can block on a modal box.
#pragma once

#include <string>

namespace tz2 {

// caption, text, type (MessageBoxW's type flags; 16 = error icon, OK button);
// answers the box's result.
using MessageBoxFunc = int (*)(const std::wstring& caption, const std::wstring& text, int type);

// Shows a standard Windows message box with no owner window.
int showMessageBox(const std::wstring& caption, const std::wstring& text, int type);

extern MessageBoxFunc messageBoxFunction;

} // namespace tz2
