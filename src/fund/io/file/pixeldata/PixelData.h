// Reading and writing Windows BMP files for tz2::Image. Reading goes through
// the Windows image loader (a DIB section that this object holds until the
// next load or its destruction); writing builds 24-bit files itself.
//
// Refusals are reported by an assertion naming the reason and answered with
// false; the caller's data is left unchanged.
#pragma once

#include "fund/image/PixelFormat.h"
#include "fund/math/Vector2.h"
#include "platform/UniqueHandle.h"

#include <cstdint>

namespace tz2 {

class Filename;

class PixelData {
public:
    PixelData() = default;
    ~PixelData();
    PixelData(const PixelData&) = delete;
    PixelData& operator=(const PixelData&) = delete;

    // Accepts only files whose (lower-case) extension is "bmp", then loadBitmap.
    bool load(const uint8_t*& pixels, PixelFormat& format, int& rowPaddingBits, Vector2Int& size, const Filename& file);
    // Loads a 24- or 32-bit BMP. On success `pixels` points at the bitmap's
    // rows (valid while this object holds the bitmap), `format` gives the bits
    // per pixel, `rowPaddingBits` the bits after each row's pixels and `size`
    // the width and height. Rows come bottom row first unless isTopDown.
    bool loadBitmap(const uint8_t*& pixels, PixelFormat& format, int& rowPaddingBits, Vector2Int& size,
                    const Filename& file);
    // True when the last loaded bitmap stores its top row first.
    bool isTopDown() const { return m_bTopDown; }

    // Accepts only files whose extension is "bmp", then saveBitmap.
    bool save(const uint8_t* pixels, const PixelFormat& format, const Vector2Int& size, const Filename& file);
    // Writes unpadded 24-bit rows (bottom row first, blue, green, red) as a
    // BMP file, padding each row to a multiple of 4 bytes. False when the
    // format is not 24 bits in BGR_YFLIPPED layout, the size is unusable, or
    // the file cannot be created or completely written.
    bool saveBitmap(const uint8_t* pixels, const PixelFormat& format, const Vector2Int& size, const Filename& file);

private:
    void releaseBitmap();

    UniqueHandle<GdiObjectTraits<>> m_Bitmap; // the DIB section (HBITMAP) of the last load
    bool m_bTopDown = false;
};

} // namespace tz2
