// Full-screen passes that would copy a picture over unchanged, left out on a
// real device: which are left out (the source read again, drawn into, or
// written anew later in the list), and that each frame shows exactly the
// picture it shows when every pass is drawn (the same passes with values
// that change nothing visible but are not the neutral ones).
#include "Dx9RendererFixture.h"

#include "fund/image/Image.h"
#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "renderer/renderlist/RenderingBlock.h"
#include "scene/camera/Camera.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/postprocess/PostProcess.h"
#include "scene/renderop/Clear.h"
#include "scene/renderop/FrameOperations.h"
#include "scene/renderop/RenderTargetOperations.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureManager.h"
#include "support/RecordingSceneHost.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using tz2::ColorRGBAUChar;
using tz2::PtrOf;

// One step of a frame after the world is drawn into render target 0.
struct Step {
    enum Kind { Pass, DrawInto, ToBack } kind;
    const wchar_t* effect; // Pass: the effect file
    std::vector<std::wstring> inputs;
    int target; // Pass: its output; DrawInto, ToBack: the render target
};

class FrameTargetsTest : public dx9test::RendererFixture {
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        m_pTextures = new tz2::TextureManager(m_Renderer.get());
        m_pHost = std::make_unique<tz2test::RecordingSceneHost>(m_Renderer.get(), m_pTextures.get());
        auto picture = std::make_unique<tz2::Image>(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                picture->setPixel(x, y, ColorRGBAUChar(uint8_t(4 * x), uint8_t(4 * y), uint8_t((x * y) & 255), 255));
        m_pPicture = m_Renderer->createTexture(std::move(picture));
    }
    void TearDown() override
    {
        m_Passes.clear();
        m_pPicture = nullptr;
        m_pHost.reset();
        m_pTextures = nullptr;
        RendererFixture::TearDown();
    }

    // A sprite of the picture at (x, y), 128 pixels square.
    PtrOf<tz2::Sprite> sprite(int x, int y)
    {
        PtrOf<tz2::Sprite> made(new tz2::Sprite);
        made->setTexture(m_pPicture.get(), false);
        made->setScreenPosSize(tz2::RectInt(x, y, x + 128, y + 128));
        return made;
    }

    // The frame: the world (a picture over a grey ground) into render target
    // 0, then the steps; each pass with its neutral rectangle, or with
    // `nudged` one just inside the screen's edges that dims nothing.
    PtrOf<tz2::Node> frameOf(const std::vector<Step>& steps)
    {
        m_Passes.clear();
        PtrOf<tz2::Node> root(new tz2::Node);
        const tz2::Rtti& set = tz2::tags::PropRenderingOperationSet();
        const tz2::Rtti& draw = tz2::tags::PropRenderingOperationDraw();
        root->addLink(new tz2::Begin, set);
        auto* world = new tz2::RenderToTexture;
        world->setWhichTexture(0);
        root->addLink(world, set);
        auto* ground = new tz2::Clear;
        ground->setColor(tz2::ColorRGBAFloat(0.3f, 0.4f, 0.5f, 1.0f));
        root->addLink(ground, set);
        root->addLink(sprite(40, 30).get(), draw);
        // Each step a node of its own, below the one before, so that the
        // list keeps their order after the world's drawing.
        tz2::Node* parent = root.get();
        for (const Step& step : steps) {
            auto* node = new tz2::Node;
            parent->addLink(node, tz2::links::Child());
            parent = node;
            if (step.kind == Step::Pass) {
                PtrOf<tz2::PostProcess> pass(new tz2::PostProcess);
                pass->setFilename(tz2::Filename(step.effect));
                pass->load();
                pass->setInputTextures(step.inputs);
                pass->setOutputTexture(step.target);
                node->addLink(pass.get(), set);
                m_Passes.push_back(pass);
            } else if (step.kind == Step::DrawInto) {
                auto* into = new tz2::RenderToTexture;
                into->setWhichTexture(step.target);
                node->addLink(into, set);
                node->addLink(sprite(100, 110).get(), draw);
            } else {
                auto* back = new tz2::RenderToBack;
                back->setWhichTexture(step.target);
                node->addLink(back, set);
                node->addLink(new tz2::End, set);
            }
        }
        return root;
    }

    // Draws the frame's list with every pass at rest or nudged; answers the
    // back buffer's pixels.
    dx9test::Pixels draw(tz2::Node& root, bool nudged)
    {
        const tz2::Vector4Float rect =
            nudged ? tz2::Vector4Float(0.0001f, 0.0001f, 0.9999f, 0.9999f) : tz2::Vector4Float(0.0f, 0.0f, 1.0f, 1.0f);
        const tz2::Vector4Float opaqueBar(1.0f, 1.0f, 1.0f, nudged ? 0.9999f : 1.0f);
        for (const PtrOf<tz2::PostProcess>& pass : m_Passes)
            pass->setParam0(pass->getFilename().getName() == L"ppaddbar" ? opaqueBar : rect);
        tz2::RenderingBlock list;
        list.setDirty();
        list.fill(m_pCamera.get(), &root);
        m_Renderer->resetFrameCounters();
        m_Renderer->drawBlock(list);
        return frame();
    }

    PtrOf<tz2::TextureManager> m_pTextures;
    std::unique_ptr<tz2test::RecordingSceneHost> m_pHost;
    PtrOf<tz2::Texture> m_pPicture;
    PtrOf<tz2::Camera> m_pCamera{new tz2::Camera};
    std::vector<PtrOf<tz2::PostProcess>> m_Passes;
};

TEST_F(FrameTargetsTest, PassesThatChangeNothingAreLeftOutWhereTheirCopyIsNotNeeded)
{
    const Step toBack2 = {Step::ToBack, nullptr, {}, 2};
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int leftOut; // with every pass at rest
    } cases[] = {
        {"a chain of copies",
         {{Step::Pass, L"pprect.fx", {L"0"}, 1}, {Step::Pass, L"pprect.fx", {L"1"}, 2}, toBack2},
         2},
        {"the chain drawn into between",
         {{Step::Pass, L"pprect.fx", {L"0"}, 1},
          {Step::Pass, L"pprect.fx", {L"1"}, 2},
          {Step::DrawInto, nullptr, {}, 2},
          {Step::Pass, L"ppscreenrect.fx", {L"2"}, 3},
          {Step::ToBack, nullptr, {}, 3}},
         3},
        {"the source read again later",
         {{Step::Pass, L"pprect.fx", {L"0"}, 1}, {Step::Pass, L"ppaddbar.fx", {L"0", L"1"}, 2}, toBack2},
         1},
        {"the source drawn into later",
         {{Step::Pass, L"pprect.fx", {L"0"}, 1}, {Step::DrawInto, nullptr, {}, 0}, {Step::ToBack, nullptr, {}, 1}},
         0},
        {"the source shown later", {{Step::Pass, L"pprect.fx", {L"0"}, 1}, {Step::ToBack, nullptr, {}, 0}}, 0},
        {"the source written anew, from the copy",
         {{Step::Pass, L"pprect.fx", {L"0"}, 1},
          {Step::Pass, L"ppscreenrect.fx", {L"1"}, 0},
          {Step::DrawInto, nullptr, {}, 1},
          {Step::ToBack, nullptr, {}, 0}},
         1},
        {"a bar over the picture as the scene lays it",
         {{Step::Pass, L"pprect.fx", {L"0"}, 3},
          {Step::Pass, L"pprect.fx", {L"3"}, 4},
          {Step::DrawInto, nullptr, {}, 4},
          {Step::Pass, L"ppaddbar.fx", {L"3", L"4"}, 0},
          {Step::DrawInto, nullptr, {}, 0},
          {Step::ToBack, nullptr, {}, 0}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtrOf<tz2::Node> root = frameOf(c.steps);
        for (const PtrOf<tz2::PostProcess>& pass : m_Passes) ASSERT_TRUE(pass->isLoaded());
        const dx9test::Pixels everyPass = draw(*root, true);
        EXPECT_EQ(m_Renderer->getLeftOutPassCount(), 0) << "nudged values are not neutral";
        const dx9test::Pixels atRest = draw(*root, false);
        EXPECT_EQ(m_Renderer->getLeftOutPassCount(), c.leftOut);
        ASSERT_EQ(atRest.argb.size(), everyPass.argb.size());
        int differing = 0;
        for (size_t i = 0; i < atRest.argb.size(); ++i)
            if ((atRest.argb[i] & 0xFFFFFF) != (everyPass.argb[i] & 0xFFFFFF)) ++differing;
        EXPECT_EQ(differing, 0) << "the same picture";
        EXPECT_NE(atRest.rgbAt(100, 90), atRest.rgbAt(5, 5)) << "the picture is there";
        // Outside a list every target stands for its own texture.
        for (int target = 0; target < 5; ++target)
            EXPECT_EQ(m_Renderer->getFrameTarget(target), m_Renderer->getRenderTarget(target));
    }
}

} // namespace
