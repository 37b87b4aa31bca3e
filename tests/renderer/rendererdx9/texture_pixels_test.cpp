/*
 * Runs the texture and image helpers against a real Direct3D 9 device created on a test window.
 * Most cases write known pixels or blocks into a small texture, call one helper and read the
 * result back to compare it with values worked out by hand. The shell icon case instead compares
 * two drawing paths, one into an image in memory and one onto a texture, which must agree pixel
 * for pixel. The compressed dump case goes through a temporary folder on disk and also covers
 * files that must be refused.
 */
#include "Dx9TestSupport.h"

#include "fund/image/Image.h"
#include "fund/io/file/File.h"
#include "platform/ComPtr.h"
#include "renderer/rendererdx9/MemoryBmp.h"
#include "renderer/rendererdx9/ShellIconPainter.h"
#include "renderer/rendererdx9/TextureLevelLock.h"
#include "renderer/rendererdx9/TexturePixels.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <d3dx9tex.h>

#include <cstring>
#include <memory>

namespace {

using tz2::ColorRGBAUChar;
using tz2::ComPtr;

class TexturePixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so the tests use the device
        // without checking it again.
        m_D3d.adopt(Direct3DCreate9(D3D_SDK_VERSION));
        ASSERT_TRUE(m_D3d);
        m_Device.adopt(dx9test::createDevice(m_D3d.get(), m_Window.handle()));
        ASSERT_TRUE(m_Device);
    }

    // Makes a square texture; a level count of 0 asks Direct3D for the whole mip chain down to 1
    // by 1. A failure is recorded but does not stop the test, and the pointer comes back empty, so
    // callers assert on it.
    ComPtr<IDirect3DTexture9> makeTexture(UINT size, UINT levels, D3DFORMAT format, DWORD usage, D3DPOOL pool)
    {
        ComPtr<IDirect3DTexture9> texture;
        EXPECT_TRUE(
            SUCCEEDED(m_Device->CreateTexture(size, size, levels, usage, format, pool, texture.outParam(), nullptr)));
        return texture;
    }

    // Members are destroyed in reverse order, so the device goes before the Direct3D object, and
    // both before the window they were created on.
    dx9test::TestWindow m_Window;
    ComPtr<IDirect3D9> m_D3d;
    ComPtr<IDirect3DDevice9> m_Device;
};

TEST_F(TexturePixels, MemoryBmpLoadsWithItsPixelsInPlace)
{
    // Odd size: rows of the picture are not a power of two wide.
    const int width = 5, height = 3;
    std::vector<ColorRGBAUChar> pixels(width * height);
    // The red and blue values differ for each of the 15 pixels (red runs 0 to 140, blue 255 down
    // to 241), so flipped rows or swapped channels would show up in the comparison.
    for (int i = 0; i < width * height; ++i)
        pixels[i] = ColorRGBAUChar(static_cast<uint8_t>(10 * i), 200, static_cast<uint8_t>(255 - i), 128);
    const std::vector<uint8_t> bmp = tz2::buildMemoryBmp(width, height, pixels.data());
    // Four bytes per pixel need no row padding, even at width 5: 122 + 4 * 15 = 182 bytes.
    ASSERT_EQ(bmp.size(), 122u + 4u * width * height);
    ComPtr<IDirect3DTexture9> texture;
    // The NONPOW2 defaults keep the size at 5 by 3 instead of rounding it up to powers of two, and
    // with no filter and a colour key of 0 the pixels arrive unchanged.
    ASSERT_TRUE(SUCCEEDED(D3DXCreateTextureFromFileInMemoryEx(
        m_Device.get(), bmp.data(), static_cast<UINT>(bmp.size()), D3DX_DEFAULT_NONPOW2, D3DX_DEFAULT_NONPOW2, 1, 0,
        D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, D3DX_FILTER_NONE, D3DX_DEFAULT, 0, nullptr, nullptr, texture.outParam())));
    const auto image = tz2::readLevel0(texture.get());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->getWidth(), width);
    ASSERT_EQ(image->getHeight(), height);
    for (int i = 0; i < width * height; ++i) EXPECT_EQ(image->getPixels()[i], pixels[i]) << "pixel " << i;
    EXPECT_TRUE(tz2::buildMemoryBmp(0, 4, nullptr).empty());
}

// The jumbo icon drawn onto level 0 of a blank texture through the
// surface's device context, as shell icons once were.
std::unique_ptr<tz2::Image> jumboIconOnATexture(IDirect3DDevice9* device, int index)
{
    ComPtr<IDirect3DTexture9> texture;
    ComPtr<IDirect3DSurface9> surface;
    HDC dc = nullptr;
    // The order matters: the texture is cleared to transparent before the device context is taken,
    // so whatever the icon does not cover stays at zero. The dynamic usage is what lets a default
    // pool texture be locked.
    if (FAILED(device->CreateTexture(256, 256, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                     texture.outParam(), nullptr)) ||
        !tz2::fillLevel0(texture.get(), ColorRGBAUChar(0, 0, 0, 0)) ||
        FAILED(texture->GetSurfaceLevel(0, surface.outParam())) || FAILED(surface->GetDC(&dc)))
        return nullptr;
    const bool drawn = tz2::drawJumboIcon(dc, index);
    // The surface counts as locked while its context is out, so the context is given back before
    // the texture is read, and also when drawing failed.
    surface->ReleaseDC(dc);
    return drawn ? tz2::readLevel0(texture.get()) : nullptr;
}

TEST_F(TexturePixels, ShellIconOfAKnownTypeHasDrawnBoundsAndTheTexturesPicture)
{
    tz2::Image picture(256, 256);
    tz2::RectInt bounds;
    // The file need not exist: the icon follows the extension.
    const std::wstring path = L"C:\\no such folder\\notes.txt";
    ASSERT_TRUE(tz2::paintShellIcon(picture, path, bounds));
    EXPECT_LE(bounds.left, bounds.right);
    EXPECT_LE(bounds.top, bounds.bottom);
    EXPECT_GE(bounds.left, 0);
    EXPECT_LE(bounds.right, 255);
    // The bounds are inclusive, so a difference above 8 means at least ten columns.
    EXPECT_GT(bounds.right - bounds.left, 8);
    EXPECT_GT(bounds.bottom - bounds.top, 8);
    // Every pixel outside the bounds is transparent.
    int opaqueOutside = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // The horizontal bounds count from the right edge of the picture: the pixel at x = 250
            // has the distance 5 and lies inside if left <= 5 <= right. Rows are compared
            // directly.
            const int fromRight = 255 - x;
            const bool inside =
                fromRight >= bounds.left && fromRight <= bounds.right && y >= bounds.top && y <= bounds.bottom;
            if (!inside && picture.getPixels()[x + 256 * y].a != 0) ++opaqueOutside;
        }
    EXPECT_EQ(opaqueOutside, 0);

    // Pixel for pixel what the image list draws onto a texture.
    int index = -1;
    ASSERT_TRUE(tz2::findShellIconIndex(path, index));
    const auto onTexture = jumboIconOnATexture(m_Device.get(), index);
    ASSERT_TRUE(onTexture);
    int differing = 0;
    for (int i = 0; i < 256 * 256; ++i)
        if (!(onTexture->getPixels()[i] == picture.getPixels()[i])) ++differing;
    EXPECT_EQ(differing, 0);

    tz2::Image wrongSize(128, 128);
    EXPECT_FALSE(tz2::paintShellIcon(wrongSize, path, bounds));
}

TEST_F(TexturePixels, GdiTextComesOutOpaqueOnATransparentGround)
{
    ComPtr<IDirect3DTexture9> texture = makeTexture(128, 1, D3DFMT_A8R8G8B8, D3DUSAGE_DYNAMIC, D3DPOOL_DEFAULT);
    ASSERT_TRUE(texture);
    // The ground starts out opaque because GDI writes text pixels with a zero alpha byte.
    // Inverting alpha afterwards swaps the two: text goes from 0 to 255, ground from 255 to 0.
    ASSERT_TRUE(tz2::fillLevel0(texture.get(), ColorRGBAUChar(0, 0, 0, 255)));
    // Without antialiasing there are no blended edge pixels, so each pixel is either text or
    // ground.
    HFONT font =
        CreateFontW(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, L"Arial");
    ASSERT_TRUE(font);
    RECT rect;
    ASSERT_TRUE(tz2::drawGdiText(texture.get(), L"Hello", DT_LEFT | DT_TOP, 255, 255, 0, font, rect));
    DeleteObject(font);
    ASSERT_TRUE(tz2::invertAlphaLevel0(texture.get()));
    const auto image = tz2::readLevel0(texture.get());
    ASSERT_TRUE(image);
    int opaque = 0, opaqueNotText = 0, transparent = 0;
    for (int i = 0; i < 128 * 128; ++i) {
        const ColorRGBAUChar& p = image->getPixels()[i];
        if (p.a == 255) {
            ++opaque;
            // The text is yellow, so an opaque pixel with neither red nor green must belong to the
            // ground.
            if (p.r == 0 && p.g == 0) ++opaqueNotText;
        } else if (p.a == 0) {
            ++transparent;
        }
    }
    EXPECT_GT(opaque, 30);
    EXPECT_EQ(opaqueNotText, 0);
    EXPECT_GT(transparent, 128 * 128 / 2);
    EXPECT_EQ(opaque + transparent, 128 * 128);
}

TEST_F(TexturePixels, Dxt1DumpRoundTripAndTruncatedFile)
{
    const UINT size = 32; // levels 32, 16, 8, 4 take blocks; 2 and 1 none
    ComPtr<IDirect3DTexture9> source = makeTexture(size, 0, D3DFMT_DXT1, 0, D3DPOOL_MANAGED);
    ASSERT_TRUE(source);
    // Starts at 2 for the two leading bytes checked below. The blocks of levels 32, 16, 8 and 4
    // add 512 + 128 + 32 + 8 = 680 bytes.
    size_t expectedBytes = 2;
    for (DWORD level = 0; level < source->GetLevelCount(); ++level) {
        tz2::TextureLevelLock lock(source.get(), level);
        ASSERT_TRUE(lock.isLocked());
        // Rounding up gives the levels of size 2 and 1 one block each to fill; the comparison
        // further down rounds to zero and passes over them.
        for (UINT row = 0; row < (lock.getHeight() + 3) / 4; ++row)
            for (UINT b = 0; b < ((lock.getWidth() + 3) / 4) * 8; ++b)
                lock.row(static_cast<int>(row))[b] = static_cast<uint8_t>(level * 31 + row * 7 + b);
        expectedBytes += tz2::dxt1LevelBytes(lock.getWidth(), lock.getHeight());
    }
    const std::wstring folder = tz2test::makeTempFolder(L"dxt1dump");
    const std::wstring path = folder + L"/levels.bin";
    ASSERT_TRUE(tz2::saveDxt1Dump(source.get(), path));
    std::vector<char> bytes;
    size_t fileSize = 0;
    ASSERT_TRUE(tz2::readWholeFile(path, bytes, fileSize));
    ASSERT_EQ(fileSize, expectedBytes);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 0xFE);

    ComPtr<IDirect3DTexture9> copy = makeTexture(size, 0, D3DFMT_DXT1, 0, D3DPOOL_MANAGED);
    ASSERT_TRUE(tz2::loadDxt1Dump(copy.get(), path));
    for (DWORD level = 0; level < source->GetLevelCount(); ++level) {
        tz2::TextureLevelLock a(source.get(), level, D3DLOCK_READONLY), b(copy.get(), level, D3DLOCK_READONLY);
        const size_t rowBytes = (a.getWidth() / 4) * 8;
        for (UINT row = 0; row < a.getHeight() / 4; ++row)
            EXPECT_EQ(std::memcmp(a.row(static_cast<int>(row)), b.row(static_cast<int>(row)), rowBytes), 0)
                << "level " << level << " row " << row;
    }

    // A file cut short is refused before any level is written.
    const std::wstring shortPath = folder + L"/short.bin";
    ASSERT_TRUE(tz2::writeFile(shortPath, bytes.data(), expectedBytes - 1));
    ComPtr<IDirect3DTexture9> untouched = makeTexture(size, 0, D3DFMT_DXT1, 0, D3DPOOL_MANAGED);
    {
        tz2::TextureLevelLock lock(untouched.get(), 0);
        // The dump's first byte is 0 (level, row and byte index all 0), so an 0xAB still there
        // after the failed load shows that the block was not overwritten.
        std::memset(lock.row(0), 0xAB, 8);
    }
    EXPECT_FALSE(tz2::loadDxt1Dump(untouched.get(), shortPath));
    tz2::TextureLevelLock lock(untouched.get(), 0, D3DLOCK_READONLY);
    EXPECT_EQ(lock.row(0)[0], 0xAB);
    EXPECT_FALSE(tz2::loadDxt1Dump(untouched.get(), folder + L"/missing.bin"));
}

TEST_F(TexturePixels, Dxt1ColourIsTheMidpointOfTheEndPoints)
{
    ComPtr<IDirect3DTexture9> texture = makeTexture(8, 1, D3DFMT_DXT1, 0, D3DPOOL_MANAGED);
    ASSERT_TRUE(texture);
    {
        tz2::TextureLevelLock lock(texture.get(), 0);
        ASSERT_TRUE(lock.isLocked());
        // Block (1, 0): end points red 31 / green 0 / blue 10 and red 1 /
        // green 63 / blue 30, any index bits.
        const uint16_t c0 = (31 << 11) | (0 << 5) | 10, c1 = (1 << 11) | (63 << 5) | 30;
        // An 8 by 8 texture has two blocks of 8 bytes per row; the second covers x 4 to 7 and y 0
        // to 3, where the pixel (6, 2) read below lies.
        uint8_t* block = lock.row(0) + 8;
        block[0] = c0 & 0xFF;
        block[1] = c0 >> 8;
        block[2] = c1 & 0xFF;
        block[3] = c1 >> 8;
        std::memset(block + 4, 0x5A, 4);
    }
    ColorRGBAUChar color(0, 0, 0, 77);
    ASSERT_TRUE(tz2::readLevel0Color(texture.get(), 6, 2, color));
    // Red is the mean of 31 and 1, so 16 * 255 / 31 = 131.6, cut to 131. Green gives 127 and blue
    // 164 in the same way.
    EXPECT_EQ(color.r, static_cast<uint8_t>(16.0f * 255.0f / 31.0f));
    EXPECT_EQ(color.g, static_cast<uint8_t>(31.5f * 255.0f / 63.0f));
    EXPECT_EQ(color.b, static_cast<uint8_t>(20.0f * 255.0f / 31.0f));
    // DXT1 end points carry no alpha, and the caller's value is left in place.
    EXPECT_EQ(color.a, 77);
    EXPECT_FALSE(tz2::readLevel0Color(texture.get(), 8, 0, color));
    EXPECT_FALSE(tz2::readLevel0Color(texture.get(), -1, 0, color));
}

} // namespace
