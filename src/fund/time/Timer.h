// A stopwatch in milliseconds. Callers start it when something begins (a key
// press, a hover, a layout change) and compare its elapsed time with a
// threshold on later frames. Used on one thread.
#pragma once

#include "fund/time/Clock.h"

#include <cstdint>

namespace tz2 {

class Timer {
public:
    // Not running; reads the clock's counter unless given another source of
    // ticks at `frequency` ticks per second.
    explicit Timer(TickSource ticks = &getPerformanceCounter, double frequency = double(getPerformanceFrequency()));

    // Start now; restarting a running timer just moves its start.
    void start();
    // Milliseconds since the last start; meaningful only while running.
    double elapsedMilliseconds() const;
    bool isRunning() const { return m_iStart > 0; }

private:
    TickSource m_Ticks;
    double m_fFrequency;
    int64_t m_iStart = -1;
};

} // namespace tz2
