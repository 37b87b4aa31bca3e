// The frame-rate meter of the run loop: beginFrame at the start of each
// turn, endFrame at its end. It keeps the rate of the last frame and up to
// 19 recent rates, whose mean is the average. Used on the main thread.
#pragma once

#include "fund/time/Clock.h"

#include <cstdint>
#include <deque>

namespace tz2 {

class FrameTimer {
public:
    // Reads the clock's counter unless given another source of ticks at
    // `frequency` ticks per second.
    explicit FrameTimer(TickSource ticks = &getPerformanceCounter,
                        double frequency = double(getPerformanceFrequency()));

    void beginFrame();
    // Rate of the frame = frequency / its ticks (1.0 for a frame of 0 or
    // fewer ticks), appended to the samples; the oldest goes at 20.
    void endFrame();

    // The rate of the last frame; 1.0 before the first.
    double getFramesPerSecond() const { return m_fFramesPerSecond; }
    // The mean of the samples; 1.0 when there are none.
    double averageFramesPerSecond() const;

private:
    TickSource m_Ticks;
    double m_fFrequency;
    int64_t m_iFrameStart = 0;
    int64_t m_iFrameEnd = 0;
    int64_t m_iFrameTicks = 0;
    double m_fFramesPerSecond = 1.0;
    std::deque<double> m_Samples; // oldest first
};

} // namespace tz2
