// The application clock's default source, the engine's clock.
#include "desktop/core/AppClock.h"

#include "fund/time/Clock.h"

double AppClock::defaultNow() { return tz2::elapsedSeconds(); }
