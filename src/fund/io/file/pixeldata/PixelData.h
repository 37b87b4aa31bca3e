// Reading and writing Windows BMP files for tz2::Image. Reading checks the
// file's headers against its size (BmpLayout.h) and takes the pixels from the
// file itself, which this object holds until the next load or its
// destruction; writing builds 24-bit files itself. Neither goes through the
// platform's image loader.
//
// Refusals are reported by an assertion naming the reason and answered with
// false; the caller's data is left unchanged.
#pragma once

#include "fund/image/PixelFormat.h"
#include "fund/math/Vector2.h"

#include <cstdint>
#include <vector>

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
    // Loads a 24- or 32-bit BMP, uncompressed or with the masks of blue,
    // green and red bytes. On success `pixels` points at the file's rows
    // (valid while this object holds the file), `format` gives the bits per
    // pixel, `rowPaddingBits` the bits after each row's pixels and `size` the
    // width and height. Rows come bottom row first unless isTopDown. A file
    // that fails the checks of BmpLayout.h is "Could not load bitmap.".
    bool loadBitmap(const uint8_t*& pixels, PixelFormat& format, int& rowPaddingBits, Vector2Int& size,
                    const Filename& file);
    // True when the last loaded file stores its top row first.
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

    std::vector<char> m_File; // the whole file of the last load
    bool m_bTopDown = false;
};

} // namespace tz2
