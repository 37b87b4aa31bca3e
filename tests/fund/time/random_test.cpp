/*
 * Checks two sources of random floats: a generator with its own fixed starting state, and a ranged
 * one that follows the seed given to std::srand. The first is compared with a known run of states;
 * the second is sampled for bounds and spread, then reseeded to show that it repeats.
 */
#include "fund/time/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The engine's own generator starts from 0 in every process; this file holds
// the only test that draws from it.
TEST(Random, OwnGeneratorRepeatsItsSequence)
{
    const int states[] = {1, 3534, 1015, 14284, 2653};
    for (int state : states) {
        SCOPED_TRACE(state);
        // A state from 0 to 32767 is mapped onto -1 to 1, so state 1 gives about -0.99994. These
        // draws must come before the long loop, which moves the state on.
        EXPECT_NEAR(tz2::lcgRandomSigned(), state / 32767.0 * 2.0 - 1.0, 1e-6);
    }
    for (int i = 0; i < 40000; ++i) {
        float v = tz2::lcgRandomSigned();
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f + 1e-6f);
    }
}

TEST(Random, RandomFloatSpansTheRange)
{
    struct Case {
        float min, max;
    };
    // The third range is a single point, and the fourth has its ends swapped and must still yield
    // values between -3 and 3.
    const Case cases[] = {{0.0f, 1.0f}, {-5.0f, 5.0f}, {10.0f, 10.0f}, {3.0f, -3.0f}};
    std::srand(12345);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        // Each extreme starts at the opposite end, so the draws have to pull it across the range.
        float seenLo = hi, seenHi = lo;
        for (int i = 0; i < 20000; ++i) {
            float v = tz2::randomFloat(c.min, c.max);
            ASSERT_GE(v, lo - 1e-5f);
            ASSERT_LE(v, hi + 1e-5f);
            seenLo = std::min(seenLo, v);
            seenHi = std::max(seenHi, v);
        }
        EXPECT_LE(seenLo - lo, (hi - lo) * 0.01f);
        EXPECT_LE(hi - seenHi, (hi - lo) * 0.01f);
    }
    // The same seed gives the same values.
    std::srand(7);
    float a = tz2::randomFloat(0, 100);
    std::srand(7);
    EXPECT_EQ(tz2::randomFloat(0, 100), a);
    tz2::seedRandom();
    float v = tz2::randomFloat(-1, 1);
    EXPECT_GE(v, -1.0f);
    EXPECT_LE(v, 1.0f + 1e-6f);
}

} // namespace
