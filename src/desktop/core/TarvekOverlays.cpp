// Tarvek's side of the overlays: where they go (the monitor under the pointer, the taskbar, the program's dialogs on screen).
#include "desktop/core/Tarvek.h"

#include "app/input/Mouse.h"
#include "scene/SceneHost.h"
#include "scene/graphic/Sprite.h"

#include <optional>
#include <vector>

namespace {

// The monitor under the pointer (the camera's, in renderer pixels; the
// renderer's area of `host` without one) and the pointer, for the overlays
// to place themselves; the taskbar is the caller's to fill in.
OverlayScreen overlayScreen(const tz2::Vector2Float& pointer, const DesktopCamera& camera, const tz2::SceneHost& host,
                            const InputView& input)
{
    OverlayScreen screen;
    // The monitor the camera fits its jumps into: the monitors' rectangles
    // in renderer pixels, as the pointer is.
    const std::optional<tz2::RectInt> monitor = camera.monitorRectAtPointer();
    screen.monitor = monitor ? *monitor : tz2::RectInt(0, 0, host.getRendererWidth(), host.getRendererHeight());
    screen.firstMonitor = camera.monitorAtPointer() == 0;
    screen.pointer = pointer;
    screen.pointerHeld = input.pointerHeld;
    screen.heldPointer = input.heldPointer;
    return screen;
}

// The renderer's size (as the window's mouse answers it), the monitor
// under the pointer and the top bar's quit button, for the corner label.
CornerLabelScreen cornerLabelScreen(const tz2::input::Mouse& window, const DesktopCamera& camera,
                                    const TopBarState& bar)
{
    CornerLabelScreen screen;
    if (!window.getRendererSize(screen.width, screen.height)) return CornerLabelScreen{};
    if (const std::optional<tz2::RectInt> monitor = camera.monitorRectAtPointer()) {
        screen.hasMonitor = true;
        screen.monitorRight = monitor->right;
    }
    const tz2::Sprite* quit = bar.m_pBarCloseSprite.get();
    if (quit && quit->isVisible()) screen.keepClear = quit->getUVPosSize();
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
    calls.screen = [this] {
        OverlayScreen screen = overlayScreen(getNormalizedPosition(), m_Camera, m_SceneHost, m_Input.mouse().view());
        screen.taskbarEdge = getTaskbarEdge();
        screen.taskbarWidth = getTaskbarWidth();
        screen.taskbarHeight = getTaskbarHeight();
        return screen;
    };
    calls.dialogsOnScreen = [this] { return dialogsOnScreen(m_Shell.dialogs(), m_Camera.screenToRenderer()); };
    calls.cornerLabelScreen = [this] { return cornerLabelScreen(*this, m_Camera, m_Frame.topBar().state()); };
    calls.keepRunning = [this] { setKeepRunning(true); };
    return calls;
}
