// Tarvek's overlays: the centred message, the info panel and the hover help.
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

// The message box of the scene, centred on the monitor under the pointer
// or beside the program's dialogs that would cover it there; dropped while
// another is shown. Its fades keep frames coming, its hold does not: the
// deadline timer wakes the loop for the fade out
// (`CentredMessage::millisecondsToDeadline`).
void Tarvek::showCentredMessage(const std::wstring& text, float milliseconds)
{
    OverlayScreen screen = overlayScreen(*this, m_Monitors, m_SceneHost, m_Mouse.view());
    screen.dialogs = dialogsOnScreen(m_Shell.dialogs(), screenToRenderer());
    if (!m_Overlays.m_CentredMessage.show(text, milliseconds, screen)) return;
    // Shown from an input handler or from a late phase of the update: the
    // fade in needs the frames that follow.
    m_FrameFlags.m_bAnimating = true;
    setKeepRunning(true);
}

// The same with the text of `key` in the language group `group`; a null
// key (a command with nothing to tell) shows nothing.
void Tarvek::showCentredMessage(const wchar_t* group, const wchar_t* key, float milliseconds)
{
    if (!key) return;
    m_Lang.selectGroup(group);
    showCentredMessage(m_Lang.getText(key), milliseconds);
}

// Starts the fade out now (a click, a camera move).
void Tarvek::hideCentredMessage()
{
    if (!m_Overlays.m_CentredMessage.hide()) return;
    m_FrameFlags.m_bAnimating = true;
    setKeepRunning(true);
}

void Tarvek::updateCentredMessage()
{
    if (m_Overlays.m_CentredMessage.update()) m_FrameFlags.m_bAnimating = true;
}

void Tarvek::showFileInfoPanel(const std::wstring& text)
{
    if (m_Overlays.m_InfoPanel.show(text, overlayScreen(*this, m_Monitors, m_SceneHost, m_Mouse.view())))
        m_FrameFlags.m_bAnimating = true;
}

void Tarvek::hideFileInfoPanel()
{
    if (m_Overlays.m_InfoPanel.hide()) m_FrameFlags.m_bAnimating = true;
}

void Tarvek::updateFileInfoPanel() { m_Overlays.m_InfoPanel.update(); }

// The info panel follows the frame's panel text: a changed text hides it
// for one frame, an unchanged one leaves it alone.
void Tarvek::showInfoPanelText(const std::wstring& text)
{
    if (m_Overlays.m_InfoPanel.follow(text, overlayScreen(*this, m_Monitors, m_SceneHost, m_Mouse.view())))
        m_FrameFlags.m_bAnimating = true;
}

// The hover help next to the pointer; the empty text hides it.
void Tarvek::setHelpText(const std::wstring& text)
{
    m_Overlays.m_HoverHelp.set(text, overlayScreen(*this, m_Monitors, m_SceneHost, m_Mouse.view()));
}
