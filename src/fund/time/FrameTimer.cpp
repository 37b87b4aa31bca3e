#include "fund/time/FrameTimer.h"

namespace tz2 {
namespace {
// The list is trimmed when it reaches this size, so at most one less stays.
const size_t kSampleLimit = 20;
} // namespace

FrameTimer::FrameTimer(TickSource ticks, double frequency) : m_Ticks(ticks), m_fFrequency(frequency) {}

void FrameTimer::beginFrame() { m_iFrameStart = m_Ticks(); }

void FrameTimer::endFrame()
{
    m_iFrameEnd = m_Ticks();
    m_iFrameTicks = m_iFrameEnd - m_iFrameStart;
    m_fFramesPerSecond = m_iFrameTicks > 0 ? m_fFrequency / double(m_iFrameTicks) : 1.0;
    m_Samples.push_back(m_fFramesPerSecond);
    if (m_Samples.size() >= kSampleLimit) m_Samples.pop_front();
}

double FrameTimer::averageFramesPerSecond() const
{
    if (m_Samples.empty()) return 1.0;
    double sum = 0.0;
    for (double s : m_Samples) sum += s;
    return sum / double(m_Samples.size());
}

} // namespace tz2
