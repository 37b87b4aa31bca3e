// Where the program's dialogs open: on the work area of the monitor that
// holds the pointer, centred, or, for a dialog shown beside others of the
// program's, where it covers none of them (or the least of them when the
// work area has no room for that). The placing itself is plain rectangle
// work in pixels, kept apart from the windows; the centring itself is
// app/DialogCentring.h. Main thread only.
#pragma once

#include "app/DialogCentring.h"
#include "fund/math/Rect.h"

#include <windows.h>

#include <vector>

namespace tz2 {

// A rectangle of the size within the area that overlaps none of `others`,
// tried in this order: centred, then beside each other rectangle (right,
// left, below, above), then in the area's corners; the first that overlaps
// nothing wins. Without one, the candidate that overlaps the others least
// (by area; the first of equals).
RectInt placeApart(const RectInt& area, int width, int height, const std::vector<RectInt>& others);

// Moves the window (its size kept) onto the pointer's work area, apart from
// the given windows (those not shown or gone are passed over).
void placeApartOnPointerMonitor(HWND window, const std::vector<HWND>& others);

} // namespace tz2
