// Start-up and idle cost of the program: starts the shell stand-in and
// Orvide.exe (both beside this benchmark's build: bin/ and tools-bin/),
// reports the time from CreateProcess to the first presented frame (the
// log line "First frame presented." in logger.log) and the CPU time the
// idle program uses over 10 seconds, in which it sleeps in GetMessageW:
// once with the pointer resting on the taskbar and once resting over the
// program's window (where the hover and leave tracking that each mouse move
// requests may keep sending timer messages, one turn each).
// Under Wine GetProcessTimes gives nothing for another process; there the
// program's CPU time is read from the host's /proc (utime + stime).
// Runs 3 rounds. Needs a display; run it through scripts/wine-run.sh.
#include "BuildConfig.h"
#include "app/window/Window.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring buildFolder()
{
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    for (int i = 0; i < 2; ++i) folder = folder.substr(0, folder.find_last_of(L"\\/"));
    return folder;
}

PROCESS_INFORMATION start(const std::wstring& exe, const std::wstring& arguments)
{
    std::wstring line = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        std::fprintf(stderr, "cannot start %ls\n", exe.c_str());
    return info;
}

// The whole content of a file, also of one that reports no size (the host's
// /proc), and when asked its last write time.
std::string readFile(const std::wstring& path, FILETIME* written = nullptr)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "";
    if (written) GetFileTime(file, nullptr, nullptr, written);
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) text.append(buffer, read);
    CloseHandle(file);
    return text;
}

ULONGLONG ticks(const FILETIME& t) { return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

double cpuSeconds(HANDLE process)
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1.0;
    return double(ticks(kernel) + ticks(user)) / 1e7;
}

// The host process running Orvide.exe under Wine: the /proc entry whose
// command line names it.
int hostPidOfOrvide()
{
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(L"Z:\\proc\\*", &entry);
    if (find == INVALID_HANDLE_VALUE) return 0;
    int found = 0;
    do {
        const int pid = _wtoi(entry.cFileName);
        if (pid <= 0) continue;
        const std::string line = readFile(L"Z:\\proc\\" + std::to_wstring(pid) + L"\\cmdline");
        if (line.find("Orvide.exe") != std::string::npos && line.find("wine-run") == std::string::npos) found = pid;
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return found;
}

// utime + stime of a host process, in seconds (fields 14 and 15 after the
// command name in parentheses, at 100 ticks per second).
double hostCpuSeconds(int pid)
{
    const std::string stat = readFile(L"Z:\\proc\\" + std::to_wstring(pid) + L"\\stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1.0;
    unsigned long long utime = 0, stime = 0;
    if (std::sscanf(stat.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime,
                    &stime) != 2)
        return -1.0;
    return double(utime + stime) / 100.0;
}

double idleCpu(HANDLE process, int hostPid)
{
    const double before = hostPid ? hostCpuSeconds(hostPid) : cpuSeconds(process);
    Sleep(10000);
    const double after = hostPid ? hostCpuSeconds(hostPid) : cpuSeconds(process);
    return after - before;
}

double now()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return double(c.QuadPart) / double(f.QuadPart);
}

} // namespace

int main()
{
    const std::wstring build = buildFolder();
    wchar_t appData[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, appData);
    const std::wstring log =
        std::wstring(appData) + L"/" + ORVIDE_COMPANY_NAME + L"/" + ORVIDE_PRODUCT_NAME + L"/logger/logger.log";

    PROCESS_INFORMATION shell = start(build + L"/tools-bin/ShellStandIn.exe", L"--taskbar bottom");
    Sleep(1000);
    for (int round = 1; round <= 3; ++round) {
        FILETIME before;
        GetSystemTimeAsFileTime(&before);
        Sleep(20); // file times are coarse: the new log must be later
        const double t0 = now();
        PROCESS_INFORMATION orvide = start(build + L"/bin/Orvide.exe", L"");
        double firstFrame = -1.0;
        while (now() - t0 < 60.0) {
            FILETIME written = {};
            const std::string text = readFile(log, &written);
            if (ticks(written) > ticks(before) && text.find("First frame presented.") != std::string::npos) {
                firstFrame = now() - t0;
                break;
            }
            Sleep(2);
        }
        Sleep(1000);
        const int hostPid = tz2::isRunningOnWine() ? hostPidOfOrvide() : 0;
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) - 2);
        Sleep(500);
        const double onTaskbar = idleCpu(orvide.hProcess, hostPid);
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2);
        Sleep(500);
        const double overWindow = idleCpu(orvide.hProcess, hostPid);
        std::printf("round %d: first frame after %.0f ms; idle CPU over 10 s: %.3f s with the pointer on the "
                    "taskbar, %.3f s with it over the window\n",
                    round, firstFrame * 1000.0, onTaskbar, overWindow);
        HWND helper = FindWindowW(L"Orvidehelper", nullptr);
        if (helper) PostMessageW(helper, WM_CLOSE, 0, 0);
        WaitForSingleObject(orvide.hProcess, 30000);
        CloseHandle(orvide.hThread);
        CloseHandle(orvide.hProcess);
    }
    HWND progman = FindWindowW(L"Progman", nullptr);
    if (progman) PostMessageW(progman, WM_CLOSE, 0, 0);
    WaitForSingleObject(shell.hProcess, 10000);
    CloseHandle(shell.hThread);
    CloseHandle(shell.hProcess);
    return 0;
}
