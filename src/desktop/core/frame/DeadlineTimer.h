// The one-shot timer of the helper window that wakes a sleeping run loop at
// its next deadline (a save, a removal, a throttled folder change, the
// centred message, the camera path). Main thread only.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

class DeadlineTimer {
public:
    // `window` answers the helper window, or null before it exists (the
    // timer then only counts as set, for tests without a window).
    explicit DeadlineTimer(std::function<HWND()> window);

    // The timer set to fire past the deadline, not before it (the whole
    // milliseconds above it, plus one: "more than" is what the frame's
    // phases test); nothing without a deadline.
    void schedule(std::optional<double> milliseconds);
    // The timer killed when it is set.
    void cancel();
    bool isSet() const { return m_bSet; }
    // The last interval set, in ms.
    double lastMilliseconds() const { return m_fMilliseconds; }

private:
    std::function<HWND()> m_Window;
    bool m_bSet = false;
    double m_fMilliseconds = 0.0;
};
