// The picture loader on a real Direct3D 9 device: PNG, JPG and BMP pictures
// decoded on the loader's thread and made into textures by the main thread's
// take, a DDS made whole on the loader's thread, then drawn on the main
// thread; and a device loss freeing the device textures of the cache and of
// the results still waiting.
#include "desktop/core/frame/TextureCache.h"
#include "desktop/core/frame/ThreadLoadData.h"

#include "fund/image/Image.h"
#include "fund/image/PixelFormat.h"
#include "renderer/rendererdx9/Dx9RendererFixture.h"
#include "renderer/rendererdx9/TextureDx9.h"
#include "support/WakeWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using tz2::ColorRGBAUChar;

class PictureLoaderDeviceTest : public dx9test::RendererFixture {
protected:
    // A picture file of the type, 40 x 24, every pixel `colour`, written
    // through a texture of the renderer.
    tz2::Filename writePicture(const std::wstring& name, int fileType, const ColorRGBAUChar& colour)
    {
        auto image = std::make_unique<tz2::Image>(40, 24);
        for (int i = 0; i < 40 * 24; ++i) image->getPixels()[i] = colour;
        return writeImage(name, fileType, std::move(image));
    }
    tz2::Filename writeImage(const std::wstring& name, int fileType, std::unique_ptr<tz2::Image> image)
    {
        tz2::PtrOf<tz2::Texture> source(m_Renderer->createTexture(std::move(image)));
        tz2::Filename file((m_Folder + L"/" + name).c_str());
        file.setRelative(false);
        EXPECT_TRUE(source->save(file, tz2::PixelFormat(32, 0, fileType)));
        return file;
    }

    // Loads the pictures on the worker and answers the results, all of them
    // in; empty when they did not come.
    std::vector<TextureEntry> loadOnTheWorker(const std::vector<std::pair<tz2::Filename, bool>>& requests)
    {
        tz2test::WakeWindow window;
        ThreadLoadData loader;
        loader.setTextureMaker(std::make_unique<RendererTextureMaker>(*m_Renderer));
        loader.setWake(window.wake());
        EXPECT_TRUE(loader.start());
        for (const auto& request : requests) loader.requestTexture(request.first, request.second);
        std::vector<TextureEntry> results;
        const ULONGLONG deadline = GetTickCount64() + 10000;
        while (results.size() < requests.size() && GetTickCount64() < deadline) {
            window.waitForWake(100);
            loader.takeResults(results);
        }
        loader.requestStop();
        EXPECT_TRUE(loader.join(5000));
        return results;
    }

    std::uint32_t drawnAt(tz2::Texture* texture, int x, int y)
    {
        m_Renderer->setClearColor(ColorRGBAUChar(0, 0, 0, 255));
        m_Renderer->clear();
        m_Renderer->beginScene();
        m_Renderer->beginSprites();
        m_Renderer->drawSprite(texture, tz2::RectInt(0, 0, texture->getTextureWidth(), texture->getTextureHeight()),
                               ColorRGBAUChar(255, 255, 255, 255), nullptr);
        m_Renderer->endSprites();
        m_Renderer->endScene();
        return frame().rgbAt(x, y);
    }
};

bool isNearColour(std::uint32_t rgb, const ColorRGBAUChar& colour)
{
    const auto close = [](int a, int b) { return a - b <= 8 && b - a <= 8; };
    return close(int(rgb >> 16) & 0xFF, colour.r) && close(int(rgb >> 8) & 0xFF, colour.g) &&
           close(int(rgb) & 0xFF, colour.b);
}

TEST_F(PictureLoaderDeviceTest, PicturesLoadedOnTheWorkerAreDrawnOnTheMainThread)
{
    const ColorRGBAUChar green(30, 200, 60, 255), orange(230, 120, 20, 255), grey(90, 90, 90, 255);
    const ColorRGBAUChar violet(120, 40, 200, 255);
    const tz2::Filename png = writePicture(L"green.png", tz2::PixelFormat::FileTypePng, green);
    const tz2::Filename jpg = writePicture(L"orange.jpg", tz2::PixelFormat::FileTypeJpg, orange);
    const tz2::Filename bmp = writePicture(L"grey.bmp", tz2::PixelFormat::FileTypeBmp, grey);
    // Not decoded by the loader: made whole on its thread as before.
    const tz2::Filename dds = writePicture(L"violet.dds", tz2::PixelFormat::FileTypeDds, violet);
    const std::vector<TextureEntry> results =
        loadOnTheWorker({{png, true}, {jpg, true}, {jpg, false}, {bmp, false}, {dds, true}, {dds, false}});
    ASSERT_EQ(results.size(), 6u);

    const struct {
        const char* name;
        int width, height;
        ColorRGBAUChar colour;
        UINT levels;
    } expected[] = {
        {"png, full size", 40, 24, green, 5}, // 40 x 24 halved down to 2 x 1
        {"jpg, full size", 40, 24, orange, 5},
        {"jpg, preview", TextureMaker::kPreviewSize, TextureMaker::kPreviewSize, orange, 8},
        {"bmp, preview", TextureMaker::kPreviewSize, TextureMaker::kPreviewSize, grey, 8},
        {"dds, full size", 40, 24, violet, 0},
        {"dds, preview", TextureMaker::kPreviewSize, TextureMaker::kPreviewSize, violet, 0},
    };
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        tz2::Texture* texture = results[i].m_pTexture.get();
        ASSERT_NE(texture, nullptr);
        ASSERT_TRUE(texture->isKindOf(tz2::TextureDx9::classRtti()));
        IDirect3DTexture9* device = static_cast<tz2::TextureDx9*>(texture)->getD3DTexture();
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(texture->getTextureWidth(), expected[i].width);
        EXPECT_EQ(texture->getTextureHeight(), expected[i].height);
        // The icon's proportions come from the file's own size.
        EXPECT_EQ(texture->getImageWidth(), 40);
        EXPECT_EQ(texture->getImageHeight(), 24);
        if (expected[i].levels) {
            EXPECT_EQ(device->GetLevelCount(), expected[i].levels) << "the whole mip chain";
        }
        EXPECT_EQ(texture->getReferenceCount(), 1);
        const std::uint32_t drawn = drawnAt(texture, 10, 10);
        EXPECT_TRUE(isNearColour(drawn, expected[i].colour)) << std::hex << drawn;
        EXPECT_EQ(frame().rgbAt(expected[i].width + 2, 10), 0u) << "nothing right of the picture";
    }
}

TEST_F(PictureLoaderDeviceTest, APreviewKeepsThePicturesTransparencyAndADamagedFileGivesNoTexture)
{
    // Left half opaque red, right half fully transparent.
    auto image = std::make_unique<tz2::Image>(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            image->getPixels()[x + 64 * y] = x < 32 ? ColorRGBAUChar(220, 30, 30, 255) : ColorRGBAUChar(0, 0, 0, 0);
    const tz2::Filename halves = writeImage(L"halves.png", tz2::PixelFormat::FileTypePng, std::move(image));
    tz2::Filename damaged((m_Folder + L"/damaged.jpg").c_str());
    damaged.setRelative(false);
    {
        HANDLE file = CreateFileW(damaged.getFullPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        const char bytes[] = "\xFF\xD8\xFF\xE0 not really a picture";
        DWORD written = 0;
        WriteFile(file, bytes, sizeof(bytes), &written, nullptr);
        CloseHandle(file);
    }
    const std::vector<TextureEntry> results = loadOnTheWorker({{halves, false}, {damaged, false}});
    ASSERT_EQ(results.size(), 2u);
    ASSERT_NE(results[0].m_pTexture, nullptr);
    EXPECT_EQ(results[1].m_pTexture, nullptr) << "a result without texture: the icon keeps its placeholder";

    auto* preview = static_cast<tz2::TextureDx9*>(results[0].m_pTexture.get());
    const std::unique_ptr<tz2::Image> level0 = preview->getLevelImage(0);
    ASSERT_NE(level0, nullptr);
    ASSERT_EQ(level0->getWidth(), TextureMaker::kPreviewSize);
    const ColorRGBAUChar left = level0->getPixels()[10 + 64 * TextureMaker::kPreviewSize];
    const ColorRGBAUChar right = level0->getPixels()[118 + 64 * TextureMaker::kPreviewSize];
    EXPECT_EQ(left, ColorRGBAUChar(220, 30, 30, 255));
    EXPECT_EQ(right.a, 0) << "the transparent half stays transparent";

    // The mip chain is the box filter's, level by level down to 1 x 1 (the
    // halvings made on the loader's thread).
    std::unique_ptr<tz2::Image> expected = tz2::halveImage(*level0);
    for (int level = 1; level < 8; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::unique_ptr<tz2::Image> written = preview->getLevelImage(level);
        ASSERT_NE(written, nullptr);
        ASSERT_EQ(written->getWidth(), expected->getWidth());
        ASSERT_EQ(written->getHeight(), expected->getHeight());
        EXPECT_TRUE(std::equal(written->getPixels(), written->getPixels() + written->getWidth() * written->getHeight(),
                               expected->getPixels()));
        expected = tz2::halveImage(*written);
    }
}

TEST_F(PictureLoaderDeviceTest, ADeviceLossFreesTheCachedAndTheWaitingTextures)
{
    const tz2::Filename png = writePicture(L"blue.png", tz2::PixelFormat::FileTypePng, ColorRGBAUChar(0, 0, 255, 255));
    std::vector<TextureEntry> results = loadOnTheWorker({{png, true}});
    ASSERT_EQ(results.size(), 1u);
    TextureCache cache;
    cache.add(results[0]);
    auto* cached = static_cast<tz2::TextureDx9*>(results[0].m_pTexture.get());
    ASSERT_NE(cached->getD3DTexture(), nullptr);
    cache.releaseAll();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cached->getD3DTexture(), nullptr) << "an icon still holding it holds no device texture";
    EXPECT_TRUE(cached->load()) << "and can load it again after the reset";

    // A result still waiting in the loader when the device goes. The maker
    // keeps a reference of its own to what it made, on the worker's thread
    // before the hand-over, so the test can look at it after the join.
    struct KeepingMaker : RendererTextureMaker {
        using RendererTextureMaker::makeTexture;
        using RendererTextureMaker::RendererTextureMaker;
        // Made whole on the worker: the result waits with its device texture.
        std::unique_ptr<tz2::DecodedPicture> decodePicture(const tz2::Filename&, bool) override { return nullptr; }
        tz2::Texture* makeTexture(const tz2::Filename& file, bool fullSize) override
        {
            tz2::Texture* made = RendererTextureMaker::makeTexture(file, fullSize);
            last = made;
            return made;
        }
        tz2::PtrOf<tz2::Texture> last;
    };
    tz2test::WakeWindow window;
    ThreadLoadData loader;
    auto maker = std::make_unique<KeepingMaker>(*m_Renderer);
    KeepingMaker& keeping = *maker;
    loader.setTextureMaker(std::move(maker));
    loader.setWake(window.wake());
    ASSERT_TRUE(loader.start());
    loader.requestTexture(png, true);
    ASSERT_TRUE(window.waitForWake(10000));
    loader.clear();
    std::vector<TextureEntry> after;
    loader.takeResults(after);
    EXPECT_TRUE(after.empty());
    EXPECT_FALSE(loader.isBusy());
    loader.requestStop();
    ASSERT_TRUE(loader.join(5000));
    ASSERT_TRUE(keeping.last);
    EXPECT_EQ(keeping.last->getReferenceCount(), 1) << "the dropped result released its reference";
    EXPECT_EQ(static_cast<tz2::TextureDx9*>(keeping.last.get())->getD3DTexture(), nullptr);
}

} // namespace
