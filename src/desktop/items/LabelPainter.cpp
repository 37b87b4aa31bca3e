// Labels drawn with GDI onto a canvas of the painter's own and read into pictures.
#include "desktop/items/LabelPainter.h"

#include "fund/image/Image.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cwchar>

namespace {

bool sameDescription(const LOGFONTW& a, const LOGFONTW& b)
{
    // Every field before the face as bytes (they hold no padding); the face
    // up to its end: what follows it is not part of it.
    return std::memcmp(&a, &b, offsetof(LOGFONTW, lfFaceName)) == 0 &&
           std::wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

} // namespace

LabelPainter::~LabelPainter()
{
    // Members are destroyed in reverse order, so m_Font would be deleted before m_Canvas, while
    // still selected in its context. The copy is therefore deselected here first.
    if (m_Font) dropFont(static_cast<HDC>(m_Canvas.getDc()));
}

void LabelPainter::dropFont(HDC dc)
{
    SelectObject(dc, m_hContextFont);
    m_hContextFont = nullptr;
    m_Font.reset();
}

HGDIOBJ LabelPainter::selectFont(HDC dc, HFONT font)
{
    LOGFONTW description = {};
    if (!font || GetObjectW(font, sizeof(description), &description) != sizeof(description)) {
        if (m_Font) dropFont(dc);
        return nullptr;
    }
    // The copy from an earlier call is still selected, so an equal description needs no selection
    // at all.
    if (m_Font && sameDescription(description, m_FontMadeFrom)) return nullptr;
    tz2::UniqueHandle<tz2::GdiObjectTraits<HFONT>> copy(CreateFontIndirectW(&description));
    if (!copy) {
        if (m_Font) dropFont(dc);
        // Any copy has been dropped by now, so what this returns is the context's own font, and
        // the caller must select it back.
        return SelectObject(dc, font);
    }
    HGDIOBJ before = SelectObject(dc, copy.get());
    // Only the first copy displaces the context's own font. When a later copy replaces it,
    // `before` is the earlier copy, which is about to be deleted.
    if (!m_Font) m_hContextFont = before;
    // The old copy was let go by the selection above.
    m_Font = std::move(copy);
    m_FontMadeFrom = description;
    return nullptr;
}

tz2::RectInt LabelPainter::measure(const std::wstring& text, unsigned format, HFONT font, int width, int height)
{
    // DT_CALCRECT draws nothing, so a canvas of one pixel is enough to have a context to measure
    // in.
    if (!m_Canvas.reserve(1, 1)) return tz2::RectInt();
    HDC dc = static_cast<HDC>(m_Canvas.getDc());
    HGDIOBJ selectBack = selectFont(dc, font);
    RECT box = {0, 0, width, height};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_CALCRECT);
    if (selectBack) SelectObject(dc, selectBack);
    return tz2::RectInt(box.left, box.top, box.right, box.bottom);
}

std::unique_ptr<tz2::Image> LabelPainter::paint(const std::wstring& text, unsigned format, COLORREF color, HFONT font,
                                                int width, int height)
{
    if (!m_Canvas.reserve(width, height)) return nullptr;
    // GDI may batch its drawing, so the canvas is flushed before its pixels are written directly,
    // and again below before they are read.
    m_Canvas.flush();
    // The ground: opaque black, over the label's box only.
    for (int y = 0; y < height; ++y) std::fill_n(m_Canvas.row(y), width, 0xFF000000u);
    HDC dc = static_cast<HDC>(m_Canvas.getDc());
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ selectBack = selectFont(dc, font);
    SetTextColor(dc, color);
    RECT box = {0, 0, width, height};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
    if (selectBack) SelectObject(dc, selectBack);
    m_Canvas.flush();
    auto picture = std::make_unique<tz2::Image>(width, height);
    tz2::ColorRGBAUChar* out = picture->getPixels();
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = m_Canvas.row(y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            // The ground has alpha 255 and GDI leaves 0. An untouched 0xFF000000 becomes (0, 0, 0,
            // 0), white text 0x00FFFFFF becomes (255, 255, 255, 255), and black text 0x00000000
            // still comes out opaque.
            const bool drawn = (p >> 24) == 0;
            out[x + y * width] =
                tz2::ColorRGBAUChar(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                    static_cast<std::uint8_t>(p), drawn ? 255 : 0);
        }
    }
    return picture;
}
