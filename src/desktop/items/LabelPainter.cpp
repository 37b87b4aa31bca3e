// Labels drawn with GDI onto a canvas of the painter's own and read into pictures.
#include "desktop/items/LabelPainter.h"

#include "fund/image/Image.h"

#include <algorithm>

tz2::RectInt LabelPainter::measure(const std::wstring& text, unsigned format, HFONT font, int width, int height)
{
    if (!m_Canvas.reserve(1, 1)) return tz2::RectInt();
    HDC dc = static_cast<HDC>(m_Canvas.getDc());
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    RECT box = {0, 0, width, height};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_CALCRECT);
    if (oldFont) SelectObject(dc, oldFont);
    return tz2::RectInt(box.left, box.top, box.right, box.bottom);
}

std::unique_ptr<tz2::Image> LabelPainter::paint(const std::wstring& text, unsigned format, COLORREF color, HFONT font,
                                                int width, int height)
{
    if (!m_Canvas.reserve(width, height)) return nullptr;
    m_Canvas.flush();
    // The ground: opaque black, over the label's box only.
    for (int y = 0; y < height; ++y) std::fill_n(m_Canvas.row(y), width, 0xFF000000u);
    HDC dc = static_cast<HDC>(m_Canvas.getDc());
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    SetTextColor(dc, color);
    RECT box = {0, 0, width, height};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format);
    if (oldFont) SelectObject(dc, oldFont);
    m_Canvas.flush();
    auto picture = std::make_unique<tz2::Image>(width, height);
    tz2::ColorRGBAUChar* out = picture->getPixels();
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = m_Canvas.row(y);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = row[x];
            const bool drawn = (p >> 24) == 0;
            out[x + y * width] =
                tz2::ColorRGBAUChar(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                    static_cast<std::uint8_t>(p), drawn ? 255 : 0);
        }
    }
    return picture;
}
