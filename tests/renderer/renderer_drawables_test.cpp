// The renderer's dispatch of the drawable kinds and post-process effects,
// against the recording renderer.
#include "renderer/Renderer.h"

#include "fund/image/Image.h"
#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "renderer/renderlist/RenderingBlock.h"
#include "scene/camera/Camera.h"
#include "scene/graphic/Circle.h"
#include "scene/graphic/Line.h"
#include "scene/graphic/Rect.h"
#include "scene/graphic/RenderBlock.h"
#include "scene/graphic/Renderable.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/SpriteBlock.h"
#include "scene/graphic/Text.h"
#include "scene/graphic/postprocess/PostProcess.h"
#include "scene/renderop/FrameOperations.h"
#include "support/RecordingRenderer.h"
#include "support/RecordingSceneHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tz2;
using tz2test::RecordingRenderer;
using tz2test::RecordingTexture;
using Lines = std::vector<std::string>;

namespace {

// Shares one recording renderer among the helpers and tests. The members are built in the order
// they are declared: the host and the texture both take the renderer's address, so the renderer
// has to stay first, and it is then also destroyed last.
class DrawablesTest : public ::testing::Test {
protected:
    DrawablesTest()
    {
        // The name is what the recorded draw lines show for this texture, as in "drawSpriteTinted
        // tex".
        texture->setName(L"tex");
        texture->load();
    }

    // What one entry makes the renderer do.
    Lines draw(Object& entry)
    {
        // Drops whatever setup or an earlier draw has logged, so the returned lines come from this
        // entry alone.
        renderer.takeLog();
        renderer.drawElement(entry);
        return renderer.takeLog();
    }

    // Builds a visible sprite over a pixel rectangle given as left, top, right, bottom. {10, 10,
    // 74, 74} spans 64 x 64 pixels, the size of the texture.
    PtrOf<Sprite> sprite(const RectInt& pixels)
    {
        PtrOf<Sprite> made(new Sprite);
        made->setTexture(texture.get(), false);
        made->setScreenPosSize(pixels);
        return made;
    }

    RecordingRenderer renderer{1024, 768};
    tz2test::RecordingSceneHost host{&renderer};
    // The 64 x 64 image is where the source rectangle "0 0 64 64" in the expected lines comes
    // from.
    PtrOf<Texture> texture{new RecordingTexture(&renderer, std::make_unique<Image>(64, 64))};
};

TEST_F(DrawablesTest, SpriteIsDrawnWhenAnyPartIsOnScreen)
{
    struct Case {
        const char* name;
        RectInt pixels;
        bool drawn;
    };
    // The screen is 1024 x 768 and the right and bottom edges of a rectangle are exclusive. A
    // sprite from -64 to 0 or one starting at x = 1024 thus covers no pixel and is skipped, while
    // one from 1000 to 1064 still shows 24 columns.
    const Case cases[] = {
        {"inside", {10, 10, 74, 74}, true},
        {"partly left", {-10, 10, 54, 74}, true},
        {"partly above", {10, -10, 74, 54}, true},
        {"partly right", {1000, 10, 1064, 74}, true},
        {"partly below", {10, 740, 74, 804}, true},
        {"ends at the left edge", {-64, 10, 0, 74}, false},
        {"ends at the top edge", {10, -64, 74, 0}, false},
        {"starts at the right edge", {1024, 10, 1088, 74}, false},
        {"starts at the bottom edge", {10, 768, 74, 832}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtrOf<Sprite> entry = sprite(c.pixels);
        const Lines log = draw(*entry);
        if (!c.drawn) {
            EXPECT_EQ(log, Lines{});
            continue;
        }
        // A sprite drawn by itself makes a batch of its own: begin, one draw, end.
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0], "beginSprites");
        // rfind with position 0 tests for a prefix, so the values after the two colours are left
        // unchecked. The colours are the tint, white here, and the highlight, which is zero here.
        EXPECT_EQ(log[1].rfind("drawSpriteTinted tex 0 0 64 64 FFFFFFFF 00000000 ", 0), 0u) << log[1];
        EXPECT_EQ(log[2], "endSprites");
    }
}

TEST_F(DrawablesTest, SpriteSkippedWhenInvisibleTransparentOrWithoutTexture)
{
    PtrOf<Sprite> invisible = sprite({10, 10, 74, 74});
    invisible->setVisible(false);
    PtrOf<Sprite> transparent = sprite({10, 10, 74, 74});
    transparent->setAlpha(0);
    // This one gets a position on the screen like the other two, so the lack of a texture is the
    // one thing that can hold it back.
    PtrOf<Sprite> untextured(new Sprite);
    untextured->setScreenPosSize({10, 10, 74, 74});
    for (Sprite* entry : {invisible.get(), transparent.get(), untextured.get()}) EXPECT_EQ(draw(*entry), Lines{});
}

TEST_F(DrawablesTest, SpriteBlockDrawsItsVisibleSpritesWithoutPositionOrTextureTest)
{
    // Lies wholly outside the screen. Drawn as a single entry it would be skipped, but a sprite
    // block submits it regardless.
    PtrOf<Sprite> offScreen = sprite({-100, -100, -36, -36});
    // The log prints alpha first, so red 1, green 2, blue 3 and alpha 4 appear as 04010203.
    offScreen->setColor(ColorRGBAUChar(1, 2, 3, 4));
    PtrOf<Sprite> transparent = sprite({10, 10, 74, 74});
    transparent->setAlpha(0);
    PtrOf<Sprite> invisible = sprite({10, 10, 74, 74});
    invisible->setVisible(false);
    PtrOf<Sprite> untextured(new Sprite);
    PtrOf<SpriteBlock> block(new SpriteBlock);
    for (Sprite* entry : {offScreen.get(), transparent.get(), invisible.get(), untextured.get()})
        block->addSprite(entry);

    // One batch that keeps their order (alpha blending, no sorting, no
    // references: 16 + 256).
    const Lines log = draw(*block);
    // Four sprites went in and two draws come out: the transparent and the invisible one are
    // dropped, the off-screen and the untextured one stay, between one begin and one end.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], "beginSprites 272");
    EXPECT_EQ(log[1].rfind("drawSpriteTinted tex 0 0 64 64 04010203 00000000", 0), 0u) << log[1];
    // Without a texture the draw is still issued, with null in place of the name.
    EXPECT_EQ(log[2].rfind("drawSpriteTinted null", 0), 0u) << log[2];
    EXPECT_EQ(log[3], "endSprites");

    block->setEnabled(false);
    EXPECT_EQ(draw(*block), Lines{});
}

// Appends its name to a list shared between instances, which makes the order of calls across
// several renderables visible. It keeps a reference to that list, so the list must outlive it.
class RecordingRenderable : public Renderable {
public:
    RecordingRenderable(Lines& calls, const char* name) : m_Calls(calls), m_Name(name) {}
    void render() override { m_Calls.push_back(m_Name); }

private:
    Lines& m_Calls;
    std::string m_Name;
};

TEST_F(DrawablesTest, RenderBlockRendersItsElementsInOrderWhileEnabled)
{
    Lines calls;
    RecordingRenderable first(calls, "first");
    RecordingRenderable second(calls, "second");
    PtrOf<RenderBlock> block(new RenderBlock);
    block->addRenderable(&first);
    block->addRenderable(&second);
    // The same renderable is added twice on purpose: the block keeps duplicates and renders the
    // element once per entry.
    block->addRenderable(&first);
    // These renderables do not touch the renderer, so an empty log shows that the block makes no
    // renderer calls by itself.
    EXPECT_EQ(draw(*block), Lines{});
    EXPECT_EQ(calls, (Lines{"first", "second", "first"}));

    calls.clear();
    block->setEnabled(false);
    draw(*block);
    EXPECT_EQ(calls, Lines{});
}

// Renderables whose render draws sprites, as icons do.
class SpriteRenderable : public Renderable {
public:
    SpriteRenderable(Renderer& renderer, std::vector<PtrOf<Sprite>> sprites)
        : m_Renderer(renderer), m_Sprites(std::move(sprites))
    {}
    void render() override
    {
        // Goes through the renderer's own sprite drawing, so the visibility tests and the batch of
        // the surrounding block apply to these sprites.
        for (const PtrOf<Sprite>& sprite : m_Sprites) m_Renderer.drawSpriteObject(*sprite);
    }

private:
    Renderer& m_Renderer;
    std::vector<PtrOf<Sprite>> m_Sprites;
};

TEST_F(DrawablesTest, ARenderBlocksSpritesShareOneBatchInTheirOrder)
{
    PtrOf<Sprite> first = sprite({10, 10, 74, 74}), offScreen = sprite({-100, 10, -36, 74}),
                  second = sprite({20, 20, 84, 84}), third = sprite({30, 30, 94, 94});
    // Marks the second sprite: its highlight is logged as 00090909, whereas the first and third
    // have 00000000. That difference is what lets the checks below see the order.
    second->setHighlightColor(ColorRGBAUChar(9, 9, 9, 0));
    SpriteRenderable a(renderer, {first, offScreen}), b(renderer, {second, third});
    PtrOf<RenderBlock> block(new RenderBlock);
    block->addRenderable(&a);
    block->addRenderable(&b);
    const Lines log = draw(*block);
    // One begin, three draws and one end. The off-screen sprite is skipped here, unlike in a
    // sprite block, and passing from one renderable to the next does not split the batch.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0], "beginSprites 272");
    EXPECT_EQ(log[1].rfind("drawSpriteTinted tex 0 0 64 64 FFFFFFFF 00000000 ", 0), 0u) << log[1];
    EXPECT_EQ(log[2].rfind("drawSpriteTinted tex 0 0 64 64 FFFFFFFF 00090909 ", 0), 0u) << log[2];
    EXPECT_EQ(log[3].rfind("drawSpriteTinted tex 0 0 64 64 FFFFFFFF 00000000 ", 0), 0u) << log[3];
    EXPECT_EQ(log[4], "endSprites");
    // Outside a block each sprite is a batch of its own again.
    EXPECT_EQ(draw(*first).front(), "beginSprites");
    // A block that draws nothing opens no batch.
    PtrOf<RenderBlock> empty(new RenderBlock);
    // Its one sprite fails the position test, so the begin must wait for a sprite that is really
    // drawn and cannot come at the start of the block.
    SpriteRenderable hidden(renderer, {offScreen});
    empty->addRenderable(&hidden);
    EXPECT_EQ(draw(*empty), Lines{});
}

TEST_F(DrawablesTest, TextDrawsItsTextAndBorderWhileVisible)
{
    // The colour set as 10, 20, 30 with alpha 255 is logged as FF102030, and the border's 40, 50,
    // 60 with alpha 80 as 80405060 (hexadecimal).
    const Lines text = {"selectFont 0", "drawText Hello 5 10 20 110 40 16 FF102030"};
    const Lines border = {"beginLines 1", "setLineColor 80405060", "drawRect 10 20 110 40", "endLines"};
    // The order matters in this comparison: the text comes before its border.
    Lines both = text;
    both.insert(both.end(), border.begin(), border.end());
    struct Case {
        const char* name;
        bool visible;
        unsigned char alpha;
        bool borderSet;
        Lines expected;
    };
    // The alpha under test belongs to the text colour. The border has its own alpha of 0x80, so a
    // text alpha of 0 suppresses the text and leaves the border, while invisibility suppresses
    // both.
    const Case cases[] = {
        {"text only", true, 255, false, text},
        {"text and border", true, 255, true, both},
        {"transparent text keeps its border", true, 0, true, border},
        {"invisible draws neither", false, 255, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtrOf<Text> entry(new Text);
        entry->setText(L"Hello");
        entry->setScreenPosSize({10, 20, 110, 40});
        entry->setAlignment(Text::CenterHorizontally);
        entry->setColor(ColorRGBAUChar(0x10, 0x20, 0x30, c.alpha));
        entry->setBorderColor(ColorRGBAUChar(0x40, 0x50, 0x60, 0x80));
        entry->setBorderSet(c.borderSet);
        entry->setVisible(c.visible);
        EXPECT_EQ(draw(*entry), c.expected);
    }
}

TEST_F(DrawablesTest, OutlinesDrawInTheirWidthAndColourWhileVisible)
{
    PtrOf<Line> line(new Line);
    line->setStartPoint({1.0f, 2.0f});
    line->setEndPoint({3.0f, 4.0f});
    line->setWidth(2.5f);
    line->setAntialiasing(true);
    line->setColor(ColorRGBAUChar(255, 0, 0, 255));
    // Width, antialiasing and colour stay at their defaults here, which the expected lines show as
    // "1 0" and FFFFFFFF.
    PtrOf<Rect> rect(new Rect);
    rect->setRect(RectFloat(5.0f, 6.0f, 7.0f, 8.0f));
    PtrOf<Circle> circle(new Circle);
    circle->setCenter({50.0f, 60.0f});
    circle->setRadius(10.0f);
    circle->setSmoothness(0.5f);
    PtrOf<Circle> spoked(new Circle);
    spoked->setRadius(3.0f);
    spoked->setSmoothness(0.25f);
    // Selects the other drawing call, drawCircleSpokes instead of drawCircle. The centre is left
    // unset and comes out as 0 0.
    spoked->setWithAxis(true);

    struct Case {
        const char* name;
        Outline* entry;
        Lines expected;
    };
    // The line goes out as a polyline of two points, hence the count 2 before the coordinates 1 2
    // 3 4.
    const Case cases[] = {
        {"line", line.get(), {"beginLines 2.5 1", "setLineColor FFFF0000", "drawPolyline 2 1 2 3 4", "endLines"}},
        {"rect", rect.get(), {"beginLines 1 0", "setLineColor FFFFFFFF", "drawRect 5 6 7 8", "endLines"}},
        {"circle", circle.get(), {"beginLines 1 0", "setLineColor FFFFFFFF", "drawCircle 50 60 10 0.5", "endLines"}},
        {"circle with axis",
         spoked.get(),
         {"beginLines 1 0", "setLineColor FFFFFFFF", "drawCircleSpokes 0 0 3 0.25", "endLines"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(draw(*c.entry), c.expected);
        c.entry->setVisible(false);
        EXPECT_EQ(draw(*c.entry), Lines{});
    }
}

TEST_F(DrawablesTest, PostProcessLearnsWhetherItIsTheFirstOfARun)
{
    PtrOf<PostProcess> first(new PostProcess);
    PtrOf<PostProcess> second(new PostProcess);
    // No call hands the effects to the renderer: creating them is enough to register them, in the
    // order of creation.
    EXPECT_EQ(renderer.getPostProcesses(), (std::vector<PostProcess*>{first.get(), second.get()}));
    PtrOf<Node> root(new Node);
    // The casts give the elements one common pointer type, without which the braced list has no
    // type to deduce. The second effect is linked twice, once on either side of Begin.
    for (Object* entry : {static_cast<Object*>(first.get()), static_cast<Object*>(second.get()),
                          static_cast<Object*>(new Begin), static_cast<Object*>(second.get())})
        root->addLink(entry, tags::PropRenderingOperationDraw());
    PtrOf<Camera> camera(new Camera);
    RenderingBlock list;
    list.setDirty();
    list.fill(camera.get(), root.get());

    renderer.takeLog();
    renderer.drawBlock(list);
    // A run is a sequence of effects with nothing between them. The second effect follows the
    // first and gets 0; after Begin the same effect starts a new run and gets 1.
    EXPECT_EQ(renderer.takeLog(),
              (Lines{"runPostProcess first=1", "runPostProcess first=0", "beginScene", "runPostProcess first=1"}));
    EXPECT_TRUE(renderer.hasPostProcessRun());

    // Removal takes out the named effect and keeps the other one registered.
    renderer.removePostProcess(first.get());
    EXPECT_EQ(renderer.getPostProcesses(), std::vector<PostProcess*>{second.get()});
}

} // namespace
