// Stand-in for the Windows shell's desktop windows, for running Orvide under
// Wine, which has none of them.
//
// Creates the window tree that the desktop attach walk looks for:
//   "Progman" titled "Program Manager" covering the screen
//     "SHELLDLL_DefView"
//       "SysListView32" titled "FolderView" with a few items
// and optionally a visible "Shell_TrayWnd" taskbar on one screen edge.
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
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

const UINT_PTR kPollTimer = 1;

HWND g_progman = nullptr;
HWND g_defView = nullptr;
HWND g_folderView = nullptr;
HWND g_tray = nullptr;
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

HWND createTaskbar(const std::wstring& edge, int size, int screenW, int screenH)
{
    RECT r = {0, screenH - size, screenW, screenH};
    if (edge == L"top") r = {0, 0, screenW, size};
    else if (edge == L"left") r = {0, 0, size, screenH};
    else if (edge == L"right") r = {screenW - size, 0, screenW, screenH};
    if (!registerClass(L"Shell_TrayWnd", plainProc, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)))
        return nullptr;
    HWND tray = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"Shell_TrayWnd", L"", WS_POPUP,
                                r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    if (tray) ShowWindow(tray, SW_SHOWNOACTIVATE);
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

    if (taskbar != L"none") g_tray = createTaskbar(taskbar, taskbarSize, screenW, screenH);

    SetTimer(g_progman, kPollTimer, 50, nullptr);
    pollState();
    logLine("ready");

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (g_tray) DestroyWindow(g_tray);
    logLine("exit");
    return 0;
}
