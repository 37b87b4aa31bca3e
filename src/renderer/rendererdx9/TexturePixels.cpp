/*
 * Moves pixels between textures and CPU memory, through a lock of the level or, for text, a GDI
 * device context. The row functions know nothing of textures: they convert between red-first Image
 * pixels and blue-first or luminance and alpha bytes, and readLevel0 and writeLevel0 lock a level
 * and pass its rows to them. The operations that lock test the format before they touch a pixel,
 * because their byte offsets hold for that format alone. The two dump functions share one file
 * layout and have to change together.
 */
#include "renderer/rendererdx9/TexturePixels.h"

#include "fund/io/file/File.h"
#include "platform/ComPtr.h"
#include "renderer/rendererdx9/TextureLevelLock.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tz2 {

namespace {

bool is32Bit(D3DFORMAT format) { return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8; }

// Channel of a 5- or 6-bit end-point value halfway to the other one, scaled
// to 0..255 and truncated.
std::uint8_t midpoint(unsigned first, unsigned second, float scale)
{
    // The half survives until after the scaling: 31 and 0 give 15.5, times 255/31 is 127.5, cut to
    // 127. Halving in integers would give 15 and then 123.
    const float value = static_cast<float>(first) + (static_cast<float>(second) - static_cast<float>(first)) * 0.5f;
    return static_cast<std::uint8_t>(value * scale);
}

} // namespace

bool fillLevel0(IDirect3DTexture9* texture, const ColorRGBAUChar& color)
{
    TextureLevelLock lock(texture, 0);
    if (!lock.isLocked() || !is32Bit(lock.getFormat())) return false;
    // On little-endian memory A8R8G8B8 has blue at the lowest address, hence the order reversed
    // from the colour's.
    const std::uint8_t pixel[4] = {color.b, color.g, color.r, color.a};
    for (UINT y = 0; y < lock.getHeight(); ++y) {
        std::uint8_t* row = lock.row(static_cast<int>(y));
        for (UINT x = 0; x < lock.getWidth(); ++x) std::memcpy(row + 4 * x, pixel, 4);
    }
    return true;
}

bool invertAlphaLevel0(IDirect3DTexture9* texture)
{
    TextureLevelLock lock(texture, 0);
    if (!lock.isLocked() || !is32Bit(lock.getFormat())) return false;
    for (UINT y = 0; y < lock.getHeight(); ++y) {
        std::uint8_t* row = lock.row(static_cast<int>(y));
        // Only 0 counts as drawn, so partial alpha is lost: 128 becomes 0, and a second call makes
        // it 255.
        for (UINT x = 0; x < lock.getWidth(); ++x) row[4 * x + 3] = row[4 * x + 3] == 0 ? 255 : 0;
    }
    return true;
}

std::unique_ptr<Image> pictureOfRows(const void* bits, int pitch, int width, int height)
{
    auto image = std::make_unique<Image>(width, height);
    ColorRGBAUChar* out = image->getPixels();
    for (int y = 0; y < image->getHeight(); ++y) {
        // The pitch may exceed 4 * width, so each row start is computed afresh; widening y first
        // keeps the product from overflowing an int.
        const std::uint8_t* p = static_cast<const std::uint8_t*>(bits) + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < image->getWidth(); ++x, p += 4)
            out[x + y * image->getWidth()] = ColorRGBAUChar(p[2], p[1], p[0], p[3]);
    }
    return image;
}

void writeRows(const Image& picture, void* bits, int pitch, int left, int width, int height)
{
    writeRows(picture.getPixels(), picture.getWidth(), bits, pitch, left, width, height);
}

// `stride` and `left` count pixels but `pitch` counts bytes: left 3 starts at byte 12 of each row.
// Nothing is clipped here, so the caller keeps `width` within the source row and `left + width`
// within the destination row.
void writeRows(const ColorRGBAUChar* in, int stride, void* bits, int pitch, int left, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = static_cast<std::uint8_t*>(bits) + static_cast<ptrdiff_t>(y) * pitch + 4 * left;
        for (int x = 0; x < width; ++x, p += 4) {
            const ColorRGBAUChar& c = in[x + static_cast<ptrdiff_t>(y) * stride];
            p[0] = c.b;
            p[1] = c.g;
            p[2] = c.r;
            p[3] = c.a;
        }
    }
}

std::unique_ptr<Image> pictureOfGreyRows(const void* bits, int pitch, int width, int height)
{
    auto image = std::make_unique<Image>(width, height);
    ColorRGBAUChar* out = image->getPixels();
    for (int y = 0; y < image->getHeight(); ++y) {
        const std::uint8_t* p = static_cast<const std::uint8_t*>(bits) + static_cast<ptrdiff_t>(y) * pitch;
        // Two bytes a pixel: the pair 200, 255 becomes the opaque grey (200, 200, 200, 255).
        for (int x = 0; x < image->getWidth(); ++x, p += 2)
            out[x + y * image->getWidth()] = ColorRGBAUChar(p[0], p[0], p[0], p[1]);
    }
    return image;
}

void writeGreyRows(const Image& picture, void* bits, int pitch, int left, int width, int height)
{
    writeGreyRows(picture.getPixels(), picture.getWidth(), bits, pitch, left, width, height);
}

void writeGreyRows(const ColorRGBAUChar* in, int stride, void* bits, int pitch, int left, int width, int height)
{
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = static_cast<std::uint8_t*>(bits) + static_cast<ptrdiff_t>(y) * pitch + 2 * left;
        for (int x = 0; x < width; ++x, p += 2) {
            const ColorRGBAUChar& c = in[x + static_cast<ptrdiff_t>(y) * stride];
            // Green and blue are dropped, so a pixel that was not grey does not come back: (200,
            // 10, 30, 255) is read again as (200, 200, 200, 255).
            p[0] = c.r;
            p[1] = c.a;
        }
    }
}

std::unique_ptr<Image> readLevel0(IDirect3DTexture9* texture)
{
    TextureLevelLock lock(texture, 0, D3DLOCK_READONLY);
    if (!lock.isLocked() || !is32Bit(lock.getFormat())) return nullptr;
    return pictureOfRows(lock.row(0), lock.getPitch(), static_cast<int>(lock.getWidth()),
                         static_cast<int>(lock.getHeight()));
}

bool writeLevel0(IDirect3DTexture9* texture, const Image& image)
{
    TextureLevelLock lock(texture, 0);
    if (!lock.isLocked() || !is32Bit(lock.getFormat())) return false;
    // A 64 x 64 picture for a 32 x 128 level writes 32 columns and 64 rows; the source still steps
    // by the picture's full width, so cropped columns are skipped.
    writeRows(image, lock.row(0), lock.getPitch(), 0, std::min(image.getWidth(), static_cast<int>(lock.getWidth())),
              std::min(image.getHeight(), static_cast<int>(lock.getHeight())));
    return true;
}

bool readLevel0Color(IDirect3DTexture9* texture, int x, int y, ColorRGBAUChar& out)
{
    TextureLevelLock lock(texture, 0, D3DLOCK_READONLY);
    if (!lock.isLocked()) return false;
    // Negative values are refused before they can form an offset in front of the locked bits.
    if (x < 0 || y < 0 || x >= static_cast<int>(lock.getWidth()) || y >= static_cast<int>(lock.getHeight()))
        return false;
    if (lock.getFormat() == D3DFMT_DXT1) {
        // A row of the lock is a row of 4 x 4 blocks, 8 bytes each: pixel (9, 6) lies in block row
        // 1, at byte 16.
        const std::uint8_t* block = lock.row(y / 4) + 8 * (x / 4);
        // The end points are little-endian 5-6-5 colours. The block's per-pixel indices are not
        // read, so its 16 pixels all give the same answer.
        const unsigned c0 = block[0] | (block[1] << 8), c1 = block[2] | (block[3] << 8);
        out.r = midpoint(c0 >> 11, c1 >> 11, 255.0f / 31.0f);
        out.g = midpoint((c0 >> 5) & 63u, (c1 >> 5) & 63u, 255.0f / 63.0f);
        out.b = midpoint(c0 & 31u, c1 & 31u, 255.0f / 31.0f);
        return true;
    }
    if (!is32Bit(lock.getFormat())) return false;
    const std::uint8_t* p = lock.row(y) + 4 * x;
    out = ColorRGBAUChar(p[2], p[1], p[0], p[3]);
    return true;
}

bool saveDxt1Dump(IDirect3DTexture9* texture, const std::wstring& path)
{
    // The file is created before a level is examined, so a false answer later can leave a file
    // with only the levels appended so far.
    if (!texture || !createUtf16File(path)) return false;
    std::vector<std::uint8_t> bytes;
    for (DWORD level = 0; level < texture->GetLevelCount(); ++level) {
        TextureLevelLock lock(texture, level, D3DLOCK_READONLY);
        if (!lock.isLocked() || lock.getFormat() != D3DFMT_DXT1) return false;
        // A 16 x 8 level gives 2 rows of 32 bytes, 8 x 4 gives one of 16, and 4 x 2 has no block
        // row and ends the dump.
        const size_t rowBytes = static_cast<size_t>(lock.getWidth() / 4) * 8;
        const UINT blockRows = lock.getHeight() / 4;
        if (rowBytes * blockRows == 0) break;
        bytes.clear();
        for (UINT row = 0; row < blockRows; ++row)
            bytes.insert(bytes.end(), lock.row(static_cast<int>(row)), lock.row(static_cast<int>(row)) + rowBytes);
        if (!appendToFile(path, bytes.data(), bytes.size())) return false;
    }
    return true;
}

bool loadDxt1Dump(IDirect3DTexture9* texture, const std::wstring& path)
{
    if (!texture) return false;
    std::vector<char> bytes;
    size_t size = 0;
    if (!readWholeFile(path, bytes, size)) return false;
    // Starts at 2 for the bytes in front of the blocks, as `at` does below.
    size_t needed = 2;
    for (DWORD level = 0; level < texture->GetLevelCount(); ++level) {
        D3DSURFACE_DESC desc;
        if (FAILED(texture->GetLevelDesc(level, &desc)) || desc.Format != D3DFMT_DXT1) return false;
        // Has to agree with rowBytes * blockRows in the copying loop, which relies on this total
        // and tests no bounds itself.
        const size_t levelBytes = dxt1LevelBytes(desc.Width, desc.Height);
        if (levelBytes == 0) break;
        needed += levelBytes;
    }
    if (size < needed || bytes.size() < needed) return false;
    size_t at = 2;
    for (DWORD level = 0; level < texture->GetLevelCount(); ++level) {
        TextureLevelLock lock(texture, level);
        if (!lock.isLocked()) return false;
        const size_t rowBytes = static_cast<size_t>(lock.getWidth() / 4) * 8;
        const UINT blockRows = lock.getHeight() / 4;
        if (rowBytes * blockRows == 0) break;
        // `at` runs on across rows and levels, since the file holds the blocks without the pitch's
        // padding.
        for (UINT row = 0; row < blockRows; ++row, at += rowBytes)
            std::memcpy(lock.row(static_cast<int>(row)), bytes.data() + at, rowBytes);
    }
    return true;
}

bool drawGdiText(IDirect3DTexture9* texture, const std::wstring& text, unsigned format, std::uint8_t red,
                 std::uint8_t green, std::uint8_t blue, void* font, RECT& rect)
{
    if (!texture) return false;
    ComPtr<IDirect3DSurface9> surface;
    if (FAILED(texture->GetSurfaceLevel(0, surface.outParam()))) return false;
    D3DSURFACE_DESC desc;
    if (FAILED(surface->GetDesc(&desc))) return false;
    HDC dc = nullptr;
    if (FAILED(surface->GetDC(&dc))) return false;
    SetBkMode(dc, TRANSPARENT);
    // The old font is kept because a caller's font must not stay selected in the context when it
    // is released.
    HGDIOBJ oldFont = font ? SelectObject(dc, static_cast<HFONT>(font)) : nullptr;
    SetTextColor(dc, RGB(red, green, blue));
    rect.left = 0;
    rect.top = 0;
    rect.right = static_cast<LONG>(desc.Width);
    rect.bottom = static_cast<LONG>(desc.Height);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    if (oldFont) SelectObject(dc, oldFont);
    // Every path after a successful GetDC has to reach this, as the surface stays locked while its
    // context is out.
    surface->ReleaseDC(dc);
    return true;
}

} // namespace tz2
