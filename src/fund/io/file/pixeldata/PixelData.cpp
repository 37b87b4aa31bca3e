#include "fund/io/file/pixeldata/PixelData.h"

#include "fund/debug/Assert.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace tz2 {
namespace {

const size_t kFileHeaderSize = 14;
const size_t kInfoHeaderSize = 40;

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

PixelData::~PixelData() { releaseBitmap(); }

void PixelData::releaseBitmap()
{
    m_Bitmap.reset();
    m_bTopDown = false;
}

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
    HANDLE loaded =
        LoadImageW(nullptr, file.getFullPath().c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_LOADFROMFILE);
    if (!loaded) {
        TZ2_FAIL("Could not load bitmap.");
        return false;
    }
    m_Bitmap.reset(loaded);
    DIBSECTION info = {};
    if (GetObjectW(static_cast<HBITMAP>(m_Bitmap.get()), sizeof(info), &info) != int(sizeof(info)) ||
        !info.dsBm.bmBits) {
        TZ2_FAIL("Could not load bitmap.");
        return false;
    }
    int bits = info.dsBm.bmBitsPixel;
    if (bits != 24 && bits != 32) {
        TZ2_FAIL("Could not load image. Bits per pixel not supported.");
        return false;
    }
    int width = info.dsBm.bmWidth;
    int height = info.dsBm.bmHeight;
    // DIB rows are padded to whole 32-bit words.
    int64_t stride = (int64_t(width) * bits + 31) / 32 * 4;
    m_bTopDown = info.dsBmih.biHeight < 0;
    format.setBitsPerPixel(bits);
    format.setLayout(PixelFormat::BGR_YFLIPPED);
    size = Vector2Int(width, height);
    rowPaddingBits = int(stride * 8 - int64_t(bits) * width);
    pixels = static_cast<const uint8_t*>(info.dsBm.bmBits);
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
    const int64_t padding = (4 - rowBytes % 4) % 4;
    const int64_t dataSize = height * (rowBytes + padding);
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
