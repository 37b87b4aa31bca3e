// Start-up and idle cost of the program: starts the shell stand-in and
// Orvide.exe (both beside this benchmark's build: bin/ and tools-bin/),
// reports the time from CreateProcess to the first presented frame (the
// log line "First frame presented." in logger.log) and the CPU time the
// idle program uses over 10 seconds, in which it sleeps in GetMessageW.
// Runs 3 rounds. Needs a display; run it through scripts/wine-run.sh.
#include "BuildConfig.h"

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

std::string readFile(const std::wstring& path, FILETIME* written)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "";
    GetFileTime(file, nullptr, nullptr, written);
    std::string text(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    if (!text.empty()) ReadFile(file, &text[0], static_cast<DWORD>(text.size()), &read, nullptr);
    CloseHandle(file);
    text.resize(read);
    return text;
}

ULONGLONG ticks(const FILETIME& t)
{
    return (ULONGLONG(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

double cpuSeconds(HANDLE process)
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1.0;
    return double(ticks(kernel) + ticks(user)) / 1e7;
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
    const std::wstring log = std::wstring(appData) + L"/" + ORVIDE_COMPANY_NAME + L"/" + ORVIDE_PRODUCT_NAME +
                             L"/logger/logger.log";

    PROCESS_INFORMATION shell = start(build + L"/tools-bin/ShellStandIn.exe", L"--taskbar bottom");
    Sleep(1000);
    for (int round = 1; round <= 3; ++round) {
        FILETIME before;
        GetSystemTimeAsFileTime(&before);
        Sleep(20);  // file times are coarse: the new log must be later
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
        const double cpu0 = cpuSeconds(orvide.hProcess);
        Sleep(10000);
        const double cpu1 = cpuSeconds(orvide.hProcess);
        std::printf("round %d: first frame after %.0f ms; idle CPU over 10 s: %.3f s\n", round, firstFrame * 1000.0,
                    cpu1 - cpu0);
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
