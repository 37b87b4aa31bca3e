// Support shared by the benchmark programs: the cases named on the command
// line, and a plain window for a device of their own.
#pragma once

#include <windows.h>

#include <string>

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

} // namespace tz2test
