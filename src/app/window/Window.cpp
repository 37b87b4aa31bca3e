/*
 * Attaches to the shell's desktop view, lays a helper popup over the work area and manages that
 * popup's place in the z-order. attachToDesktop must succeed first: it stores the view that
 * createHelperWindow measures and uses as owner, and the host window that placeAboveDesktop works
 * against. destroyHelperWindow and restoreFolderView undo the two steps separately, and both
 * tolerate being called when there is nothing to undo.
 */
#include "app/window/Window.h"

#include "app/events/CommandEvent.h"
#include "app/events/EventId.h"
#include "app/window/HelperPlacement.h"
#include "app/window/WindowProc.h"
#include "fund/debug/Assert.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/io/file/logger/MessageBoxFunction.h"

#include <shellapi.h>

namespace tz2 {
namespace {

// Set together with m_Hwnd on a successful attach, so that code without a Window object can reach
// the view.
HWND g_DesktopView = nullptr;

} // namespace

HWND getDesktopViewHandle() { return g_DesktopView; }

bool isRunningOnWine()
{
    // ntdll is mapped into every Windows process, so its handle is only looked up; no reference is
    // taken and none has to be released.
    HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

bool measureTaskbar(RECT& out)
{
    HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
    RECT rect;
    if (!taskbar || !GetWindowRect(taskbar, &rect)) return false;
    if (rect.right <= rect.left || rect.bottom <= rect.top) return false;
    // Written only once every check has passed; on false the caller's rectangle is untouched.
    out = rect;
    return true;
}

bool Window::attachToDesktop(int style, int x, int y, int width, int height, int showCommand, bool fullscreen)
{
    m_iStyle = style;
    m_iX = x;
    m_iY = y;
    m_iWidth = (width == -1 || fullscreen) ? GetSystemMetrics(SM_CXSCREEN) : width;
    m_iHeight = (height == -1 || fullscreen) ? GetSystemMetrics(SM_CYSCREEN) : height;
    m_iShowCommand = showCommand;
    m_bFullscreen = fullscreen;

    // The shell may host the view in a top-level window other than Progman. The search starts
    // there and climbs the z-order, as GW_HWNDPREV answers the window above, until a candidate has
    // the view as a child.
    HWND candidate = FindWindowW(L"Progman", L"Program Manager");
    while (candidate) {
        // Stored before the test, so that on success host and view belong together.
        m_DesktopHost = candidate;
        HWND view = FindWindowExW(candidate, nullptr, L"SHELLDLL_DefView", nullptr);
        if (view) {
            m_Hwnd = view;
            g_DesktopView = view;
            m_FolderView = FindWindowExW(view, nullptr, L"SysListView32", L"FolderView");
            if (m_FolderView) {
                ShowWindow(m_FolderView, SW_HIDE);
                m_bFolderViewHidden = true;
            }
            return true;
        }
        candidate = GetWindow(candidate, GW_HWNDPREV);
    }
    return false;
}

void Window::restoreFolderView()
{
    if (!m_bFolderViewHidden) return;
    // Clearing the flag first makes a second call do nothing. The IsWindow test covers a shell
    // that has ended and taken its list window along.
    m_bFolderViewHidden = false;
    if (m_FolderView && IsWindow(m_FolderView)) ShowWindow(m_FolderView, SW_SHOW);
}

bool Window::createHelperWindow()
{
    const std::wstring className = m_Title + L"helper";
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_OWNDC;
    wc.lpfnWndProc = &mainWindowProc;
    wc.lpszMenuName = L"";
    wc.lpszClassName = className.c_str();
    // A second window of the same process finds the class registered already.
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;

    // Replaces the size requested at the attach with the view's real rectangle, from which the
    // placement is computed.
    updateGeometry();
    RECT taskbar;
    const bool hasTaskbar = measureTaskbar(taskbar);
    const RectInt taskbarRect(taskbar.left, taskbar.top, taskbar.right, taskbar.bottom);
    const HelperPlacement placement =
        computeHelperPlacement(RectInt(m_iX, m_iY, m_iX + m_iWidth, m_iY + m_iHeight), GetSystemMetrics(SM_CYSCREEN),
                               hasTaskbar ? &taskbarRect : nullptr);
    m_iHelperX = placement.x;
    m_iHelperY = placement.y;
    m_iHelperWidth = placement.width;
    m_iHelperHeight = placement.height;
    m_iTaskbarEdge = placement.taskbarEdge;

    // For a WS_POPUP window the parent argument names the owner: the helper keeps screen
    // coordinates, stays above the view in z-order and is destroyed along with it.
    m_HelperHwnd =
        CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_ACCEPTFILES, className.c_str(), className.c_str(), WS_POPUP,
                        m_iHelperX, m_iHelperY, m_iHelperWidth, m_iHelperHeight, m_Hwnd, nullptr, nullptr, nullptr);
    if (!m_HelperHwnd) return false;
    // The boxes of this thread stand in front of it from now on.
    setBoxOwner(m_HelperHwnd);
    ShowWindow(m_HelperHwnd, m_iShowCommand);
    UpdateWindow(m_HelperHwnd);

    // Windows requires the size field to be set before the call. If the call fails, the zeroed
    // major version leads to the branch without a clipboard listener.
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    GetVersionExW(&version);
#pragma GCC diagnostic pop
    Logger& log = getLogger();
    if (version.dwMajorVersion >= 6) {
        log.write("Windows 7 or higher: ")
            .write(version.dwMajorVersion)
            .write(",")
            .write(version.dwMinorVersion)
            .endLine();
        // The result is kept so that destroyHelperWindow removes only a registration that was
        // made.
        m_bClipboardListener = AddClipboardFormatListener(m_HelperHwnd) != FALSE;
    } else {
        log.write("Windows XP: ").write(version.dwMajorVersion).write(",").write(version.dwMinorVersion).endLine();
    }
    // Comes after ShowWindow, which can raise the new window.
    sendToBottom();
    return true;
}

void Window::destroyHelperWindow()
{
    if (m_HelperHwnd) {
        // The listener and the box owner are given up while the handle is still valid. The owner
        // is cleared only if it is still this window, so another one set since then survives.
        if (m_bClipboardListener) RemoveClipboardFormatListener(m_HelperHwnd);
        m_bClipboardListener = false;
        if (getBoxOwner() == m_HelperHwnd) setBoxOwner(nullptr);
        DestroyWindow(m_HelperHwnd);
        m_HelperHwnd = nullptr;
    }
    // Runs even without a helper window, so the view is repainted in either case.
    if (m_Hwnd && IsWindow(m_Hwnd)) InvalidateRect(m_Hwnd, nullptr, TRUE);
}

void Window::enableDragAndDrop(bool on)
{
    TZ2_ASSERT(m_Hwnd != nullptr, "Error in Window::enableDragAndDrop. Create window first.");
    if (m_Hwnd) DragAcceptFiles(m_Hwnd, on ? TRUE : FALSE);
}

void Window::updateGeometry()
{
    // Without a view, or when the query fails, the previous values remain.
    if (!m_Hwnd) return;
    WINDOWINFO info = {};
    info.cbSize = sizeof(info);
    if (!GetWindowInfo(m_Hwnd, &info)) return;
    m_iX = info.rcWindow.left;
    m_iY = info.rcWindow.top;
    m_iWidth = info.rcWindow.right - info.rcWindow.left;
    m_iHeight = info.rcWindow.bottom - info.rcWindow.top;
    // GetWindowInfo reports the client rectangle in screen coordinates too, so this origin is not
    // 0, 0 relative to the view.
    m_iClientX = info.rcClient.left;
    m_iClientY = info.rcClient.top;
    m_iClientWidth = info.rcClient.right - info.rcClient.left;
    m_iClientHeight = info.rcClient.bottom - info.rcClient.top;
}

void Window::placeAboveDesktop()
{
    if (!m_HelperHwnd || !m_DesktopHost) return;
    // SetWindowPos puts a window below the one it is given, so the helper goes behind the host's
    // upper neighbour: from A, host to A, helper, host. With no neighbour above, HWND_TOP does the
    // same.
    HWND before = GetWindow(m_DesktopHost, GW_HWNDPREV);
    // Directly above it already: nothing to move (a window is never put
    // behind itself).
    if (before == m_HelperHwnd) return;
    SetWindowPos(m_HelperHwnd, before ? before : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void Window::restoreAboveDesktop()
{
    if (!m_HelperHwnd || !IsWindowVisible(m_HelperHwnd)) return;
    HWND active = GetForegroundWindow();
    // No foreground window at all counts as the desktop, since Windows reports none while
    // activation is changing hands. GA_ROOT follows parents but not owners, so a dialog owned by
    // the helper is its own root and ends the function here.
    const bool desktopActive =
        !active || active == m_HelperHwnd || (m_DesktopHost && GetAncestor(active, GA_ROOT) == m_DesktopHost);
    if (!desktopActive) return;
    placeAboveDesktop();
    if (active != m_HelperHwnd) SetForegroundWindow(m_HelperHwnd);
}

void Window::restoreAboveDesktopSoon()
{
    // Posted rather than sent, so the caller finishes its own work before the message is handled.
    if (m_HelperHwnd) PostMessageW(m_HelperHwnd, kRestoreAboveDesktopMessage, 0, 0);
}

void Window::sendToBottom()
{
    if (!m_HelperHwnd) return;
    // SWP_NOACTIVATE leaves the focus where it is while the window drops.
    SetWindowPos(m_HelperHwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
}

void Window::onCommand(WPARAM command)
{
    // The event is a local object and is gone once this method returns.
    CommandEvent event(this, static_cast<std::uintptr_t>(command));
    events::Manager::fire(EventId::Command, event);
}

void Window::checkMenuItem(int commandId, bool checked)
{
    HMENU menu = m_HelperHwnd ? GetMenu(m_HelperHwnd) : nullptr;
    // Neither flag value includes MF_BYPOSITION, so the item is found by its command id, in
    // submenus as well.
    if (menu) CheckMenuItem(menu, static_cast<UINT>(commandId), checked ? MF_CHECKED : MF_UNCHECKED);
}

} // namespace tz2
