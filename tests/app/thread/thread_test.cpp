/*
 * Runs the thread class on real Windows threads and checks its life from outside: start, timed
 * wait, stop, restart, refused start, failed creation and the closing of its handle. The test and
 * the body signal each other through atomic flags, while untilStopped is a plain bool and so has
 * to be set before start. A test that needs a running thread holds the body back or lets it work
 * until stopped, and waits for entered before it looks.
 */
#include "app/thread/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <windows.h>

namespace {

// Body that either returns at once or works until it is stopped; it can also
// be held back until the test lets it go.
class SampleThread : public tz2::Thread {
public:
    bool untilStopped = false;
    std::atomic<bool> hold{false};
    std::atomic<int> bodies{0};
    std::atomic<bool> entered{false};
    std::atomic<bool> sawStop{false};

protected:
    void run() override
    {
        // Raised before the hold loop, so a test that waits for it finds the body still inside
        // run.
        entered = true;
        while (hold) Sleep(1);
        if (untilStopped) {
            while (shouldKeepRunning()) Sleep(1);
            sawStop = true;
        }
        // Counted last: a body that is still held or working is not in the number yet.
        ++bodies;
    }
};

// Polls up to 10000 times with a sleep of at least 1 ms, so about ten seconds or more before it
// fails. A failed ASSERT returns from this helper only, not from the calling test.
void waitUntilEntered(const SampleThread& thread)
{
    for (int i = 0; i < 10000 && !thread.entered; ++i) Sleep(1);
    ASSERT_TRUE(thread.entered);
}

// Puts the old creation function back at the end of the scope. Declared before the thread in each
// test, it is destroyed after it.
struct CreateFunctionOverride {
    explicit CreateFunctionOverride(tz2::ThreadCreateFunc f) : saved(tz2::threadCreateFunction)
    {
        tz2::threadCreateFunction = f;
    }
    ~CreateFunctionOverride() { tz2::threadCreateFunction = saved; }
    tz2::ThreadCreateFunc saved;
};

} // namespace

TEST(Thread, NeverStartedIsNotRunning)
{
    SampleThread thread;
    EXPECT_FALSE(thread.isRunning());
    EXPECT_TRUE(thread.waitUntilFinished(0));
    EXPECT_EQ(thread.getThreadId(), 0u);
}

TEST(Thread, EndsByItselfWithoutStop)
{
    SampleThread thread;
    ASSERT_TRUE(thread.start());
    EXPECT_NE(thread.getThreadId(), 0u);
    EXPECT_NE(thread.getThreadId(), GetCurrentThreadId());
    ASSERT_TRUE(thread.waitUntilFinished(10000));
    EXPECT_FALSE(thread.isRunning());
    EXPECT_EQ(thread.bodies, 1);
}

TEST(Thread, StoppedByOwner)
{
    SampleThread thread;
    thread.untilStopped = true;
    ASSERT_TRUE(thread.start());
    waitUntilEntered(thread);
    EXPECT_TRUE(thread.isRunning());
    EXPECT_FALSE(thread.waitUntilFinished(20)); // still working: the wait times out
    EXPECT_TRUE(thread.isRunning());

    thread.stop();
    ASSERT_TRUE(thread.waitUntilFinished(10000));
    EXPECT_TRUE(thread.sawStop);
    EXPECT_FALSE(thread.isRunning());
}

TEST(Thread, StartAgainAfterStopRunsAgain)
{
    SampleThread thread;
    thread.untilStopped = true;
    ASSERT_TRUE(thread.start());
    // Stops without waiting for entered, so the body may not have begun. It must run even then,
    // because the test ends by expecting two bodies.
    thread.stop();
    ASSERT_TRUE(thread.waitUntilFinished(10000));

    // start sets the running flag again, so the second body works until stopped too
    thread.sawStop = false;
    // Still true from the first body; left so, waitUntilEntered would return before the second
    // body has begun.
    thread.entered = false;
    ASSERT_TRUE(thread.start());
    waitUntilEntered(thread);
    EXPECT_TRUE(thread.isRunning());
    thread.stop();
    ASSERT_TRUE(thread.waitUntilFinished(10000));
    EXPECT_EQ(thread.bodies, 2);
}

TEST(Thread, SecondStartWhileRunningIsRefused)
{
    SampleThread thread;
    thread.hold = true;
    ASSERT_TRUE(thread.start());
    waitUntilEntered(thread);
    const unsigned long firstId = thread.getThreadId();

    EXPECT_FALSE(thread.start());
    EXPECT_EQ(thread.getThreadId(), firstId);

    thread.hold = false;
    ASSERT_TRUE(thread.waitUntilFinished(10000));
    EXPECT_EQ(thread.bodies, 1);
}

TEST(Thread, FailedCreationLeavesItNotRunning)
{
    CreateFunctionOverride failing([](tz2::Thread&, unsigned long&) -> void* { return nullptr; });
    SampleThread thread;
    EXPECT_FALSE(thread.start());
    EXPECT_FALSE(thread.isRunning());
    EXPECT_TRUE(thread.waitUntilFinished(0));
    EXPECT_EQ(thread.bodies, 0);
}

// The recording lambda captures nothing, so it leaves the handle here for the test to read.
void* g_createdHandle = nullptr;

TEST(Thread, HandleIsClosedWhenTheBodyReturns)
{
    CreateFunctionOverride recording([](tz2::Thread& thread, unsigned long& id) {
        g_createdHandle = tz2::createSuspendedThread(thread, id);
        return g_createdHandle;
    });
    SampleThread thread;
    thread.hold = true;
    ASSERT_TRUE(thread.start());
    ASSERT_NE(g_createdHandle, nullptr);
    DWORD flags = 0;
    EXPECT_TRUE(GetHandleInformation(g_createdHandle, &flags)); // open while the body runs

    thread.hold = false;
    ASSERT_TRUE(thread.waitUntilFinished(10000));
    // The query fails once the value no longer names an open handle, which must already hold when
    // the wait returns.
    EXPECT_FALSE(GetHandleInformation(g_createdHandle, &flags));
}
