#include "fund/time/Timer.h"

namespace tz2 {

Timer::Timer(TickSource ticks, double frequency) : m_Ticks(ticks), m_fFrequency(frequency) {}

void Timer::start() { m_iStart = m_Ticks(); }

double Timer::elapsedMilliseconds() const { return double(m_Ticks() - m_iStart) / m_fFrequency * 1000.0; }

} // namespace tz2
