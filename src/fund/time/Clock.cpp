#include "fund/time/Clock.h"

#include <windows.h>

namespace tz2 {

int64_t getPerformanceFrequency()
{
    static const int64_t frequency = [] {
        LARGE_INTEGER f;
        // Never fails on Windows XP and later; 1 keeps divisions defined anyway.
        return QueryPerformanceFrequency(&f) && f.QuadPart > 0 ? f.QuadPart : 1;
    }();
    return frequency;
}

int64_t getPerformanceCounter()
{
    LARGE_INTEGER c;
    QueryPerformanceCounter(&c);
    return c.QuadPart;
}

double elapsedSeconds()
{
    static const int64_t start = getPerformanceCounter();
    return double(getPerformanceCounter() - start) / double(getPerformanceFrequency());
}

} // namespace tz2
