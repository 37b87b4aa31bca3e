// Dialogs centred on the work area of the monitor that holds the pointer:
// the rectangle work, the move of a window there, and the hook procedures
// that do the same for the system's colour, font and file dialogs, which
// otherwise open where the system puts them. Main thread only.
#pragma once

#include "fund/math/Rect.h"

#include <windows.h>

namespace tz2 {

// A rectangle of the size centred on the area; one larger than the area
// starts at its top-left corner.
RectInt centredIn(const RectInt& area, int width, int height);

// The work area of the monitor under the pointer (the primary monitor's
// when there is no pointer position).
RectInt pointerWorkArea();

// Moves the window (its size kept) centred onto the pointer's work area.
void centreOnPointerMonitor(HWND window);

// The hook of ChooseColorW (CC_ENABLEHOOK) and ChooseFontW (CF_ENABLEHOOK):
// the dialog is centred as it opens; everything else is left to the dialog.
UINT_PTR CALLBACK centringDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The hook of an explorer-style open or save dialog (OFN_EXPLORER |
// OFN_ENABLEHOOK): its window is a child of the dialog, which is centred
// once the dialog has laid itself out.
UINT_PTR CALLBACK centringFileDialogHook(HWND child, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace tz2
