#include "platform/DibCanvas.h"

#include <windows.h>

#include <algorithm>
#include <utility>

namespace tz2 {

DibCanvas::~DibCanvas()
{
    if (m_Dc && m_hFirstBitmap) SelectObject(static_cast<HDC>(m_Dc.get()), m_hFirstBitmap);
}

bool DibCanvas::reserve(int width, int height)
{
    if (width <= 0 || height <= 0) return false;
    if (!m_Dc) {
        m_Dc.reset(CreateCompatibleDC(nullptr));
        if (!m_Dc) return false;
    }
    if (m_Bitmap && width <= m_iWidth && height <= m_iHeight) return true;
    const int newWidth = std::max(width, m_iWidth), newHeight = std::max(height, m_iHeight);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = newWidth;
    info.bmiHeader.biHeight = -newHeight; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = static_cast<HDC>(m_Dc.get());
    UniqueHandle<GdiObjectTraits<>> bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap || !bits) return false;
    // The context lets go of the old section before it is deleted.
    HGDIOBJ previous = SelectObject(dc, static_cast<HBITMAP>(bitmap.get()));
    if (!m_hFirstBitmap) m_hFirstBitmap = previous;
    m_Bitmap = std::move(bitmap);
    m_pBits = static_cast<std::uint32_t*>(bits);
    m_iWidth = newWidth;
    m_iHeight = newHeight;
    return true;
}

void DibCanvas::flush() const { GdiFlush(); }

} // namespace tz2
