/*
 * Starts from the whole view and cuts off the side the taskbar occupies. Every early return leaves
 * the view uncut, with the bottom edge reported.
 */
#include "app/window/HelperPlacement.h"

namespace tz2 {
namespace {

HelperPlacement wholeView(const RectInt& view)
{
    HelperPlacement placement;
    placement.x = view.left;
    placement.y = view.top;
    placement.width = view.right - view.left;
    placement.height = view.bottom - view.top;
    placement.taskbarEdge = TaskbarBottom;
    return placement;
}

} // namespace

HelperPlacement computeHelperPlacement(const RectInt& view, int screenHeight, const RectInt* taskbar)
{
    HelperPlacement placement = wholeView(view);
    if (placement.height < screenHeight) return placement;
    if (!taskbar) return placement;
    const int barWidth = taskbar->right - taskbar->left;
    const int barHeight = taskbar->bottom - taskbar->top;
    if (barWidth <= 0 || barHeight <= 0) return placement;

    // Shape alone decides the orientation; a square bar counts as horizontal.
    if (barHeight > barWidth) {
        if (taskbar->left >= 10) {
            placement.width -= barWidth;
            placement.taskbarEdge = TaskbarRight;
        } else {
            placement.x = taskbar->right;
            // Measured from the bar's right edge so that the view's right edge stays put: a view
            // from 0 to 1920 and a bar ending at 60 give x = 60 and width 1860.
            placement.width = view.right - taskbar->right;
            placement.taskbarEdge = TaskbarLeft;
        }
    } else {
        if (taskbar->top >= 10) {
            // Only the height shrinks, 1080 to 1040 for a 40 pixel bar; y stays at the view's top.
            placement.height -= barHeight;
            placement.taskbarEdge = TaskbarBottom;
        } else {
            placement.y = taskbar->bottom;
            placement.height = view.bottom - taskbar->bottom;
            placement.taskbarEdge = TaskbarTop;
        }
    }
    return placement;
}

} // namespace tz2
