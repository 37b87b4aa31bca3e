// Tarvek's side of the overlays: where they go (the monitor under the pointer, the taskbar, the program's dialogs on screen).
#include "desktop/core/Tarvek.h"

#include "scene/SceneHost.h"

#include <vector>

namespace {

// The monitor under the pointer (of `monitors`, the application's, in
// virtual-screen pixels; the renderer's area of `host` without them), the
// pointer and the taskbar, for the overlays to place themselves.
OverlayScreen overlayScreen(const Tarvek& app, const std::vector<tz2::RectInt>& monitors, const tz2::SceneHost& host,
                            const InputView& input)
{
    OverlayScreen screen;
    // The monitor the camera fits its jumps into: the monitors' rectangles
    // in renderer pixels, as the pointer is.
    const size_t index = size_t(app.monitorAtPointer());
    if (index < monitors.size())
        screen.monitor = toRendererPixels(monitors[index], app.screenToRenderer());
    else
        screen.monitor = tz2::RectInt(0, 0, host.getRendererWidth(), host.getRendererHeight());
    screen.firstMonitor = index == 0;
    screen.pointer = tz2::Vector2Float(app.getNormalizedX(), app.getNormalizedY());
    screen.pointerHeld = input.pointerHeld;
    screen.heldPointer = input.heldPointer;
    screen.taskbarEdge = app.getTaskbarEdge();
    screen.taskbarWidth = app.getTaskbarWidth();
    screen.taskbarHeight = app.getTaskbarHeight();
    return screen;
}

// The program's dialogs on screen, in renderer pixels.
std::vector<tz2::RectInt> dialogsOnScreen(const DesktopDialogs& dialogs, const ScreenToRenderer& mapping)
{
    std::vector<tz2::RectInt> shown;
    for (HWND dialog : dialogs.openWindows()) {
        if (!IsWindowVisible(dialog) || IsIconic(dialog)) continue;
        RECT r = {};
        GetWindowRect(dialog, &r);
        shown.push_back(toRendererPixels(tz2::RectInt(r.left, r.top, r.right, r.bottom), mapping));
    }
    return shown;
}

} // namespace

// The overlays' screen from the monitors, the camera's mapping, the pointer
// and the taskbar; the dialogs from the shell's open windows; the corner
// label's from the camera.
OverlayCalls Tarvek::overlayCalls()
{
    OverlayCalls calls;
    calls.screen = [this] { return overlayScreen(*this, m_Monitors, m_SceneHost, m_Mouse.view()); };
    calls.dialogsOnScreen = [this] { return dialogsOnScreen(m_Shell.dialogs(), screenToRenderer()); };
    calls.cornerLabelScreen = [this] { return cornerLabelScreen(); };
    calls.keepRunning = [this] { setKeepRunning(true); };
    return calls;
}
