#include "scene/graphic/postprocess/DrawInterval.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace tz2;

namespace {

// Ticks of one millisecond each, moved by the test.
std::int64_t g_Now = 0;
std::int64_t nowTicks() { return g_Now; }

TEST(DrawInterval, DrawsOnlyAfterMoreThanTheIntervalAndRestartsOnEachDraw)
{
    g_Now = 1000;
    DrawInterval interval(&nowTicks, 1000.0);
    // Calls 30 ms apart with an interval of 100 ms draw on every fourth call.
    std::string pattern;
    for (int call = 1; call <= 12; ++call) {
        g_Now += 30;
        pattern += interval.takeTurn(100.0f) ? 'D' : '.';
    }
    EXPECT_EQ(pattern, "...D...D...D");
}

TEST(DrawInterval, ExactlyTheIntervalIsNotEnough)
{
    g_Now = 0;
    DrawInterval interval(&nowTicks, 1000.0);
    g_Now = 100;
    EXPECT_FALSE(interval.takeTurn(100.0f));
    g_Now = 101;
    EXPECT_TRUE(interval.takeTurn(100.0f));
    EXPECT_FALSE(interval.takeTurn(100.0f));
    // An interval of 0 draws as soon as any time has passed.
    g_Now = 102;
    EXPECT_TRUE(interval.takeTurn(0.0f));
}

} // namespace
