// The info panel: placement by the taskbar, showing, hiding and following a text.
#include "desktop/core/frame/InfoPanel.h"

#include "desktop/base/ColorScheme.h"
#include "desktop/base/LabelFont.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"

namespace {

// Docks a text and its background at the bottom of the screen and steps them through two flags.
// hide clears only m_bVisible; update later clears m_bShown and the text, and until then show
// refuses. So follow, called with the wanted text, needs update to run between calls before a
// changed text can appear.
const int kTextSize = 10;
const int kPlainAlignment = 4; // a bit without effect: left, top
const float kMarginPixels = 6.0f;
const float kBackAlpha = 170.0f;

} // namespace

void InfoPanel::attach(tz2::Text* text, tz2::Sprite* back)
{
    m_pText = text;
    m_pBack = back;
}

bool InfoPanel::show(const std::wstring& text, const OverlayScreen& screen)
{
    // Still true after hide, so a new text cannot replace the old one until update has run.
    if (m_bShown) return false;
    m_Text = text;
    m_bVisible = true;
    m_bShown = true;
    tz2::Vector2Float fitted(0.0f, 0.0f);
    if (m_pText) {
        m_pText->setAlignment(kPlainAlignment);
        m_pText->setFont(tz2::Font(m_Look.font.m_FaceInUse, kTextSize, false));
        m_pText->setText(text);
        fitted = fitOverlayText(m_pText);
    }
    const float w = fitted.x;
    const float h = fitted.y;
    const OverlaySize size(m_Look.host);
    const float p = kMarginPixels / size.width;
    // An edge value outside 0 to 3 keeps this rectangle, the one left by the fitting.
    tz2::RectFloat place = m_pText ? m_pText->getUVPosSize() : tz2::RectFloat(0.0f, 0.0f, w, h);
    // The background reaches to the left edge of the screen, or of the
    // monitor the panel stands on.
    float backLeft = 0.0f;
    switch (screen.taskbarEdge) {
    case 0: {
        const float monitorLeft = screen.monitor.left / size.width;
        float bottom = screen.monitor.bottom / size.height;
        if (screen.firstMonitor) bottom -= screen.taskbarHeight / size.height;
        // With a width of 1000, a monitor at 0 and w = 0.2, p is 0.006 and the text spans 0.006 to
        // 0.218.
        place = tz2::RectFloat(monitorLeft + p, bottom - h, monitorLeft + p + w + 2.0f * p, bottom);
        backLeft = monitorLeft;
        break;
    }
    case 1:
    case 3:
        place = tz2::RectFloat(p, 1.0f - h, w + 2.0f * p, 1.0f);
        break;
    case 2: {
        const float left = screen.taskbarWidth / size.width;
        place = tz2::RectFloat(left, 1.0f - h, left + w + 2.0f * p, 1.0f);
        break;
    }
    default:
        break;
    }
    if (m_pText) {
        m_pText->setUVPosSize(place);
        m_pText->setColor(withAlpha(m_Look.colors.m_ColorIconText, 255.0f));
    }
    if (m_pBack) {
        m_pBack->setVisible(true);
        m_pBack->setUVPosSize(tz2::RectFloat(backLeft, place.top, place.right, place.bottom));
        m_pBack->setColor(withAlpha(m_Look.colors.m_ColorBackground, kBackAlpha));
    }
    return true;
}

void InfoPanel::recolor()
{
    if (!m_bShown || !m_bVisible) return;
    if (m_pText) m_pText->setColor(withAlpha(m_Look.colors.m_ColorIconText, 255.0f));
    if (m_pBack) m_pBack->setColor(withAlpha(m_Look.colors.m_ColorBackground, kBackAlpha));
}

bool InfoPanel::hide()
{
    // A second call answers false, so follow does not keep asking for frames once the panel is
    // invisible.
    if (!m_bShown || !m_bVisible) return false;
    m_bVisible = false;
    if (m_pText) m_pText->setColor(withAlpha(m_Look.colors.m_ColorIconText, 0.0f));
    if (m_pBack) m_pBack->setColor(withAlpha(m_Look.colors.m_ColorBackground, 0.0f));
    return true;
}

void InfoPanel::update()
{
    if (!m_bShown) return;
    if (m_bVisible) {
        if (m_pText) m_pText->setColor(withAlpha(m_Look.colors.m_ColorIconText, 255.0f));
        return;
    }
    m_bShown = false;
    m_Text.clear();
    if (m_pText) {
        m_pText->setText(L"");
        m_pText->setColor(withAlpha(m_Look.colors.m_ColorIconText, 0.0f));
    }
}

bool InfoPanel::follow(const std::wstring& text, const OverlayScreen& screen)
{
    if (text == m_Text && m_bShown && m_bVisible) return false;
    bool needsFrame = false;
    if (text != m_Text) needsFrame = hide();
    // show and hide stand left of the || so that they run even when needsFrame is already true.
    // Going from A to B, the first call hides A, show refuses and the result is true; after update
    // the next call shows B, and the one after that answers false.
    if (!text.empty())
        needsFrame = show(text, screen) || needsFrame;
    else
        needsFrame = hide() || needsFrame;
    return needsFrame;
}
