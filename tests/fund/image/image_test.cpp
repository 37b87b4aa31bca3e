/*
 * Exercises tz2::Image and the BMP reading and writing beneath it with files built byte by byte,
 * then checks resampling and halving. colourAt ties the helpers together: makeBmp and makeImage
 * paint with it and expectColours compares with it, so a swapped row, column or channel shows up
 * as a wrong colour. A load test writes bytes to a temp folder, loads them through a Filename and
 * inspects the image. Refused loads must leave the earlier picture alone, so those tests start
 * from an image of known size and look for it afterwards. Refusals are also matched against the
 * assertion text they report.
 */
#include "fund/image/Image.h"
#include "fund/image/PixelFormat.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/pixeldata/BmpLayout.h"
#include "fund/io/file/pixeldata/PixelData.h"

#include "support/Mutation.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using tz2::ColorRGBAUChar;

// A deterministic colour per pixel, so rows and columns cannot be confused.
ColorRGBAUChar colourAt(int x, int y)
{
    // The casts keep the low eight bits, so large coordinates wrap instead of failing. Pixel (1,
    // 2) gives red 17, green 190, blue 25. Alpha is 0 because that is what a loaded BMP is
    // expected to hold.
    return ColorRGBAUChar(uint8_t(10 + x * 7), uint8_t(200 - y * 5), uint8_t(x * 3 + y * 11), 0);
}

// Stores the lowest `bytes` bytes of value, least significant first, which is the byte order of
// BMP fields whatever the host uses. The vector must already reach past the last byte, since
// nothing is appended. Width 5 at offset 18 becomes 05 00 00 00.
void put(std::vector<uint8_t>& out, size_t at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// The inverse of put: byte i is shifted up by 8 * i bits and merged. Four bytes is the most that
// fits the 32-bit result, and the range must lie inside the vector.
uint32_t get(const std::vector<uint8_t>& in, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint32_t(in[at + size_t(i)]) << (8 * i);
    return v;
}

// A BMP file made by hand (bottom row first). Pixels of
// 24 and 32 bits come from colourAt (32-bit pixels carry alpha 77); lower
// depths get a grey palette and index 1 everywhere.
std::vector<uint8_t> makeBmp(int width, int height, int bits)
{
    // A negative height is the BMP way of saying that the top row is stored first. Only the count
    // of rows loses the sign; the header field below keeps it.
    const int rows = height < 0 ? -height : height;
    // Rows are padded to whole groups of 32 bits. Width 5 at 24 bits is 120 bits: (120 + 31) / 32
    // = 4 groups, so 16 bytes of which the last is padding.
    const size_t stride = (size_t(width) * size_t(bits) + 31) / 32 * 4;
    // Four bytes for each colour the depth can name: 8 bytes at 1 bit, 64 at 4 bits, 1024 at 8
    // bits. Deeper pixels hold their colour directly and have no table.
    const size_t palette = bits <= 8 ? (size_t(1) << bits) * 4 : 0;
    const size_t offset = 54 + palette;
    // Zero filling matters: the header fields not written below (compression, image size,
    // resolution, colour counts) and the row padding rely on it.
    std::vector<uint8_t> out(offset + stride * size_t(rows), 0);
    out[0] = 'B';
    out[1] = 'M';
    put(out, 2, uint32_t(out.size()), 4);
    put(out, 10, uint32_t(offset), 4);
    put(out, 14, 40, 4);
    put(out, 18, uint32_t(width), 4);
    // The cast keeps the two's complement bits, so height -2 is stored as FE FF FF FF and reads
    // back as a negative number.
    put(out, 22, uint32_t(height), 4);
    put(out, 26, 1, 2);
    put(out, 28, uint32_t(bits), 2);
    // Sets blue, green and red of an entry to the same value and leaves its fourth byte 0. Entry
    // 1, the one the pixels use, is grey 16; at 8 bits the values wrap from entry 16 on.
    for (size_t i = 0; i < palette / 4; ++i) out[54 + i * 4] = out[55 + i * 4] = out[56 + i * 4] = uint8_t(i * 16);
    for (int row = 0; row < rows; ++row) {
        // Finds the image row that belongs to a stored row. With height 3, stored row 0 holds
        // image row 2; with height -3 it holds image row 0.
        int y = height < 0 ? row : rows - 1 - row;
        uint8_t* p = out.data() + offset + size_t(row) * stride;
        for (int x = 0; x < width; ++x) {
            ColorRGBAUChar c = colourAt(x, y);
            if (bits == 24 || bits == 32) {
                size_t at = size_t(x) * size_t(bits / 8);
                // BMP pixels store blue first, so red goes last of the three.
                p[at] = c.b;
                p[at + 1] = c.g;
                p[at + 2] = c.r;
                // A value other than 0 makes a loader that copied the fourth byte into alpha
                // differ from colourAt.
                if (bits == 32) p[at + 3] = 77;
            } else if (bits == 16) {
                p[x * 2] = 0x1F; // blue
            } else if (bits == 8) {
                p[x] = 1;
            } else if (bits == 4) {
                // Two pixels share a byte, the left one in the high half. The values are merged
                // with |= so the second pixel keeps the first: 0x10, then 0x11.
                p[x / 2] |= uint8_t(x % 2 ? 0x01 : 0x10);
            } else if (bits == 1) {
                // Eight pixels share a byte and the leftmost is the top bit. At width 9, pixel 8
                // is bit 0x80 of the second byte.
                p[x / 8] |= uint8_t(0x80 >> (x % 8));
            }
        }
    }
    return out;
}

// The 32-bit file of makeBmp with bit masks: in the 12 bytes after a 40-byte
// header, or inside a 108-byte header (the form the engine writes for
// textures). The masks given name red, green and blue.
std::vector<uint8_t> makeMaskedBmp(int width, int height, uint32_t headerSize, uint32_t red = 0x00FF0000u,
                                   uint32_t green = 0x0000FF00u, uint32_t blue = 0x000000FFu)
{
    std::vector<uint8_t> plain = makeBmp(width, height, 32);
    // Only the 40-byte header needs extra room for the masks, as the 108-byte one contains them.
    // The pixels therefore start at 14 + 40 + 12 = 66 or at 14 + 108 = 122.
    const size_t tables = headerSize == 40 ? 12 : 0;
    const size_t offset = 14 + headerSize + tables;
    std::vector<uint8_t> out(offset, 0);
    // The first 54 bytes are the file header and the 40 header bytes common to both forms. The
    // pixels follow at the new offset, so whatever lies between stays 0 until the masks are
    // written.
    std::copy(plain.begin(), plain.begin() + 54, out.begin());
    out.insert(out.end(), plain.begin() + 54, plain.end());
    // The copied header still describes the plain file, so its total size, pixel offset and header
    // size must be replaced once the new length is known.
    put(out, 2, uint32_t(out.size()), 4);
    put(out, 10, uint32_t(offset), 4);
    put(out, 14, headerSize, 4);
    put(out, 30, 3, 4); // bit fields
    // Offset 54 serves both forms: it is the first byte after a 40-byte header and also the place
    // of the red mask inside a 108-byte one.
    put(out, 54, red, 4);
    put(out, 58, green, 4);
    put(out, 62, blue, 4);
    return out;
}

// Reads a file back for byte comparison. A file that cannot be read gives an empty vector.
std::vector<uint8_t> readBytes(const std::wstring& path)
{
    std::vector<char> bytes;
    size_t size = 0;
    if (!tz2::readWholeFile(path, bytes, size)) return {};
    // The buffer from readWholeFile carries one terminating zero beyond the content, so the copy
    // stops at size and not at the end of the buffer.
    return std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(size));
}

// Builds the in-memory counterpart of makeBmp. It serves as the picture to save and as the earlier
// content that a refused load must not touch; its alpha of 200 tells it apart from loaded pixels,
// which are expected to have 0.
tz2::Image makeImage(int width, int height)
{
    tz2::Image image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            ColorRGBAUChar c = colourAt(x, y);
            c.a = 200; // not stored in a 24-bit file
            image.setPixel(x, y, c);
        }
    return image;
}

// Compares pixel by pixel with colourAt, top row first at index x + y * width. The size is
// asserted before the loop so that a wrong size never leads to reading past the pixels. A failed
// ASSERT here leaves only this helper; the calling test runs on.
void expectColours(const tz2::Image& image, int width, int height)
{
    ASSERT_EQ(image.getWidth(), width);
    ASSERT_EQ(image.getHeight(), height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const ColorRGBAUChar& got = image.getPixels()[x + y * width];
            ASSERT_EQ(got, colourAt(x, y)) << "pixel " << x << "," << y;
        }
}

TEST(Image, PixelAccessInsideAndOutside)
{
    tz2::Image image(3, 2);
    // The colour starts with values other than 0 so the test can tell which channels getPixel
    // writes.
    ColorRGBAUChar out(1, 2, 3, 44);
    ASSERT_TRUE(image.getPixel(out, 2, 1));
    EXPECT_EQ(out, ColorRGBAUChar(0, 0, 0, 44)) << "new pixels are zero; alpha of the output stays";
    ASSERT_TRUE(image.setPixel(2, 1, ColorRGBAUChar(9, 8, 7, 6)));
    EXPECT_EQ(image.getPixels()[2 + 1 * 3], ColorRGBAUChar(9, 8, 7, 6));

    struct Case {
        int x, y;
    };
    // These sit just past each edge, plus one far away. (3, 0) is the telling one: its index 3 + 0
    // * 3 lies inside the six pixels and would hit (0, 1), so the coordinates must be checked and
    // not only the index.
    const Case outside[] = {{-1, 0}, {3, 0}, {0, 2}, {0, -1}, {100000, 100000}};
    for (const auto& c : outside) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        out = ColorRGBAUChar(5, 5, 5, 99);
        EXPECT_FALSE(image.getPixel(out, c.x, c.y));
        // A refused read still clears red, green and blue but leaves alpha as the caller had it.
        EXPECT_EQ(out, ColorRGBAUChar(0, 0, 0, 99));
        EXPECT_FALSE(image.setPixel(c.x, c.y, ColorRGBAUChar(1, 1, 1, 1)));
    }
    // Looks at the whole buffer so that a refused write landing on a neighbour is noticed. Only
    // index 5, which is pixel (2, 1), was set.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(image.getPixels()[i], i == 5 ? ColorRGBAUChar(9, 8, 7, 6) : ColorRGBAUChar()) << i;
}

TEST(Image, UnusableSizesGiveAnEmptyImage)
{
    struct Case {
        int width, height;
    };
    // Both large cases have 2^30 pixels, and at four bytes each that is 2^32 bytes, one more than
    // a 32-bit unsigned size can hold. The pixel count alone still fits in an int, so a check for
    // a negative product would miss them.
    const Case cases[] = {{-1, 4}, {4, -1}, {1 << 15, 1 << 15}, {1 << 30, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        tz2::Image image(c.width, c.height);
        EXPECT_TRUE(tz2test::tookAssertionContaining("Invalid image size"));
        // An unusable size ends in a consistent 0 x 0 image, so later pixel access is refused by
        // the ordinary bounds check.
        EXPECT_EQ(image.getWidth(), 0);
        EXPECT_EQ(image.getHeight(), 0);
        ColorRGBAUChar out;
        EXPECT_FALSE(image.getPixel(out, 0, 0));
    }
}

TEST(Image, SaveWritesPaddedBottomUpRows)
{
    const std::wstring temp = tz2test::makeTempFolder(L"bmpsave");
    struct Case {
        int width, height, padding;
    };
    // At three bytes a pixel the padding equals width % 4: width 5 has 15 bytes and 1 of padding,
    // width 7 has 21 and 3, width 4 needs none.
    const Case cases[] = {{1, 3, 1}, {2, 2, 2}, {3, 1, 3}, {4, 2, 0}, {5, 3, 1}, {7, 4, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const std::wstring path = temp + L"/out." + std::to_wstring(c.width) + L".bmp";
        ASSERT_TRUE(makeImage(c.width, c.height).save(tz2::Filename(path.c_str())));
        std::vector<uint8_t> file = readBytes(path);
        const size_t row = size_t(c.width) * 3 + size_t(c.padding);
        // For 5 x 3 this is 54 + 16 * 3 = 102 bytes, so the last row has to be padded as well.
        ASSERT_EQ(file.size(), 54 + row * size_t(c.height));
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(get(file, 2, 4), file.size());
        EXPECT_EQ(get(file, 6, 4), 0u);
        EXPECT_EQ(get(file, 10, 4), 54u);
        EXPECT_EQ(get(file, 14, 4), 40u);
        EXPECT_EQ(get(file, 18, 4), uint32_t(c.width));
        EXPECT_EQ(get(file, 22, 4), uint32_t(c.height));
        EXPECT_EQ(get(file, 26, 2), 1u);
        EXPECT_EQ(get(file, 28, 2), 24u);
        // Covers the six remaining header fields from offset 30, compression first. Writing 0
        // there means uncompressed pixels and no colour table.
        for (size_t at = 30; at < 54; at += 4) EXPECT_EQ(get(file, at, 4), 0u) << at;
        // First stored row is the image's bottom row, blue first; padding is zero.
        ColorRGBAUChar first = colourAt(0, c.height - 1);
        EXPECT_EQ(file[54], first.b);
        EXPECT_EQ(file[55], first.g);
        EXPECT_EQ(file[56], first.r);
        for (int y = 0; y < c.height; ++y)
            for (int p = 0; p < c.padding; ++p)
                EXPECT_EQ(file[54 + row * size_t(y) + size_t(c.width) * 3 + size_t(p)], 0);
    }
}

TEST(Image, RoundTripKeepsColoursAndOrderWithAlphaZero)
{
    const std::wstring temp = tz2test::makeTempFolder(L"bmpround");
    // None of these widths is a multiple of 4, so each row has 1, 2 or 3 bytes of padding that the
    // loader must step over. A mistake there shifts the colours from the second stored row on.
    const int widths[] = {1, 2, 3, 5, 6, 7, 33};
    for (int width : widths) {
        SCOPED_TRACE(width);
        // The height varies between 3 and 5 and differs from the width except at width 33, where
        // it is 3 and differs too, so swapped sides cannot pass.
        const int height = width % 4 + 2;
        // The extra dots and non-Latin letters check that the name survives both calls and that
        // the file type is still recognised as bmp.
        const std::wstring path = temp + L"/Снимок.экрана." + std::to_wstring(width) + L".bmp";
        ASSERT_TRUE(makeImage(width, height).save(tz2::Filename(path.c_str())));
        tz2::Image loaded(1, 1);
        ASSERT_TRUE(loaded.load(tz2::Filename(path.c_str())));
        // The saved pixels had alpha 200, but expectColours looks for 0: the 24-bit file has no
        // place for alpha and loading fills in 0.
        expectColours(loaded, width, height);
    }
}

TEST(Image, LoadsHandMadeFilesOf24And32Bits)
{
    const std::wstring temp = tz2test::makeTempFolder(L"bmpload");
    struct Case {
        const char* name;
        int width, height, bits;
    };
    const Case cases[] = {
        {"24-bit width 5 (1 padding byte)", 5, 3, 24},
        {"24-bit width 1", 1, 4, 24},
        {"32-bit, its alpha ignored", 3, 2, 32},
        // Top row first: the platform's loader gives other pixels for these
        // under Wine; the engine reads them itself.
        {"32-bit top-down", 3, -2, 32},
        {"24-bit top-down", 5, -3, 24},
        {"32-bit top-down, one pixel", 1, -1, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = temp + L"/in.bmp";
        std::vector<uint8_t> bytes = makeBmp(c.width, c.height, c.bits);
        ASSERT_TRUE(tz2::writeFile(path, bytes.data(), bytes.size()));
        // None of the cases is 2 x 2, so a load that kept the old size would be caught.
        tz2::Image image(2, 2);
        ASSERT_TRUE(image.load(tz2::Filename(path.c_str())));
        // The sign only tells the row order; the image must report the plain number of rows and
        // have row 0 at the top either way.
        expectColours(image, c.width, c.height < 0 ? -c.height : c.height);
    }
}

TEST(Image, LoadsMaskedFilesOfBlueGreenRedBytes)
{
    const std::wstring path = tz2test::makeTempFolder(L"bmpmasks") + L"/in.bmp";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int width, height;
    };
    // The masks name the byte order that plain 32-bit files use anyway, so the pixels can be read
    // unchanged. The two files differ in where those pixels start, at 66 and at 122.
    const Case cases[] = {
        {"masks after a 40-byte header", makeMaskedBmp(3, 2, 40), 3, 2},
        {"masks in a 108-byte header, top-down", makeMaskedBmp(4, -3, 108), 4, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(tz2::writeFile(path, c.bytes.data(), c.bytes.size()));
        tz2::Image image(1, 1);
        ASSERT_TRUE(image.load(tz2::Filename(path.c_str())));
        expectColours(image, c.width, c.height);
    }
    // Other masks would need converting: refused, not misread.
    const std::vector<uint8_t> swapped = makeMaskedBmp(3, 2, 40, 0x000000FFu, 0x0000FF00u, 0x00FF0000u);
    // The same pixels with the red and blue masks exchanged: the file is well formed, but its
    // bytes would have to be reordered to give the right colours.
    ASSERT_TRUE(tz2::writeFile(path, swapped.data(), swapped.size()));
    tz2::Image image(1, 1);
    EXPECT_FALSE(image.load(tz2::Filename(path.c_str())));
    EXPECT_TRUE(tz2test::tookAssertionContaining("Could not load image. Bit masks not supported."));
    EXPECT_EQ(image.getWidth(), 1);
}

// Headers that disagree with the file are refused before any pixel is read.
// (The platform's loader crashes on the first one.)
TEST(Image, HeadersThatDoNotFitTheFileAreRefused)
{
    const std::wstring path = tz2test::makeTempFolder(L"bmpdamaged") + L"/in.bmp";
    // The base file is 54 + 3 * 16 = 102 bytes long. Each row below except the last two changes
    // this one, so the altered field is the reason for the refusal.
    const std::vector<uint8_t> valid = makeBmp(5, 3, 24);
    // Takes the bytes by value, so the base file stays intact and calls can be nested to change
    // two fields.
    auto with = [](std::vector<uint8_t> bytes, size_t at, uint32_t value, int size) {
        put(bytes, at, value, size);
        return bytes;
    };
    auto cut = [](std::vector<uint8_t> bytes, size_t length) {
        bytes.resize(length);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Several rows aim at arithmetic. Height 4 needs 54 + 4 * 16 = 118 bytes where there are 102.
    // A pixel offset of 0xFFFFFFF0 plus 48 bytes of rows is 32 when added in 32 bits, which would
    // look as if it fitted. Height 0x80000000 has no positive counterpart in a 32-bit int, so it
    // cannot simply be negated. A header size of 0xFFFFFFFF wraps in the same way when the 14
    // bytes before it are added.
    const Case cases[] = {
        {"1024 x 2 at 24 bits and no pixel data", with(with(cut(valid, 54), 18, 1024, 4), 22, 2, 4)},
        {"pixel data one byte short", cut(valid, valid.size() - 1)},
        {"cut inside the info header", cut(valid, 40)},
        {"cut inside the file header", cut(valid, 10)},
        {"wrong signature", with(valid, 0, 'B' | ('N' << 8), 2)},
        {"unknown header size", with(valid, 14, 41, 4)},
        {"header size beyond the file", with(valid, 14, 124, 4)},
        {"huge header size", with(valid, 14, 0xFFFFFFFFu, 4)},
        {"two planes", with(valid, 26, 2, 2)},
        {"7 bits per pixel", with(valid, 28, 7, 2)},
        {"no bits per pixel", with(valid, 28, 0, 2)},
        {"run-length compression", with(valid, 30, 1, 4)},
        {"bit masks at 24 bits", with(valid, 30, 3, 4)},
        {"PNG inside", with(valid, 30, 5, 4)},
        {"width 0", with(valid, 18, 0, 4)},
        {"negative width", with(valid, 18, uint32_t(-5), 4)},
        {"height 0", with(valid, 22, 0, 4)},
        {"the most negative height", with(valid, 22, 0x80000000u, 4)},
        {"width x height beyond any file", with(with(valid, 18, 0x7FFFFFFF, 4), 22, 0x7FFFFFFF, 4)},
        {"width x height at the engine's limit", with(with(valid, 18, 1 << 15, 4), 22, 1 << 15, 4)},
        {"rows past the end by the stride", with(valid, 22, 4, 4)},
        {"pixel offset past the end", with(valid, 10, uint32_t(valid.size() + 1), 4)},
        {"pixel offset inside the headers", with(valid, 10, 40, 4)},
        {"pixel offset that wraps around", with(valid, 10, 0xFFFFFFF0u, 4)},
        {"more colours than the depth has", with(makeBmp(4, 2, 8), 46, 257, 4)},
        {"colour table beyond the file", with(makeBmp(4, 2, 24), 46, 100000, 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(tz2::writeFile(path, c.bytes.data(), c.bytes.size()));
        tz2::BmpLayout layout;
        // The same bytes are judged three times: in memory, by path, and through Image::load, so
        // the layers cannot disagree about a damaged file.
        EXPECT_FALSE(tz2::readBmpLayout(layout, c.bytes.data(), c.bytes.size()));
        EXPECT_FALSE(tz2::isSoundBmpFile(path));
        tz2::Image image = makeImage(2, 3);
        EXPECT_FALSE(image.load(tz2::Filename(path.c_str())));
        // Comparing the whole list demands exactly one report for the failed load, and shows that
        // the two checks before it reported nothing of their own.
        EXPECT_EQ(tz2test::takeAssertions(), std::vector<std::string>{"Could not load bitmap."});
        EXPECT_EQ(image.getWidth(), 2);
        EXPECT_EQ(image.getHeight(), 3);
    }
}

// What the checks let through: every depth and header form the platform
// reads, with the layout of its rows.
TEST(Image, BmpLayoutOfSoundFiles)
{
    std::vector<uint8_t> core = makeBmp(3, 2, 24);
    // The same pixels behind a 12-byte core header.
    std::vector<uint8_t> coreFile(26, 0);
    coreFile[0] = 'B';
    coreFile[1] = 'M';
    put(coreFile, 10, 26, 4);
    put(coreFile, 14, 12, 4);
    // The core header has 16-bit sides, so planes and depth move to offsets 22 and 24. The total
    // size at offset 2 is left 0, and the file must be accepted all the same.
    put(coreFile, 18, 3, 2);
    put(coreFile, 20, 2, 2);
    put(coreFile, 22, 1, 2);
    put(coreFile, 24, 24, 2);
    coreFile.insert(coreFile.end(), core.begin() + 54, core.end());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int width, height, bits;
        bool topDown;
        size_t offset, stride;
    };
    // The offsets are 54 plus the colour table. The strides follow the rounding to 32 bits: 9
    // pixels of 4 bits are 36 bits and take 8 bytes, 9 pixels of 1 bit take 4, and 3 pixels of 16
    // bits take 8. Height is reported without its sign, which moves into topDown. Bytes after the
    // last row do no harm.
    const Case cases[] = {
        {"1 bit", makeBmp(9, 2, 1), 9, 2, 1, false, 54 + 8, 4},
        {"4 bits", makeBmp(9, 2, 4), 9, 2, 4, false, 54 + 64, 8},
        {"8 bits", makeBmp(5, 2, 8), 5, 2, 8, false, 54 + 1024, 8},
        {"16 bits", makeBmp(3, 2, 16), 3, 2, 16, false, 54, 8},
        {"24 bits", makeBmp(5, 3, 24), 5, 3, 24, false, 54, 16},
        {"32 bits top-down", makeBmp(3, -2, 32), 3, 2, 32, true, 54, 12},
        {"32 bits with masks", makeMaskedBmp(3, 2, 108), 3, 2, 32, false, 122, 12},
        {"core header", coreFile, 3, 2, 24, false, 26, 12},
        {"trailing bytes",
         [] {
             auto b = makeBmp(2, 2, 24);
             b.resize(b.size() + 7);
             return b;
         }(),
         2, 2, 24, false, 54, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tz2::BmpLayout layout;
        // Sound here means only that header and file agree. Image::load still refuses depths below
        // 24 bits, as a later test shows.
        ASSERT_TRUE(tz2::readBmpLayout(layout, c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_EQ(layout.bitsPerPixel, c.bits);
        EXPECT_EQ(layout.topDown, c.topDown);
        EXPECT_EQ(layout.pixelOffset, c.offset);
        EXPECT_EQ(layout.stride, c.stride);
    }
    // The core header's pixels load like the 40-byte header's.
    const std::wstring path = tz2test::makeTempFolder(L"bmpcore") + L"/core.bmp";
    ASSERT_TRUE(tz2::writeFile(path, coreFile.data(), coreFile.size()));
    tz2::Image image(1, 1);
    ASSERT_TRUE(image.load(tz2::Filename(path.c_str())));
    expectColours(image, 3, 2);
}

// Damaged copies of sound files of each form: each load fails cleanly,
// leaving the image as it was, or gives a picture whose saved file loads and
// saves to the same bytes. Nothing reads outside a file (or crashes).
TEST(Image, DamagedBmpFilesFailCleanlyOrLoadToAPictureThatSavesTheSameAgain)
{
    const std::wstring folder = tz2test::makeTempFolder(L"bmpmutated");
    const std::wstring damagedPath = folder + L"/damaged.bmp";
    const std::wstring firstPath = folder + L"/first.bmp";
    const std::wstring secondPath = folder + L"/second.bmp";
    // One seed for each form the loader has to tell apart. The 8-bit file is sound but of a depth
    // Image::load refuses, so it brings in the path where refusal comes after the layout check.
    const std::vector<std::vector<uint8_t>> seeds = {
        makeBmp(5, 3, 24), makeBmp(3, -2, 32), makeMaskedBmp(4, -3, 108), makeMaskedBmp(3, 2, 40), makeBmp(4, 2, 8),
    };
    // A fixed seed gives the same damage in each run, so the round number in a message is enough
    // to reproduce a failure.
    std::mt19937 random(20240613u);
    int loaded = 0;
    int failed = 0;
    for (int round = 0; round < 1500; ++round) {
        // The seeds take turns: round 7 uses 7 % 5 = 2, the top-down file with the 108-byte
        // header.
        const std::vector<uint8_t>& seed = seeds[static_cast<size_t>(round) % seeds.size()];
        const tz2test::Bytes damaged = tz2test::mutate(tz2test::Bytes(seed.begin(), seed.end()), random);
        if (damaged.empty()) continue; // writeFile refuses an empty buffer
        ASSERT_TRUE(tz2::writeFile(damagedPath, damaged.data(), damaged.size()));
        tz2::Image image = makeImage(2, 3);
        if (!image.load(tz2::Filename(damagedPath.c_str()))) {
            ++failed;
            // A failed load reports once, no matter which check stopped it. Taking the reports
            // here also empties the list for the next round.
            EXPECT_EQ(tz2test::takeAssertions().size(), 1u) << "round " << round;
            ASSERT_EQ(image.getWidth(), 2) << "round " << round;
            ASSERT_EQ(image.getHeight(), 3) << "round " << round;
            continue;
        }
        ++loaded;
        // The damaged input cannot be compared directly, because a 32-bit or top-down file is
        // saved as 24 bits with the bottom row first. After one save the form is settled, so a
        // second load and save must reproduce it byte for byte.
        ASSERT_TRUE(image.save(tz2::Filename(firstPath.c_str()))) << "round " << round;
        tz2::Image again(1, 1);
        ASSERT_TRUE(again.load(tz2::Filename(firstPath.c_str()))) << "round " << round;
        ASSERT_TRUE(again.save(tz2::Filename(secondPath.c_str()))) << "round " << round;
        ASSERT_EQ(readBytes(secondPath), readBytes(firstPath)) << "round " << round;
    }
    // These bounds keep the test meaningful: if nearly all the damaged files loaded, or nearly
    // none, one of the two branches would hardly be tried.
    EXPECT_GT(loaded, 100);
    EXPECT_GT(failed, 100);
}

TEST(Image, RefusedFilesLeaveTheImageUnchanged)
{
    const std::wstring temp = tz2test::makeTempFolder(L"bmprefuse");
    struct Case {
        const char* name;
        std::wstring file;
        std::vector<uint8_t> bytes;
        const char* assertion;
    };
    // The rows stop at different stages. The low depths are sound files refused for their depth,
    // the jpg row holds a valid bitmap and is refused for its name, and the last two fail as
    // bitmaps.
    const Case cases[] = {
        {"1 bit", temp + L"/a.bmp", makeBmp(8, 2, 1), "Could not load image. Bits per pixel not supported."},
        {"4 bits", temp + L"/b.bmp", makeBmp(4, 2, 4), "Could not load image. Bits per pixel not supported."},
        {"8 bits", temp + L"/c.bmp", makeBmp(3, 2, 8), "Could not load image. Bits per pixel not supported."},
        {"16 bits", temp + L"/d.bmp", makeBmp(3, 2, 16), "Could not load image. Bits per pixel not supported."},
        {"jpg extension", temp + L"/e.jpg", makeBmp(3, 2, 24), "Could not load image!"},
        {"missing", temp + L"/missing.bmp", {}, "Could not load bitmap."},
        {"not a bitmap", temp + L"/text.bmp", {'h', 'e', 'l', 'l', 'o'}, "Could not load bitmap."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The row without bytes stands for the missing file, so nothing is written for it.
        if (!c.bytes.empty()) {
            ASSERT_TRUE(tz2::writeFile(c.file, c.bytes.data(), c.bytes.size()));
        }
        tz2::Image image = makeImage(2, 3);
        EXPECT_FALSE(image.load(tz2::Filename(c.file.c_str())));
        EXPECT_TRUE(tz2test::tookAssertionContaining(c.assertion));
        ASSERT_EQ(image.getWidth(), 2);
        ASSERT_EQ(image.getHeight(), 3);
        // Index 5 is pixel (1, 2), the last of the 2 x 3 image. Its alpha of 200 shows that the
        // pixels are still those of makeImage.
        EXPECT_EQ(image.getPixels()[5], ColorRGBAUChar(colourAt(1, 2).r, colourAt(1, 2).g, colourAt(1, 2).b, 200));
    }
}

TEST(Image, SaveFailuresAnswerFalse)
{
    const std::wstring temp = tz2test::makeTempFolder(L"bmpfail");
    tz2::Image image = makeImage(3, 3);
    EXPECT_FALSE(image.save(tz2::Filename((temp + L"/no/such/folder/x.bmp").c_str())));
    // Saving must not create the folders that are missing from the path.
    EXPECT_FALSE(tz2::pathExists(temp + L"/no"));
    EXPECT_FALSE(image.save(tz2::Filename((temp + L"/x.jpg").c_str())));
    EXPECT_TRUE(tz2test::tookAssertionContaining("Could not save image!"));
    EXPECT_FALSE(tz2::pathExists(temp + L"/x.jpg"));

    // The format checks of the writer.
    const uint8_t pixels[3 * 4] = {};
    struct Case {
        int bits, layout;
        const char* assertion;
    };
    // Each row breaks one condition while the rest of the format is acceptable, so the text tells
    // which check fired. The writer is called directly because Image::save offers no choice of
    // format.
    const Case cases[] = {
        {32, tz2::PixelFormat::BGR_YFLIPPED, "Could not save image. Nr bits per pixel != 24 currently not supported."},
        {16, tz2::PixelFormat::BGR_YFLIPPED, "Could not save image. Nr bits per pixel != 24 currently not supported."},
        {24, 1, "Could not save image. Pixel format != BGR_YFLIPPED currently not supported."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assertion);
        tz2::PixelData data;
        tz2::PixelFormat format(c.bits, c.layout, tz2::PixelFormat::FileTypeBmp);
        EXPECT_FALSE(data.save(pixels, format, tz2::Vector2Int(2, 2), tz2::Filename((temp + L"/y.bmp").c_str())));
        EXPECT_TRUE(tz2test::tookAssertionContaining(c.assertion));
        // The refusal has to come before the file is created, otherwise an empty one would be left
        // behind.
        EXPECT_FALSE(tz2::pathExists(temp + L"/y.bmp"));
    }
}

TEST(Image, PixelDataReportsTheRowPadding)
{
    const std::wstring path = tz2test::makeTempFolder(L"padding") + L"/p.bmp";
    struct Case {
        int width, bits, paddingBits;
    };
    // Padding is counted in bits here, not bytes. Width 3 at 24 bits is 72 bits, filled up to 96,
    // hence 24; at 32 bits a row is a multiple of 32 already.
    const Case cases[] = {{5, 24, 8}, {4, 24, 0}, {1, 24, 8}, {3, 24, 24}, {3, 32, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " at " + std::to_string(c.bits));
        std::vector<uint8_t> bytes = makeBmp(c.width, 2, c.bits);
        ASSERT_TRUE(tz2::writeFile(path, bytes.data(), bytes.size()));
        tz2::PixelData data;
        const uint8_t* pixels = nullptr;
        tz2::PixelFormat format;
        // Starts at -1, since 0 is a valid answer and would hide an output that was never set.
        int padding = -1;
        tz2::Vector2Int size(0, 0);
        ASSERT_TRUE(data.load(pixels, format, padding, size, tz2::Filename(path.c_str())));
        EXPECT_NE(pixels, nullptr);
        EXPECT_EQ(format.getBitsPerPixel(), c.bits);
        EXPECT_EQ(format.getLayout(), tz2::PixelFormat::BGR_YFLIPPED);
        EXPECT_EQ(padding, c.paddingBits);
        EXPECT_EQ(size, tz2::Vector2Int(c.width, 2));
        // The bottom row comes first.
        EXPECT_EQ(pixels[0], colourAt(0, 1).b);
    }
}

TEST(Image, ResampleAveragesBlocks)
{
    tz2::Image source(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            source.setPixel(x, y, ColorRGBAUChar(uint8_t(x * 10 + y), uint8_t(x + y), uint8_t(255 - x), 90));
    }

    auto half = tz2::resampleImage(source, 2, 2);
    ASSERT_EQ(half->getWidth(), 2);
    ASSERT_EQ(half->getHeight(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            unsigned r = 0, g = 0, b = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    // Block (x, y) starts at (2x, 2y) in the source, whose rows are 4 pixels long.
                    const ColorRGBAUChar& p = source.getPixels()[(x * 2 + dx) + (y * 2 + dy) * 4];
                    r += p.r;
                    g += p.g;
                    b += p.b;
                }
            // The source has alpha 90, yet without the fourth argument the result has alpha 0.
            EXPECT_EQ(half->getPixels()[x + y * 2], ColorRGBAUChar(uint8_t(r / 4), uint8_t(g / 4), uint8_t(b / 4), 0));
        }
    // Truncation: (0 + 1 + 10 + 11) / 4 = 5.5 gives 5.
    EXPECT_EQ(half->getPixels()[0].r, 5);

    auto same = tz2::resampleImage(source, 4, 4);
    for (int i = 0; i < 16; ++i) {
        ColorRGBAUChar expected = source.getPixels()[i];
        // Even at an unchanged size the result is not a plain copy, as alpha is dropped.
        expected.a = 0;
        EXPECT_EQ(same->getPixels()[i], expected) << i;
    }

    // Enlarging (never asked by the system) stays inside the source.
    auto larger = tz2::resampleImage(source, 9, 7);
    ASSERT_EQ(larger->getWidth(), 9);
    // The last pixel of 9 x 7 must come from the last pixel of the source, index 15, and not from
    // beyond it.
    EXPECT_EQ(larger->getPixels()[8 + 6 * 9],
              ColorRGBAUChar(source.getPixels()[15].r, source.getPixels()[15].g, source.getPixels()[15].b, 0));
    // A side of 0 is accepted and the other side is kept, unlike the refused sizes above, which
    // end as 0 x 0.
    auto none = tz2::resampleImage(source, 0, 5);
    EXPECT_EQ(none->getWidth(), 0);
    EXPECT_EQ(none->getHeight(), 5);

    // Asked to, alpha is averaged as the colours are (a preview of a picture
    // with transparent parts keeps them).
    tz2::Image seeThrough(4, 2);
    // The left two columns are opaque; the right two have alpha 2 and 3, chosen so that the
    // average of 2.5 shows the truncation.
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y) seeThrough.setPixel(x, y, ColorRGBAUChar(40, 80, 120, uint8_t(x < 2 ? 255 : x)));
    auto kept = tz2::resampleImage(seeThrough, 2, 1, true);
    EXPECT_EQ(kept->getPixels()[0], ColorRGBAUChar(40, 80, 120, 255));
    EXPECT_EQ(kept->getPixels()[1], ColorRGBAUChar(40, 80, 120, 2)); // (2 + 3 + 2 + 3) / 4, truncated
}

TEST(Image, HalvingAveragesTwoByTwoRoundedInEveryChannel)
{
    struct Case {
        const char* name;
        int width, height, halfWidth, halfHeight;
    } cases[] = {
        {"square", 4, 4, 2, 2},     {"wide label", 8, 2, 4, 1},           {"one row", 4, 1, 2, 1},
        {"one column", 1, 4, 1, 2}, {"odd sides round down", 5, 3, 2, 1}, {"one pixel", 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tz2::Image source(c.width, c.height);
        // Alpha alternates between 0 and 255 by row, so two rows average to 127.5 and show the
        // rounding, while a single row stays 0.
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                source.setPixel(x, y,
                                ColorRGBAUChar(uint8_t(x * 40 + y), uint8_t(255 - 7 * x - y), uint8_t(x * y),
                                               uint8_t(y % 2 ? 255 : 0)));
        const auto half = tz2::halveImage(source);
        ASSERT_EQ(half->getWidth(), c.halfWidth);
        ASSERT_EQ(half->getHeight(), c.halfHeight);
        // A side of 1 cannot be halved, so the block is only one pixel wide there: 4 x 1 averages
        // pairs and 1 x 1 is copied. For 5 x 3 the blocks reach column 3 and row 1, and the odd
        // last column and row are ignored.
        const int spanX = c.width > 1 ? 2 : 1, spanY = c.height > 1 ? 2 : 1, count = spanX * spanY;
        for (int y = 0; y < c.halfHeight; ++y)
            for (int x = 0; x < c.halfWidth; ++x) {
                int sum[4] = {0, 0, 0, 0};
                for (int dy = 0; dy < spanY; ++dy)
                    for (int dx = 0; dx < spanX; ++dx) {
                        const ColorRGBAUChar& p = source.getPixels()[(x * spanX + dx) + (y * spanY + dy) * c.width];
                        sum[0] += p.r;
                        sum[1] += p.g;
                        sum[2] += p.b;
                        sum[3] += p.a;
                    }
                // Adding half the count before dividing rounds halves up. Two rows of alpha 0 and
                // 255 over four pixels give (510 + 2) / 4 = 128.
                const auto rounded = [&](int total) { return uint8_t((total + count / 2) / count); };
                EXPECT_EQ(half->getPixels()[x + y * c.halfWidth],
                          ColorRGBAUChar(rounded(sum[0]), rounded(sum[1]), rounded(sum[2]), rounded(sum[3])))
                    << x << "," << y;
            }
    }
    // Rounded, not truncated: 0, 1, 1, 1 gives 1; half of 255 over transparency 128.
    tz2::Image edge(2, 2);
    // Pixel (0, 0) is left as created, all zero. Colour is (3 + 2) / 4 = 1 and alpha (0 + 255 +
    // 255 + 0 + 2) / 4 = 128.
    edge.setPixel(1, 0, ColorRGBAUChar(1, 1, 1, 255));
    edge.setPixel(0, 1, ColorRGBAUChar(1, 1, 1, 255));
    edge.setPixel(1, 1, ColorRGBAUChar(1, 1, 1, 0));
    EXPECT_EQ(tz2::halveImage(edge)->getPixels()[0], ColorRGBAUChar(1, 1, 1, 128));
    EXPECT_EQ(tz2::halveImage(tz2::Image(0, 0))->getWidth(), 0);
}

TEST(Image, ResampleSumsLargeBlocksWithoutOverflow)
{
    // One block of 4200 x 4200 pixels: 255 times the pixel count no longer
    // fits in 32 bits.
    const int side = 4200;
    tz2::Image source(side, side);
    ColorRGBAUChar* pixels = source.getPixels();
    std::fill(pixels, pixels + size_t(side) * size_t(side), ColorRGBAUChar(255, 128, 1, 255));
    auto one = tz2::resampleImage(source, 1, 1);
    ASSERT_EQ(one->getWidth(), 1);
    ASSERT_EQ(one->getHeight(), 1);
    EXPECT_EQ(one->getPixels()[0], ColorRGBAUChar(255, 128, 1, 0));
}

TEST(Image, ResampleToAWidthBeyondFloatStepsEnds)
{
    // Past 2^24 adding 1 to a float no longer changes it: the columns must be
    // counted exactly or the walk never reaches the last one.
    tz2::Image source(1, 1);
    source.setPixel(0, 0, ColorRGBAUChar(7, 8, 9, 10));
    // 16,777,219 columns: a few past the last point where a float can still count in ones.
    const int width = (1 << 24) + 3;
    auto wide = tz2::resampleImage(source, width, 1);
    ASSERT_EQ(wide->getWidth(), width);
    EXPECT_EQ(wide->getPixels()[width - 1], ColorRGBAUChar(7, 8, 9, 0));
    EXPECT_EQ(wide->getPixels()[0], ColorRGBAUChar(7, 8, 9, 0));
}

} // namespace
