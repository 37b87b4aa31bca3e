/*
 * Checks that DibReader turns a GDI bitmap into rows of a known layout and that its in-place edits
 * touch the right bytes. The fixture makes bitmaps, hands out a pointer to their pixel memory for
 * the test to fill, and deletes them at the end; a reader is then built from the device context
 * and the bitmap, and its pixels are compared row by row through its stride. The 24-bit, 32-bit
 * and one-bit bitmaps come back as 24-bit pixels, while 8-bit and 4-bit ones keep their depth.
 */
#include "fund/io/file/pixeldata/DibReader.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A DIB section of the given depth; its bits are filled by `fill` (row
// stride given) and it is deleted with the fixture.
class Bitmaps : public ::testing::Test {
protected:
    void SetUp() override { m_Dc = CreateCompatibleDC(nullptr); }
    void TearDown() override
    {
        for (HBITMAP b : m_Made) DeleteObject(b);
        DeleteDC(m_Dc);
    }

    // On success `pixels` points into the bitmap's own memory, so it is valid only until the
    // bitmap is deleted. A negative height makes a top-down bitmap.
    HBITMAP makeDib(int width, int height, int bits, uint8_t*& pixels)
    {
        // BITMAPINFO declares room for a single palette entry, so the header gets a larger block
        // that can hold the 256 entries written below.
        std::vector<uint8_t> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
        BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(block.data());
        info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info->bmiHeader.biWidth = width;
        info->bmiHeader.biHeight = height;
        info->bmiHeader.biPlanes = 1;
        info->bmiHeader.biBitCount = WORD(bits);
        info->bmiHeader.biCompression = BI_RGB;
        for (int i = 0; i < 256; ++i) info->bmiColors[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
        void* bits_ = nullptr;
        HBITMAP b = CreateDIBSection(m_Dc, info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        pixels = static_cast<uint8_t*>(bits_);
        if (b) m_Made.push_back(b);
        return b;
    }

    // Rows are rounded up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
    // is 4 words, so 16 bytes with one of padding.
    static size_t strideOf(int width, int bits) { return (size_t(width) * size_t(bits) + 31) / 32 * 4; }

    HDC m_Dc = nullptr;
    std::vector<HBITMAP> m_Made;
};

// Neighbouring columns, rows and channels differ, so a slip in any index shows. The largest value
// compared is 1 + 6 * 16 + 2 * 5 + 2 * 70 = 247, which fits a byte; the fourth channel of 32-bit
// pixels may wrap, but it is not compared.
uint8_t valueAt(int x, int y, int channel) { return uint8_t(1 + x * 16 + y * 5 + channel * 70); }

TEST_F(Bitmaps, ReadsRowsByTheirPaddedStride)
{
    struct Case {
        int width, height, bits;
    };
    // Odd widths pad every 24-bit row; 32-bit bitmaps are read as 24-bit.
    const Case cases[] = {{5, 3, 24}, {3, 4, 24}, {1, 1, 24}, {4, 2, 24}, {7, 3, 32}, {2, 5, 32}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.bits));
        uint8_t* bits = nullptr;
        HBITMAP bitmap = makeDib(c.width, c.height, c.bits, bits);
        ASSERT_NE(bitmap, nullptr);
        const size_t sourceStride = strideOf(c.width, c.bits);
        const int bpp = c.bits / 8;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                for (int ch = 0; ch < bpp; ++ch)
                    bits[size_t(y) * sourceStride + size_t(x * bpp + ch)] = valueAt(x, y, ch);

        tz2::DibReader reader(m_Dc, bitmap);
        ASSERT_NE(reader.getPixels(), nullptr);
        EXPECT_EQ(reader.getWidth(), c.width);
        EXPECT_EQ(reader.getHeight(), c.height);
        EXPECT_EQ(reader.getBitsPerPixel(), 24);
        // The stride follows the 24-bit result, not the source: 7 pixels take 28 bytes a row at 32
        // bits but 24 here, 21 of pixels and 3 of padding.
        ASSERT_EQ(reader.getStride(), strideOf(c.width, 24));
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_EQ(reader.getPixels()[size_t(y) * reader.getStride() + size_t(x * 3 + ch)],
                              valueAt(x, y, ch))
                        << x << "," << y << " channel " << ch;
    }
}

TEST_F(Bitmaps, TopDownBitmapReportsItsRowCount)
{
    uint8_t* bits = nullptr;
    HBITMAP bitmap = makeDib(3, -4, 24, bits);
    ASSERT_NE(bitmap, nullptr);
    tz2::DibReader reader(m_Dc, bitmap);
    ASSERT_NE(reader.getPixels(), nullptr);
    EXPECT_EQ(reader.getHeight(), 4);
    EXPECT_EQ(reader.getWidth(), 3);
}

TEST_F(Bitmaps, MaskBecomesOpacity)
{
    // A monochrome icon mask: 1 = transparent (white), 0 = opaque (black).
    const int width = 6, height = 3;
    // The leftmost pixel is the highest bit: 0xFC sets all six columns, and 0x84 sets just columns
    // 0 and 5.
    const uint8_t rows[height][2] = {{0xFC, 0}, {0x84, 0}, {0xFC, 0}}; // word-aligned rows of 6 bits
    HBITMAP mask = CreateBitmap(width, height, 1, 1, rows);
    ASSERT_NE(mask, nullptr);
    m_Made.push_back(mask);
    tz2::DibReader reader(m_Dc, mask);
    ASSERT_NE(reader.getPixels(), nullptr);
    EXPECT_EQ(reader.getBitsPerPixel(), 24);
    // The result counts the bytes inverted: 18 in each of 3 rows, so 54, although the stride is
    // 20.
    EXPECT_EQ(reader.invert(), size_t(width * height * 3));
    // Rows come bottom first; the middle row has transparent ends and an opaque middle.
    const uint8_t* middle = reader.getPixels() + reader.getStride();
    // A set mask bit reads as white, 255, and inverts to 0; a clear bit reads as 0 and inverts to
    // 255.
    EXPECT_EQ(middle[0], 0);
    EXPECT_EQ(middle[3 * 2], 255);
    EXPECT_EQ(middle[3 * 5], 0);
    // Padding after the row's pixels is not inverted.
    for (size_t p = size_t(width) * 3; p < reader.getStride(); ++p) EXPECT_EQ(middle[p], 0) << p;
}

TEST_F(Bitmaps, ClearBorderLeavesOnlyTheInside)
{
    struct Case {
        int width, height;
    };
    // 3x3 keeps one inner pixel and 5x4 keeps six, while 2x2 and 1x3 are all border and must end
    // up entirely zero.
    const Case cases[] = {{3, 3}, {2, 2}, {5, 4}, {1, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        uint8_t* bits = nullptr;
        HBITMAP bitmap = makeDib(c.width, c.height, 24, bits);
        ASSERT_NE(bitmap, nullptr);
        std::memset(bits, 0xAB, strideOf(c.width, 24) * size_t(c.height));
        tz2::DibReader reader(m_Dc, bitmap);
        ASSERT_NE(reader.getPixels(), nullptr);
        reader.clearBorder();
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                bool border = x == 0 || y == 0 || x == c.width - 1 || y == c.height - 1;
                for (int ch = 0; ch < 3; ++ch)
                    EXPECT_EQ(reader.getPixels()[size_t(y) * reader.getStride() + size_t(x * 3 + ch)],
                              border ? 0 : 0xAB)
                        << x << "," << y;
            }
    }
}

TEST_F(Bitmaps, PaletteDepthsStayWithinTheirRows)
{
    struct Case {
        int width, bits;
        size_t rowBytes;
    };
    // Five 4-bit pixels are 20 bits, so their row uses 3 bytes of the 4-byte stride, the last one
    // only half filled.
    const Case cases[] = {{5, 8, 5}, {5, 4, 3}, {8, 4, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " at " + std::to_string(c.bits));
        uint8_t* bits = nullptr;
        HBITMAP bitmap = makeDib(c.width, 3, c.bits, bits);
        ASSERT_NE(bitmap, nullptr);
        std::memset(bits, 0x11, strideOf(c.width, c.bits) * 3);
        tz2::DibReader reader(m_Dc, bitmap);
        ASSERT_NE(reader.getPixels(), nullptr);
        EXPECT_EQ(reader.getBitsPerPixel(), c.bits);
        EXPECT_EQ(reader.getStride(), strideOf(c.width, c.bits));
        // Whole bytes are inverted, the half-filled one included, but not the padding after them.
        EXPECT_EQ(reader.invert(), c.rowBytes * 3);
        EXPECT_EQ(reader.getPixels()[0], 0xEE);
        std::vector<uint8_t> before(reader.getPixels(), reader.getPixels() + reader.getStride() * 3);
        reader.clearBorder(); // 3-byte pixels only: nothing here
        EXPECT_EQ(std::vector<uint8_t>(reader.getPixels(), reader.getPixels() + reader.getStride() * 3), before);
    }
}

TEST_F(Bitmaps, UnreadableBitmapHoldsNothing)
{
    uint8_t* bits = nullptr;
    HBITMAP gone = makeDib(4, 4, 24, bits);
    ASSERT_NE(gone, nullptr);
    DeleteObject(gone);
    // makeDib added this handle last, so this removes it and TearDown does not delete it a second
    // time.
    m_Made.pop_back();
    struct Case {
        const char* name;
        void* dc;
        void* bitmap;
    };
    const Case cases[] = {
        {"null bitmap", m_Dc, nullptr},
        {"deleted bitmap", m_Dc, gone},
        {"null device context", nullptr, gone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tz2::DibReader reader(c.dc, c.bitmap);
        EXPECT_EQ(reader.getPixels(), nullptr);
        EXPECT_EQ(reader.getWidth(), 0);
        EXPECT_EQ(reader.getHeight(), 0);
        // Without pixels both edits must do nothing; clearBorder has no result, so returning
        // normally is its whole check.
        EXPECT_EQ(reader.invert(), 0u);
        reader.clearBorder();
    }
}

} // namespace
