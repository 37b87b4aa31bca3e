// The hover help: its text and its place beside the pointer.
#include "desktop/core/frame/HoverHelp.h"

#include "desktop/base/ColorScheme.h"
#include "desktop/base/LabelFont.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"

#include <initializer_list>

namespace {

// Fits a text, sets it beside the pointer and lays two sprites behind it. The elements arrive
// through attach; set then measures, clamps to the right and bottom edges, places and finally
// colours. The stored text doubles as the shown state: an empty one means hidden.
const int kTextSize = 14;
const float kGrowWidthPixels = 20.0f;
const float kGrowHeightPixels = 10.0f;
const float kOffsetXPixels = 17.0f;
const float kOffsetYPixels = 28.0f;
const float kScreenMarginPixels = 2.0f;
const float kTextDropPixels = 1.0f;
const float kBackAlpha = 200.0f;

} // namespace

void HoverHelp::attach(tz2::Text* text, tz2::Text* text2, tz2::Sprite* back, tz2::Sprite* shadow)
{
    m_pText = text;
    m_pText2 = text2;
    m_pBack = back;
    m_pShadow = shadow;
}

void HoverHelp::set(const std::wstring& text, const OverlayScreen& screen)
{
    m_Text = text;
    // The sprites are switched off, while the text is hidden by zero alpha, which applyColors
    // undoes at the next non-empty set.
    if (text.empty()) {
        if (m_pBack) m_pBack->setVisible(false);
        if (m_pShadow) m_pShadow->setVisible(false);
        if (m_pText) m_pText->setColor(tz2::ColorRGBAUChar(0, 0, 0, 0));
        return;
    }
    const tz2::Font font(m_Look.font.m_FaceInUse, kTextSize, false);
    for (tz2::Text* each : {m_pText, m_pText2}) {
        if (!each) continue;
        each->setAlignment(tz2::Text::CenterHorizontally | tz2::Text::CenterVertically);
        each->setFont(font);
    }
    tz2::Vector2Float fitted(0.0f, 0.0f);
    if (m_pText) {
        m_pText->setText(text);
        // Fitting measures with the font set above and overwrites the text's rectangle, so the
        // final place must be written afterwards.
        fitted = fitOverlayText(m_pText);
    }
    // Both the panel's growth and its offsets from the pointer are lengths
    // in widths.
    const OverlaySize size(m_Look.host);
    const float w = fitted.x + kGrowWidthPixels / size.width;
    const float h = fitted.y + kGrowHeightPixels / size.width;
    const float m = kScreenMarginPixels / size.width;
    const tz2::Vector2Float anchor =
        screen.pointerHeld ? tz2::Vector2Float(screen.heldPointer.x / size.width, screen.heldPointer.y / size.height)
                           : screen.pointer;
    float x = anchor.x + kOffsetXPixels / size.width;
    float y = anchor.y + kOffsetYPixels / size.width;
    // With a width of 1000, w = 0.2 and a pointer at 0.9, x starts at 0.917 and becomes 0.798: the
    // text ends at 0.998, the panel at 1.0.
    if (x + w + m > 1.0f) x = 1.0f - (m + w);
    if (y + h + m > 1.0f) y = 1.0f - (m + h);
    const float t = kTextDropPixels / size.height;
    if (m_pText) m_pText->setUVPosSize(tz2::RectFloat(x, y + t, x + w, y + h + t));
    const tz2::RectFloat panel(x, y, x + w + m, y + h + m);
    for (tz2::Sprite* each : {m_pBack, m_pShadow}) {
        if (!each) continue;
        each->setVisible(true);
        each->setUVPosSize(panel);
    }
    applyColors();
}

void HoverHelp::recolor()
{
    // Without this test a hidden text would get its full alpha back.
    if (!m_Text.empty()) applyColors();
}

void HoverHelp::applyColors()
{
    if (m_pText) m_pText->setColor(withAlpha(m_Look.colors.m_ColorMenuText, 255.0f));
    if (m_pBack) m_pBack->setColor(withAlpha(m_Look.colors.m_ColorMenu, kBackAlpha));
    if (m_pShadow) m_pShadow->setColor(tz2::ColorRGBAUChar(255, 255, 255, 255));
}
