// A save of a user file that failed for a moment (another program reading
// the file just while it was replaced, for instance), kept waiting and
// tried again: whether one waits, and when the next try is due. The pause
// before a try starts at 250 ms and doubles after each failure, up to 4 s;
// the save is tried until it succeeds or the program ends (its quit tries
// once more). The per-frame update asks `isDue`; a sleeping loop's deadline
// timer wakes it for `millisecondsToDue`, so a waiting save costs no CPU in
// between. Main thread.
#pragma once

#include "fund/time/Clock.h"
#include "fund/time/Timer.h"

#include <optional>

class SaveRetry {
public:
    static constexpr double kFirstPauseMilliseconds = 250.0;
    static constexpr double kLongestPauseMilliseconds = 4000.0;

    // The pause is measured with these ticks (tests give their own).
    explicit SaveRetry(tz2::TickSource ticks = &tz2::getPerformanceCounter,
                       double frequency = double(tz2::getPerformanceFrequency()))
        : m_Since(ticks, frequency)
    {}

    // The save failed: it waits, and the pause before the next try grows.
    void failed();
    // The save went through: nothing waits.
    void succeeded();

    bool isPending() const { return m_bPending; }
    // A save waits and its pause is over.
    bool isDue() const;
    // The milliseconds until the next try (0 when due); none while nothing
    // waits.
    std::optional<double> millisecondsToDue() const;
    // The tries that failed since the last success.
    int failures() const { return m_iFailures; }

private:
    tz2::Timer m_Since;
    bool m_bPending = false;
    double m_fPause = 0.0;
    int m_iFailures = 0;
};
