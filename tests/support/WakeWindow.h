// A message-only window of the test's thread that receives the workers'
// wake-up (kWorkerWakeMessage), standing in for the helper window: the test
// waits for a wake-up with a deadline or counts the ones waiting.
#pragma once

#include "app/window/WindowProc.h"
#include "desktop/base/Worker.h"

#include <windows.h>

namespace tz2test {

class WakeWindow {
public:
    WakeWindow()
        : m_Hwnd(CreateWindowExW(0, L"STATIC", L"wake", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr))
    {}
    ~WakeWindow()
    {
        if (m_Hwnd) DestroyWindow(m_Hwnd);
    }
    WakeWindow(const WakeWindow&) = delete;
    WakeWindow& operator=(const WakeWindow&) = delete;

    HWND handle() const { return m_Hwnd; }
    WorkerWake wake() const { return WorkerWake(m_Hwnd); }

    // Takes one wake-up, waiting at most `milliseconds` for it; false when
    // none came.
    bool waitForWake(DWORD milliseconds)
    {
        const ULONGLONG deadline = GetTickCount64() + milliseconds;
        MSG message;
        while (!PeekMessageW(&message, m_Hwnd, tz2::kWorkerWakeMessage, tz2::kWorkerWakeMessage, PM_REMOVE)) {
            const ULONGLONG now = GetTickCount64();
            if (now >= deadline) return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(deadline - now), QS_POSTMESSAGE);
        }
        return true;
    }

    // Takes and counts the wake-ups waiting now.
    int takeWakes()
    {
        int count = 0;
        MSG message;
        while (PeekMessageW(&message, m_Hwnd, tz2::kWorkerWakeMessage, tz2::kWorkerWakeMessage, PM_REMOVE)) ++count;
        return count;
    }

private:
    HWND m_Hwnd;
};

} // namespace tz2test
