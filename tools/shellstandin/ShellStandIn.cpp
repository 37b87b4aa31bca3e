// Stand-in for the Windows shell's desktop windows, for running Orvide under
// Wine, which has none of them.
//
// Creates the window tree that the desktop attach walk looks for:
//   "Progman" titled "Program Manager" covering the screen
//     "SHELLDLL_DefView"
//       "SysListView32" titled "FolderView" with a few items
// and a "Shell_TrayWnd" taskbar, shown on one screen edge when asked for
// (hidden, and of no size, otherwise), with its notification area.
//
// Usage: ShellStandIn.exe [--taskbar none|bottom|top|left|right] [--size N]
//                         [--log FILE] [--quit-file FILE]
//        ShellStandIn.exe --close-class CLASS
// The second form creates nothing: it posts WM_CLOSE to the first top-level
// window of that class (Orvide's helper window is "Orvidehelper") and exits
// with 0, or with 1 when there is no such window.
// The log receives one line per change of the folder view's visibility
// ("folderview visible" / "folderview hidden"), "ready" once the windows
// exist and "exit" at the end. The program ends on WM_CLOSE to the
// Program Manager window or as soon as the quit file exists.
//
// As the shell's own, the Program Manager window stays at the bottom of the
// z-order: activated (a click, or the owner of a closing dialog handed the
// activation to it) it never rises above another program's window.
//
// The notification area takes Shell_NotifyIconW's requests as the shell's
// does: an icon is added once per window and id, modified, deleted, and
// answers NIM_SETFOCUS and NIM_SETVERSION while it is there; each icon is
// drawn in the "TrayNotifyWnd" child at the taskbar's end, in the order of
// adding, and the mouse on it reaches the icon's window as its callback
// message (the icon's id, the mouse message). An icon whose window is gone
// is dropped when the mouse reaches it. Once the taskbar exists the
// "TaskbarCreated" message goes to every top-level window, so that programs
// that started before add their icons. The log receives
// "notification icon added" and "notification icon removed" for each.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const UINT_PTR kPollTimer = 1;

HWND g_progman = nullptr;
HWND g_defView = nullptr;
HWND g_folderView = nullptr;
HWND g_tray = nullptr;
HWND g_notify = nullptr;
bool g_vertical = false;
std::wstring g_logPath;
std::wstring g_quitPath;
int g_lastVisible = -1;

void logLine(const char* line)
{
    if (g_logPath.empty()) return;
    FILE* f = _wfopen(g_logPath.c_str(), L"ab");
    if (!f) return;
    std::fprintf(f, "%s\n", line);
    std::fclose(f);
}

void pollState()
{
    int visible = IsWindowVisible(g_folderView) ? 1 : 0;
    if (visible != g_lastVisible) {
        g_lastVisible = visible;
        logLine(visible ? "folderview visible" : "folderview hidden");
    }
    if (!g_quitPath.empty() && GetFileAttributesW(g_quitPath.c_str()) != INVALID_FILE_ATTRIBUTES)
        PostMessageW(g_progman, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK progmanProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_TIMER:
        if (wParam == kPollTimer) pollState();
        return 0;
    case WM_WINDOWPOSCHANGING: {
        auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!(position->flags & SWP_NOZORDER)) position->hwndInsertAfter = HWND_BOTTOM;
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK plainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

bool registerClass(const wchar_t* name, WNDPROC proc, HBRUSH background)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return RegisterClassW(&wc) != 0;
}

void addItems(HWND list)
{
    const wchar_t* names[] = {L"Notes.txt", L"Pictures", L"Report.doc", L"Archive.zip"};
    int index = 0;
    for (const wchar_t* name : names) {
        LVITEMW item = {};
        item.mask = LVIF_TEXT;
        item.iItem = index++;
        item.pszText = const_cast<wchar_t*>(name);
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
}

// ---- The notification area -------------------------------------------------

// Wine's Shell_NotifyIconW hands each request to the "Shell_TrayWnd" window
// as WM_COPYDATA: dwData is the NIM_ message, wParam the icon's window, the
// data this record followed by the picture's bits (the mask's rows, then
// the colour's, each row a whole number of 16-bit words). The answer is the
// call's result.
struct TrayRecord {
    uint32_t window;
    uint32_t id;
    uint32_t flags;
    uint32_t callback;
    wchar_t tip[128];
    uint32_t state;
    uint32_t stateMask;
    wchar_t info[256];
    uint32_t timeoutOrVersion;
    wchar_t infoTitle[64];
    uint32_t infoFlags;
    GUID guid;
    uint32_t width;
    uint32_t height;
    uint32_t planes;
    uint32_t bitsPerPixel;
};
static_assert(sizeof(TrayRecord) == 960, "the record as Shell_NotifyIconW sends it");

struct TrayIcon {
    HWND window = nullptr;
    UINT id = 0;
    UINT callback = 0; // none: the mouse on it goes nowhere
    std::wstring tip;
    HICON picture = nullptr; // made from the request's bits; the default picture without
    UINT version = 0;
};

std::vector<TrayIcon> g_icons;
const int kTrayCell = 24; // a small icon and its margin

size_t wordRow(uint32_t bits) { return (bits + 15) / 16 * 2; }

// The picture of the request, or null when its bits do not fit the sizes.
HICON pictureOf(const TrayRecord& record, const unsigned char* bits, size_t size)
{
    const uint32_t width = record.width, height = record.height, bpp = record.bitsPerPixel;
    if (width == 0 || height == 0 || width > 256 || height > 256 || record.planes != 1 || (bpp != 1 && bpp != 4 &&
        bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32))
        return nullptr;
    const size_t mask = wordRow(width) * height;
    const size_t colour = wordRow(width * bpp) * height;
    if (mask + colour != size) return nullptr;
    return CreateIcon(GetModuleHandleW(nullptr), int(width), int(height), BYTE(record.planes), BYTE(bpp), bits,
                      bits + mask);
}

void applyRequest(TrayIcon& icon, const TrayRecord& record, const unsigned char* bits, size_t size)
{
    if (record.flags & NIF_MESSAGE) icon.callback = record.callback;
    if (record.flags & NIF_TIP) {
        size_t length = 0;
        while (length < 128 && record.tip[length]) ++length;
        icon.tip.assign(record.tip, length);
    }
    if (record.flags & NIF_ICON) {
        if (icon.picture) DestroyIcon(icon.picture);
        icon.picture = pictureOf(record, bits, size);
    }
}

// The notification area's size for its icons, at the taskbar's end.
void layOutNotifyArea()
{
    if (!g_tray || !g_notify) return;
    RECT bar = {};
    GetClientRect(g_tray, &bar);
    const int length = int(g_icons.size()) * kTrayCell + 4;
    if (g_vertical)
        SetWindowPos(g_notify, nullptr, 0, bar.bottom - length, bar.right, length, SWP_NOZORDER | SWP_NOACTIVATE);
    else
        SetWindowPos(g_notify, nullptr, bar.right - length, 0, length, bar.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(g_notify, nullptr, TRUE);
}

void removeIcon(size_t index)
{
    if (g_icons[index].picture) DestroyIcon(g_icons[index].picture);
    g_icons.erase(g_icons.begin() + long(index));
    logLine("notification icon removed");
    layOutNotifyArea();
}

LRESULT takeTrayRequest(HWND from, const COPYDATASTRUCT& data)
{
    if (data.cbData < sizeof(TrayRecord) || !data.lpData) return FALSE;
    TrayRecord record;
    std::memcpy(&record, data.lpData, sizeof(record));
    const unsigned char* bits = static_cast<const unsigned char*>(data.lpData) + sizeof(record);
    const size_t bitsSize = data.cbData - sizeof(record);
    // Window handles are 32-bit values on every side.
    HWND window = reinterpret_cast<HWND>(static_cast<LONG_PTR>(static_cast<LONG>(record.window)));
    if (!window) window = from;
    size_t index = 0;
    while (index < g_icons.size() && !(g_icons[index].window == window && g_icons[index].id == record.id)) ++index;
    const bool known = index < g_icons.size();
    switch (data.dwData) {
    case NIM_ADD: {
        if (known) return FALSE;
        TrayIcon icon;
        icon.window = window;
        icon.id = record.id;
        applyRequest(icon, record, bits, bitsSize);
        g_icons.push_back(icon);
        logLine("notification icon added");
        layOutNotifyArea();
        return TRUE;
    }
    case NIM_MODIFY:
        if (!known) return FALSE;
        applyRequest(g_icons[index], record, bits, bitsSize);
        InvalidateRect(g_notify, nullptr, TRUE);
        return TRUE;
    case NIM_DELETE:
        if (!known) return FALSE;
        removeIcon(index);
        return TRUE;
    case NIM_SETFOCUS:
        return known ? TRUE : FALSE;
    case NIM_SETVERSION:
        if (!known) return FALSE;
        g_icons[index].version = record.timeoutOrVersion;
        return TRUE;
    default:
        return FALSE;
    }
}

// The icon under the client point of the notification area; -1 for none.
int iconAt(int x, int y)
{
    const int along = (g_vertical ? y : x) - 2;
    if (along < 0) return -1;
    const int index = along / kTrayCell;
    return index < int(g_icons.size()) ? index : -1;
}

bool isMouseMessage(UINT msg)
{
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK notifyProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (isMouseMessage(msg)) {
        const int index = iconAt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        if (index < 0) return 0;
        const TrayIcon& icon = g_icons[size_t(index)];
        if (!IsWindow(icon.window)) {
            removeIcon(size_t(index));
            return 0;
        }
        if (!icon.callback) return 0;
        // The icon's program may bring its own window to the front (its menu).
        DWORD process = 0;
        GetWindowThreadProcessId(icon.window, &process);
        if (msg != WM_MOUSEMOVE) AllowSetForegroundWindow(process);
        PostMessageW(icon.window, icon.callback, icon.id, msg);
        return 0;
    }
    if (msg == WM_PAINT) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        const int small = GetSystemMetrics(SM_CXSMICON);
        RECT area = {};
        GetClientRect(hwnd, &area);
        int at = 2;
        for (const TrayIcon& icon : g_icons) {
            // Along the bar in its cell, across it in the middle.
            const int x = g_vertical ? (area.right - small) / 2 : at + (kTrayCell - small) / 2;
            const int y = g_vertical ? at + (kTrayCell - small) / 2 : (area.bottom - small) / 2;
            DrawIconEx(dc, x, y, icon.picture ? icon.picture : LoadIconW(nullptr, MAKEINTRESOURCEW(32512)), small,
                       small, 0, nullptr, DI_NORMAL);
            at += kTrayCell;
        }
        EndPaint(hwnd, &paint);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK trayProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COPYDATA)
        return takeTrayRequest(reinterpret_cast<HWND>(wParam), *reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// The taskbar on `edge`, or, for "none", one hidden and of no size: the
// notification area is there either way, as the shell's is.
HWND createTaskbar(const std::wstring& edge, int size, int screenW, int screenH)
{
    RECT r = {0, screenH - size, screenW, screenH};
    if (edge == L"top") r = {0, 0, screenW, size};
    else if (edge == L"left") r = {0, 0, size, screenH};
    else if (edge == L"right") r = {screenW - size, 0, screenW, screenH};
    else if (edge == L"none") r = {0, 0, 0, 0};
    g_vertical = edge == L"left" || edge == L"right";
    if (!registerClass(L"Shell_TrayWnd", trayProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)))
        return nullptr;
    WNDCLASSW notify = {};
    notify.style = CS_DBLCLKS;
    notify.lpfnWndProc = notifyProc;
    notify.hInstance = GetModuleHandleW(nullptr);
    notify.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    notify.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    notify.lpszClassName = L"TrayNotifyWnd";
    if (!RegisterClassW(&notify)) return nullptr;
    HWND tray = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"Shell_TrayWnd", L"", WS_POPUP,
                                r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (!tray) return nullptr;
    g_tray = tray;
    g_notify = CreateWindowExW(0, L"TrayNotifyWnd", L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, tray, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    layOutNotifyArea();
    if (edge != L"none") ShowWindow(tray, SW_SHOWNOACTIVATE);
    return tray;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    std::wstring taskbar = L"none";
    std::wstring closeClass;
    int taskbarSize = 40;
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    for (int i = 1; argv && i + 1 < argc; i += 2) {
        std::wstring key = argv[i];
        if (key == L"--taskbar") taskbar = argv[i + 1];
        else if (key == L"--size") taskbarSize = _wtoi(argv[i + 1]);
        else if (key == L"--log") g_logPath = argv[i + 1];
        else if (key == L"--quit-file") g_quitPath = argv[i + 1];
        else if (key == L"--close-class") closeClass = argv[i + 1];
    }
    if (argv) LocalFree(argv);

    if (!closeClass.empty()) {
        HWND target = FindWindowW(closeClass.c_str(), nullptr);
        return target && PostMessageW(target, WM_CLOSE, 0, 0) ? 0 : 1;
    }

    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);

    const int screenW = GetSystemMetrics(SM_CXSCREEN);
    const int screenH = GetSystemMetrics(SM_CYSCREEN);

    if (!registerClass(L"Progman", progmanProc, reinterpret_cast<HBRUSH>(COLOR_DESKTOP + 1)) ||
        !registerClass(L"SHELLDLL_DefView", plainProc, reinterpret_cast<HBRUSH>(COLOR_DESKTOP + 1))) {
        logLine("error: cannot register window classes");
        return 1;
    }

    g_progman = CreateWindowExW(WS_EX_TOOLWINDOW, L"Progman", L"Program Manager",
                                WS_POPUP | WS_CLIPCHILDREN, 0, 0, screenW, screenH, nullptr,
                                nullptr, instance, nullptr);
    g_defView = g_progman ? CreateWindowExW(0, L"SHELLDLL_DefView", L"", WS_CHILD | WS_VISIBLE |
                                            WS_CLIPCHILDREN, 0, 0, screenW, screenH, g_progman,
                                            nullptr, instance, nullptr)
                          : nullptr;
    g_folderView = g_defView ? CreateWindowExW(0, WC_LISTVIEWW, L"FolderView",
                                               WS_CHILD | WS_VISIBLE | LVS_ICON, 0, 0, screenW,
                                               screenH, g_defView, nullptr, instance, nullptr)
                             : nullptr;
    if (!g_folderView) {
        logLine("error: cannot create the desktop windows");
        return 1;
    }
    addItems(g_folderView);
    ShowWindow(g_progman, SW_SHOWNOACTIVATE);
    UpdateWindow(g_progman);
    SetWindowPos(g_progman, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // SetShellWindow is exported by user32 but not declared by the headers.
    using SetShellWindowFn = BOOL(WINAPI*)(HWND);
    if (auto setShell = reinterpret_cast<SetShellWindowFn>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetShellWindow"))))
        setShell(g_progman);

    if (!createTaskbar(taskbar, taskbarSize, screenW, screenH)) {
        logLine("error: cannot create the taskbar");
        return 1;
    }
    // As the shell at its start: programs already running add their icons.
    if (const UINT taskbarCreated = RegisterWindowMessageW(L"TaskbarCreated"))
        PostMessageW(HWND_BROADCAST, taskbarCreated, 0, 0);

    SetTimer(g_progman, kPollTimer, 50, nullptr);
    pollState();
    logLine("ready");

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    for (TrayIcon& icon : g_icons)
        if (icon.picture) DestroyIcon(icon.picture);
    if (g_tray) DestroyWindow(g_tray);
    logLine("exit");
    return 0;
}
