// The corner label "infotr", its back and shadow: shown, placed at an opacity, hidden.
#include "desktop/core/frame/CornerLabel.h"

#include "desktop/base/ColorScheme.h"
#include "desktop/base/LabelFont.h"
#include "desktop/base/SceneElements.h"
#include "desktop/core/frame/OverlayScreen.h"
#include "fund/io/file/lang/Lang.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"

#include <utility>

namespace {

constexpr int kLabelTextSize = 22;
const tz2::ColorRGBAUChar kWhite(255, 255, 255, 255);

} // namespace

// The scene, font, colours and language are kept as references and must outlive the label. The
// elements are looked up in the scene at each call, so none is held between calls.
CornerLabel::CornerLabel(SceneElements& scene, const LabelFont& font, const ColorScheme& colors, tz2::Lang& lang,
                         std::function<CornerLabelScreen()> screen)
    : m_Scene(scene), m_Font(font), m_Colors(colors), m_Lang(lang), m_Screen(std::move(screen))
{}

void CornerLabel::show(const wchar_t* text)
{
    tz2::Text* label = m_Scene.m_pInfoTr.get();
    if (!label) return;
    if (!text) {
        label->setText(L"");
        hide();
        return;
    }
    // Set before place, which measures the text in the font the label has.
    label->setFont(tz2::Font(m_Font.m_FaceInUse, kLabelTextSize, false));
    place(text, 1.0f);
}

void CornerLabel::place(const std::wstring& text, float opacity)
{
    tz2::Text* label = m_Scene.m_pInfoTr.get();
    if (!label) return;
    tz2::Sprite* back = m_Scene.m_pInfoTrBack.get();
    tz2::Sprite* shadow = m_Scene.m_pInfoTrBackShadow.get();
    label->setText(text);
    // Without a slot the size is 0: the text and the colours are still set, the rectangles stay as
    // they were.
    const CornerLabelScreen screen = m_Screen ? m_Screen() : CornerLabelScreen{};
    if (screen.width > 0 && screen.height > 0) {
        // At the top left of its back, which is 14 pixels wider and 11
        // taller than the text (lengths as the screen edge's label has
        // them).
        label->setAlignment(tz2::Text::SingleLine);
        const tz2::Vector2Float fitted = fitOverlayText(label);
        const float w = float(screen.width), h = float(screen.height);
        // The monitor's edge as a fraction of the renderer: 1920 of 3840 gives 0.5.
        float right = screen.hasMonitor ? float(screen.monitorRight) / w : 1.0f;
        const float width = fitted.x + 2.0f * 7.0f / h;
        const float bottom = fitted.y + 2.0f * 8.0f / w - 5.0f / h;
        // The quit button stays visible and clickable: the label ends at its
        // left edge when it would lie over it.
        const tz2::RectFloat& clear = screen.keepClear;
        // True only when a non-empty area overlaps the label's rectangle, which reaches from 0
        // down to bottom. With right 1.0, width 0.1 and an area from 0.95 to 1.0, the label moves
        // to 0.85 to 0.95; its width is kept.
        if (clear.right > clear.left && clear.left < right && clear.right > right - width && clear.top < bottom &&
            clear.bottom > 0.0f)
            right = clear.left;
        const tz2::RectFloat place(right - width, 0.0f, right, bottom);
        label->setUVPosSize(place);
        if (back) back->setUVPosSize(place);
        if (shadow)
            shadow->setUVPosSize(
                tz2::RectFloat(place.left + 6.0f / h, place.bottom - 1.0f / h, right, place.bottom + 11.0f / h));
    }
    // Outside the size test, so that the opacity is remembered for recolor even when nothing was
    // placed.
    applyColors(opacity);
}

// Records the 0 as well, so a later recolor leaves the label invisible.
void CornerLabel::hide() { applyColors(0.0f); }

void CornerLabel::recolor() { applyColors(m_fOpacity); }

void CornerLabel::applyColors(float opacity)
{
    m_fOpacity = opacity;
    if (tz2::Text* label = m_Scene.m_pInfoTr.get())
        label->setColor(withAlpha(m_Colors.m_ColorMenuText, opacity * 255.0f));
    if (tz2::Sprite* back = m_Scene.m_pInfoTrBack.get())
        back->setColor(withAlpha(m_Colors.m_ColorMenu, opacity * 239.0f));
    if (tz2::Sprite* shadow = m_Scene.m_pInfoTrBackShadow.get()) shadow->setColor(withAlpha(kWhite, opacity * 255.0f));
}

// The caller keeps the flag between calls, and it makes the hiding happen once. Opacities 0.4, 0,
// 0 place the hint, hide it, then do nothing, so an idle hint doesn't blank a label that show has
// put up since.
void CornerLabel::fadeHint(const wchar_t* key, float opacity, bool& shown)
{
    if (!m_Scene.m_pInfoTr) return;
    if (opacity > 0.0f) {
        // Must precede getText, which looks the key up in the selected group.
        m_Lang.selectGroup(L"info");
        place(m_Lang.getText(key), opacity);
        shown = true;
    } else if (shown) {
        shown = false;
        hide();
    }
}
