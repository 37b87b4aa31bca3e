/*
 * Works out where a window must sit to be centred on the monitor under the pointer, and moves it
 * there. Both hooks end in centreOnPointerMonitor, which measures the window, asks pointerWorkArea
 * for the target and leaves the arithmetic to centredIn. The hooks differ in the message they wait
 * for and in the window they pass on.
 */
#include "app/DialogCentring.h"

#include <commdlg.h>

#include <algorithm>

namespace tz2 {

RectInt centredIn(const RectInt& area, int width, int height)
{
    // An area from 100 to 1100 and a width of 400 give 100 + 600 / 2 = 400. A width of 1200 gives
    // 100 - 100 = 0, which the max below lifts back to 100.
    const int left = area.left + (area.right - area.left - width) / 2;
    const int top = area.top + (area.bottom - area.top - height) / 2;
    return RectInt(std::max(area.left, left), std::max(area.top, top), std::max(area.left, left) + width,
                   std::max(area.top, top) + height);
}

RectInt pointerWorkArea()
{
    POINT pointer = {};
    HMONITOR monitor = GetCursorPos(&pointer) ? MonitorFromPoint(pointer, MONITOR_DEFAULTTONEAREST)
                                              : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info = {};
    // GetMonitorInfoW fails unless the size is filled in first.
    info.cbSize = sizeof(info);
    if (!monitor || !GetMonitorInfoW(monitor, &info)) {
        RECT work = {};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        return RectInt(work.left, work.top, work.right, work.bottom);
    }
    return RectInt(info.rcWork.left, info.rcWork.top, info.rcWork.right, info.rcWork.bottom);
}

void centreOnPointerMonitor(HWND window)
{
    RECT now = {};
    if (!window || !GetWindowRect(window, &now)) return;
    const RectInt centred = centredIn(pointerWorkArea(), now.right - now.left, now.bottom - now.top);
    // SWP_NOSIZE makes the call ignore the two zeros.
    SetWindowPos(window, nullptr, centred.left, centred.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

UINT_PTR CALLBACK centringDialogHook(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG) return 0;
    centreOnPointerMonitor(dialog);
    // The dialog still sets its default focus.
    return TRUE;
}

UINT_PTR CALLBACK centringFileDialogHook(HWND child, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == CDN_INITDONE)
        centreOnPointerMonitor(GetParent(child));
    return 0;
}

} // namespace tz2
