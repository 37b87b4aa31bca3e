/*
 * Turns the raw header bytes of a BMP image into a `BmpLayout`, refusing input whose tables or
 * rows would not fit in the bytes at hand. The checks run in order, and a field is read once the
 * bytes holding it are known to exist. `out` is filled after the last check, so the offset and
 * stride it receives have been measured against the file size.
 */
#include "fund/io/file/pixeldata/BmpLayout.h"

#include "fund/image/Image.h"
#include "fund/io/file/File.h"

#include <vector>

namespace tz2 {
namespace {

const uint64_t kFileHeaderSize = 14;
const uint64_t kCoreHeaderSize = 12;
const uint64_t kInfoHeaderSize = 40;
const uint32_t kNoCompression = 0;
const uint32_t kBitFields = 3;

uint32_t get16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }

uint32_t get32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

bool isKnownHeaderSize(uint64_t size)
{
    return size == kCoreHeaderSize || size == kInfoHeaderSize || size == 52 || size == 56 || size == 108 || size == 124;
}

} // namespace

bool readBmpLayout(BmpLayout& out, const uint8_t* bytes, size_t size)
{
    // Every product and sum below is taken in 64 bits from values of 32 bits
    // at most, so none can wrap around.
    const uint64_t fileSize = size;
    // Besides the 14-byte file header, the 4 bytes of the info header's size field must be there,
    // as the next step reads them.
    if (!bytes || fileSize < kFileHeaderSize + 4 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    const uint8_t* info = bytes + kFileHeaderSize;
    const uint64_t headerSize = get32(info);
    if (!isKnownHeaderSize(headerSize) || kFileHeaderSize + headerSize > fileSize) return false;

    int64_t width = 0;
    int64_t height = 0;
    uint32_t planes = 0;
    uint32_t bits = 0;
    uint32_t compression = kNoCompression;
    uint64_t colours = 0;
    uint64_t colourEntrySize = 4;
    if (headerSize == kCoreHeaderSize) {
        width = get16(info + 4);
        height = get16(info + 6);
        planes = get16(info + 8);
        bits = get16(info + 10);
        colourEntrySize = 3;
    } else {
        width = int32_t(get32(info + 4));
        // The cast keeps the sign, which marks top-down rows; in 64 bits even the lowest 32-bit
        // height can be negated below.
        height = int32_t(get32(info + 8));
        planes = get16(info + 12);
        bits = get16(info + 14);
        compression = get32(info + 16);
        colours = get32(info + 32);
    }
    if (planes != 1) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    if (compression != kNoCompression && !(compression == kBitFields && (bits == 16 || bits == 32))) return false;
    if (bits <= 8) {
        const uint64_t most = uint64_t(1) << bits;
        // A count of 0 stands for the full table: 256 entries at 8 bits.
        if (colours == 0) colours = most;
        if (colours > most) return false;
    }

    const bool topDown = height < 0;
    const int64_t rows = topDown ? -height : height;
    if (width <= 0 || rows <= 0 || width * rows >= Image::kMaxPixels) return false;

    // What lies between the info header and the pixels: the masks after a
    // 40-byte header, then the colour table.
    uint64_t tablesEnd = kFileHeaderSize + headerSize;
    // The masks start 40 bytes into the info header in both forms: inside a header of 52 bytes or
    // more, or directly after a 40-byte one, where they add 12 bytes.
    const uint8_t* masks = info + kInfoHeaderSize;
    if (compression == kBitFields && headerSize == kInfoHeaderSize) tablesEnd += 12;
    tablesEnd += colours * colourEntrySize;
    if (tablesEnd > fileSize) return false;

    const uint64_t offset = get32(bytes + 10);
    // Rounds up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // units, so 16 bytes.
    const uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
    // The test against `fileSize` must come before the subtraction, which is unsigned and would
    // wrap for an offset beyond the end.
    if (offset < tablesEnd || offset > fileSize || stride * uint64_t(rows) > fileSize - offset) return false;

    out.width = int(width);
    out.height = int(rows);
    out.topDown = topDown;
    out.bitsPerPixel = int(bits);
    out.bitFields = compression == kBitFields;
    out.redMask = out.bitFields ? get32(masks) : 0;
    out.greenMask = out.bitFields ? get32(masks + 4) : 0;
    out.blueMask = out.bitFields ? get32(masks + 8) : 0;
    out.pixelOffset = size_t(offset);
    out.stride = size_t(stride);
    return true;
}

bool isSoundBmpFile(const std::wstring& path)
{
    std::vector<char> bytes;
    size_t size = 0;
    BmpLayout layout;
    return readWholeFile(path, bytes, size) &&
           readBmpLayout(layout, reinterpret_cast<const uint8_t*>(bytes.data()), size);
}

} // namespace tz2
