/*
 * Spaces out draws with one timer that restarts at each granted turn, so lateness is never made
 * up.
 */
#include "scene/graphic/postprocess/DrawInterval.h"

namespace tz2 {

DrawInterval::DrawInterval(TickSource ticks, double frequency) : m_Timer(ticks, frequency) { m_Timer.start(); }

bool DrawInterval::takeTurn(float milliseconds)
{
    if (m_Timer.elapsedMilliseconds() <= milliseconds) return false;
    m_Timer.start();
    return true;
}

} // namespace tz2
