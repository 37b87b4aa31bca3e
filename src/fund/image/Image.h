// A picture in memory: width x height 8-bit RGBA pixels, top row first, each
// row left to right; pixel (x, y) is element x + y x width. Read from and
// written to 24-bit BMP files through PixelData. Used by the texture code.
#pragma once

#include "fund/math/Color.h"
#include "fund/math/Vector2.h"

#include <memory>
#include <vector>

namespace tz2 {

class Filename;

class Image {
public:
    // Fewer pixels than this keep the array's byte size within 32 bits.
    static constexpr int64_t kMaxPixels = int64_t(1) << 30;

    // Every pixel (0, 0, 0, 0). A negative size, or one of kMaxPixels pixels
    // or more, is reported and gives an empty 0 x 0 image.
    Image(int width, int height);

    const Vector2Int& getSize() const { return m_Size; }
    int getWidth() const { return m_Size.x; }
    int getHeight() const { return m_Size.y; }
    ColorRGBAUChar* getPixels() { return m_Pixels.data(); }
    const ColorRGBAUChar* getPixels() const { return m_Pixels.data(); }

    // Inside the image: copies red, green and blue into `out` and answers
    // true; outside: sets them to 0 and answers false. Alpha of `out` is left
    // as it was in both cases.
    bool getPixel(ColorRGBAUChar& out, int x, int y) const;
    // Inside the image: copies all four bytes and answers true; outside it
    // changes nothing and answers false.
    bool setPixel(int x, int y, const ColorRGBAUChar& color);

    // Reads a 24- or 32-bit BMP file: red, green and blue of every pixel, alpha
    // 0. False (the image unchanged) when the file cannot be read as one.
    bool load(const Filename& file);
    // Writes the image as a 24-bit BMP file; false when it cannot be written.
    bool save(const Filename& file) const;

private:
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_Size.x && y < m_Size.y; }

    Vector2Int m_Size;
    std::vector<ColorRGBAUChar> m_Pixels;
};

// A new image of the new size, each pixel the average (truncated) of the
// block of source pixels it covers; alpha is 0 everywhere unless
// `averageAlpha`, which averages it as the other channels. Meant for
// shrinking: when enlarging, a block that would be empty takes the one source
// pixel under it. A size of 0 or less in either direction gives an empty image.
std::unique_ptr<Image> resampleImage(const Image& source, int newWidth, int newHeight, bool averageAlpha = false);

// The next mip level of a picture: each side halved (an odd side rounded
// down, a side of 1 kept), each pixel the rounded average of the 2 x 2 pixels
// it covers (2 x 1 or 1 x 2 where a side stays 1), all four channels alike:
// the box filter a device uses for the mip chain of a power-of-two texture.
// An empty picture gives an empty one.
std::unique_ptr<Image> halveImage(const Image& source);

} // namespace tz2
