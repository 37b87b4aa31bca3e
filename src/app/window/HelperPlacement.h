// Where the helper window goes: over the desktop's work area, the screen
// minus the taskbar.
//
// A pure computation over the attached view's outer rectangle, the screen
// height and the taskbar's window rectangle (all in screen pixels), so that
// every taskbar edge can be checked without a shell.
#pragma once

#include "fund/math/Rect.h"

namespace tz2 {

// Where the taskbar lies, as the renderer and the desktop read it.
enum TaskbarEdge : int { TaskbarBottom = 0, TaskbarTop = 1, TaskbarLeft = 2, TaskbarRight = 3 };

struct HelperPlacement {
    // Screen pixels.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int taskbarEdge = TaskbarBottom;
};

// `taskbar` is null when there is no taskbar window or its rectangle could
// not be read. A taskbar with an empty rectangle counts as missing: the
// helper then covers the whole view with edge 0. When the view is already
// shorter than the screen, the shell has left room for the taskbar and the
// helper takes the view as it is (edge 0). Otherwise a vertical taskbar
// whose left edge is at 10 or more is on the right, one further left on the
// left; a horizontal one whose top edge is at 10 or more is at the bottom,
// else at the top. The helper gives up the taskbar's side of the view, and
// for a left or top taskbar it ends where the view ends.
HelperPlacement computeHelperPlacement(const RectInt& view, int screenHeight, const RectInt* taskbar);

} // namespace tz2
