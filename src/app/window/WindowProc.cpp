/*
 * Translates Windows messages into calls on a Window object. mainWindowProc is the entry point: it
 * looks up the running application and hands the message, with the application as its Window base,
 * to handleWindowMessage, whose switch picks the handler. Cases that need several steps go through
 * small helpers for activation, lost mouse capture and file drops. The shared state is one skip
 * flag, which the typing cases raise here and which is read and changed through isSkipFlagSet and
 * setSkipFlag. The value returned to Windows also decides whether default processing happens,
 * since most cases return without calling DefWindowProcW.
 */
#include "app/window/WindowProc.h"

#include "app/WindowApplication.h"
#include "app/window/Window.h"
#include "fund/math/Vector2.h"

#include <shellapi.h>

#include <vector>

namespace tz2 {
namespace {

// The message cases only ever raise this flag; lowering it takes a call of setSkipFlag(false),
// otherwise it stays set across later messages.
bool g_bSkip = false;

int lowX(LPARAM lParam) { return static_cast<int>(LOWORD(lParam)); }

int highY(LPARAM lParam) { return static_cast<int>(HIWORD(lParam)); }

// Bit 30 of a key-down lParam tells whether the key was already down before this message, so it is
// 0 for the first press and 1 for auto-repeat.
bool isRepeat(LPARAM lParam) { return (lParam & (LPARAM(1) << 30)) != 0; }

void hideCursorUnlessWanted(Window& window)
{
    if (!window.isShowWindowsCursor()) window.hideSystemCursor();
}

void showCursorIfWanted(Window& window)
{
    if (window.isShowWindowsCursor()) window.showSystemCursor();
}

void activate(Window& window, HWND hwnd, bool active)
{
    // A message for a handle other than the helper window or the main handle changes neither the
    // active state nor the cursor.
    if (hwnd != window.getHelperHwnd() && hwnd != window.getHwnd()) return;
    window.setActive(active);
    if (active)
        hideCursorUnlessWanted(window);
    else
        showCursorIfWanted(window);
}

// Another window took the capture (or it was released): a button held until
// now can no longer report its release, so it is released here. The mouse's
// own release after one button's up is no loss: the other buttons still held
// report their own release.
void releaseHeldButtons(Window& window, HWND newCapture)
{
    // A null newCapture means that no window holds the capture now, and it counts as lost; only
    // the helper window taking it keeps the buttons held.
    if (newCapture && newCapture == window.getHelperHwnd()) return;
    if (window.isReleasingCapture()) return;
    if (window.isLeftDown()) window.onLeftUp();
    if (window.isMiddleDown()) window.onMiddleUp();
    if (window.isRightDown()) window.onRightUp();
}

void dropFiles(Window& window, HDROP drop)
{
    POINT point = {};
    DragQueryPoint(drop, &point);
    // The index 0xFFFFFFFF asks for the number of files instead of a name.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    window.onDropBegin(Vector2Float(static_cast<float>(point.x), static_cast<float>(point.y)));
    for (UINT index = 0; index < count; ++index) {
        // With a null buffer the call returns the length without the terminator, so a path of 10
        // characters needs a buffer of 11.
        const UINT length = DragQueryFileW(drop, index, nullptr, 0);
        if (length == 0) continue;
        std::vector<wchar_t> path(length + 1, L'\0');
        if (DragQueryFileW(drop, index, path.data(), length + 1) != 0) window.onDropFile(path.data());
    }
    // This frees the memory behind the drop handle, so it has to follow the last query. onDropEnd
    // needs no handle and runs even when no file was delivered, which keeps it paired with
    // onDropBegin.
    DragFinish(drop);
    window.onDropEnd();
}

} // namespace

UINT taskbarCreatedMessage()
{
    // The static local registers the message once, and later calls return the stored number,
    // including a 0 from a failed registration.
    static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return message;
}

bool isSkipFlagSet() { return g_bSkip; }

void setSkipFlag(bool skip) { g_bSkip = skip; }

LRESULT CALLBACK mainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowApplication* application = getApplication();
    // Windows sends messages while a window is still being created, so the application can be
    // missing or not running here.
    if (!application || !application->isRunning()) return DefWindowProcW(hwnd, message, wParam, lParam);
    return handleWindowMessage(*application, hwnd, message, wParam, lParam);
}

LRESULT handleWindowMessage(Window& window, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
    case WM_CLOSE:
    case WM_QUIT:
    case WM_NCDESTROY:
        // Returning 0 for WM_CLOSE keeps DefWindowProcW from destroying the window by itself; what
        // happens on closing is left to onClose.
        window.onClose();
        return 0;
    case WM_MOVE:
    case WM_WINDOWPOSCHANGED:
        // Because WM_WINDOWPOSCHANGED does not reach DefWindowProcW, Windows does not derive
        // WM_MOVE and WM_SIZE from it; the geometry has to be refreshed here.
        window.updateGeometry();
        return 0;
    case WM_ACTIVATE:
        // Click activation is activation too; only WA_INACTIVE deactivates.
        activate(window, hwnd, LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_ACTIVATEAPP:
        activate(window, hwnd, wParam != FALSE);
        return 0;
    case WM_COMMAND:
        // The low word holds the command id, the high word tells where the command came from. Tray
        // commands also go on to onCommand below, with the whole wParam.
        switch (LOWORD(wParam)) {
        case kTrayCommandShow:
            window.onTrayShow();
            break;
        case kTrayCommandToggleStartup:
            window.onTrayToggleStartup();
            break;
        case kTrayCommandExit:
            window.onTrayExit();
            break;
        default:
            break;
        }
        window.onCommand(wParam);
        return 0;
    case WM_SETFOCUS:
        static_cast<input::Keyboard&>(window).activate();
        return 0;
    case WM_KILLFOCUS:
        static_cast<input::Keyboard&>(window).deactivate();
        return 0;
    case WM_KEYDOWN:
        if (isRepeat(lParam))
            setSkipFlag(true);
        else
            window.onKeyDown(static_cast<int>(wParam));
        // Key strokes are reported for repeats as well, while onKeyDown fires only for the first
        // press; a held key gives one down and many strokes.
        window.onKeyStroke(static_cast<int>(wParam));
        return 1;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        window.onKeyUp(static_cast<int>(wParam));
        return 1;
    case WM_CHAR:
        setSkipFlag(true);
        window.onChar(static_cast<int>(wParam));
        return 1;
    // System keys end here without DefWindowProcW, so its own handling, such as Alt+F4 closing the
    // window, does not take place. Unlike WM_KEYDOWN, no key stroke is reported.
    case WM_SYSKEYDOWN:
        if (isRepeat(lParam))
            setSkipFlag(true);
        else
            window.onKeyDown(static_cast<int>(wParam));
        return 1;
    case WM_SYSCHAR:
        // Swallowing the character keeps DefWindowProcW from looking for a menu mnemonic and
        // beeping when there is none.
        setSkipFlag(true);
        return 1;
    case WM_CAPTURECHANGED:
        releaseHeldButtons(window, reinterpret_cast<HWND>(lParam));
        return 1;
    case WM_MOUSEMOVE: {
        // A tracking request is used up once its hover or leave message has been sent, so every
        // move asks again; without this WM_MOUSEHOVER and WM_MOUSELEAVE would stop coming.
        TRACKMOUSEEVENT track = {};
        track.cbSize = sizeof(track);
        track.dwFlags = TME_HOVER | TME_LEAVE;
        track.hwndTrack = hwnd;
        track.dwHoverTime = 100;
        TrackMouseEvent(&track);
        window.onMove(lowX(lParam), highY(lParam));
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        window.placeAboveDesktop();
        // The down handlers take no coordinates, so the position of the press is stored before
        // they run.
        window.setPosition(lowX(lParam), highY(lParam));
        if (message == WM_LBUTTONDOWN)
            window.onLeftDown();
        else if (message == WM_RBUTTONDOWN)
            window.onRightDown();
        else
            window.onMiddleDown();
        return 0;
    case WM_LBUTTONUP:
        window.onLeftUp();
        return 0;
    case WM_RBUTTONUP:
        window.onRightUp();
        return 0;
    case WM_MBUTTONUP:
        window.onMiddleUp();
        return 0;
    case WM_LBUTTONDBLCLK:
        window.onLeftDoubleClick(lowX(lParam), highY(lParam));
        return 0;
    case WM_RBUTTONDBLCLK:
        window.onRightDoubleClick(lowX(lParam), highY(lParam));
        return 0;
    case WM_MBUTTONDBLCLK:
        window.onMiddleDoubleClick(lowX(lParam), highY(lParam));
        return 0;
    case WM_MOUSEWHEEL:
        // Only the direction is passed on, not the distance: a delta of 120 gives 1, while -120
        // reads as 65416 in the unsigned high word and gives -1.
        window.onWheel(HIWORD(wParam) < 5000 ? 1 : -1);
        return 0;
    case WM_XBUTTONDOWN:
        window.onXDown(static_cast<short>(HIWORD(wParam)));
        hideCursorUnlessWanted(window);
        return 0;
    case WM_XBUTTONUP:
        window.onXUp(static_cast<short>(HIWORD(wParam)));
        hideCursorUnlessWanted(window);
        return 0;
    case WM_XBUTTONDBLCLK: {
        const int button = static_cast<short>(HIWORD(wParam));
        window.onXUp(button);
        window.onXDoubleClick(button, lowX(lParam), highY(lParam));
        return 0;
    }
    case WM_DROPFILES:
        dropFiles(window, reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_MOUSEHOVER:
        window.onMouseHover();
        hideCursorUnlessWanted(window);
        return 0;
    case WM_MOUSELEAVE:
        window.onMouseLeave();
        showCursorIfWanted(window);
        return 0;
    case WM_NCMOUSELEAVE:
        showCursorIfWanted(window);
        return 0;
    case WM_CLIPBOARDUPDATE:
        window.onClipboardUpdate();
        return 0;
    case kScreenshotRequestMessage:
        window.onScreenshotRequest();
        return 0;
    case kWorkerWakeMessage:
        // Its turn of the loop is what it is for.
        return 0;
    case kRestoreAboveDesktopMessage:
        window.restoreAboveDesktop();
        return 0;
    case kTrayCallbackMessage:
        // For this message lParam carries the mouse message that happened on the tray icon, not
        // coordinates.
        if (lParam == WM_CONTEXTMENU || lParam == WM_LBUTTONDOWN || lParam == WM_RBUTTONDOWN) window.showTrayMenu(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    default:
        // The number is known only at run time and so cannot be a case label. The test against 0
        // keeps a failed registration from matching WM_NULL, which is 0.
        if (message != 0 && message == taskbarCreatedMessage()) {
            window.onTaskbarCreated();
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace tz2
