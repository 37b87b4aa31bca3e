// When a post-process effect with "UpdateTimer" on draws: only once more than
// the interval has passed since its previous draw (or since the interval was
// made), and every draw starts the interval again. Effects without
// "UpdateTimer" draw every time.
#pragma once

#include "fund/time/Clock.h"
#include "fund/time/Timer.h"

namespace tz2 {

class DrawInterval {
public:
    // Starts measuring at once; tests hand in a tick source of their own.
    explicit DrawInterval(TickSource ticks = &getPerformanceCounter,
                          double frequency = double(getPerformanceFrequency()));

    // True when the effect draws now (and the interval restarts); false when
    // at most `milliseconds` have passed since the last start.
    bool takeTurn(float milliseconds);

private:
    Timer m_Timer;
};

} // namespace tz2
