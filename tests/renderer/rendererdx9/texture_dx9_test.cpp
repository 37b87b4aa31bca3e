/*
 * Runs TextureDx9 against a real Direct3D 9 device supplied by the fixture. Textures are made from
 * files, pictures, shell icons or just a size, then loaded, written, painted or saved, and read
 * back for comparison. Expected mip levels are computed on the processor by halving pictures step
 * by step, so written levels can be compared exactly. Settings such as size, level count and grey
 * format are given before load, which creates the device texture. The shell icon tests also
 * register file types of their own for as long as they run.
 */
#include "Dx9RendererFixture.h"

#include "fund/image/Image.h"
#include "fund/image/PictureLevels.h"
#include "fund/image/PixelFormat.h"
#include "fund/io/file/File.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "renderer/rendererdx9/ShellIconPainter.h"
#include "renderer/rendererdx9/TextureDx9.h"
#include "renderer/rendererdx9/TextureLevelLock.h"
#include "renderer/rendererdx9/TextureLevels.h"
#include "scene/texture/TexturePaint.h"

#include <d3dx9tex.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using tz2::ColorRGBAUChar;
using tz2::TextureDx9;

// The tests build full paths from their own folder, so the relative mark is taken off the name
// before it is used.
tz2::Filename absolute(const std::wstring& path)
{
    tz2::Filename file(path.c_str());
    file.setRelative(false);
    return file;
}

// A DDS file of one DXT1 level whose blocks all hold the colour.
void writeDxt1Dds(const std::wstring& path, int width, int height, const ColorRGBAUChar& colour)
{
    // A DDS file starts with 4 bytes of magic and a 124-byte header, 128 in all; fields not set
    // below stay zero.
    std::vector<uint8_t> bytes(128, 0);
    // Stores a 32-bit value lowest byte first, as DDS expects: 0x1000 becomes 00 10 00 00.
    const auto put = [&bytes](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    std::memcpy(bytes.data(), "DDS ", 4);
    put(4, 124);
    put(8, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000); // caps, height, width, pixel format, linear size
    put(12, static_cast<uint32_t>(height));
    put(16, static_cast<uint32_t>(width));
    // A DXT1 block covers 4 x 4 pixels in 8 bytes, so 20 x 12 gives 5 * 3 * 8 = 120 bytes. Both
    // sides must be multiples of 4, since the division would drop a partial block at the edge.
    put(20, static_cast<uint32_t>((width / 4) * (height / 4) * 8));
    put(76, 32);
    put(80, 0x4); // four-character code
    std::memcpy(&bytes[84], "DXT1", 4);
    put(108, 0x1000); // texture
    const uint16_t packed = static_cast<uint16_t>(tz2::ColorR5G6B5(colour).value);
    for (int i = 0; i < (width / 4) * (height / 4); ++i) {
        // Both end colours are the same and all index bits are zero, so each pixel takes the first
        // colour. Equal ends select the mode in which index 3 means transparent black, which is
        // why the indices must stay 0.
        const uint8_t block[8] = {static_cast<uint8_t>(packed & 0xFF),
                                  static_cast<uint8_t>(packed >> 8),
                                  static_cast<uint8_t>(packed & 0xFF),
                                  static_cast<uint8_t>(packed >> 8),
                                  0,
                                  0,
                                  0,
                                  0};
        bytes.insert(bytes.end(), block, block + 8);
    }
    // A failed ASSERT leaves this helper alone; the calling test goes on and fails later when it
    // loads the file.
    ASSERT_TRUE(tz2::writeFile(path, bytes.data(), bytes.size()));
}

// The base supplies the renderer and the folder the files go into. The two helpers form a pair:
// writePicture makes a file of a known colour and fromFile loads it through the renderer.
class TextureDx9Test : public dx9test::RendererFixture {
protected:
    // A picture file of the type, width x height, every pixel `colour`.
    tz2::Filename writePicture(const std::wstring& name, D3DXIMAGE_FILEFORMAT type, int width, int height,
                               const ColorRGBAUChar& colour, D3DFORMAT format = D3DFMT_A8R8G8B8)
    {
        tz2::ComPtr<IDirect3DTexture9> texture;
        // The managed pool lets the level be locked and filled directly. The checks in this helper
        // are EXPECT because gtest's ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(SUCCEEDED(m_Renderer->getDevice()->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8,
                                                                     D3DPOOL_MANAGED, texture.outParam(), nullptr)));
        {
            // The lock lives in this block alone, so that it is gone before D3DX reads the texture
            // for saving.
            tz2::TextureLevelLock lock(texture.get(), 0);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    // In memory a 32-bit A8R8G8B8 pixel is blue, green, red, alpha, the reverse of
                    // the order in the format's name.
                    uint8_t* p = lock.row(y) + 4 * x;
                    p[0] = colour.b;
                    p[1] = colour.g;
                    p[2] = colour.r;
                    p[3] = colour.a;
                }
        }
        const std::wstring path = m_Folder + L"/" + name;
        // The DXT1 file is written byte by byte, so neither the type argument nor the texture
        // filled above plays a part, and the colour's alpha is not stored.
        if (format == D3DFMT_DXT1) {
            writeDxt1Dds(path, width, height, colour);
        } else if (format == D3DFMT_A8R8G8B8) {
            EXPECT_TRUE(SUCCEEDED(D3DXSaveTextureToFileW(path.c_str(), type, texture.get(), nullptr)));
        } else {
            // Converted through a surface of that format: Wine saves such DDS
            // files only from surfaces.
            tz2::ComPtr<IDirect3DSurface9> from, to;
            texture->GetSurfaceLevel(0, from.outParam());
            EXPECT_TRUE(SUCCEEDED(m_Renderer->getDevice()->CreateOffscreenPlainSurface(
                width, height, format, D3DPOOL_SYSTEMMEM, to.outParam(), nullptr)));
            EXPECT_TRUE(SUCCEEDED(D3DXLoadSurfaceFromSurface(to.get(), nullptr, nullptr, from.get(), nullptr, nullptr,
                                                             D3DX_FILTER_NONE, 0)));
            EXPECT_TRUE(SUCCEEDED(D3DXSaveSurfaceToFileW(path.c_str(), type, to.get(), nullptr, nullptr)));
        }
        return absolute(path);
    }

    // A size of 0 loads the picture at its own size; a positive one asks for a square texture of
    // that side. The cast relies on this renderer creating TextureDx9 objects.
    tz2::PtrOf<TextureDx9> fromFile(const tz2::Filename& file, int size = 0)
    {
        tz2::Texture* texture =
            size > 0 ? m_Renderer->createTexture(file, size, false) : m_Renderer->createTexture(file, false);
        return tz2::PtrOf<TextureDx9>(static_cast<TextureDx9*>(texture));
    }
};

TEST_F(TextureDx9Test, PictureFilesOfEachTypeKeepTheirSize)
{
    // The pictures are 20 x 12: not powers of two, so a loader rounding up to 32 x 16 would fail,
    // yet multiples of 4, which the hand-made DXT1 file needs.
    const ColorRGBAUChar colour(200, 40, 90, 255);
    const struct {
        const char* name;
        const wchar_t* file;
        D3DXIMAGE_FILEFORMAT type;
        D3DFORMAT format;
        bool compressed;
    } cases[] = {
        {"bmp", L"picture.bmp", D3DXIFF_BMP, D3DFMT_A8R8G8B8, false},
        {"png", L"picture.png", D3DXIFF_PNG, D3DFMT_A8R8G8B8, false},
        {"jpg", L"picture.jpg", D3DXIFF_JPG, D3DFMT_A8R8G8B8, false},
        {"dds, 32 bits: not compressed", L"picture32.dds", D3DXIFF_DDS, D3DFMT_X8R8G8B8, false},
        {"dds, DXT1: compressed", L"picturedxt1.dds", D3DXIFF_DDS, D3DFMT_DXT1, true},
    };
    for (const auto& c : cases) {
        const tz2::Filename file = writePicture(c.file, c.type, 20, 12, colour, c.format);
        tz2::PtrOf<TextureDx9> texture = fromFile(file);
        ASSERT_TRUE(texture->getD3DTexture()) << c.name;
        EXPECT_TRUE(texture->isLoaded()) << c.name;
        EXPECT_EQ(texture->getTextureWidth(), 20) << c.name;
        EXPECT_EQ(texture->getTextureHeight(), 12) << c.name;
        EXPECT_EQ(texture->getImageWidth(), 20) << c.name;
        EXPECT_EQ(texture->isCompressed(), c.compressed) << c.name;
        ColorRGBAUChar pixel;
        ASSERT_TRUE(texture->getColor(pixel, 10, 6)) << c.name;
        // Five bits for red and blue give steps of about 8 (255 / 31), so 200 cannot come back
        // exactly from DXT1; 12 leaves room for that and for the decoder's rounding.
        const int tolerance = c.compressed ? 12 : 6; // DXT1 and JPG are lossy
        EXPECT_NEAR(pixel.r, colour.r, tolerance) << c.name;
        EXPECT_NEAR(pixel.g, colour.g, tolerance) << c.name;
        EXPECT_NEAR(pixel.b, colour.b, tolerance) << c.name;

        // A requested size sets both sides: the 20 x 12 picture fills a 64 x 64 texture and its
        // proportions are not kept there.
        tz2::PtrOf<TextureDx9> scaled = fromFile(file, 64);
        EXPECT_EQ(scaled->getTextureWidth(), 64) << c.name;
        EXPECT_EQ(scaled->getTextureHeight(), 64) << c.name;
    }
}

TEST_F(TextureDx9Test, UnreadableFilesLeaveNoDeviceTexture)
{
    const std::wstring broken = m_Folder + L"/broken.png";
    const char junk[] = "this is no picture";
    ASSERT_TRUE(tz2::writeFile(broken, junk, sizeof(junk)));
    // A BMP header of 1024 x 2 pixels at 24 bits and no pixel data, under
    // its own extension and under another.
    std::vector<uint8_t> cut(54, 0);
    // Like the DDS writer, but with a field width, because a BMP header mixes fields of 2 and 4
    // bytes.
    const auto put = [&cut](size_t at, uint32_t v, int size) {
        for (int i = 0; i < size; ++i) cut[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put(0, 'B' | ('M' << 8), 2);
    put(2, 54, 4);
    // The pixel data is said to start at byte 54, which is exactly where the file ends. Two rows
    // of 1024 pixels at 3 bytes would need 6144 more, so the header alone reads well and the
    // failure comes with the pixels.
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, 1024, 4);
    put(22, 2, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    const std::wstring cutBmp = m_Folder + L"/cut.bmp";
    const std::wstring cutAsPng = m_Folder + L"/cut.png";
    ASSERT_TRUE(tz2::writeFile(cutBmp, cut.data(), cut.size()));
    ASSERT_TRUE(tz2::writeFile(cutAsPng, cut.data(), cut.size()));
    for (const std::wstring& path : {broken, m_Folder + L"/missing.bmp", cutBmp, cutAsPng}) {
        // A failed load still yields a texture object that can be asked; the failure shows in its
        // missing device texture and picture.
        tz2::PtrOf<TextureDx9> texture = fromFile(absolute(path));
        EXPECT_FALSE(texture->getD3DTexture());
        EXPECT_FALSE(texture->isLoaded());
        EXPECT_FALSE(texture->getImage());
    }
}

TEST_F(TextureDx9Test, ShellIconOfAKnownExtension)
{
    // The named file does not exist, so the icon has to come from the extension alone.
    tz2::PtrOf<TextureDx9> icon(
        static_cast<TextureDx9*>(m_Renderer->createTexture(absolute(m_Folder + L"/no such file.txt"), true)));
    ASSERT_TRUE(icon->getD3DTexture());
    EXPECT_EQ(icon->getTextureWidth(), 256);
    EXPECT_EQ(icon->getTextureHeight(), 256);
    const tz2::RectInt& bounds = icon->getVisibleBounds();
    EXPECT_LT(bounds.left, bounds.right);
    EXPECT_LT(bounds.top, bounds.bottom);
    // The last column of a 256-pixel picture is 255, so a right edge of 256 would lie outside it.
    EXPECT_LE(bounds.right, 255);
    D3DSURFACE_DESC desc;
    icon->getD3DTexture()->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_GT(icon->getD3DTexture()->GetLevelCount(), 0u);
}

// Compares all of b with the part of a that starts at (ax, ay). The size of b rules the loops and
// nothing checks that the part lies inside a, so callers must choose a place that fits. An empty b
// counts as the same.
bool sameImages(const tz2::Image& a, int ax, int ay, const tz2::Image& b)
{
    for (int y = 0; y < b.getHeight(); ++y)
        for (int x = 0; x < b.getWidth(); ++x)
            if (!(a.getPixels()[(ax + x) + (ay + y) * a.getWidth()] == b.getPixels()[x + y * b.getWidth()]))
                return false;
    return true;
}

TEST_F(TextureDx9Test, WrittenLevelsHoldEachPicturesOwnChain)
{
    tz2::PtrOf<TextureDx9> texture(static_cast<TextureDx9*>(m_Renderer->createTexture()));
    texture->setSize(64, 16);
    texture->setAutoMipMaps(false);
    // Five levels of 64 x 16 are 64 x 16, 32 x 8, 16 x 4, 8 x 2 and 4 x 1; at the last one the
    // height has reached 1.
    texture->setWrittenLevels(5);
    ASSERT_TRUE(texture->load());
    ASSERT_TRUE(texture->getD3DTexture());
    EXPECT_EQ(texture->getD3DTexture()->GetLevelCount(), 5u);
    D3DLOCKED_RECT locked;
    // A texture in the default pool without dynamic usage cannot be locked, so this call has to
    // fail. It is also why the levels are read through getLevelImage below and not through a lock.
    EXPECT_FALSE(SUCCEEDED(texture->getD3DTexture()->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
        << "kept on the device alone";

    // The two pictures share little: one is a smooth ramp, the other has alternating alpha and a
    // green that wraps (31 * 15 = 465 is stored as 209). A filter reaching across the seam at x =
    // 32 would change pixels and break the exact comparison.
    tz2::Image left(32, 16), right(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            left.setPixel(x, y, ColorRGBAUChar(static_cast<uint8_t>(8 * x), static_cast<uint8_t>(16 * y), 7, 255));
            right.setPixel(
                x, y,
                ColorRGBAUChar(200, static_cast<uint8_t>(x * y), static_cast<uint8_t>(3 * x), (x + y) % 2 ? 255 : 0));
        }
    const tz2::PlacedPicture both[] = {{&left, 0, 0}, {&right, 32, 0}};
    ASSERT_TRUE(texture->writeLevels(both, 2));
    std::unique_ptr<tz2::Image> expectedLeft = std::make_unique<tz2::Image>(left);
    std::unique_ptr<tz2::Image> expectedRight = std::make_unique<tz2::Image>(right);
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE(level);
        if (level > 0) {
            // Each level is halved from the level above, not from the original, so rounding adds
            // up in the same way as in the chain under test.
            expectedLeft = tz2::halveImage(*expectedLeft);
            expectedRight = tz2::halveImage(*expectedRight);
        }
        const std::unique_ptr<tz2::Image> read = texture->getLevelImage(level);
        ASSERT_TRUE(read);
        ASSERT_EQ(read->getWidth(), 64 >> level);
        EXPECT_TRUE(sameImages(*read, 0, 0, *expectedLeft));
        // The right picture's place moves with the level: x is 32, 16, 8, 4 and finally 2, where
        // the picture itself is 2 x 1.
        EXPECT_TRUE(sameImages(*read, 32 >> level, 0, *expectedRight));
    }
    EXPECT_TRUE(texture->getImage()) << "level 0, read back through a render target";
    // Levels count from 0, so with five of them 4 is the last and 5 has no image.
    EXPECT_FALSE(texture->getLevelImage(5));

    // A picture that leaves the texture writes nothing.
    EXPECT_FALSE(texture->writeLevels(left, 48, 0));
    EXPECT_FALSE(texture->writeLevels(left, 0, 8));
    texture->releaseD3DTexture();
    // The place (0, 0) was valid before the release, so the missing device texture is the one
    // reason left for refusing.
    EXPECT_FALSE(texture->writeLevels(left, 0, 0)) << "no device texture";
}

TEST_F(TextureDx9Test, GreyWrittenLevelsTakeTwoBytesAPixelAndReadBackAsWritten)
{
    tz2::Image grey(64, 16), coloured(64, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint8_t level = static_cast<uint8_t>((x * 37 + y * 11) % 256);
            grey.setPixel(x, y, ColorRGBAUChar(level, level, level, (x + y) % 3 ? 255 : 0));
            coloured.setPixel(x, y, ColorRGBAUChar(level, 9, 200, 255));
        }
    // The format follows what was asked, not what the picture holds: the same grey picture gets
    // A8L8 when grey is asked for and A8R8G8B8 when it is not.
    const struct Case {
        bool askedGrey;
        const tz2::Image* picture;
        D3DFORMAT format;
    } cases[] = {{true, &grey, D3DFMT_A8L8}, {false, &grey, D3DFMT_A8R8G8B8}, {false, &coloured, D3DFMT_A8R8G8B8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        tz2::PtrOf<TextureDx9> texture(static_cast<TextureDx9*>(m_Renderer->createTexture()));
        texture->setSize(64, 16);
        texture->setAutoMipMaps(false);
        texture->setWrittenLevels(5);
        // Has to come before load, because the format is fixed when the device texture is created.
        texture->setGreyWithAlpha(c.askedGrey);
        ASSERT_TRUE(texture->load());
        D3DSURFACE_DESC desc;
        ASSERT_TRUE(SUCCEEDED(texture->getD3DTexture()->GetLevelDesc(0, &desc)));
        EXPECT_EQ(desc.Format, c.format);
        ASSERT_TRUE(texture->writeLevels(*c.picture, 0, 0));
        std::unique_ptr<tz2::Image> expected = std::make_unique<tz2::Image>(*c.picture);
        for (int level = 0; level < 5; ++level) {
            SCOPED_TRACE(level);
            if (level > 0) expected = tz2::halveImage(*expected);
            const std::unique_ptr<tz2::Image> read = texture->getLevelImage(level);
            ASSERT_TRUE(read);
            EXPECT_TRUE(sameImages(*read, 0, 0, *expected));
        }
        // Besides the single levels, the picture read as a whole must equal level 0, also when it
        // was stored as two bytes a pixel and has to be widened to four channels.
        const std::unique_ptr<tz2::Image> whole = texture->getImage();
        ASSERT_TRUE(whole);
        EXPECT_TRUE(sameImages(*whole, 0, 0, *c.picture));
    }
}

// A picture of that size whose pixels tell it apart, grey or coloured.
tz2::Image patternPicture(int width, int height, int seed, bool grey)
{
    // The seed shifts the values by 71 a step, and for coloured pictures sets the green too, which
    // wraps above 255 (seed 7 gives 280, stored as 24). Equal arguments give equal pictures.
    tz2::Image picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t value = static_cast<uint8_t>((x * 29 + y * 13 + seed * 71) % 256);
            // Every third pixel along a row is partly transparent, so alpha takes part in the
            // comparison. At x = 1, y = 1, seed 1 the value is 29 + 13 + 71 = 113 and alpha is 56.
            const uint8_t alpha = (x + y + seed) % 3 ? 255 : static_cast<uint8_t>(value / 2);
            picture.setPixel(x, y,
                             grey ? ColorRGBAUChar(value, value, value, alpha)
                                  : ColorRGBAUChar(value, static_cast<uint8_t>(seed * 40), 200, alpha));
        }
    return picture;
}

TEST_F(TextureDx9Test, OneWriteOfManyTexturesGivesEachItsPicturesLevels)
{
    // Two grey textures and a coloured one, each with two places; one place
    // of each takes levels given ready, none of them a halving of the one
    // above (so that halving here would show), the other its picture's
    // halvings. Written in one call, with the usual staging textures and
    // with small ones (several shelves and staging textures a format).
    constexpr int kLevels = 5;
    // With a width of 40 two of the 32-pixel pictures cannot stand side by side, so the second
    // round must spread its work where the first can pack it together.
    const std::vector<tz2::StagingLimits> limits = {tz2::StagingLimits(), tz2::StagingLimits{40, 20}};
    for (const tz2::StagingLimits& limit : limits) {
        SCOPED_TRACE(limit.width);
        struct Target {
            bool grey;
            tz2::PtrOf<TextureDx9> texture;
        };
        std::vector<Target> targets;
        // Grey, coloured, grey: two formats alternate within one call, so the write has to sort
        // them without mixing up their targets.
        for (const bool grey : {true, false, true}) {
            tz2::PtrOf<TextureDx9> texture(static_cast<TextureDx9*>(m_Renderer->createTexture()));
            texture->setSize(64, 16);
            texture->setAutoMipMaps(false);
            texture->setWrittenLevels(kLevels);
            texture->setGreyWithAlpha(grey);
            ASSERT_TRUE(texture->load());
            targets.push_back(Target{grey, texture});
        }
        // The writes hold plain pointers into these two vectors. Images and level sets are kept
        // behind unique_ptr so that their addresses stay the same when a vector grows, and both
        // vectors must outlive the call to writeLevels.
        std::vector<std::unique_ptr<tz2::Image>> halved;
        std::vector<std::unique_ptr<tz2::ImageLevels>> ready;
        std::vector<tz2::LevelsWrite> writes;
        for (size_t t = 0; t < targets.size(); ++t) {
            const int seed = static_cast<int>(t) * 2;
            halved.push_back(std::make_unique<tz2::Image>(patternPicture(32, 16, seed, targets[t].grey)));
            std::vector<std::unique_ptr<tz2::Image>> levels;
            // A new seed for each level makes the levels unrelated: for the first texture they use
            // seeds 1 to 5. Sizes run from 32 x 16 down to 2 x 1, as the place at each level
            // requires.
            for (int level = 0; level < kLevels; ++level)
                levels.push_back(std::make_unique<tz2::Image>(
                    patternPicture(32 >> level, std::max(1, 16 >> level), seed + 1 + level, targets[t].grey)));
            ready.push_back(std::make_unique<tz2::ImageLevels>(std::move(levels)));
            tz2::LevelsWrite byHalving{targets[t].texture->getD3DTexture(),
                                       tz2::PlacedPicture{halved.back().get(), 0, 0}};
            // A null picture together with a level set as the last member means that the levels
            // are copied as given instead of halved.
            tz2::LevelsWrite given{targets[t].texture->getD3DTexture(),
                                   tz2::PlacedPicture{nullptr, 32, 0, ready.back().get()}};
            writes.push_back(byHalving);
            writes.push_back(given);
        }
        ASSERT_TRUE(tz2::writeLevels(m_Renderer->getDevice(), writes.data(), static_cast<int>(writes.size()), limit));
        // Both places are checked on every texture and level, so a picture sent to the wrong
        // texture, place or level shows up, not just a missing one.
        for (size_t t = 0; t < targets.size(); ++t) {
            SCOPED_TRACE(t);
            std::unique_ptr<tz2::Image> expected = std::make_unique<tz2::Image>(*halved[t]);
            for (int level = 0; level < kLevels; ++level) {
                SCOPED_TRACE(level);
                if (level > 0) expected = tz2::halveImage(*expected);
                const std::unique_ptr<tz2::Image> read = targets[t].texture->getLevelImage(level);
                ASSERT_TRUE(read);
                EXPECT_TRUE(sameImages(*read, 0, 0, *expected));
                EXPECT_TRUE(sameImages(*read, 32 >> level, 0, ready[t]->getLevel(level)));
            }
        }

        // A picture that leaves its texture, or levels of another size: no
        // write of the call is made.
        const tz2::Image before = *targets[1].texture->getLevelImage(0);
        const tz2::Image other = patternPicture(32, 16, 9, false);
        const tz2::Image tooWide = patternPicture(48, 16, 9, false);
        std::vector<std::unique_ptr<tz2::Image>> wrongSizes;
        wrongSizes.push_back(std::make_unique<tz2::Image>(other));
        // The level below 32 x 16 must be 16 x 8; 8 x 8 has the right height but half the width.
        wrongSizes.push_back(std::make_unique<tz2::Image>(8, 8));
        const tz2::ImageLevels wrong(std::move(wrongSizes));
        IDirect3DTexture9* colour = targets[1].texture->getD3DTexture();
        // The first entry is valid and differs from what the texture holds. If entries were
        // written before all had been checked, it would show in the comparison with the saved
        // level 0. The second entry ends at 32 + 48 = 80 of 64 columns.
        const tz2::LevelsWrite leaving[] = {{colour, tz2::PlacedPicture{&other, 0, 0}},
                                            {colour, tz2::PlacedPicture{&tooWide, 32, 0}}};
        const tz2::LevelsWrite misshapen[] = {{colour, tz2::PlacedPicture{&other, 0, 0}},
                                              {colour, tz2::PlacedPicture{nullptr, 32, 0, &wrong}}};
        EXPECT_FALSE(tz2::writeLevels(m_Renderer->getDevice(), leaving, 2, limit));
        EXPECT_FALSE(tz2::writeLevels(m_Renderer->getDevice(), misshapen, 2, limit));
        EXPECT_TRUE(sameImages(*targets[1].texture->getLevelImage(0), 0, 0, before));
    }
}

TEST_F(TextureDx9Test, PlacesSideBySideInOneWriteEachGetTheirLastPicture)
{
    // A page of four places in a row, one of them written twice (the
    // second picture stays), one from levels given ready, one left out
    // between written ones; and a texture whose places stand in two rows,
    // one written over part of another (the later one stays where they
    // meet). In one call, with the usual staging textures and small ones.
    constexpr int kLevels = 5;
    for (const tz2::StagingLimits& limit : {tz2::StagingLimits(), tz2::StagingLimits{40, 20}})
        for (const bool grey : {true, false}) {
            SCOPED_TRACE(limit.width);
            SCOPED_TRACE(grey);
            // Sets up a page but leaves load to the caller, because ASSERT cannot be used in a
            // lambda that returns a value.
            const auto makePage = [&](int width) {
                tz2::PtrOf<TextureDx9> texture(static_cast<TextureDx9*>(m_Renderer->createTexture()));
                texture->setSize(width, 16);
                texture->setAutoMipMaps(false);
                texture->setWrittenLevels(kLevels);
                texture->setGreyWithAlpha(grey);
                return texture;
            };
            // The row is 160 wide, five places of 32. The writes below use x = 0, 32, 64 and 128,
            // so 96 to 127 is the gap that must keep its content.
            tz2::PtrOf<TextureDx9> row = makePage(160), rows = makePage(64);
            ASSERT_TRUE(row->load());
            ASSERT_TRUE(rows->load());
            std::vector<tz2::Image> pictures;
            for (int seed = 0; seed < 5; ++seed) pictures.push_back(patternPicture(32, 16, seed, grey));
            const tz2::Image small = patternPicture(32, 8, 7, grey), wide = patternPicture(48, 8, 8, grey);
            std::vector<std::unique_ptr<tz2::Image>> levels;
            for (int level = 0; level < kLevels; ++level)
                levels.push_back(std::make_unique<tz2::Image>(
                    patternPicture(32 >> level, std::max(1, 16 >> level), 20 + level, grey)));
            const tz2::ImageLevels ready(std::move(levels));
            IDirect3DTexture9* page = row->getD3DTexture();
            IDirect3DTexture9* other = rows->getD3DTexture();
            // The order matters. On the page, x = 32 gets picture 0 first and picture 3 later. On
            // the other texture the wide picture comes last and covers x 16 to 63 in the upper 8
            // rows, over part of a small picture and the upper half of picture 4. Entries for the
            // two textures alternate, so grouping them by texture must not disturb their order.
            const tz2::LevelsWrite writes[] = {
                {page, tz2::PlacedPicture{&pictures[0], 32, 0}},  {other, tz2::PlacedPicture{&small, 0, 8}},
                {page, tz2::PlacedPicture{&pictures[1], 0, 0}},   {page, tz2::PlacedPicture{&pictures[2], 128, 0}},
                {other, tz2::PlacedPicture{&pictures[4], 32, 0}}, {page, tz2::PlacedPicture{nullptr, 64, 0, &ready}},
                {page, tz2::PlacedPicture{&pictures[3], 32, 0}},  {other, tz2::PlacedPicture{&small, 0, 0}},
                {other, tz2::PlacedPicture{&wide, 16, 0}},
            };
            // What each level shows: what it held (the place left out
            // keeps it), with the places' pictures halved level by level
            // painted over it in the order of the writes.
            std::vector<std::unique_ptr<tz2::Image>> expectedPage, expectedOther;
            // Read before the write, since what a freshly loaded texture holds in the untouched
            // parts is not known in advance.
            for (int level = 0; level < kLevels; ++level) {
                expectedPage.push_back(row->getLevelImage(level));
                expectedOther.push_back(rows->getLevelImage(level));
                ASSERT_TRUE(expectedPage.back() && expectedOther.back());
            }
            // The count is written out and must match the number of entries in writes.
            ASSERT_TRUE(tz2::writeLevels(m_Renderer->getDevice(), writes, 9, limit));
            // Paints a picture and its halvings into the expected levels, with the place shifted
            // right by one bit for each level, as the write under test has to do.
            const auto paint = [&](std::vector<std::unique_ptr<tz2::Image>>& into, const tz2::Image& picture, int x,
                                   int y) {
                std::unique_ptr<tz2::Image> level = std::make_unique<tz2::Image>(picture);
                for (int index = 0; index < kLevels && level->getHeight() >= 1; ++index) {
                    if (index > 0) {
                        // A side of 1 cannot be halved, so the chain of a low picture ends early.
                        // The 32 x 8 one is painted at heights 8, 4, 2 and 1, levels 0 to 3; level
                        // 4 keeps what was there.
                        if (level->getWidth() < 2 || level->getHeight() < 2) break;
                        level = tz2::halveImage(*level);
                    }
                    for (int py = 0; py < level->getHeight(); ++py)
                        for (int px = 0; px < level->getWidth(); ++px)
                            into[index]->setPixel((x >> index) + px, (y >> index) + py,
                                                  level->getPixels()[px + py * level->getWidth()]);
                }
            };
            // Replays the writes in their own order, so that where places overlap the later
            // picture stays, which is the rule being checked.
            for (const tz2::LevelsWrite& write : writes) {
                auto& into = write.texture == page ? expectedPage : expectedOther;
                if (write.placed.picture) {
                    paint(into, *write.placed.picture, write.placed.x, write.placed.y);
                    continue;
                }
                for (int index = 0; index < kLevels; ++index) {
                    const tz2::Image& level = ready.getLevel(index);
                    for (int py = 0; py < level.getHeight(); ++py)
                        for (int px = 0; px < level.getWidth(); ++px)
                            into[index]->setPixel((write.placed.x >> index) + px, py,
                                                  level.getPixels()[px + py * level.getWidth()]);
                }
            }
            for (int level = 0; level < kLevels; ++level) {
                SCOPED_TRACE(level);
                EXPECT_TRUE(sameImages(*row->getLevelImage(level), 0, 0, *expectedPage[level]));
                EXPECT_TRUE(sameImages(*rows->getLevelImage(level), 0, 0, *expectedOther[level]));
            }
        }
}

TEST_F(TextureDx9Test, TheRenderersWriteOfManyTexturesTakesOnlyItsOwnTextures)
{
    tz2::PtrOf<TextureDx9> page(static_cast<TextureDx9*>(m_Renderer->createTexture()));
    page->setSize(64, 16);
    page->setAutoMipMaps(false);
    page->setWrittenLevels(5);
    ASSERT_TRUE(page->load());
    const tz2::Image picture = patternPicture(32, 16, 3, false);
    // This write names the texture object, where the free writeLevels takes a device texture; the
    // renderer has to find the device texture itself.
    tz2::TextureWrite write{page.get(), tz2::PlacedPicture{&picture, 32, 0}};
    ASSERT_TRUE(m_Renderer->writeTextureLevels(&write, 1));
    EXPECT_TRUE(sameImages(*page->getLevelImage(0), 32, 0, picture));
    std::unique_ptr<tz2::Image> halved = tz2::halveImage(picture);
    EXPECT_TRUE(sameImages(*page->getLevelImage(1), 16, 0, *halved));
    // Without a device texture, or none at all: false.
    write.texture = nullptr;
    // The place and picture are the ones that have just succeeded, so false can only come from the
    // null texture, and in the last call from the released device texture.
    EXPECT_FALSE(m_Renderer->writeTextureLevels(&write, 1));
    page->releaseD3DTexture();
    write.texture = page.get();
    EXPECT_FALSE(m_Renderer->writeTextureLevels(&write, 1));
}

TEST_F(TextureDx9Test, ShellIconHasTheWholeChainOfItsPicture)
{
    tz2::PtrOf<TextureDx9> icon(
        static_cast<TextureDx9*>(m_Renderer->createTexture(absolute(m_Folder + L"/chain.txt"), true)));
    ASSERT_TRUE(icon->getD3DTexture());
    // From 256 down to 1 there are nine sizes: 256, 128, 64, 32, 16, 8, 4, 2, 1.
    EXPECT_EQ(icon->getD3DTexture()->GetLevelCount(), 9u);
    // Starts from the icon's own level 0 as read back, so the test holds for whichever icon the
    // system shows; it checks how the levels relate, not what the picture is.
    std::unique_ptr<tz2::Image> expected = icon->getLevelImage(0);
    ASSERT_TRUE(expected);
    for (int level = 1; level < 9; ++level) {
        SCOPED_TRACE(level);
        expected = tz2::halveImage(*expected);
        const std::unique_ptr<tz2::Image> read = icon->getLevelImage(level);
        ASSERT_TRUE(read);
        EXPECT_TRUE(sameImages(*read, 0, 0, *expected));
    }
}

TEST_F(TextureDx9Test, ShellIconKeysTellTheIconsApart)
{
    // Files that answer the same key draw the same picture with the same
    // bounds: that is what lets them share one texture.
    const auto key = [&](const std::wstring& name) {
        std::wstring k;
        EXPECT_TRUE(m_Renderer->getShellIconKey(absolute(m_Folder + L"/" + name), k)) << tz2::toNarrow(name);
        return k;
    };
    // Draws the icon anew for each name, so two names with one key are compared through separately
    // made textures, bounds included.
    const auto image = [&](const std::wstring& name, tz2::RectInt& bounds) {
        tz2::PtrOf<TextureDx9> icon(
            static_cast<TextureDx9*>(m_Renderer->createTexture(absolute(m_Folder + L"/" + name), true)));
        bounds = icon->getVisibleBounds();
        return icon->getImage();
    };
    const struct {
        const wchar_t* first;
        const wchar_t* second;
    } pairs[] = {{L"a.txt", L"b.txt"},
                 {L"a.txt", L"B.TXT"},
                 {L"letter.docx", L"report.docx"},
                 {L"a.txt", L"c.zip"},
                 {L"a.txt", L"tool.exe"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(tz2::toNarrow(pair.first) + " " + tz2::toNarrow(pair.second));
        const std::wstring firstKey = key(pair.first);
        EXPECT_FALSE(firstKey.empty());
        EXPECT_EQ(key(pair.first), firstKey) << "the key stays";
        // Which of these pairs share an icon depends on the programs installed, so differing keys
        // are accepted and the pair is skipped. Equal keys are what bind: picture and bounds must
        // then agree.
        if (key(pair.second) != firstKey) continue;
        tz2::RectInt firstBounds, secondBounds;
        const auto first = image(pair.first, firstBounds), second = image(pair.second, secondBounds);
        ASSERT_TRUE(first && second);
        // The end pointer takes 256 x 256 pixels for granted, the size shell icons are given. All
        // four channels are compared.
        EXPECT_TRUE(std::equal(first->getPixels(), first->getPixels() + 256 * 256, second->getPixels(),
                               [](const ColorRGBAUChar& x, const ColorRGBAUChar& y) {
                                   return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
                               }));
        EXPECT_EQ(firstBounds, secondBounds);
    }
    // The one pair that must share a key on every system: two names of the same type. Without it
    // the loop above could skip all its pairs and still pass.
    EXPECT_EQ(key(L"a.txt"), key(L"b.txt"));
}

// File types of the test's own under HKEY_CLASSES_ROOT, removed again at
// the end: ".orvkeysfixed" shows an icon of the shell's library,
// ".orvkeysown" each file's own ("%1", as programs' icons are).
class TestFileTypes {
public:
    TestFileTypes()
    {
        // Clears what an interrupted run may have left. The keys are then made in a chain that
        // stops at the first failure; the destructor removes whichever were made.
        remove();
        m_bMade = set(L".orvkeysfixed", L"OrvideKeysTest.Fixed") && setFixedIcon(3) &&
                  set(L".orvkeysown", L"OrvideKeysTest.Own") && set(L"OrvideKeysTest.Own\\DefaultIcon", L"%1");
    }
    ~TestFileTypes() { remove(); }
    // A copy would remove the registry keys when it went out of scope, while the first object
    // still needed them.
    TestFileTypes(const TestFileTypes&) = delete;
    TestFileTypes& operator=(const TestFileTypes&) = delete;

    // The constructor cannot return a failure, for example when the account may not write under
    // HKEY_CLASSES_ROOT, so a test has to ask here before relying on the types.
    bool isMade() const { return m_bMade; }
    // Called again by the tests with another index, to change the association while the types are
    // in use.
    bool setFixedIcon(int index)
    {
        return set(L"OrvideKeysTest.Fixed\\DefaultIcon", L"shell32.dll," + std::to_wstring(index));
    }

private:
    // Creates the key, or opens it if it exists, and sets its default value, which is what a null
    // value name stands for. A key path with a backslash makes the subkey as well.
    static bool set(const std::wstring& key, const std::wstring& value)
    {
        HKEY opened = nullptr;
        if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &opened, nullptr) !=
            ERROR_SUCCESS)
            return false;
        // The size is in bytes and includes the closing zero: "%1" takes 3 * 2 = 6 bytes.
        const bool written = RegSetValueExW(opened, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                            DWORD((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
        RegCloseKey(opened);
        return written;
    }
    // Deletes each key with its subkeys. The results are not looked at, because a key that is not
    // there is the normal case on the first call.
    static void remove()
    {
        for (const wchar_t* key : {L".orvkeysfixed", L"OrvideKeysTest.Fixed", L".orvkeysown", L"OrvideKeysTest.Own"})
            RegDeleteTreeW(HKEY_CLASSES_ROOT, key);
    }

    bool m_bMade = false;
};

// Names the shell reads in different ways: the test's two types in several
// cases, names whose dot starts no extension, none, a dot at the end, an
// extension in the folder's name only; and two programs (whose icons
// differ) and a missing file of the type that shows each file's own icon.
std::vector<std::wstring> shellIconNames(const std::wstring& folder)
{
    // The first name has to stay one of the fixed type: the tests ask names[0] again after
    // changing that type's icon. The folder must already use backslashes, since the names are
    // joined with them.
    std::vector<std::wstring> names;
    for (const wchar_t* name : {L"a.orvkeysfixed",
                                L"B.ORVKEYSFIXED",
                                L"name with spaces.OrvKeysFixed",
                                L".orvkeysfixed",
                                L"two.dots.orvkeysfixed",
                                L"a.orvkeysfixed x",
                                L"a. orvkeysfixed",
                                L"a.orvkeysfixed.",
                                L"a.orvkeysfixed..",
                                L"a.orvkeysfixed.txt",
                                L"folder.orvkeysfixed\\inside",
                                L"README",
                                L"Makefile",
                                L"ends.",
                                L"ends..",
                                L"a.txt",
                                L"B.TXT",
                                L"setup.msi",
                                L"SETUP.MSI",
                                L"first.orvkeysown",
                                L"second.orvkeysown",
                                L"missing.orvkeysown"})
        names.push_back(folder + L"\\" + name);
    return names;
}

// Copies of two programs whose icons differ, as files of the type that
// shows each file's own; false when there are none to copy.
bool copyProgramsAsOwnIconFiles(const std::wstring& folder)
{
    wchar_t windows[MAX_PATH] = {};
    // Returns 0 when the directory cannot be found, and nothing is copied then.
    if (!GetWindowsDirectoryW(windows, MAX_PATH)) return false;
    const std::wstring system = windows;
    // The last argument FALSE lets a copy replace an existing file. Because the type's icon is
    // "%1", each copy shows the icon held in its own program file.
    return CopyFileW((system + L"\\notepad.exe").c_str(), (folder + L"\\first.orvkeysown").c_str(), FALSE) &&
           CopyFileW((system + L"\\regedit.exe").c_str(), (folder + L"\\second.orvkeysown").c_str(), FALSE);
}

TEST(ShellIconIndexesTest, AnswerAsTheShellAnswersEachFile)
{
    TestFileTypes types;
    ASSERT_TRUE(types.isMade());
    std::wstring folder = tz2test::makeTempFolder(L"shellicons");
    // The names are put together with backslashes, so the folder's own slashes are changed to
    // match before any path is built or looked up.
    std::replace(folder.begin(), folder.end(), L'/', L'\\');
    ASSERT_TRUE(copyProgramsAsOwnIconFiles(folder));
    const std::vector<std::wstring> names = shellIconNames(folder);
    // The reference answers, each asked for by itself with nothing remembered between names.
    // Everything below is measured against them.
    std::vector<int> eachAlone(names.size(), -1);
    for (size_t i = 0; i < names.size(); ++i)
        ASSERT_TRUE(tz2::findShellIconIndex(names[i], eachAlone[i])) << tz2::toNarrow(names[i]);
    // Finds the reference answer by name instead of by position. A name that is not in the list
    // gives -1, so the names used below must match the list exactly.
    const auto alone = [&](const wchar_t* name) {
        const auto found = std::find(names.begin(), names.end(), folder + L"\\" + name);
        return found == names.end() ? -1 : eachAlone[size_t(found - names.begin())];
    };
    // What makes the table tell a wrong answer: the fixed type's icon is
    // not the one of names without a type, and the two programs' differ.
    ASSERT_NE(alone(L"a.orvkeysfixed"), alone(L"README"));
    ASSERT_NE(alone(L"first.orvkeysown"), alone(L"second.orvkeysown"));

    // Asked in both orders, each name twice, by one object per order.
    for (const bool backwards : {false, true}) {
        SCOPED_TRACE(backwards ? "backwards" : "forwards");
        tz2::ShellIconIndexes indexes;
        for (int round = 0; round < 2; ++round)
            for (size_t n = 0; n < names.size(); ++n) {
                const size_t i = backwards ? names.size() - 1 - n : n;
                // Set back for each question, so that an index left over from the name before
                // cannot pass for an answer.
                int index = -1;
                EXPECT_TRUE(indexes.find(names[i], index)) << tz2::toNarrow(names[i]);
                EXPECT_EQ(index, eachAlone[i]) << tz2::toNarrow(names[i]);
            }
    }

    // A new association is the next object's answer.
    ASSERT_TRUE(types.setFixedIcon(12));
    int changed = -1, asked = -1;
    // Asks the shell directly first. If the index had not changed, the comparison with the new
    // object would prove nothing.
    ASSERT_TRUE(tz2::findShellIconIndex(names[0], changed));
    EXPECT_NE(changed, alone(L"a.orvkeysfixed"));
    tz2::ShellIconIndexes after;
    EXPECT_TRUE(after.find(names[0], asked));
    EXPECT_EQ(asked, changed);
}

TEST_F(TextureDx9Test, ShellIconKeysOfABatchAreTheKeysAskedOneByOne)
{
    TestFileTypes types;
    ASSERT_TRUE(types.isMade());
    std::wstring folder = m_Folder;
    std::replace(folder.begin(), folder.end(), L'/', L'\\');
    ASSERT_TRUE(copyProgramsAsOwnIconFiles(folder));
    const std::vector<std::wstring> names = shellIconNames(folder);
    const auto key = [&](const std::wstring& name) {
        std::wstring k;
        EXPECT_TRUE(m_Renderer->getShellIconKey(absolute(name), k)) << tz2::toNarrow(name);
        return k;
    };
    std::vector<std::wstring> alone;
    // Keys asked outside a batch are the reference. They are all collected before the batch
    // begins, so that the batch cannot influence them.
    for (const std::wstring& name : names) alone.push_back(key(name));
    // Begin and end enclose the questions that belong together; within them each name must get the
    // same key as when asked alone.
    m_Renderer->beginShellIconKeys();
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(key(names[i]), alone[i]) << tz2::toNarrow(names[i]);
    m_Renderer->endShellIconKeys();
    // After the batch the association is asked again.
    ASSERT_TRUE(types.setFixedIcon(12));
    const std::wstring changed = key(names[0]);
    EXPECT_NE(changed, alone[0]);
    // A second batch is opened after the change to show that it does not go on answering from the
    // first one.
    m_Renderer->beginShellIconKeys();
    EXPECT_EQ(key(names[0]), changed);
    m_Renderer->endShellIconKeys();
}

TEST_F(TextureDx9Test, TextOnATextureIsOpaqueOnATransparentGround)
{
    tz2::PtrOf<TextureDx9> texture(static_cast<TextureDx9*>(m_Renderer->createTexture()));
    texture->setSize(128, 64);
    EXPECT_TRUE(texture->load());
    EXPECT_FALSE(texture->isLoaded()) << "an empty texture is not made from a source";
    // The ground starts opaque, with alpha 255. The counts below demand alpha 0 outside the text,
    // so drawing the text must also clear the alpha of the pixels it does not cover.
    ASSERT_TRUE(texture->fill(ColorRGBAUChar(0, 0, 0, 255)));
    // Without smoothing a pixel is either text or ground, which is what allows the test to demand
    // alpha 255 or 0 and nothing between.
    HFONT font =
        CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, L"Arial");
    texture->drawText(L"Label", DT_LEFT | DT_TOP, tz2::ColorBGRUChar(0, 255, 255), font);
    tz2::RectInt measured;
    // With DT_CALCRECT the text is measured and not drawn, so the picture read below holds the one
    // drawing. It needs the same font, which is therefore deleted afterwards.
    texture->measureText(measured, L"Label", DT_LEFT | DT_TOP | DT_CALCRECT, font);
    DeleteObject(font);
    EXPECT_GT(measured.right, 10);
    EXPECT_GT(measured.bottom, 10);
    const auto image = texture->getImage();
    ASSERT_TRUE(image);
    ASSERT_EQ(image->getWidth(), 128);
    int opaque = 0, transparent = 0, opaqueOutsideText = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x) {
            const ColorRGBAUChar& p = image->getPixels()[x + 128 * y];
            if (p.a == 255) {
                ++opaque;
                // The edge itself is let through: with a measured right of 50, column 50 would
                // pass and 51 would count.
                if (x > measured.right || y > measured.bottom) ++opaqueOutsideText;
                EXPECT_EQ(p.r, 255);
            } else if (p.a == 0) {
                ++transparent;
            }
        }
    EXPECT_GT(opaque, 20);
    EXPECT_EQ(opaqueOutsideText, 0);
    // All 8192 pixels must fall into one of the two groups; a single partly transparent pixel
    // makes the sum too small.
    EXPECT_EQ(opaque + transparent, 128 * 64);
}

TEST_F(TextureDx9Test, CompressedDumpRoundTrip)
{
    const tz2::Filename picture = writePicture(L"stripes.bmp", D3DXIFF_BMP, 32, 32, ColorRGBAUChar(0, 120, 240, 255));
    tz2::PtrOf<TextureDx9> source(new TextureDx9(m_Renderer->getDevice(), picture, false, true));
    ASSERT_TRUE(source->load());
    ASSERT_TRUE(source->isCompressed());
    // A side of 32 gives 32, 16, 8 and 4, four levels that still hold full blocks; the comparison
    // below depends on those.
    ASSERT_GE(source->getMipLevelCount(), 4);
    const tz2::Filename dump = absolute(m_Folder + L"/levels.dxt");
    ASSERT_TRUE(source->save(dump, tz2::PixelFormat(32, 0, tz2::PixelFormat::FileTypeCompressedLevels)));

    tz2::PtrOf<TextureDx9> copy(new TextureDx9(m_Renderer->getDevice()));
    copy->setCompressed(true);
    // An empty compressed texture with the same levels as the source.
    IDirect3DTexture9* levels = nullptr;
    // The level count is taken from the source so that both chains line up, since the loop below
    // opens the same level of both textures.
    ASSERT_TRUE(SUCCEEDED(m_Renderer->getDevice()->CreateTexture(32, 32, source->getD3DTexture()->GetLevelCount(), 0,
                                                                 D3DFMT_DXT1, D3DPOOL_MANAGED, &levels, nullptr)));
    copy->setD3DTexture(levels);
    EXPECT_TRUE(copy->loadCompressedLevels(dump));
    for (DWORD level = 0; level < source->getD3DTexture()->GetLevelCount(); ++level) {
        tz2::TextureLevelLock a(source->getD3DTexture(), level, D3DLOCK_READONLY);
        tz2::TextureLevelLock b(copy->getD3DTexture(), level, D3DLOCK_READONLY);
        // Rows here are rows of blocks: level 0 has 32 / 4 = 8 of them with 8 * 8 = 64 bytes each.
        // For levels smaller than 4 pixels the division gives 0 and nothing is compared.
        for (UINT row = 0; row < a.getHeight() / 4; ++row)
            EXPECT_EQ(std::memcmp(a.row(row), b.row(row), (a.getWidth() / 4) * 8), 0) << level << "/" << row;
    }
    // An uncompressed texture refuses the dump.
    tz2::PtrOf<TextureDx9> plain = fromFile(picture);
    // Loaded from the same picture at the same size, so the compression is what differs from the
    // texture that accepted the dump.
    EXPECT_FALSE(plain->loadCompressedLevels(dump));
}

TEST_F(TextureDx9Test, SaveByFileType)
{
    tz2::PtrOf<TextureDx9> texture =
        fromFile(writePicture(L"source.bmp", D3DXIFF_BMP, 16, 8, ColorRGBAUChar(1, 2, 3, 255)));
    const struct {
        const char* name;
        int fileType;
        const wchar_t* file;
        bool saved;
    } cases[] = {
        {"png", tz2::PixelFormat::FileTypePng, L"out.png", true},
        {"bmp", tz2::PixelFormat::FileTypeBmp, L"out.bmp", true},
        {"dds", tz2::PixelFormat::FileTypeDds, L"out.dds", true},
        {"unknown type", 42, L"out.x", false},
        {"dump of an uncompressed texture", tz2::PixelFormat::FileTypeCompressedLevels, L"out.dxt", false},
    };
    for (const auto& c : cases) {
        const tz2::Filename file = absolute(m_Folder + L"/" + c.file);
        EXPECT_EQ(texture->save(file, tz2::PixelFormat(32, 0, c.fileType)), c.saved) << c.name;
        // Nothing was saved for these cases, so there is no file to examine.
        if (!c.saved) continue;
        D3DXIMAGE_INFO info;
        // D3DX reads the finished file by itself, so the check does not lean on the texture class
        // that wrote it.
        ASSERT_TRUE(SUCCEEDED(D3DXGetImageInfoFromFileW(file.getFullPath().c_str(), &info))) << c.name;
        EXPECT_EQ(info.Width, 16u) << c.name;
        EXPECT_EQ(info.Height, 8u) << c.name;
    }
    // Made without a size and never loaded, so it has no device texture to save even though the
    // file type is a valid one.
    tz2::PtrOf<TextureDx9> empty(static_cast<TextureDx9*>(m_Renderer->createTexture()));
    EXPECT_FALSE(
        empty->save(absolute(m_Folder + L"/none.png"), tz2::PixelFormat(32, 0, tz2::PixelFormat::FileTypePng)));
}

TEST_F(TextureDx9Test, PicturesPixelsAndCachedImages)
{
    auto picture = std::make_unique<tz2::Image>(6, 4);
    // Red counts the pixels in steps of 10, so a colour tells its position: x = 5, y = 3 is index
    // 5 + 3 * 6 = 23, red 230. The highest value still fits into a byte.
    for (int i = 0; i < 24; ++i) picture->getPixels()[i] = ColorRGBAUChar(static_cast<uint8_t>(i * 10), 7, 9, 100);
    tz2::PtrOf<TextureDx9> texture(static_cast<TextureDx9*>(m_Renderer->createTexture(std::move(picture))));
    ASSERT_TRUE(texture->getD3DTexture());
    EXPECT_TRUE(texture->isLoaded());
    EXPECT_EQ(texture->getTextureWidth(), 6);
    ColorRGBAUChar pixel;
    ASSERT_TRUE(texture->getColor(pixel, 5, 3));
    EXPECT_EQ(pixel, ColorRGBAUChar(230, 7, 9, 100));
    // Columns run from 0 to 5, so 6 is the first one outside.
    EXPECT_FALSE(texture->getColor(pixel, 6, 0));

    // The picture's red becomes alpha in the region, edges included.
    EXPECT_TRUE(texture->updateAlphaFromImage(tz2::RectInt(-5, 1, 2, 1)));
    ASSERT_TRUE(texture->getColor(pixel, 2, 1));
    EXPECT_EQ(pixel.a, 80);
    ASSERT_TRUE(texture->getColor(pixel, 3, 1));
    EXPECT_EQ(pixel.a, 100);

    // Overwrites the device texture and not the picture kept beside it. The update that follows
    // brings the old colours back, which it could not do if the fill had reached the picture.
    ASSERT_TRUE(texture->fill(ColorRGBAUChar(1, 1, 1, 1)));
    EXPECT_TRUE(texture->updateFromImage());
    ASSERT_TRUE(texture->getColor(pixel, 1, 0));
    EXPECT_EQ(pixel, ColorRGBAUChar(10, 7, 9, 100));

    const auto cached = texture->getCachedImage();
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->getWidth(), 6);
    EXPECT_EQ(cached->getPixels()[23], ColorRGBAUChar(230, 7, 9, 100));

    // A file texture's cached picture is level 0 at the image size, shrunk
    // in proportion to fit the 16 x 16 level.
    tz2::PtrOf<TextureDx9> file =
        fromFile(writePicture(L"cache.bmp", D3DXIFF_BMP, 40, 20, ColorRGBAUChar(50, 60, 70, 255)), 16);
    const auto fileCached = file->getCachedImage();
    ASSERT_TRUE(fileCached);
    // 40 x 20 has to fit into 16 x 16: the factor is 16 / 40 = 0.4, so the height becomes 20 * 0.4
    // = 8.
    EXPECT_EQ(fileCached->getWidth(), 16);
    EXPECT_EQ(fileCached->getHeight(), 8);
}

TEST_F(TextureDx9Test, GeneratedMipLevelsAverageAndLeaveNoFiles)
{
    const tz2::Filename picture = writePicture(L"flat.bmp", D3DXIFF_BMP, 64, 64, ColorRGBAUChar(248, 0, 0, 255));
    tz2::PtrOf<TextureDx9> texture(new TextureDx9(m_Renderer->getDevice(), picture, false, true));
    ASSERT_TRUE(texture->load());
    // Spoil level 1 so that the generation must write it.
    {
        tz2::TextureLevelLock lock(texture->getD3DTexture(), 1);
        ASSERT_TRUE(lock.isLocked());
        // Zeroed DXT1 blocks decode to black, far from the red expected later. Level 1 is 32 x 32,
        // so this clears 8 block rows of 64 bytes.
        for (UINT row = 0; row < lock.getHeight() / 4; ++row) std::memset(lock.row(row), 0, (lock.getWidth() / 4) * 8);
    }
    ASSERT_TRUE(texture->generateMipMaps());
    {
        tz2::TextureLevelLock lock(texture->getD3DTexture(), 1, D3DLOCK_READONLY);
        // The fourth block of the third block row, well inside the level, where the edges have no
        // influence.
        const uint8_t* block = lock.row(2) + 8 * 3;
        const unsigned c0 = block[0] | (block[1] << 8);
        // The first end colour is a 5:6:5 value with red in its top five bits. A red of 248 fills
        // them (248 / 8 = 31), and 29 allows for small losses; the green in the middle six bits
        // must stay near 0.
        EXPECT_GE(c0 >> 11, 29u) << "level 1 is red again";
        EXPECT_LE((c0 >> 5) & 63u, 2u);
    }
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH, temp);
    // The process number is part of the pattern, so pictures of another process running at the
    // same time are not taken for leftovers.
    const std::wstring pattern =
        std::wstring(temp) + L"orvide-mipmap-" + std::to_wstring(GetCurrentProcessId()) + L"-*";
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    // FindFirstFileW gives this value when no file matches, so an invalid handle is the good
    // result here.
    EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "scratch pictures left behind";
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

TEST_F(TextureDx9Test, PaintingColourIntoPlainAndCompressedTextures)
{
    tz2::PtrOf<TextureDx9> plain(static_cast<TextureDx9*>(m_Renderer->createTexture()));
    plain->setSize(16, 16);
    ASSERT_TRUE(plain->load());
    ASSERT_TRUE(plain->fill(ColorRGBAUChar(0, 0, 0, 255)));
    tz2::TexturePaint paint;
    paint.centreX = 8;
    paint.centreY = 8;
    paint.width = 4;
    paint.height = 4;
    paint.rectangleShape = true;
    paint.firstColor = ColorRGBAUChar(255, 0, 0, 255);
    EXPECT_TRUE(plain->paintRegion(paint));
    ColorRGBAUChar pixel;
    // Four pixels wide around 8 means two to each side. Column 7 is inside; column 5, tested next,
    // is three away from the centre and must keep the black ground.
    ASSERT_TRUE(plain->getColor(pixel, 7, 7));
    EXPECT_EQ(pixel, ColorRGBAUChar(255, 0, 0, 255));
    ASSERT_TRUE(plain->getColor(pixel, 5, 8));
    EXPECT_EQ(pixel, ColorRGBAUChar(0, 0, 0, 255)) << "outside the rectangle";

    const tz2::Filename picture = writePicture(L"paint.bmp", D3DXIFF_BMP, 32, 32, ColorRGBAUChar(0, 0, 0, 255));
    tz2::PtrOf<TextureDx9> compressed(new TextureDx9(m_Renderer->getDevice(), picture, false, true));
    ASSERT_TRUE(compressed->load());
    paint.secondColor = ColorRGBAUChar(200, 0, 0, 255);
    // Centre 16 and width 8 give the edges 12 and 20, both multiples of 4, so the rectangle covers
    // whole DXT1 blocks and none is shared with the ground.
    paint.centreX = 16;
    paint.centreY = 16;
    paint.width = 8;
    paint.height = 8;
    EXPECT_TRUE(compressed->paintRegion(paint));
    ASSERT_TRUE(compressed->getColor(pixel, 16, 16));
    // The second colour has red 200, so a value above that shows that the first colour, with 255,
    // decides at the centre.
    EXPECT_GT(pixel.r, 200);
    EXPECT_LT(pixel.g, 10);
    ASSERT_TRUE(compressed->getColor(pixel, 2, 2));
    EXPECT_LT(pixel.r, 10) << "outside the rectangle";
    // The same paint is refused by a texture that was never loaded, since there is no level to
    // paint into.
    EXPECT_FALSE(tz2::PtrOf<TextureDx9>(static_cast<TextureDx9*>(m_Renderer->createTexture()))->paintRegion(paint));
}

} // namespace
