/*
 * Checks a frame rate meter and a stopwatch against a clock moved by hand, then the real
 * performance counter for order and resolution. The first two can be given a tick function and a
 * number of ticks per second, so a test sets g_now, constructs the object and moves g_now between
 * calls to get exact intervals.
 */
#include "fund/time/Clock.h"
#include "fund/time/FrameTimer.h"
#include "fund/time/Timer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A clock the test moves by hand.
int64_t g_now = 0;
// It is handed over as a plain function pointer, which cannot carry captured state, hence the
// global.
int64_t fakeTicks() { return g_now; }

TEST(FrameTimer, AverageOfTheRecentFrames)
{
    g_now = 1000;
    tz2::FrameTimer timer(&fakeTicks, 1000.0); // ticks are milliseconds
    EXPECT_DOUBLE_EQ(timer.averageFramesPerSecond(), 1.0);
    EXPECT_DOUBLE_EQ(timer.getFramesPerSecond(), 1.0);

    // Frame i lasts (i + 1) ms: its rate is 1000 / (i + 1).
    std::vector<double> rates;
    for (int i = 0; i < 25; ++i) {
        timer.beginFrame();
        g_now += i + 1;
        timer.endFrame();
        rates.push_back(1000.0 / (i + 1));
        EXPECT_DOUBLE_EQ(timer.getFramesPerSecond(), rates.back());
    }
    double sum = 0;
    // The average covers the last 19 frames: indexes 6 to 24, which lasted 7 to 25 ms. It is the
    // mean of their rates, not 19 divided by their total time.
    for (size_t i = rates.size() - 19; i < rates.size(); ++i) sum += rates[i];
    EXPECT_NEAR(timer.averageFramesPerSecond(), sum / 19.0, 1e-9);
}

TEST(FrameTimer, FramesWithoutTicksCountAsOnePerSecond)
{
    struct Case {
        const char* name;
        int64_t length;
    };
    // A length of 0 would divide by zero and a negative one would give a negative rate; both must
    // read as 1.
    const Case cases[] = {{"zero", 0}, {"backwards", -5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_now = 500;
        tz2::FrameTimer timer(&fakeTicks, 1000.0);
        for (int i = 0; i < 2; ++i) {
            timer.beginFrame();
            g_now += c.length;
            timer.endFrame();
            EXPECT_DOUBLE_EQ(timer.getFramesPerSecond(), 1.0);
        }
        EXPECT_DOUBLE_EQ(timer.averageFramesPerSecond(), 1.0);
    }
}

TEST(Timer, MeasuresMillisecondsSinceStart)
{
    g_now = 10000;
    tz2::Timer timer(&fakeTicks, 2000.0); // 2 ticks per millisecond
    EXPECT_FALSE(timer.isRunning());
    timer.start();
    EXPECT_TRUE(timer.isRunning());
    g_now += 500;
    // 500 ticks at 2000 per second are a quarter of a second.
    EXPECT_DOUBLE_EQ(timer.elapsedMilliseconds(), 250.0);
    timer.start(); // a restart moves the start
    g_now += 20;
    // Without the restart this would read 260, from 520 ticks.
    EXPECT_DOUBLE_EQ(timer.elapsedMilliseconds(), 10.0);
}

TEST(Clock, RealClockIsMonotonicWithFineResolution)
{
    EXPECT_GE(tz2::getPerformanceFrequency(), 1000000); // at least microseconds
    EXPECT_EQ(tz2::getPerformanceFrequency(), tz2::getPerformanceFrequency());
    double first = tz2::elapsedSeconds();
    // A reading under one second means that the count starts near this call, not at system start.
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 1.0);
    int64_t a = tz2::getPerformanceCounter();
    int64_t b = tz2::getPerformanceCounter();
    // Equal values are allowed, since both reads may fall within one tick.
    EXPECT_LE(a, b);
    EXPECT_GE(tz2::elapsedSeconds(), first);

    tz2::Timer timer;
    EXPECT_FALSE(timer.isRunning());
    timer.start();
    EXPECT_TRUE(timer.isRunning());
    EXPECT_GE(timer.elapsedMilliseconds(), 0.0);
}

} // namespace
