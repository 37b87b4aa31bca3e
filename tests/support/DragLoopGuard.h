// A guard for a test that runs OLE's modal drag loop (DoDragDrop) on its
// thread. The loop follows the display's pointer and buttons and ends only
// on a drop or a cancel; should it not end by itself, the test would wait
// until ctest's time-out. While the guard lives, a loop still running after
// `milliseconds` is ended with Escape (a key message posted to the thread,
// which OLE's loop takes as the user's Escape: the drag is cancelled), and
// `fired()` says so; the test then fails on the drag's result at once.
#pragma once

#include <windows.h>

#include <atomic>
#include <thread>

namespace tz2test {

class DragLoopGuard {
public:
    explicit DragLoopGuard(DWORD milliseconds = 20000)
        : m_Thread(GetCurrentThreadId()), m_Stop(CreateEventW(nullptr, TRUE, FALSE, nullptr))
    {
        m_Watch = std::thread([this, milliseconds] {
            if (WaitForSingleObject(m_Stop, milliseconds) != WAIT_TIMEOUT) return;
            m_bFired = true;
            PostThreadMessageW(m_Thread, WM_KEYDOWN, VK_ESCAPE, 1);
        });
    }
    ~DragLoopGuard()
    {
        SetEvent(m_Stop);
        m_Watch.join();
        CloseHandle(m_Stop);
        // An Escape the loop did not take goes too: the next drag of the
        // test must not find it.
        MSG message;
        if (m_bFired)
            while (PeekMessageW(&message, reinterpret_cast<HWND>(-1), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {}
    }
    DragLoopGuard(const DragLoopGuard&) = delete;
    DragLoopGuard& operator=(const DragLoopGuard&) = delete;

    // The loop had to be ended by the guard.
    bool fired() const { return m_bFired; }

private:
    DWORD m_Thread;
    HANDLE m_Stop;
    std::atomic<bool> m_bFired{false};
    std::thread m_Watch;
};

} // namespace tz2test
