// The hover help: a short text of size 14 in a small panel next to the
// pointer (or the held pointer), kept 2 pixels inside the screen. Each
// `set` replaces the text and places the panel anew; the empty text hides
// it. The per-frame update clears it first in every frame, so a help lasts
// as long as the rule that sets it.
//
// The elements ("cursortext", "cursortext2", "cursorback",
// "cursorbackshadow") are borrowed from the scene; a missing one is
// skipped. "cursortext2" only gets the alignment and font. Main thread only.
#pragma once

#include "desktop/core/frame/OverlayScreen.h"

#include <string>

namespace tz2 {
class Sprite;
class Text;
} // namespace tz2

class HoverHelp {
public:
    explicit HoverHelp(const OverlayLook& look) : m_Look(look) {}

    void attach(tz2::Text* text, tz2::Text* text2, tz2::Sprite* back, tz2::Sprite* shadow);

    void set(const std::wstring& text, const OverlayScreen& screen);
    const std::wstring& getText() const { return m_Text; }
    // A shown help takes the colour settings as they are now.
    void recolor();

private:
    void applyColors();

    OverlayLook m_Look;
    tz2::Text* m_pText = nullptr;
    tz2::Text* m_pText2 = nullptr;
    tz2::Sprite* m_pBack = nullptr;
    tz2::Sprite* m_pShadow = nullptr;

    std::wstring m_Text;
};
