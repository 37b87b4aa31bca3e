// Scene files are outside input: every damaged copy of a valid one must load
// to a clean failure or to a graph that saves and loads again to the same
// bytes, with no crash and no object left behind.
#include "fund/image/Image.h"
#include "fund/io/file/Filename.h"
#include "fund/math/Vector4Float.h"
#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "fund/object/Ptr.h"
#include "fund/object/Rtti.h"
#include "scene/SceneTestSupport.h"
#include "scene/camera/Camera.h"
#include "scene/graphic/GraphicTestSupport.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"
#include "scene/graphic/postprocess/PostProcess.h"
#include "support/Mutation.h"
#include "support/RecordingRenderer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

using namespace tz2;

namespace {

class DamagedSceneFiles : public graphictest::SceneRendererTest {
protected:
    // A picture texture of the recording renderer, every pixel different.
    Texture* pictureTexture(int width, int height)
    {
        auto picture = std::make_unique<Image>(width, height);
        for (int i = 0; i < width * height; ++i)
            picture->getPixels()[i] = ColorRGBAUChar(uint8_t(i * 7), uint8_t(i * 11), uint8_t(i * 13), uint8_t(i));
        auto* texture = new tz2test::RecordingTexture(&renderer(), std::move(picture));
        texture->setName(L"picture");
        return texture;
    }

    Sprite* sprite()
    {
        auto* sprite = new Sprite;
        sprite->setName(L"sprite");
        sprite->setColor(ColorRGBAUChar(10, 20, 30, 40));
        sprite->setRotationPoint(Vector2Int(3, 4));
        sprite->setRotationDegs(15.0f);
        sprite->setTexture(pictureTexture(3, 2), true);
        sprite->setUVPosSize(RectFloat(0.1f, 0.2f, 0.3f, 0.4f));
        return sprite;
    }

    Text* text()
    {
        auto* text = new Text;
        text->setName(L"text");
        text->setText(L"Caf\u00E9 \u20AC");
        text->setFont(Font(L"Courier New", 12, true));
        text->setBorderSet(true);
        text->setUVPosSize(RectFloat(0.0f, 0.5f, 0.5f, 1.0f));
        return text;
    }

    PostProcess* postProcess()
    {
        auto* effect = new PostProcess;
        effect->setName(L"effect");
        effect->setFilename(Filename(L"data/shaders", L"ppworld", L"fx"));
        effect->setUpdateTimer(true);
        effect->setUpdateTime(40.0f);
        effect->setInputTextures({L"1", L"pic.png"});
        for (int i = 0; i < 10; ++i) effect->setParam(i, Vector4Float(float(i), 0.5f, -1.0f, 2.0f));
        return effect;
    }

    // Valid files to damage: a scene of every kind of record, and the
    // records with counts and pictures on their own.
    std::vector<tz2test::Bytes> seedFiles()
    {
        std::vector<tz2test::Bytes> seeds;
        {
            PtrOf<Node> root(new Node);
            root->setName(L"scene");
            root->addLink(sprite(), links::Child());
            root->addLink(text(), links::Child());
            root->addLink(postProcess(), tags::PropRenderingOperationDraw());
            auto* camera = new Camera;
            camera->setName(L"camera");
            root->addLink(camera, links::Child());
            for (const char* name :
                 {"Samplerstate", "TextureStageState", "Blend", "AlphaBlend", "MinMagMip", "Viewport",
                  "RendererEnabled", "Clear", "Transformation", "Material", "Rect", "Circle", "Line", "IgnoreNode"}) {
                Object* state = createObjectByName(name);
                EXPECT_NE(state, nullptr) << name;
                root->addLink(state, tags::PropRenderingOperationSet());
            }
            root->addLink(pictureTexture(2, 2), links::Child());
            seeds.push_back(scenetest::savedBytes(*root));
        }
        Ptr alone[] = {Ptr(sprite()), Ptr(text()), Ptr(postProcess()), Ptr(pictureTexture(4, 3))};
        for (const Ptr& object : alone) seeds.push_back(scenetest::savedBytes(*object));
        tz2test::takeAssertions();
        return seeds;
    }
};

TEST_F(DamagedSceneFiles, LoadToACleanFailureOrAGraphThatSavesTheSameAgain)
{
    const std::vector<tz2test::Bytes> seeds = seedFiles();
    // The texture manager keeps a texture for every file name a record gives
    // (a post-process's input names) and every texture record read whole,
    // for good: those are held by the cache, not left behind.
    const auto cached = [this] { return static_cast<int>(textures().getFileTextures().size()); };
    for (const tz2test::Bytes& seed : seeds) {
        EXPECT_TRUE(tz2test::checkDamagedObjectFile(seed, -1, cached)) << "a valid seed must load";
    }
    std::mt19937 random(20240612u);
    int loaded = 0;
    int failed = 0;
    for (int round = 0; round < 10000; ++round) {
        const tz2test::Bytes& seed = seeds[static_cast<size_t>(round) % seeds.size()];
        (tz2test::checkDamagedObjectFile(tz2test::mutate(seed, random), round, cached) ? loaded : failed) += 1;
        if (HasFailure()) break; // one round's report is enough to go on
    }
    EXPECT_GT(loaded, 500);
    EXPECT_GT(failed, 500);
}

} // namespace
