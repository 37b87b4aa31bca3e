// Enter and Escape in an edit control of a dialog act once, on the key-down.
//
// Left to itself, a multi-line edit inside a dialog presses the dialog's
// default button on Enter and closes the dialog on Escape, and a procedure
// that acted on every message of the key (key-down, character, key-up)
// would act three times. The filter, put on an edit control, runs its action
// with the key at the key-down and keeps that key-down, its character and
// its key-up from the control; every other key and message goes on
// unchanged. It also asks the dialog manager for the two keys, so that
// IsDialogMessage passes them to the edit. On request it also moves the
// focus on Tab (Shift+Tab: backwards) to the next control of the dialog
// that takes it, as the dialog manager would, for dialogs run by a message
// pump without IsDialogMessage.
//
// The filter lives as long as the control: it is removed, and its action
// freed, when the control is destroyed. The action may destroy the control
// or its dialog. Main thread (the control's thread) only.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace tz2 {

// Called with VK_RETURN or VK_ESCAPE.
using EditKeyAction = std::function<void(int virtualKey)>;

// Puts the filter on the edit control (again: the new action and Tab
// choice replace the old ones); false when `edit` is no window or the
// control could not be subclassed.
bool installEditKeyFilter(HWND edit, EditKeyAction action, bool tabMovesFocus = false);

// The whole text of an edit (or any window), however long: what a filter's
// action reads.
std::wstring getWholeWindowText(HWND window);

} // namespace tz2
