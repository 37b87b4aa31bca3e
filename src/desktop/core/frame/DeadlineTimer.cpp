// The helper window's one-shot deadline timer.
#include "desktop/core/frame/DeadlineTimer.h"

#include <cmath>
#include <utility>

namespace {

// The helper window's one-shot timer.
constexpr UINT_PTR kDeadlineTimerId = 0x4f52;

} // namespace

DeadlineTimer::DeadlineTimer(std::function<HWND()> window) : m_Window(std::move(window)) {}

void DeadlineTimer::schedule(std::optional<double> milliseconds)
{
    // A timer set earlier keeps running here; only cancel stops it.
    if (!milliseconds) return;
    // 12.3 ms gives 13 + 1 = 14, and a deadline already due gives 1. SetTimer repeats until
    // killed, so firing just once depends on a call to cancel.
    const UINT interval = UINT(std::ceil(*milliseconds)) + 1;
    if (HWND helper = m_Window ? m_Window() : nullptr)
        m_bSet = SetTimer(helper, kDeadlineTimerId, interval, nullptr) != 0;
    else
        m_bSet = true;
    m_fMilliseconds = double(interval);
}

void DeadlineTimer::cancel()
{
    if (!m_bSet) return;
    if (HWND helper = m_Window ? m_Window() : nullptr) KillTimer(helper, kDeadlineTimerId);
    m_bSet = false;
}
