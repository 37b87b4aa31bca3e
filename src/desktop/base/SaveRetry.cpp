// A failed save kept waiting, with the growing pause before its next try.
#include "desktop/base/SaveRetry.h"

#include <algorithm>

void SaveRetry::failed()
{
    m_fPause = m_bPending ? std::min(m_fPause * 2.0, kLongestPauseMilliseconds) : kFirstPauseMilliseconds;
    m_bPending = true;
    ++m_iFailures;
    m_Since.start();
}

void SaveRetry::succeeded()
{
    m_bPending = false;
    m_fPause = 0.0;
    m_iFailures = 0;
}

bool SaveRetry::isDue() const { return m_bPending && m_Since.elapsedMilliseconds() >= m_fPause; }

std::optional<double> SaveRetry::millisecondsToDue() const
{
    if (!m_bPending) return std::nullopt;
    return std::max(0.0, m_fPause - m_Since.elapsedMilliseconds());
}
