/*
 * Moves BMP pixels between disk and memory. Loading reads the whole file, has `readBmpLayout`
 * check it, narrows the accepted forms further and hands out a pointer into the kept file buffer
 * instead of a copy. Saving builds headers and padded rows in one buffer and writes it in a single
 * call. Both `loadBitmap` and `saveBitmap` begin by releasing the kept file, so a pointer from an
 * earlier load ends there and must not be passed to a save.
 */
#include "fund/io/file/pixeldata/PixelData.h"

#include "fund/debug/Assert.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/pixeldata/BmpLayout.h"

#include <cstring>
#include <vector>

namespace tz2 {
namespace {

const size_t kFileHeaderSize = 14;
const size_t kInfoHeaderSize = 40;

// Stores the low byte first, as BMP fields are laid out, whatever the byte order of the machine.
void put16(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    out[at] = uint8_t(value);
    out[at + 1] = uint8_t(value >> 8);
}

void put32(std::vector<uint8_t>& out, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out[at + size_t(i)] = uint8_t(value >> (8 * i));
}

} // namespace

PixelData::~PixelData() = default;

void PixelData::releaseBitmap()
{
    m_File.clear();
    m_File.shrink_to_fit();
    m_bTopDown = false;
}

// A wrong extension is refused before `loadBitmap` runs, so the previously loaded file and its
// pixels stay valid.
bool PixelData::load(const uint8_t*& pixels, PixelFormat& format, int& rowPaddingBits, Vector2Int& size,
                     const Filename& file)
{
    if (file.getExtension() != L"bmp") {
        TZ2_FAIL("Could not load image!");
        return false;
    }
    return loadBitmap(pixels, format, rowPaddingBits, size, file);
}

bool PixelData::loadBitmap(const uint8_t*& pixels, PixelFormat& format, int& rowPaddingBits, Vector2Int& size,
                           const Filename& file)
{
    releaseBitmap();
    // The pixels are read from the checked file itself, not through the
    // platform's image loader: it crashes on a cut file and, under Wine,
    // gives other pixels for a top-down 32-bit one.
    std::vector<char> bytes;
    size_t length = 0;
    BmpLayout layout;
    if (!readWholeFile(file.getFullPath(), bytes, length) ||
        !readBmpLayout(layout, reinterpret_cast<const uint8_t*>(bytes.data()), length)) {
        TZ2_FAIL("Could not load bitmap.");
        return false;
    }
    if (layout.bitsPerPixel != 24 && layout.bitsPerPixel != 32) {
        TZ2_FAIL("Could not load image. Bits per pixel not supported.");
        return false;
    }
    // Masks are taken only when they name the bytes blue, green, red, as the
    // unmasked form stores them.
    if (layout.bitFields &&
        (layout.redMask != 0x00FF0000u || layout.greenMask != 0x0000FF00u || layout.blueMask != 0x000000FFu)) {
        TZ2_FAIL("Could not load image. Bit masks not supported.");
        return false;
    }
    // None of the caller's variables has been written up to here. The swap takes over the buffer
    // without copying it and has to precede the pointer taken below.
    m_File.swap(bytes);
    m_bTopDown = layout.topDown;
    format.setBitsPerPixel(layout.bitsPerPixel);
    // Top-down files get the same layout value, so a caller has to ask `isTopDown` for the row
    // order.
    format.setLayout(PixelFormat::BGR_YFLIPPED);
    size = Vector2Int(layout.width, layout.height);
    // A 24-bit row of 5 pixels has a stride of 16 bytes: 128 - 120 leaves 8 padding bits.
    rowPaddingBits = int(int64_t(layout.stride) * 8 - int64_t(layout.bitsPerPixel) * layout.width);
    pixels = reinterpret_cast<const uint8_t*>(m_File.data()) + layout.pixelOffset;
    return true;
}

bool PixelData::save(const uint8_t* pixels, const PixelFormat& format, const Vector2Int& size, const Filename& file)
{
    if (file.getExtension() != L"bmp") {
        TZ2_FAIL("Could not save image!");
        return false;
    }
    return saveBitmap(pixels, format, size, file);
}

bool PixelData::saveBitmap(const uint8_t* pixels, const PixelFormat& format, const Vector2Int& size,
                           const Filename& file)
{
    releaseBitmap();
    if (format.getBitsPerPixel() != 24) {
        TZ2_FAIL("Could not save image. Nr bits per pixel != 24 currently not supported.");
        return false;
    }
    if (format.getLayout() != PixelFormat::BGR_YFLIPPED) {
        TZ2_FAIL("Could not save image. Pixel format != BGR_YFLIPPED currently not supported.");
        return false;
    }
    const int64_t width = size.x, height = size.y;
    const int64_t rowBytes = 3 * width;
    // The outer `% 4` turns a padding of 4 into 0: 4 pixels are 12 bytes and need none, 5 are 15
    // and need 1.
    const int64_t padding = (4 - rowBytes % 4) % 4;
    const int64_t dataSize = height * (rowBytes + padding);
    // The file's size field has 32 bits, which limits headers and rows together. A size of 0 x 0
    // is accepted, even with null pixels, and yields the 54 header bytes alone.
    if (width < 0 || height < 0 || (dataSize > 0 && !pixels) ||
        int64_t(kFileHeaderSize + kInfoHeaderSize) + dataSize > int64_t(UINT32_MAX)) {
        TZ2_FAIL("Could not save image. Invalid image size.");
        return false;
    }
    const size_t headers = kFileHeaderSize + kInfoHeaderSize;
    std::vector<uint8_t> out(headers + size_t(dataSize), 0);
    out[0] = 'B';
    out[1] = 'M';
    put32(out, 2, uint32_t(headers + size_t(dataSize)));
    put32(out, 10, uint32_t(headers));
    put32(out, 14, uint32_t(kInfoHeaderSize));
    put32(out, 18, uint32_t(width));
    // A positive height declares the bottom row to be first, the order of BGR_YFLIPPED rows.
    put32(out, 22, uint32_t(height));
    put16(out, 26, 1);
    put16(out, 28, 24);
    // Compression, image size, resolutions and colour counts stay 0.
    uint8_t* row = out.data() + headers;
    for (int64_t y = 0; y < height; ++y) {
        std::memcpy(row, pixels + y * rowBytes, size_t(rowBytes));
        row += rowBytes + padding; // the padding bytes are already 0
    }
    return writeFile(file.getFullPath(), out.data(), out.size());
}

} // namespace tz2
