// Copies the pixels of a GDI bitmap (the colour or mask bitmap of a shell
// icon) into memory and can turn an icon mask into opacity.
//
// Bitmaps of 4, 8 or 24 bits per pixel are read in that form; every other
// depth (1, 16, 32, ...) is converted to 24 bits. Rows keep the padding GDI
// gives them (a multiple of 4 bytes, see getStride) and come as GetDIBits
// delivers them (bottom row first for an ordinary bitmap). When the bitmap
// cannot be read the reader holds no pixels and reports a 0 x 0 size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tz2 {

class DibReader {
public:
    // `deviceContext` is an HDC and `bitmap` an HBITMAP, borrowed for the call.
    DibReader(void* deviceContext, void* bitmap);

    int getWidth() const { return m_iWidth; }
    // Always the number of rows (never negative).
    int getHeight() const { return m_iHeight; }
    int getBitsPerPixel() const { return m_iBitsPerPixel; }
    // Bytes from one row to the next.
    size_t getStride() const { return m_Stride; }
    // Null when nothing could be read.
    const uint8_t* getPixels() const { return m_Pixels.empty() ? nullptr : m_Pixels.data(); }

    // Inverts every pixel byte of every row (not the row padding); answers the
    // number of bytes inverted, 0 when there are no pixels.
    size_t invert();
    // Sets the top and bottom rows and the leftmost and rightmost columns to
    // black (0, 0, 0); only for 24-bit pixels, nothing otherwise.
    void clearBorder();

private:
    std::vector<uint8_t> m_Pixels;
    int m_iBitsPerPixel = 0;
    int m_iWidth = 0;
    int m_iHeight = 0;
    size_t m_Stride = 0;
};

} // namespace tz2
