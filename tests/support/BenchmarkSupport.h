// Support shared by the benchmark programs: the cases named on the command
// line, a plain window for a device of their own, the clock and the median.
#pragma once

#include <windows.h>

#include <algorithm>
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

} // namespace tz2test
