// The picture loader on a real Direct3D 9 device: a PNG and a JPG made into
// textures on the loader's thread by the renderer, then drawn on the main
// thread; and a device loss freeing the device textures of the cache and of
// the results still waiting.
#include "desktop/core/TextureCache.h"
#include "desktop/core/ThreadLoadData.h"

#include "fund/image/Image.h"
#include "fund/image/PixelFormat.h"
#include "renderer/rendererdx9/Dx9RendererFixture.h"
#include "renderer/rendererdx9/TextureDx9.h"
#include "support/WakeWindow.h"

#include <gtest/gtest.h>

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

TEST_F(PictureLoaderDeviceTest, PngAndJpgMadeOnTheWorkerAreDrawnOnTheMainThread)
{
    const ColorRGBAUChar green(30, 200, 60, 255), orange(230, 120, 20, 255);
    const tz2::Filename png = writePicture(L"green.png", tz2::PixelFormat::FileTypePng, green);
    const tz2::Filename jpg = writePicture(L"orange.jpg", tz2::PixelFormat::FileTypeJpg, orange);
    const std::vector<TextureEntry> results = loadOnTheWorker({{png, true}, {jpg, true}, {jpg, false}});
    ASSERT_EQ(results.size(), 3u);

    const struct {
        const char* name;
        int width;
        ColorRGBAUChar colour;
    } expected[] = {
        {"png, full size", 40, green},
        {"jpg, full size", 40, orange},
        {"jpg, preview", TextureMaker::kPreviewSize, orange},
    };
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        tz2::Texture* texture = results[i].m_pTexture.get();
        ASSERT_NE(texture, nullptr);
        ASSERT_TRUE(texture->isKindOf(tz2::TextureDx9::classRtti()));
        EXPECT_NE(static_cast<tz2::TextureDx9*>(texture)->getD3DTexture(), nullptr);
        EXPECT_EQ(texture->getTextureWidth(), expected[i].width);
        EXPECT_EQ(texture->getReferenceCount(), 1);
        const std::uint32_t drawn = drawnAt(texture, 10, 10);
        EXPECT_TRUE(isNearColour(drawn, expected[i].colour)) << std::hex << drawn;
        EXPECT_EQ(frame().rgbAt(expected[i].width + 2, 10), 0u) << "nothing right of the picture";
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
        using RendererTextureMaker::RendererTextureMaker;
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
