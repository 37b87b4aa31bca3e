/*
 * Fetches a GDI bitmap's pixels with two GetDIBits calls, the first for size and depth, the second
 * for the rows in a depth the class handles. The members are filled once both calls have
 * succeeded; the editing methods then work in place on that buffer and do nothing when it is
 * empty.
 */
#include "fund/io/file/pixeldata/DibReader.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace tz2 {
namespace {
// A BITMAPINFO header with room for any colour table or bit masks.
const size_t kInfoSize = 4110;
} // namespace

DibReader::DibReader(void* deviceContext, void* bitmap)
{
    HDC dc = static_cast<HDC>(deviceContext);
    HBITMAP bmp = static_cast<HBITMAP>(bitmap);
    std::vector<uint8_t> block(kInfoSize, 0);
    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(block.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biBitCount = 0;
    // First ask only for the description; a failure leaves nothing to size from.
    if (!dc || !bmp || GetDIBits(dc, bmp, 0, 0, nullptr, info, DIB_RGB_COLORS) == 0) return;

    BITMAPINFOHEADER& header = info->bmiHeader;
    int bits = header.biBitCount;
    if (bits != 4 && bits != 8 && bits != 24) bits = 24;
    int width = header.biWidth;
    int rows = std::abs(header.biHeight);
    if (width <= 0 || rows <= 0) return;
    // The first call described the bitmap's own format; the header is rewritten so that the second
    // delivers uncompressed rows at the chosen depth.
    header.biBitCount = WORD(bits);
    header.biCompression = BI_RGB;
    header.biSizeImage = 0;
    header.biClrUsed = 0;
    header.biClrImportant = 0;

    // Has to match GDI's row spacing, since GetDIBits writes into this buffer: 17 pixels of 24
    // bits are 51 bytes, padded to 52.
    const size_t stride = (size_t(width) * size_t(bits) + 31) / 32 * 4;
    std::vector<uint8_t> pixels(stride * size_t(rows));
    // A short count means missing rows, so the local buffer is dropped and the reader stays empty.
    if (GetDIBits(dc, bmp, 0, UINT(rows), pixels.data(), info, DIB_RGB_COLORS) != rows) return;

    m_Pixels.swap(pixels);
    m_iBitsPerPixel = bits;
    m_iWidth = width;
    m_iHeight = rows;
    m_Stride = stride;
}

size_t DibReader::invert()
{
    if (m_Pixels.empty()) return 0;
    const size_t rowBytes = (size_t(m_iWidth) * size_t(m_iBitsPerPixel) + 7) / 8;
    for (int y = 0; y < m_iHeight; ++y) {
        uint8_t* row = m_Pixels.data() + size_t(y) * m_Stride;
        for (size_t i = 0; i < rowBytes; ++i) row[i] = uint8_t(~row[i]);
    }
    return rowBytes * size_t(m_iHeight);
}

void DibReader::clearBorder()
{
    if (m_Pixels.empty() || m_iBitsPerPixel != 24) return;
    const size_t rowBytes = size_t(m_iWidth) * 3;
    for (int y = 0; y < m_iHeight; ++y) {
        uint8_t* row = m_Pixels.data() + size_t(y) * m_Stride;
        if (y == 0 || y == m_iHeight - 1) {
            std::memset(row, 0, rowBytes);
        } else {
            // In a bitmap one pixel wide both calls clear the same pixel.
            std::memset(row, 0, 3);
            std::memset(row + rowBytes - 3, 0, 3);
        }
    }
}

} // namespace tz2
