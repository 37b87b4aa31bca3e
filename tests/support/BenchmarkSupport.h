// Support shared by the benchmark programs: the cases named on the command
// line, a plain window for a device of their own, the clock and the median,
// the counts a run asks for, and the CPU time of a program running beside the
// benchmark.
#pragma once

#include "fund/scalartypes/string/StringConversion.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace tz2test {

// True without arguments, or when one of them is `name`.
inline bool isBenchmarkWanted(int argc, char** argv, const char* name)
{
    if (argc < 2) return true;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == name) return true;
    return false;
}

// A visible popup window of width x height at the screen's top-left corner,
// of a class of that name with the default procedure; null on failure. The
// caller destroys it.
inline HWND createBenchmarkWindow(const wchar_t* className, int width, int height)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, className, className, WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr,
                           windowClass.hInstance, nullptr);
}

// The performance counter, in milliseconds and in microseconds.
inline double nowMilliseconds()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * double(counter.QuadPart) / double(frequency.QuadPart);
}

inline double nowMicroseconds()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return 1e6 * double(counter.QuadPart) / double(frequency.QuadPart);
}

// The middle value of a run of figures (the upper middle of an even count).
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The counts of "--counts=1000,5000" on the command line, or `fallback`
// (a comma-separated list) when the line has none.
inline std::vector<int> countsFromCommandLine(const wchar_t* fallback)
{
    std::vector<int> counts;
    const std::wstring line = GetCommandLineW();
    const size_t at = line.find(L"--counts=");
    std::wstring list = at == std::wstring::npos ? fallback : line.substr(at + 9);
    list = list.substr(0, list.find(L' '));
    for (size_t start = 0; start < list.size();) {
        const size_t comma = std::min(list.find(L',', start), list.size());
        counts.push_back(std::stoi(list.substr(start, comma - start)));
        start = comma + 1;
    }
    return counts;
}

// The whole content of a file, also of one that reports no size (the host's
// /proc); empty when it cannot be opened.
inline std::string readWholeFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "";
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) text.append(buffer, read);
    CloseHandle(file);
    return text;
}

// Under Wine GetProcessTimes gives nothing for another process: its CPU time
// is read from the host's /proc. The host process of a Windows program: the
// /proc entry whose command line names the program and holds `marker` (the
// desktop folder of the run, say), 0 when there is none.
inline int hostPidOf(const std::string& program, const std::wstring& marker)
{
    const std::string mark = tz2::toNarrow(marker);
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(L"Z:\\proc\\*", &entry);
    if (find == INVALID_HANDLE_VALUE) return 0;
    int found = 0;
    do {
        const int pid = _wtoi(entry.cFileName);
        if (pid <= 0) continue;
        const std::string line = readWholeFile(L"Z:\\proc\\" + std::to_wstring(pid) + L"\\cmdline");
        if (line.find(program) != std::string::npos && line.find("wine-run") == std::string::npos &&
            line.find(mark) != std::string::npos)
            found = pid;
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return found;
}

// utime + stime of a host process, in seconds (fields 14 and 15 after the
// command name in parentheses, at 100 ticks per second); -1 when unknown.
inline double hostCpuSeconds(int pid)
{
    const std::string stat = readWholeFile(L"Z:\\proc\\" + std::to_wstring(pid) + L"\\stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1.0;
    unsigned long long utime = 0, stime = 0;
    if (std::sscanf(stat.c_str() + close + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime,
                    &stime) != 2)
        return -1.0;
    return double(utime + stime) / 100.0;
}

} // namespace tz2test
