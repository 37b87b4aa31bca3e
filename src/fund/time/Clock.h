// The engine's clock: the processor's high-resolution performance counter.
//
// The frequency is queried once and cached; the counter is read afresh on
// every call. The first calls happen on the main thread during start-up;
// later calls from any thread only read the cached values.
#pragma once

#include <cstdint>

namespace tz2 {

// Ticks per second.
int64_t getPerformanceFrequency();
// The current tick count.
int64_t getPerformanceCounter();

// A source of tick counts; the clock's own is getPerformanceCounter. Timers
// take one so that tests can drive them.
using TickSource = int64_t (*)();

// Seconds since this function's own first call (which answers 0 or a tiny
// value); the animations and fades read it.
double elapsedSeconds();

} // namespace tz2
