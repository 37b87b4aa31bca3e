// The info panel: a text of size 10 on a background, docked at the bottom
// corner of the screen away from the taskbar, showing the menu row help and
// what is known of the marked files.
//
// It shows and vanishes without a fade: hidden -> (show) shown -> (hide)
// invisible, its text kept for one frame -> (next update) hidden and
// emptied. A new text is shown only after the panel was hidden, so a
// changed text is away for one frame; `follow` does that from the text a
// frame wants shown.
//
// The elements ("helptext", "helpback") are borrowed from the scene; a
// missing one is skipped. Main thread only.
#pragma once

#include "desktop/core/frame/OverlayScreen.h"

#include <string>

namespace tz2 {
class Sprite;
class Text;
} // namespace tz2

class InfoPanel {
public:
    explicit InfoPanel(const OverlayLook& look) : m_Look(look) {}

    void attach(tz2::Text* text, tz2::Sprite* back);

    // Shows the text, placed by the taskbar; nothing while the panel is
    // shown. True when it was shown (it needs the next frame).
    bool show(const std::wstring& text, const OverlayScreen& screen);
    // Makes a shown panel invisible; true when it did.
    bool hide();
    // The per-frame step: an invisible panel is hidden and emptied.
    void update();
    // The text the frame wants shown (line feeds, not "<endl>"): a changed
    // text hides the panel first, then shows it once hidden; an empty one
    // hides it; an unchanged text on a shown panel changes nothing. True
    // when the panel needs the next frame.
    bool follow(const std::wstring& text, const OverlayScreen& screen);
    // A shown panel takes the colour settings as they are now (its
    // background is otherwise coloured only when it is shown).
    void recolor();

    const std::wstring& getText() const { return m_Text; }
    bool isShown() const { return m_bShown; }
    bool isVisible() const { return m_bVisible; }

private:
    OverlayLook m_Look;
    tz2::Text* m_pText = nullptr;
    tz2::Sprite* m_pBack = nullptr;

    std::wstring m_Text; // what the panel shows; kept while it is invisible
    bool m_bShown = false;
    bool m_bVisible = false;
};
