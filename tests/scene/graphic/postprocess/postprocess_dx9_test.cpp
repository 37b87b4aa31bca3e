#include "scene/graphic/postprocess/PostProcess.h"

#include "renderer/rendererdx9/Dx9RendererFixture.h"
#include "scene/graphic/InstalledEffect.h"
#include "support/RecordingSceneHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace tz2;

namespace {

bool isCloseTo(std::uint32_t rgb, int r, int g, int b)
{
    const int tolerance = 2;
    return std::abs(static_cast<int>((rgb >> 16) & 0xFF) - r) <= tolerance &&
           std::abs(static_cast<int>((rgb >> 8) & 0xFF) - g) <= tolerance &&
           std::abs(static_cast<int>(rgb & 0xFF) - b) <= tolerance;
}

// Real effects, compiled by the build, drawn on a Direct3D 9 device.
class PostProcessDx9Test : public dx9test::RendererFixture {
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        m_pHost = std::make_unique<tz2test::RecordingSceneHost>(m_Renderer.get());
    }
    void TearDown() override
    {
        m_Effects.clear();
        m_pHost.reset();
        RendererFixture::TearDown();
    }

    // A loaded effect of the shipped file `name`, reading render target 2
    // and drawing into render target 3; null (test failed) when the file
    // cannot be installed or loaded.
    PostProcess* loadedEffect(const std::wstring& name)
    {
        m_Files.push_back(std::make_unique<graphictest::InstalledEffect>(name));
        if (!m_Files.back()->isInstalled()) {
            ADD_FAILURE() << "effect file not installed; is ORVIDE_BIN_DIR set?";
            return nullptr;
        }
        m_Effects.emplace_back(new PostProcess);
        auto* effect = static_cast<PostProcess*>(m_Effects.back().get());
        effect->setFilename(m_Files.back()->filename());
        effect->setInputTextures({L"2"});
        effect->setOutputTexture(3);
        effect->load();
        if (!effect->isLoaded()) {
            ADD_FAILURE() << "effect did not load";
            return nullptr;
        }
        return effect;
    }

    // Render target `index` filled with one colour.
    void fillRenderTarget(int index, const ColorRGBAUChar& colour)
    {
        m_Renderer->setRenderTarget(index, 0);
        m_Renderer->setClearColor(colour);
        m_Renderer->clearTarget();
    }

    // Fills the source (2) and the output (3), runs the effect as the render
    // list would, and reads the output.
    dx9test::Pixels run(PostProcess& effect)
    {
        fillRenderTarget(2, ColorRGBAUChar(200, 100, 50, 255));
        fillRenderTarget(3, ColorRGBAUChar(0, 0, 255, 255));
        m_Renderer->restoreBackBuffer();
        m_Renderer->beginScene();
        m_Renderer->runPostProcess(effect);
        m_Renderer->endScene();
        m_Renderer->setRenderTarget(3, 0);
        return frame();
    }

    std::vector<std::unique_ptr<graphictest::InstalledEffect>> m_Files;
    std::vector<Ptr> m_Effects;
    std::unique_ptr<tz2test::RecordingSceneHost> m_pHost;
};

TEST_F(PostProcessDx9Test, AnnotationsGiveTheParameterSlotsAndTheirDefaults)
{
    struct Case {
        const wchar_t* name;
        int nrParams;
        std::vector<Vector4Float> defaults;
    };
    const Case cases[] = {
        {L"pprect", 1, {{0, 0, 1, 1}}},
        {L"ppscreenrect", 1, {{0, 0, 1, 1}}},
        {L"ppaddbar", 1, {{1, 1, 1, 1}}},
        {L"ppworld", 5, {{0, 0, 1, 1}, {1, 1, 1, 1}, {0, 0, 1, 1}, {0.5f, 0.5f, 0.5f, 1}, {0, 0, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        PostProcess* effect = loadedEffect(c.name);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->getNrParams(), c.nrParams);
        for (size_t i = 0; i < c.defaults.size(); ++i) EXPECT_EQ(effect->getParam(int(i)), c.defaults[i]) << i;
        EXPECT_EQ(effect->getParam(int(c.defaults.size())), Vector4Float(0, 0, 0, 0));
    }
}

TEST_F(PostProcessDx9Test, DrawsTheSourceThroughTheEffectWithItsParameters)
{
    PostProcess* effect = loadedEffect(L"pprect");
    ASSERT_NE(effect, nullptr);
    // Inside the zoom rectangle (the left half) the picture is copied,
    // outside it is dimmed to half.
    effect->setParam0(Vector4Float(0.0f, 0.0f, 0.5f, 1.0f));
    const dx9test::Pixels pixels = run(*effect);
    ASSERT_EQ(pixels.width, dx9test::kWindowSize);
    EXPECT_TRUE(isCloseTo(pixels.rgbAt(10, 10), 200, 100, 50)) << std::hex << pixels.rgbAt(10, 10);
    EXPECT_TRUE(isCloseTo(pixels.rgbAt(120, 240), 200, 100, 50)) << std::hex << pixels.rgbAt(120, 240);
    EXPECT_TRUE(isCloseTo(pixels.rgbAt(136, 10), 100, 50, 25)) << std::hex << pixels.rgbAt(136, 10);
    EXPECT_TRUE(isCloseTo(pixels.rgbAt(250, 250), 100, 50, 25)) << std::hex << pixels.rgbAt(250, 250);
}

TEST_F(PostProcessDx9Test, DisabledOrWaitingEffectsDrawNothing)
{
    PostProcess* effect = loadedEffect(L"pprect");
    ASSERT_NE(effect, nullptr);
    effect->setEnabled(false);
    EXPECT_TRUE(isCloseTo(run(*effect).rgbAt(10, 10), 0, 0, 255));
    effect->setEnabled(true);
    // Drawing waits for more than an hour since the effect was made.
    effect->setUpdateTimer(true);
    effect->setUpdateTime(3600000.0f);
    EXPECT_TRUE(isCloseTo(run(*effect).rgbAt(10, 10), 0, 0, 255));
    effect->setUpdateTime(0.0f);
    EXPECT_TRUE(isCloseTo(run(*effect).rgbAt(10, 10), 200, 100, 50));
}

TEST_F(PostProcessDx9Test, SwitchTexturesAreNoSourceAndSendTheOutputToTargetZero)
{
    PostProcess* effect = loadedEffect(L"pprect");
    ASSERT_NE(effect, nullptr);
    // The switch numbers name no render target: source slot 0 keeps render
    // target 2 instead of reading past the render-target table.
    effect->setUseTextureSwitchInput(true);
    EXPECT_TRUE(isCloseTo(run(*effect).rgbAt(10, 10), 200, 100, 50));
    // With the full switch the output falls back to render target 0.
    effect->setUseTextureSwitchInput(false);
    effect->setUseTextureSwitches(true);
    fillRenderTarget(0, ColorRGBAUChar(0, 0, 0, 255));
    run(*effect);
    EXPECT_EQ(effect->getOutputTexture(), 0);
    m_Renderer->setRenderTarget(0, 0);
    EXPECT_TRUE(isCloseTo(frame().rgbAt(10, 10), 200, 100, 50));
}

TEST_F(PostProcessDx9Test, DeviceResetReloadsTheEffectAndKeepsTheParameters)
{
    PostProcess* effect = loadedEffect(L"pprect");
    ASSERT_NE(effect, nullptr);
    effect->setParam0(Vector4Float(0.0f, 0.0f, 0.5f, 1.0f));
    m_Renderer->resize(dx9test::kWindowSize, dx9test::kWindowSize);
    expectScreenEffectReport();
    ASSERT_TRUE(effect->isLoaded());
    EXPECT_EQ(effect->getParam0(), Vector4Float(0.0f, 0.0f, 0.5f, 1.0f));
    const dx9test::Pixels pixels = run(*effect);
    EXPECT_TRUE(isCloseTo(pixels.rgbAt(10, 10), 200, 100, 50));
    EXPECT_TRUE(isCloseTo(pixels.rgbAt(250, 250), 100, 50, 25));
}

} // namespace
