// Random numbers: the C run-time generator, seeded once by the application,
// and a small generator of the engine's own whose sequence is the same in
// every run. Both are used on the main thread (rand is per thread).
#pragma once

namespace tz2 {

// Seeds the C run-time generator of the calling thread with the current time
// in seconds.
void seedRandom();

// min + rand() x (1 / 32767) x (max - min): a value from min to max.
float randomFloat(float min, float max);

// A value from -1 to 1: state := (state x 3533 + 1) mod 32768, starting from
// 0 at program start and never seeded; result = state / 32767 x 2 - 1.
float lcgRandomSigned();

} // namespace tz2
