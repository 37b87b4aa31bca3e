// The top bar's opening and closing animations and the pointer tracking of an unpinned bar.
#include "desktop/interaction/TopBarMotion.h"

#include "desktop/interaction/TopBarState.h"

#include <algorithm>

namespace {

// The start time that makes an animation of the other direction begin
// where the running one stands.
double reversedStart(const TopBarState& bar, double now, double fadeTime)
{
    // With a fade of 1 s, an opening begun at 10.0 and reversed at 10.25 has run 0.25 s. The
    // closing then gets the start 9.5, is 0.75 through at once and so stands at fraction 0.25,
    // where the opening was. The cap keeps the new start from lying after now.
    const double elapsed = std::min(now - bar.m_fBarFadeStart, fadeTime);
    return now - (fadeTime - elapsed);
}

} // namespace

bool beginTopBarOpening(TopBarState& bar, double now, double fadeTime)
{
    if (bar.m_bOpening || bar.m_bShown) return false;
    // The old direction's flag must be read before it is cleared below, as it tells a reversal
    // from a start at rest.
    bar.m_fBarFadeStart = bar.m_bClosing ? reversedStart(bar, now, fadeTime) : now;
    bar.m_bOpening = true;
    bar.m_bClosing = false;
    bar.m_bClosed = false;
    return true;
}

bool beginTopBarClosing(TopBarState& bar, double now, double fadeTime)
{
    if (bar.m_bClosing || bar.m_bClosed) return false;
    bar.m_fBarFadeStart = bar.m_bOpening ? reversedStart(bar, now, fadeTime) : now;
    bar.m_bClosing = true;
    bar.m_bOpening = false;
    bar.m_bShown = false;
    return true;
}

bool toggleTopBarMotion(TopBarState& bar, double now, double fadeTime)
{
    // A bar half-way through closing turns back to opening; one that is opening or at rest open
    // goes on to close.
    if (!bar.m_bOpening && (bar.m_bClosing || bar.m_fBarFraction <= 0.0f))
        return beginTopBarOpening(bar, now, fadeTime);
    return beginTopBarClosing(bar, now, fadeTime);
}

bool advanceTopBar(TopBarState& bar, double now, double fadeTime)
{
    if (!bar.m_bOpening && !bar.m_bClosing) return false;
    double g = fadeTime > 0.0 ? (now - bar.m_fBarFadeStart) / fadeTime : 1.0;
    const bool ended = g > 1.0;
    // A late frame overshoots the fade time; the clamp makes the bar land exactly on 0 or 1.
    g = std::clamp(g, 0.0, 1.0);
    if (bar.m_bOpening) {
        bar.m_fBarFraction = static_cast<float>(g);
        if (ended) {
            bar.m_bOpening = false;
            bar.m_bShown = true;
            bar.m_bClosed = false;
        }
    } else {
        bar.m_fBarFraction = static_cast<float>(1.0 - g);
        if (ended) {
            bar.m_bClosing = false;
            bar.m_bShown = false;
            bar.m_bClosed = true;
        }
    }
    // Also true on the frame that ends the animation, so the final position is still laid out.
    return true;
}

TopBarRequest trackTopBarPointer(const TopBarState& bar, const tz2::Vector2Float& pointer, int width, int height)
{
    // The sizes are checked because both are divisors below.
    if (bar.m_bBarPinned || width <= 0 || height <= 0) return TopBarRequest::None;
    const float x = pointer.x, y = pointer.y;
    // On a height of 1020 the bar closes below 0.05; on a width of 1500 it opens above 0.01.
    // Between the two nothing is asked, so small pointer moves do not flip it. Closing is tested
    // first, so the top corners close.
    if (x < 0.1f || x > 0.9f || y > 51.0f / static_cast<float>(height)) return TopBarRequest::Close;
    if (y < 15.0f / static_cast<float>(width)) return TopBarRequest::Open;
    return TopBarRequest::None;
}
