// Base of the engine's worker threads.
//
// One object owns at most one Windows thread at a time; the subclass supplies
// the body in `run`. Threads stop cooperatively: the owner calls `stop`, the
// body polls `shouldKeepRunning` (the running flag) and returns, and the owner
// learns the end from `isRunning` or sleeps in `waitUntilFinished`.
//
// Threading: the running flag is written by the owner and read by the body,
// the finished flag is written by the thread and read by the owner; both are
// atomic. `start`, `stop`, `isRunning` and `waitUntilFinished` are called by
// the owner's thread. The object must outlive its thread: destroy it only
// after `isRunning` turned false (the destructor neither stops nor waits).
#pragma once

#include "platform/UniqueHandle.h"

#include <atomic>

namespace tz2 {

class Thread {
public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    virtual ~Thread() = default;

    // Sets the running flag and starts a thread that calls `run`. Answers false,
    // and leaves the object not running, when Windows could not create the
    // thread, and when the previous thread of this object has not finished yet
    // (one object never drives two threads).
    bool start();

    // Clears the running flag; the body is expected to return soon.
    void stop() { m_bRunning.store(false); }

    // True from a successful `start` until the body has returned.
    bool isRunning() const { return !m_bFinished.load(); }

    // Sleeps until the body has returned or `timeoutMs` milliseconds have
    // passed; answers whether it has returned. A thread that was never started
    // counts as finished.
    static constexpr unsigned WaitForever = 0xFFFFFFFFu;
    bool waitUntilFinished(unsigned timeoutMs = WaitForever) const;

    // Windows thread id of the last successful start; 0 before.
    unsigned long getThreadId() const { return m_ThreadId; }

protected:
    // The thread body; keeps working while `shouldKeepRunning` is true.
    virtual void run() = 0;

    // The running flag: set by `start`, cleared by `stop`.
    bool shouldKeepRunning() const { return m_bRunning.load(); }

private:
    friend struct ThreadEntry; // the start routine, in Thread.cpp

    std::atomic<bool> m_bRunning{true};
    KernelHandle m_Thread; // the Windows thread while it lives
    unsigned long m_ThreadId = 0;
    std::atomic<bool> m_bFinished{true};
};

// Creates the suspended Windows thread that will run `thread`'s body; answers
// its handle, or null on failure, and stores its id. Replaceable so that tests
// can make thread creation fail; the default calls CreateThread.
using ThreadCreateFunc = void* (*)(Thread& thread, unsigned long& id);
extern ThreadCreateFunc threadCreateFunction;
void* createSuspendedThread(Thread& thread, unsigned long& id);

} // namespace tz2
