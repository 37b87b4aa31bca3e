// The GDI font of the icon labels and key badges, and the face and height
// it is made from ([graphics] "font" and "fontheight").
//
// The object owns the font: making a new one deletes the one before, and the
// destructor deletes the last. The font dialog's description and colour are
// kept here between two dialogs. Main thread only.
#pragma once

#include "platform/UniqueHandle.h"

#include <windows.h>

#include <string>

struct LabelFont {
    // A font of that height (GDI units) and face (cut to 31 characters), all
    // else default; the face and height are kept. False, with the old font
    // kept, when GDI cannot make it.
    bool create(const std::wstring& face, int height);
    // The same from a complete description (as the font dialog returns it).
    bool createFrom(const LOGFONTW& description);

    // The font itself (null before the first one is made).
    HFONT get() const { return m_hLabelFont.get(); }

    tz2::UniqueHandle<tz2::GdiObjectTraits<HFONT>> m_hLabelFont;
    // What the font was made from: another thread makes its own of it.
    LOGFONTW m_Description = {};
    std::wstring m_FontName; // as configured or chosen; may be empty
    int m_iFontHeight = 0;
    // The face GDI made the font in: `m_FontName`, or for an empty or
    // unknown one the platform's fallback. The scene's texts (menus,
    // overlays) are drawn in it, so that they look like the labels whatever
    // another font mapper would make of an empty face.
    std::wstring m_FaceInUse;

    // What the font dialog showed last (empty before the first one).
    LOGFONTW m_DialogFont = {};
    COLORREF m_DialogColor = 0;
};
