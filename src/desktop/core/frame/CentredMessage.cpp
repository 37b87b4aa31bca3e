// The centred message: showing, fading, holding until its deadline, hiding.
#include "desktop/core/frame/CentredMessage.h"

#include "app/window/DialogPlacement.h"
#include "desktop/base/ColorScheme.h"
#include "desktop/base/LabelFont.h"
#include "fund/io/file/lang/Lang.h"
#include "scene/SceneHost.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"

#include <algorithm>
#include <cmath>

namespace {

const int kTextSize = 22;
// Renderer pixels on each side of the text; the sums in show double it for both sides and divide
// it by the renderer's size.
const float kMarginPixels = 17.0f;

} // namespace

// Both timers read the same ticks but answer different questions: m_FadeTimer starts anew with
// each fade, in or out, while m_DurationTimer starts only in show and decides when the hold ends.
// m_bShown covers the whole life of a message, m_bHolding only the part before its fade out.
CentredMessage::CentredMessage(const OverlayLook& look, tz2::TickSource ticks, double frequency)
    : m_Look(look), m_FadeTimer(ticks, frequency), m_DurationTimer(ticks, frequency)
{}

// The two timers are replaced together, so that fade and hold stay on one clock.
void CentredMessage::setTickSource(tz2::TickSource ticks, double frequency)
{
    m_FadeTimer = tz2::Timer(ticks, frequency);
    m_DurationTimer = tz2::Timer(ticks, frequency);
}

void CentredMessage::attach(tz2::Text* text, tz2::Sprite* back, tz2::Sprite* shadow)
{
    m_pText = text;
    m_pBack = back;
    m_pShadow = shadow;
}

bool CentredMessage::show(const std::wstring& text, float milliseconds, const OverlayScreen& screen)
{
    if (m_bShown) return false;
    m_bTimed = true;
    m_FadeTimer.start();
    m_fDuration = milliseconds;
    // Started together with the fade timer, so the duration includes the fade in: with 1000, the
    // fade out is due 1000 ms after this call, 900 ms after full opacity.
    m_DurationTimer.start();
    m_bHolding = true;
    m_bShown = true;

    const OverlaySize size(m_Look.host);
    tz2::Vector2Float fitted(0.0f, 0.0f);
    if (m_pText) {
        m_pText->setText(tz2::withLineBreaks(text));
        m_pText->setAlignment(tz2::Text::CenterHorizontally | tz2::Text::CenterVertically);
        m_pText->setFont(tz2::Font(m_Look.font.m_FaceInUse, kTextSize, false));
        // The fitting is given only the element, so its text and font must be set before this
        // line.
        fitted = fitOverlayText(m_pText);
    }
    // Half extents as fractions of the renderer, the width with a tenth to spare. With a renderer
    // 2000 wide and a fitted width of 0.2: (34 / 2000 + 0.2) * 1.1 * 0.5 = 0.119, a box of about
    // 477 pixels.
    const float halfWidth = (2.0f * kMarginPixels / size.width + fitted.x) * 1.1f * 0.5f;
    const float halfHeight = (2.0f * kMarginPixels / size.height + fitted.y) * 0.5f;
    float centreX = (screen.monitor.left + screen.monitor.right) * 0.5f / size.width;
    float centreY = (screen.monitor.top + screen.monitor.bottom) * 0.5f / size.height;
    if (!screen.dialogs.empty()) {
        // A dialog in front of the scene would hide the message: beside it
        // instead, on the same monitor.
        const int width = int(std::ceil(2.0f * halfWidth * size.width));
        const int height = int(std::ceil(2.0f * halfHeight * size.height));
        // The search works in whole pixels, so the fractions are turned back and rounded up, lest
        // the place be smaller than the message. Only the centre of the result is used; the half
        // extents stay as computed.
        const tz2::RectInt apart = tz2::placeApart(screen.monitor, width, height, screen.dialogs);
        centreX = (apart.left + apart.right) * 0.5f / size.width;
        centreY = (apart.top + apart.bottom) * 0.5f / size.height;
    }
    const tz2::RectFloat place(centreX - halfWidth, centreY - halfHeight, centreX + halfWidth, centreY + halfHeight);
    if (m_pText) m_pText->setUVPosSize(place);
    if (m_pBack) m_pBack->setUVPosSize(place);
    if (m_pShadow) m_pShadow->setUVPosSize(place);
    // Transparent until the first frame of the fade in colours it.
    applyFade(0.0f);
    setVisible(true);
    m_Look.host.invalidateRenderLists();
    return true;
}

bool CentredMessage::hide()
{
    // A message already fading out is refused too, so a second call can't restart its fade.
    if (!m_bShown || !m_bHolding) return false;
    m_bHolding = false;
    m_FadeTimer.start();
    return true;
}

// Runs one step of the message: fade in, hold, fade out, gone. The level comes from the time
// passed, not from a count of frames, so 25 ms into a fade it is 0.25 or 0.75 at any frame rate.
bool CentredMessage::update()
{
    if (!m_bShown) return false;
    const float progress = float(std::min(1.0, m_FadeTimer.elapsedMilliseconds() / FadeMilliseconds));
    bool animating = false;
    float level = 1.0f;
    if (m_bHolding) {
        level = progress;
        animating = progress < 1.0f;
    } else {
        level = 1.0f - progress;
        if (level <= 0.0f) {
            // The end of the message: from here on show accepts another one.
            m_bShown = false;
            applyFade(0.0f);
            setVisible(false);
            m_Look.host.invalidateRenderLists();
            return false;
        }
        animating = true;
    }
    applyFade(level);
    // Tested after the level is applied, so this frame still shows the held message and the next
    // one begins to fade it. The true result is what asks for that next frame; a message at full
    // level would otherwise report that it needs none.
    if (m_bTimed && m_bHolding && m_DurationTimer.elapsedMilliseconds() >= m_fDuration) {
        m_bHolding = false;
        m_FadeTimer.start();
        animating = true;
    }
    return animating;
}

std::optional<double> CentredMessage::millisecondsToDeadline() const
{
    if (!m_bShown || !m_bHolding || !m_bTimed) return std::nullopt;
    // An overdue hold gives 0, not a negative time.
    return std::max(0.0, double(m_fDuration) - m_DurationTimer.elapsedMilliseconds());
}

void CentredMessage::recolor()
{
    if (m_bShown) applyFade(m_fLevel);
}

void CentredMessage::applyFade(float level)
{
    m_fLevel = level;
    const ColorScheme& colors = m_Look.colors;
    if (m_pText) m_pText->setColor(withAlpha(colors.m_ColorMenuText, level * 255.0f));
    // The back stops at 239 of 255, so it stays slightly translucent even at full level.
    if (m_pBack) m_pBack->setColor(withAlpha(colors.m_ColorMenu, level * 239.0f));
    if (m_pShadow) m_pShadow->setColor(withAlpha(tz2::ColorRGBAUChar(255, 255, 255, 255), level * 255.0f));
}

void CentredMessage::setVisible(bool visible)
{
    if (m_pText) m_pText->setVisible(visible);
    if (m_pBack) m_pBack->setVisible(visible);
    if (m_pShadow) m_pShadow->setVisible(visible);
}
