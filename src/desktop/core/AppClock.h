// The application clock of the desktop's animations timed in seconds: a
// double, read by the popup menus' fades and meant for the top bar (one
// clock, so that those animations see the same time source). The gesture
// menus and the question count their milliseconds with `tz2::Timer`s.
//
// It reads the engine's `tz2::elapsedSeconds` unless a source was set in its
// place; tests set one to drive time by hand. One instance,
// `MenuContext::m_Clock`; main thread only.
#pragma once

#include <functional>

class AppClock {
public:
    using Source = std::function<double()>;

    // Seconds of the current source.
    double now() const { return m_Source ? m_Source() : defaultNow(); }
    // Replaces the source; an empty one goes back to the engine's clock.
    void setSource(Source source) { m_Source = std::move(source); }

private:
    static double defaultNow();

    Source m_Source;
};
