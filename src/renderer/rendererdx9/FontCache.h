// The renderer's D3DX fonts: one entry per distinct face, size and italic
// flag, in creation order. An entry's index never changes, so texts keep the
// index instead of looking the font up at every draw.
//
// An entry keeps its key when its D3DX font is released (before a device
// reset) or could not be made; such an entry draws and measures nothing.
//
// A text with characters the entry's face has no glyph for is drawn in a
// face the system links to it (FontLink\SystemLink, as GDI's text does):
// D3DX's own layout follows no font link everywhere, and the letters of
// other scripts would come out as the missing glyph's box. Main thread only.
#pragma once

#include "platform/ComPtr.h"

#include <d3dx9core.h>

#include <string>
#include <vector>

namespace tz2 {

class FontCache {
public:
    // The first entry with exactly this size, italic flag and face (the face
    // compared case-sensitively); else a new entry appended, whose font is
    // made on `device` (the entry is kept also when that fails, or when
    // `device` is null).
    int getFont(IDirect3DDevice9* device, const std::wstring& face, int size, bool italic);

    int getCount() const { return static_cast<int>(m_Entries.size()); }
    bool isValidIndex(int index) const { return index >= 0 && index < getCount(); }
    // Null for an index outside the list and for an entry without a font.
    ID3DXFont* getD3DXFont(int index) const;
    // The font that draws the text: the entry's, or when that lacks glyphs
    // of it, the linked face's font that lacks the fewest (none lacking
    // fewer than the entry's: the entry's). Line breaks and other control
    // characters need no glyph. Null as getD3DXFont.
    ID3DXFont* getD3DXFontFor(int index, const wchar_t* text, int length) const;

    // Drops every entry's D3DX font; the entries stay.
    void releaseFonts();
    // Makes the D3DX font of every entry that has none.
    void restoreFonts(IDirect3DDevice9* device);
    // Drops the entries with their fonts.
    void clear() { m_Entries.clear(); }

private:
    struct Entry {
        std::wstring face;
        int size = 0;
        bool italic = false;
        ComPtr<ID3DXFont> font;
        // The fonts of the faces the system links to `face`, in the links'
        // order, made and released with `font`.
        std::vector<ComPtr<ID3DXFont>> linked;
    };

    // Height in pixels is -(size x the screen's vertical dots per inch / 72):
    // a size in points becomes the character height at the screen's
    // resolution. False when D3DX cannot make the font.
    static bool createFont(IDirect3DDevice9* device, Entry& entry);
    static ComPtr<ID3DXFont> createFace(IDirect3DDevice9* device, const std::wstring& face, int size, bool italic);

    std::vector<Entry> m_Entries;
};

} // namespace tz2
