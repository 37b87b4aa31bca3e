/*
 * Keeps a picture as one flat array of pixels, moves it to and from files through PixelData, and
 * builds new pictures by averaging blocks of source pixels. The size and the array are set
 * together, and the loops that index the array directly rely on the two agreeing. getPixel and
 * setPixel check their coordinates instead. The two averaging functions leave their source
 * unchanged and hand a new image to the caller.
 */
#include "fund/image/Image.h"

#include "fund/debug/Assert.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/pixeldata/PixelData.h"

#include <algorithm>
#include <cstdint>

namespace tz2 {

Image::Image(int width, int height) : m_Size(0, 0)
{
    // The product is taken in 64 bits because two valid sides can overflow an int: 65536 x 65536
    // is 2^32. After a refusal the size stays 0 x 0, so contains rejects every coordinate.
    if (width < 0 || height < 0 || int64_t(width) * height >= kMaxPixels) {
        TZ2_FAIL("Error in Image::Image. Invalid image size.");
        return;
    }
    m_Size = Vector2Int(width, height);
    m_Pixels.assign(size_t(width) * size_t(height), ColorRGBAUChar());
}

bool Image::getPixel(ColorRGBAUChar& out, int x, int y) const
{
    if (!contains(x, y)) {
        out.r = out.g = out.b = 0;
        return false;
    }
    // Rows lie one after another without gaps: in an image 4 wide, pixel (1, 2) is element 1 + 2 x
    // 4 = 9.
    const ColorRGBAUChar& p = m_Pixels[size_t(x) + size_t(y) * size_t(m_Size.x)];
    out.r = p.r;
    out.g = p.g;
    out.b = p.b;
    return true;
}

bool Image::setPixel(int x, int y, const ColorRGBAUChar& color)
{
    if (!contains(x, y)) return false;
    m_Pixels[size_t(x) + size_t(y) * size_t(m_Size.x)] = color;
    return true;
}

bool Image::load(const Filename& file)
{
    PixelData data;
    PixelFormat format;
    const uint8_t* source = nullptr;
    int paddingBits = 0;
    Vector2Int size(0, 0);
    // Everything is read into locals first. The members change only after this call and the size
    // check have succeeded, which is what keeps the old picture on failure.
    if (!data.load(source, format, paddingBits, size, file)) return false;
    if (size.x < 0 || size.y < 0 || int64_t(size.x) * size.y >= kMaxPixels) {
        TZ2_FAIL("Could not load image. Invalid image size.");
        return false;
    }
    const size_t bytesPerPixel = size_t(format.getBitsPerPixel() / 8);
    // The padding is counted in bits. A 24-bit row of 3 pixels has 9 colour bytes, and with 24
    // padding bits the next row starts 12 bytes further on.
    const size_t stride = bytesPerPixel * size_t(size.x) + size_t(paddingBits / 8);

    m_Size = size;
    m_Pixels.assign(size_t(size.x) * size_t(size.y), ColorRGBAUChar());
    for (int row = 0; row < size.y; ++row) {
        // Bottom-up files fill the image from its last row upwards.
        int y = data.isTopDown() ? row : size.y - 1 - row;
        const uint8_t* p = source + size_t(row) * stride;
        ColorRGBAUChar* out = &m_Pixels[size_t(y) * size_t(size.x)];
        // The file's bytes run blue, green, red, hence the reversed indices. At 32 bits the step
        // passes over the fourth byte, and alpha is set to 0.
        for (int x = 0; x < size.x; ++x, p += bytesPerPixel) out[x] = ColorRGBAUChar(p[2], p[1], p[0], 0);
    }
    return true;
}

bool Image::save(const Filename& file) const
{
    PixelFormat format(24, PixelFormat::BGR_YFLIPPED, PixelFormat::FileTypeBmp);
    std::vector<uint8_t> bytes;
    bytes.reserve(m_Pixels.size() * 3);
    ColorRGBAUChar pixel;
    // The last row goes first, as the BGR_YFLIPPED layout demands. The buffer is packed at 3 bytes
    // a pixel, with no padding between rows.
    for (int y = m_Size.y - 1; y >= 0; --y) {
        for (int x = 0; x < m_Size.x; ++x) {
            getPixel(pixel, x, y);
            ColorBGRUChar bgr;
            bgr = pixel;
            bytes.push_back(bgr.b);
            bytes.push_back(bgr.g);
            bytes.push_back(bgr.r);
        }
    }
    PixelData data;
    return data.save(bytes.data(), format, m_Size, file);
}

std::unique_ptr<Image> resampleImage(const Image& source, int newWidth, int newHeight, bool averageAlpha)
{
    // Negative sides are raised to 0 so that the constructor does not report them as a mistake.
    auto result = std::make_unique<Image>(std::max(0, newWidth), std::max(0, newHeight));
    const int w = source.getWidth(), h = source.getHeight();
    // A source without pixels gives an image of the requested size with every pixel zero. Leaving
    // here also keeps the loops below from dividing by a count of 0.
    if (newWidth <= 0 || newHeight <= 0 || w == 0 || h == 0) return result;
    const double sx = double(w) / double(newWidth);
    const double sy = double(h) / double(newHeight);
    // Integer counters: a float counter stops growing at 2^24 and the walk
    // of a wider picture would never end.
    for (int x = 0; x < newWidth; ++x) {
        for (int y = 0; y < newHeight; ++y) {
            // The block runs from x0 up to but not including x1. Shrinking 6 columns to 3 gives sx
            // = 2, so new column 1 takes source columns 2 and 3.
            int x0 = int(double(x) * sx), y0 = int(double(y) * sy);
            int x1 = int(double(x0) + sx), y1 = int(double(y0) + sy);
            // Enlarging would leave a block empty: take the pixel under it.
            x0 = std::min(x0, w - 1);
            y0 = std::min(y0, h - 1);
            // Keeps at least one column in the block. Enlarging 2 columns to 4 gives sx = 0.5, so
            // new column 1 starts with x0 = x1 = 0, and x1 becomes 1.
            x1 = std::min(std::max(x1, x0 + 1), w);
            y1 = std::min(std::max(y1, y0 + 1), h);
            // 64-bit sums: a block of 2^24 or more pixels overflows 32 bits.
            uint64_t r = 0, g = 0, b = 0, a = 0, count = 0;
            for (int syi = y0; syi < y1; ++syi) {
                const ColorRGBAUChar* row = source.getPixels() + size_t(syi) * size_t(w);
                for (int sxi = x0; sxi < x1; ++sxi) {
                    const ColorRGBAUChar& pixel = row[sxi];
                    r += pixel.r;
                    g += pixel.g;
                    b += pixel.b;
                    a += pixel.a;
                    ++count;
                }
            }
            if (!averageAlpha) a = 0;
            result->setPixel(
                x, y, ColorRGBAUChar(uint8_t(r / count), uint8_t(g / count), uint8_t(b / count), uint8_t(a / count)));
        }
    }
    return result;
}

std::unique_ptr<Image> halveImage(const Image& source)
{
    const int w = source.getWidth(), h = source.getHeight();
    if (w == 0 || h == 0) return std::make_unique<Image>(0, 0);
    // A 5 x 1 picture becomes 2 x 1: columns 0 to 3 are averaged in pairs and column 4 is not
    // read.
    const int newWidth = std::max(w / 2, 1), newHeight = std::max(h / 2, 1);
    // Source columns and rows per new pixel: 2, or 1 where a side stays 1.
    const int spanX = w > 1 ? 2 : 1, spanY = h > 1 ? 2 : 1;
    const int count = spanX * spanY;
    auto result = std::make_unique<Image>(newWidth, newHeight);
    const ColorRGBAUChar* from = source.getPixels();
    ColorRGBAUChar* to = result->getPixels();
    for (int y = 0; y < newHeight; ++y)
        for (int x = 0; x < newWidth; ++x) {
            int r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < spanY; ++dy)
                for (int dx = 0; dx < spanX; ++dx) {
                    // The index fits an int because an image holds fewer than 2^30 pixels.
                    const ColorRGBAUChar& p = from[(spanX * x + dx) + (spanY * y + dy) * w];
                    r += p.r;
                    g += p.g;
                    b += p.b;
                    a += p.a;
                }
            // Adding half the count rounds to nearest: four values with the sum 10 give (10 + 2) /
            // 4 = 3, where plain division gives 2. With a count of 1 the half is 0 and the pixel
            // is copied.
            const int half = count / 2;
            to[x + y * newWidth] = ColorRGBAUChar(uint8_t((r + half) / count), uint8_t((g + half) / count),
                                                  uint8_t((b + half) / count), uint8_t((a + half) / count));
        }
    return result;
}

} // namespace tz2
