// A 32-bit picture in memory that GDI draws on: a memory device context with
// a top-down DIB section selected into it, for every layer. Pixels are
// 32-bit words 0xAARRGGBB (bytes blue, green, red, alpha), rows of `width`
// pixels, top row first; GDI leaves alpha 0 where it draws.
//
// `reserve` makes the section at least as large as asked, keeping the one it
// has when that is large enough; the context gives the section back before
// both go. Not copyable. Use from one thread at a time; call `flush` before
// reading what GDI drew.
#pragma once

#include "platform/UniqueHandle.h"

#include <cstdint>

namespace tz2 {

class DibCanvas {
public:
    DibCanvas() = default;
    ~DibCanvas();
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    // False (what was there kept) when GDI cannot make the context or section,
    // or a side is not above 0.
    bool reserve(int width, int height);
    // Finishes GDI's drawing, so that the pixels hold it.
    void flush() const;

    // The context (an HDC); null before the first reserve.
    void* getDc() const { return m_Dc.get(); }
    std::uint32_t* getPixels() const { return m_pBits; }
    int getWidth() const { return m_iWidth; }
    int getHeight() const { return m_iHeight; }
    std::uint32_t* row(int y) const { return m_pBits + static_cast<std::ptrdiff_t>(y) * m_iWidth; }

private:
    UniqueHandle<OwnDcTraits<>> m_Dc;
    UniqueHandle<GdiObjectTraits<>> m_Bitmap;
    void* m_hFirstBitmap = nullptr; // what the context held before ours
    std::uint32_t* m_pBits = nullptr;
    int m_iWidth = 0;
    int m_iHeight = 0;
};

} // namespace tz2
