/*
 * Runs the Direct3D 9 renderer against a real device and judges it by what arrives there. A
 * typical test sets a clear colour, draws between beginScene and endScene, reads the picture back
 * with frame() and compares pixels or the box around the lit ones. Others read states, bindings
 * and surfaces straight from the device instead of relying on the renderer's own record. The later
 * tests follow a device reset, where default-pool textures must be released before it and loaded
 * again after it, by hand or through the lost and reset callbacks.
 */
#include "Dx9RendererFixture.h"

#include "fund/image/Image.h"
#include "fund/io/file/File.h"
#include "renderer/SpriteRun.h"
#include "renderer/StateRecords.h"
#include "renderer/rendererdx9/StateMapping.h"
#include "renderer/rendererdx9/TextureDx9.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/SpriteBlock.h"
#include "scene/renderop/Clear.h"
#include "scene/renderstate/Blend.h"
#include "scene/renderstate/MinMagMip.h"
#include "scene/renderstate/TextureStageState.h"
#include "scene/renderstate/Viewport.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using dx9test::Pixels;
using tz2::ColorRGBAUChar;

// Bounds are inclusive, so a single lit pixel gives left equal to right. The start values are
// inverted, which lets the first pixel set all four sides and marks a box that never received one
// as empty.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool isEmpty() const { return right < left; }
};

// The box around the pixels that differ from black.
Box litBox(const Pixels& pixels)
{
    Box box;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (pixels.rgbAt(x, y) != 0) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// Compares an 0xRRGGBB value channel by channel, with the tolerance included. The channels become
// int before the subtraction, since an unsigned difference below zero would wrap to a huge number.
bool isCloseTo(std::uint32_t rgb, int r, int g, int b, int tolerance)
{
    return std::abs(static_cast<int>((rgb >> 16) & 0xFF) - r) <= tolerance &&
           std::abs(static_cast<int>((rgb >> 8) & 0xFF) - g) <= tolerance &&
           std::abs(static_cast<int>(rgb & 0xFF) - b) <= tolerance;
}

class RendererDx9Test : public dx9test::RendererFixture {
protected:
    // Black also stays behind as the renderer's clear colour, so a test that wants another one
    // must set it after this call.
    void clearBlack()
    {
        m_Renderer->setClearColor(ColorRGBAUChar(0, 0, 0, 255));
        m_Renderer->clear();
    }

    // The image is handed over to createTexture, so it can't be touched afterwards. Filling it
    // with one colour makes the sampled result independent of filtering inside the texture.
    tz2::PtrOf<tz2::Texture> solidTexture(int size, const ColorRGBAUChar& colour)
    {
        auto image = std::make_unique<tz2::Image>(size, size);
        for (int i = 0; i < size * size; ++i) image->getPixels()[i] = colour;
        return tz2::PtrOf<tz2::Texture>(m_Renderer->createTexture(std::move(image)));
    }

    // Asks the device and not the renderer, so a state that was recorded but never set would show
    // up.
    DWORD renderState(D3DRENDERSTATETYPE state)
    {
        DWORD value = 0;
        m_Renderer->getDevice()->GetRenderState(state, &value);
        return value;
    }
};

// After init the standard font is selected at index 0, and asking for the same face, size and
// style finds it instead of making another.
TEST_F(RendererDx9Test, InitMakesTheStandardFontRenderTargetsAndLogLines)
{
    EXPECT_TRUE(m_Renderer->isInitialized());
    EXPECT_TRUE(m_Renderer->isDeviceReady());
    EXPECT_EQ(m_Renderer->currentFont(), 0);
    EXPECT_EQ(m_Renderer->getFont(L"Arial", 12, false), 0);
    EXPECT_EQ(m_Renderer->getLineColor(), 0xFFFFFFFFu);
    EXPECT_EQ(m_Renderer->getClearColor(), 0xFF000000u);
    for (int i = 0; i < tz2::Renderer::kRenderTargetCount; ++i) {
        auto* target = static_cast<tz2::TextureDx9*>(m_Renderer->getRenderTarget(i));
        ASSERT_TRUE(target && target->getD3DTexture()) << "render target " << i;
        D3DSURFACE_DESC desc;
        target->getD3DTexture()->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, 256u);
        EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
        EXPECT_TRUE(desc.Usage & D3DUSAGE_RENDERTARGET);
    }
    std::vector<char> log;
    size_t size = 0;
    ASSERT_TRUE(tz2::readWholeFile(m_Folder + L"/logger.log", log, size));
    const std::string text(log.begin(), log.end());
    // Only the presence of these lines is checked, not their order.
    for (const char* line : {"Init interface.", "Read device caps.", "Init device.", "Init standard font.",
                             "Init line.", "Init sprite.", "Init VBs"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

// The standard font holds index 0, so new keys get 1, 2 and 3. The face name is compared with its
// case: "arial" is another font than "Arial".
TEST_F(RendererDx9Test, FontCacheKeysOnExactFaceSizeAndStyle)
{
    const int lower = m_Renderer->getFont(L"arial", 12, false);
    const int italic = m_Renderer->getFont(L"Arial", 12, true);
    const int larger = m_Renderer->getFont(L"Arial", 20, false);
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(italic, 2);
    EXPECT_EQ(larger, 3);
    // A repeated key gives back the index from before and adds no font.
    EXPECT_EQ(m_Renderer->getFont(L"Arial", 12, true), italic);
    EXPECT_TRUE(m_Renderer->selectFont(larger));
    // Indices 0 to 3 exist here, so 4 is the first one out of range. A refused selection leaves
    // the current font as it was.
    EXPECT_FALSE(m_Renderer->selectFont(4));
    EXPECT_FALSE(m_Renderer->selectFont(-1));
    EXPECT_EQ(m_Renderer->currentFont(), larger);
}

// Floats are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 0x7F, 0.25 gives 63.75 and
// so 0x3F. The blue-first form lists its bytes as 50, 100, 200 and must still end as 0xC86432.
TEST_F(RendererDx9Test, ClearUsesEveryColourForm)
{
    const struct {
        const char* name;
        // A plain function pointer is enough, because lambdas without captures convert to it.
        void (*set)(tz2::RendererDx9&);
        std::uint32_t rgb;
    } cases[] = {
        {"bytes red first", [](tz2::RendererDx9& r) { r.setClearColor(ColorRGBAUChar(200, 100, 50, 255)); }, 0xC86432u},
        {"bytes blue first", [](tz2::RendererDx9& r) { r.setClearColor(tz2::ColorBGRUChar(50, 100, 200)); }, 0xC86432u},
        {"floats", [](tz2::RendererDx9& r) { r.setClearColor(tz2::ColorRGBFloat(1.0f, 0.5f, 0.0f)); }, 0xFF7F00u},
        {"floats with alpha",
         [](tz2::RendererDx9& r) { r.setClearColor(tz2::ColorRGBAFloat(0.0f, 0.25f, 1.0f, 1.0f)); }, 0x003FFFu},
    };
    for (const auto& c : cases) {
        c.set(*m_Renderer);
        ASSERT_TRUE(m_Renderer->clear()) << c.name;
        const Pixels pixels = frame();
        ASSERT_EQ(pixels.width, 256) << c.name;
        // Two opposite corners are probed, so a clear limited to part of the target would fail.
        EXPECT_EQ(pixels.rgbAt(0, 0), c.rgb) << c.name;
        EXPECT_EQ(pixels.rgbAt(255, 255), c.rgb) << c.name;
    }
}

TEST_F(RendererDx9Test, ClearObjectSetsTheColourEvenWithoutFlags)
{
    tz2::Clear nothing;
    nothing.setClearColor(false);
    nothing.setClearDepth(false);
    nothing.setClearStencil(false);
    nothing.setColor(tz2::ColorRGBAFloat(0.0f, 1.0f, 0.0f, 1.0f));
    // This must come before clear(nothing): it sets the clear colour to black, and the other way
    // round it would overwrite the green that the object is to leave behind.
    clearBlack();
    EXPECT_TRUE(m_Renderer->clear(nothing));
    EXPECT_EQ(frame().rgbAt(10, 10), 0u); // nothing cleared
    // No colour is passed here, so green can only come from the object given to the earlier clear.
    EXPECT_TRUE(m_Renderer->clearTarget());
    EXPECT_EQ(frame().rgbAt(10, 10), 0x00FF00u);
}

// The 8 pixel texture is scaled by 4 and moved to (40, 60), so it covers columns 40 to 71 and rows
// 60 to 91, and (56, 76) is its middle. Half grey scales the texture by 128/255, giving about 100,
// 50, 20; the tint 40, 60, 80 is added on top and gives 140, 110, 100.
TEST_F(RendererDx9Test, SpritesPlainTintedAndWithFlagsKeepTheirTexture)
{
    tz2::PtrOf<tz2::Texture> texture = solidTexture(8, ColorRGBAUChar(200, 100, 40, 255));
    ASSERT_TRUE(static_cast<tz2::TextureDx9*>(texture.get())->getD3DTexture());
    const struct {
        const char* name;
        bool tinted;
        bool withFlags;
        ColorRGBAUChar colour;
        ColorRGBAUChar tint;
        int r, g, b;
    } cases[] = {
        {"plain, white", false, false, {255, 255, 255, 255}, {}, 200, 100, 40},
        {"plain, half grey", false, false, {128, 128, 128, 255}, {}, 100, 50, 20},
        {"tinted: tint plus texture times colour", true, false, {128, 128, 128, 255}, {40, 60, 80, 0}, 140, 110, 100},
        {"begun with flags: still textured", false, true, {255, 255, 255, 255}, {}, 200, 100, 40},
    };
    for (const auto& c : cases) {
        clearBlack();
        tz2::Matrix4 matrix;
        matrix.setScale(4.0f, 4.0f, 1.0f);
        // Both parts live in the one matrix: setting the translation must leave the scale in
        // place, which the 32 pixel box below confirms.
        matrix.setTranslation(40.0f, 60.0f, 0.0f);
        m_Renderer->beginScene();
        if (c.withFlags)
            m_Renderer->beginSprites(16);
        else
            m_Renderer->beginSprites();
        if (c.tinted)
            m_Renderer->drawSpriteTinted(texture.get(), tz2::RectInt(0, 0, 8, 8), c.colour, c.tint, &matrix);
        else
            m_Renderer->drawSprite(texture.get(), tz2::RectInt(0, 0, 8, 8), c.colour, &matrix);
        m_Renderer->endSprites();
        m_Renderer->endScene();
        const Pixels pixels = frame();
        // The tolerance of 3 leaves room for rounding in the multiply and add stages.
        EXPECT_TRUE(isCloseTo(pixels.rgbAt(56, 76), c.r, c.g, c.b, 3))
            << c.name << ": " << std::hex << pixels.rgbAt(56, 76);
        const Box box = litBox(pixels);
        EXPECT_EQ(box.left, 40) << c.name;
        EXPECT_EQ(box.top, 60) << c.name;
        EXPECT_EQ(box.right, 71) << c.name;
        EXPECT_EQ(box.bottom, 91) << c.name;
        // Leave the stage as a fresh frame expects it.
        m_Renderer->getDevice()->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    }
}

TEST_F(RendererDx9Test, SpritesOfOneBatchKeepTheirOwnTints)
{
    // Three sprites in one batch, the middle one with another tint: each is
    // drawn with its own (a tint set for a later sprite must not reach the
    // earlier ones the batch still holds).
    tz2::PtrOf<tz2::Texture> texture = solidTexture(8, ColorRGBAUChar(200, 100, 40, 255));
    // Half grey brings the texture down to about 100, 50, 20, so the added tint stays well below
    // 255 and can't be hidden by saturation.
    const ColorRGBAUChar grey(128, 128, 128, 255);
    const struct {
        int x;
        ColorRGBAUChar tint;
        int r, g, b;
    } sprites[] = {
        {10, {0, 0, 0, 0}, 100, 50, 20}, {60, {40, 60, 80, 0}, 140, 110, 100}, {110, {0, 0, 0, 0}, 100, 50, 20}};
    clearBlack();
    m_Renderer->beginScene();
    m_Renderer->beginSprites(tz2::Renderer::kInOrderSpriteFlags);
    // The sprites are 32 pixels wide and start at 10, 60 and 110, so they don't overlap and each
    // probe at x + 16 sees one sprite only.
    for (const auto& sprite : sprites) {
        tz2::Matrix4 matrix;
        matrix.setScale(4.0f, 4.0f, 1.0f);
        matrix.setTranslation(static_cast<float>(sprite.x), 60.0f, 0.0f);
        m_Renderer->drawSpriteTinted(texture.get(), tz2::RectInt(0, 0, 8, 8), grey, sprite.tint, &matrix);
    }
    m_Renderer->endSprites();
    m_Renderer->endScene();
    const Pixels pixels = frame();
    for (const auto& sprite : sprites)
        EXPECT_TRUE(isCloseTo(pixels.rgbAt(sprite.x + 16, 76), sprite.r, sprite.g, sprite.b, 3))
            << sprite.x << ": " << std::hex << pixels.rgbAt(sprite.x + 16, 76);
    m_Renderer->getDevice()->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
}

TEST_F(RendererDx9Test, ABlocksSpritesLookExactlyAsDrawnInTheirOwnOrder)
{
    // A busy block: 400 sprites of three half-transparent textures, two
    // tints, scaled, turned and piled up in places, some off the target.
    // The block hands them to the device grouped by texture; every pixel
    // must be what the same sprites give in their own order.
    std::vector<tz2::PtrOf<tz2::Texture>> textures;
    // Alpha runs from 40 to 235, so no texel is opaque or fully clear and drawing order matters
    // wherever sprites overlap. Red passes 255 in the third texture from x = 12 on, where 120 +
    // 144 = 264 wraps to 8; that only makes the pattern busier.
    for (int t = 0; t < 3; ++t) {
        auto image = std::make_unique<tz2::Image>(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                image->getPixels()[y * 16 + x] = ColorRGBAUChar(uint8_t(60 * t + 12 * x), uint8_t(200 - 10 * y),
                                                                uint8_t(40 + 70 * t), uint8_t(40 + 13 * (x ^ y)));
        textures.emplace_back(m_Renderer->createTexture(std::move(image)));
    }
    // A fixed seed keeps the scene the same from run to run, so a differing pixel can be
    // reproduced.
    uint32_t seed = 12345;
    // Returns a number from 0 to below - 1. The low eight bits are dropped because, with a modulus
    // that is a power of two, the low bits of such a generator repeat after a short period.
    const auto next = [&seed](int below) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % uint32_t(below));
    };
    std::vector<tz2::PtrOf<tz2::Sprite>> sprites;
    tz2::PtrOf<tz2::SpriteBlock> block(new tz2::SpriteBlock);
    for (int i = 0; i < 400; ++i) {
        tz2::PtrOf<tz2::Sprite> sprite(new tz2::Sprite);
        // Two of three sprites take texture 0 or 1 by the parity of i, the third takes a random
        // one. Textures therefore change often along the list, which gives the grouping something
        // to reorder.
        sprite->setTexture(textures[size_t(i % 3 == 2 ? next(3) : i % 2)].get(), false);
        // Sides run from 8 to 16 and so stay within the 16 pixel texture.
        sprite->setSourceRect(tz2::RectInt(0, 0, 8 + next(9), 8 + next(9)));
        sprite->setColor(ColorRGBAUChar(255, uint8_t(128 + next(128)), 255, uint8_t(96 + next(160))));
        // About a quarter of the sprites carry a tint, so tinted and untinted ones mix within one
        // texture.
        sprite->setHighlightColor(next(4) == 0 ? ColorRGBAUChar(40, 0, 20, 0) : ColorRGBAUChar(0, 0, 0, 0));
        // Scales run from 0.5 to 2.25. About a third of the sprites get a random angle of 0 to 6.2
        // radians, just short of a full turn; the others stay upright.
        const float scale = 0.5f + 0.25f * float(next(8)), angle = next(3) == 0 ? 0.1f * float(next(63)) : 0.0f;
        tz2::Matrix4 matrix;
        // The matrix works on row vectors: the rotation sits in the upper left and the translation
        // goes into row 3.
        matrix(0, 0) = scale * std::cos(angle);
        matrix(0, 1) = scale * std::sin(angle);
        matrix(1, 0) = -scale * std::sin(angle);
        matrix(1, 1) = scale * std::cos(angle);
        // A quarter of them piled in one corner, the rest over the target
        // and a little beyond it.
        const bool piled = next(4) == 0;
        // Piled sprites start between 20 and 49 on both axes and so overlap heavily. The others
        // start between -30 and 269, which puts some partly or wholly outside the 256 pixel
        // target.
        matrix(3, 0) = piled ? float(20 + next(30)) : float(next(300) - 30);
        matrix(3, 1) = piled ? float(20 + next(30)) : float(next(300) - 30);
        sprite->setMatrix(matrix);
        block->addSprite(sprite.get());
        // The list keeps the sprites in the order in which the block received them; the reference
        // picture and the check of the grouping both depend on that.
        sprites.push_back(sprite);
    }

    // The grouping changes the order here (else the compare would show
    // nothing).
    tz2::SpriteRun run;
    // A separate run is filled with the same sprites, only to look at the order it chooses;
    // nothing is drawn from it.
    run.begin(dx9test::kWindowSize, dx9test::kWindowSize);
    for (const tz2::PtrOf<tz2::Sprite>& sprite : sprites)
        run.add(sprite->getTexture(), sprite->getSourceRect(), sprite->getColor(), sprite->getHighlightColor(),
                &sprite->getMatrix());
    const std::vector<uint32_t>& order = run.drawOrder();
    size_t moved = 0;
    // An entry differs from its own position when another sprite has taken that place. More than
    // 200 of the 400 must do so.
    for (uint32_t i = 0; i < order.size(); ++i) moved += order[i] != i ? 1 : 0;
    EXPECT_GT(moved, sprites.size() / 2);

    // Draws one picture by either route. Both begin with a black target and put the stage's colour
    // operation back afterwards, so the first pass can't influence the second.
    const auto draw = [&](bool asBlock) {
        clearBlack();
        m_Renderer->beginScene();
        if (asBlock) {
            m_Renderer->drawSpriteBlockObject(*block);
        } else {
            // This is the reference: the sprites go in one by one, in list order, with flags that
            // keep that order.
            m_Renderer->beginSprites(tz2::Renderer::kInOrderSpriteFlags);
            for (const tz2::PtrOf<tz2::Sprite>& sprite : sprites)
                m_Renderer->drawSpriteTinted(sprite->getTexture(), sprite->getSourceRect(), sprite->getColor(),
                                             sprite->getHighlightColor(), &sprite->getMatrix());
            m_Renderer->endSprites();
        }
        m_Renderer->endScene();
        m_Renderer->getDevice()->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        return frame();
    };
    const Pixels inOrder = draw(false), grouped = draw(true);
    // The loop below indexes both pictures by the same i, so their sizes must agree first. An
    // empty picture would pass without comparing anything.
    ASSERT_EQ(grouped.argb.size(), inOrder.argb.size());
    ASSERT_FALSE(inOrder.argb.empty());
    size_t lit = 0, differing = 0;
    for (size_t i = 0; i < inOrder.argb.size(); ++i) {
        lit += (inOrder.argb[i] & 0x00FFFFFFu) != 0 ? 1 : 0;
        // The XOR is zero where two pixels agree, and the mask leaves out the top byte, which
        // isn't part of the visible colour.
        differing += ((inOrder.argb[i] ^ grouped.argb[i]) & 0x00FFFFFFu) != 0 ? 1 : 0;
    }
    // Guards against an empty success: two black pictures would also be equal.
    EXPECT_GT(lit, inOrder.argb.size() / 2) << "a busy picture";
    EXPECT_EQ(differing, 0u);
}

TEST_F(RendererDx9Test, GreyPicturesKeptAsLuminanceDrawAsTheirColouredCopies)
{
    // A label as GDI draws it in white (opaque strokes, a few grey edges,
    // transparent black around), with its mip levels, once in a texture the
    // device keeps as luminance and alpha and once in a coloured one: drawn
    // in several colours and tints, at its size, enlarged and made smaller
    // down to where the last levels are sampled, the pixels are the same.
    tz2::Image picture(256, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 256; ++x) {
            const bool stroke = (x / 3 + y / 4) % 3 == 0 && x > 20 && x < 230 && y > 2 && y < 13;
            // Red, green and blue get the same value, so a luminance format can hold the picture
            // without loss.
            const uint8_t level = stroke ? ((x + y) % 5 == 0 ? 140 : 255) : 0;
            picture.setPixel(x, y, ColorRGBAUChar(level, level, level, level ? 255 : 0));
        }
    std::vector<tz2::PtrOf<tz2::Texture>> pages;
    for (const bool grey : {true, false}) {
        tz2::PtrOf<tz2::Texture> page(m_Renderer->createTexture());
        page->setSize(256, 16);
        page->setAutoMipMaps(false);
        // Five levels take the height of 16 down to 1: 16, 8, 4, 2, 1, with widths from 256 to 16.
        // They are written from the picture, since automatic mip maps are off.
        page->setWrittenLevels(5);
        page->setGreyWithAlpha(grey);
        // The size, the levels and the grey choice are set before load, which makes the device
        // texture from them.
        ASSERT_TRUE(page->load());
        ASSERT_TRUE(page->writeLevels(picture, 0, 0));
        pages.push_back(page);
    }
    D3DSURFACE_DESC desc;
    ASSERT_TRUE(SUCCEEDED(static_cast<tz2::TextureDx9*>(pages[0].get())->getD3DTexture()->GetLevelDesc(0, &desc)));
    // Without this check the comparison could pass for the wrong reason, with both pages held in
    // the same coloured format.
    ASSERT_EQ(desc.Format, D3DFMT_A8L8);

    const auto draw = [&](tz2::Texture* page) {
        // The ground is neither black nor grey, so labels drawn in black can be seen and counted
        // too.
        m_Renderer->setClearColor(ColorRGBAUChar(70, 120, 180, 255));
        m_Renderer->clear();
        m_Renderer->beginScene();
        m_Renderer->beginSprites(tz2::Renderer::kInOrderSpriteFlags);
        const float scales[] = {1.0f, 1.37f, 0.71f, 0.5f, 0.33f, 0.17f, 0.09f};
        const ColorRGBAUChar colours[] = {ColorRGBAUChar(255, 255, 255, 255), ColorRGBAUChar(0, 0, 0, 255),
                                          ColorRGBAUChar(250, 200, 20, 160)};
        const ColorRGBAUChar tints[] = {ColorRGBAUChar(0, 0, 0, 0), ColorRGBAUChar(40, 10, 60, 0)};
        int row = 0;
        for (const float scale : scales)
            for (size_t c = 0; c < 3; ++c) {
                tz2::Matrix4 matrix;
                matrix(0, 0) = scale;
                matrix(1, 1) = scale;
                // The start shifts by a quarter pixel from row to row, so texels and pixels line
                // up differently and the filtering is tested as well.
                matrix(3, 0) = 3.0f + 0.25f * static_cast<float>(row % 4);
                // Seven scales times three colours make 21 rows, 11 pixels apart, with the last at
                // 220. Larger labels overlap the next rows, so blending over earlier labels is
                // compared too.
                matrix(3, 1) = static_cast<float>(row * 11 % 250);
                m_Renderer->drawSpriteTinted(page, tz2::RectInt(0, 0, 256, 16), colours[c], tints[row % 2], &matrix);
                ++row;
            }
        m_Renderer->endSprites();
        m_Renderer->endScene();
        m_Renderer->getDevice()->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        return frame();
    };
    const Pixels fromGrey = draw(pages[0].get()), fromColoured = draw(pages[1].get());
    ASSERT_FALSE(fromColoured.argb.empty());
    ASSERT_EQ(fromGrey.argb.size(), fromColoured.argb.size());
    // The clear colour packed as 0xRRGGBB, 0x4678B4; pixels that still hold it were not reached by
    // a label.
    const std::uint32_t ground = (70u << 16) | (120u << 8) | 180u;
    size_t drawn = 0, differing = 0;
    for (size_t i = 0; i < fromColoured.argb.size(); ++i) {
        drawn += (fromColoured.argb[i] & 0x00FFFFFFu) != ground ? 1 : 0;
        differing += ((fromGrey.argb[i] ^ fromColoured.argb[i]) & 0x00FFFFFFu) != 0 ? 1 : 0;
    }
    EXPECT_GT(drawn, 2000u) << "the labels cover a good part of the target";
    EXPECT_EQ(differing, 0u);
}

// Covers the cases that must be ignored: drawing without a batch, a repeated begin or end, a null
// texture and a texture with nothing loaded. One lit pixel anywhere would fail the test.
TEST_F(RendererDx9Test, SpriteGuardsDrawNothing)
{
    tz2::PtrOf<tz2::Texture> texture = solidTexture(8, ColorRGBAUChar(255, 255, 255, 255));
    tz2::PtrOf<tz2::Texture> unloaded(m_Renderer->createTexture());
    clearBlack();
    m_Renderer->beginScene();
    // No batch is open yet. The texture itself is valid and white, so only the absence of
    // beginSprites can keep the target black.
    m_Renderer->drawSprite(texture.get(), tz2::RectInt(0, 0, 8, 8), ColorRGBAUChar(255, 255, 255, 255), nullptr);
    m_Renderer->beginSprites();
    m_Renderer->beginSprites(); // second begin does nothing
    m_Renderer->drawSprite(nullptr, tz2::RectInt(0, 0, 8, 8), ColorRGBAUChar(255, 255, 255, 255), nullptr);
    m_Renderer->drawSprite(unloaded.get(), tz2::RectInt(0, 0, 8, 8), ColorRGBAUChar(255, 255, 255, 255), nullptr);
    m_Renderer->endSprites();
    m_Renderer->endSprites(); // without a batch: nothing
    m_Renderer->endScene();
    EXPECT_TRUE(litBox(frame()).isEmpty());
}

// Draws the same word with three alignments and checks that the lit box stays in the rectangle.
// The boxes are then compared with one another, so no exact glyph shape or font size is needed.
TEST_F(RendererDx9Test, TextIsDrawnInsideItsRectangleAndMeasured)
{
    const tz2::RectInt area(20, 30, 236, 130);
    const struct {
        const char* name;
        int flags;
    } cases[] = {{"top left", 6}, {"centred", 48}, {"bottom", 1}};
    Box boxes[3];
    for (int i = 0; i < 3; ++i) {
        clearBlack();
        m_Renderer->beginScene();
        const int height = m_Renderer->drawText(L"Hello", 5, area, cases[i].flags, ColorRGBAUChar(255, 255, 255, 255));
        m_Renderer->endScene();
        EXPECT_GT(height, 0) << cases[i].name;
        boxes[i] = litBox(frame());
        // An empty box holds the inverted start values, and comparing those with the area would
        // give misleading messages.
        ASSERT_FALSE(boxes[i].isEmpty()) << cases[i].name;
        EXPECT_GE(boxes[i].left, area.left) << cases[i].name;
        EXPECT_LT(boxes[i].right, area.right) << cases[i].name;
        EXPECT_GE(boxes[i].top, area.top) << cases[i].name;
        EXPECT_LT(boxes[i].bottom, area.bottom) << cases[i].name;
    }
    // Centred text lies around the middle; bottom text below top text.
    EXPECT_NEAR((boxes[1].left + boxes[1].right) / 2, (area.left + area.right) / 2, 6);
    EXPECT_NEAR((boxes[1].top + boxes[1].bottom) / 2, (area.top + area.bottom) / 2, 6);
    EXPECT_GT(boxes[2].top, boxes[0].bottom);

    // The rectangle is read and written: it goes in with 500 pixels of room and comes back shrunk
    // to the text.
    tz2::RectInt measured(0, 0, 500, 500);
    const int height = m_Renderer->measureText(L"Hello", 5, measured, 6);
    EXPECT_EQ(height, measured.bottom - measured.top);
    EXPECT_GT(measured.right, 0);
    EXPECT_LT(measured.right, 500);
    // The word takes a single line, so its measured height has to equal the line height.
    EXPECT_EQ(m_Renderer->getTextLineHeight(), height);
}

TEST_F(RendererDx9Test, OutlinesThroughTheRenderer)
{
    const int left = 30, top = 40, right = 130, bottom = 100;
    clearBlack();
    m_Renderer->beginScene();
    // Lines take the colour set here, and the pixel test below counts only exact red as drawn
    // correctly.
    m_Renderer->setLineColor(tz2::ColorRGBAFloat(1.0f, 0.0f, 0.0f, 1.0f));
    m_Renderer->beginLines(2.0f, false);
    m_Renderer->drawRect(tz2::RectFloat(left, top, right, bottom));
    // Steps that would never end draw nothing.
    m_Renderer->drawCircle(200.0f, 200.0f, 20.0f, 0.0f);
    // Both calls lie well away from the rectangle, so anything they drew would be counted in off.
    m_Renderer->drawEllipse(200.0f, 200.0f, 20.0f, 10.0f, -1.0f);
    m_Renderer->endLines();
    m_Renderer->endScene();
    const Pixels pixels = frame();
    int off = 0, on = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            if (pixels.rgbAt(x, y) == 0) continue;
            const bool inside = x >= left && x < right && y >= top && y < bottom;
            const bool edge = x < left + 2 || x >= right - 2 || y < top + 2 || y >= bottom - 2;
            // A pixel of another colour counts as off even on the edge, so blended or misplaced
            // strokes are noticed.
            if (inside && edge && pixels.rgbAt(x, y) == 0xFF0000u)
                ++on;
            else
                ++off;
        }
    EXPECT_EQ(off, 0);
    // The bound is 640 * 9 / 10 = 576. The 640 counts the corners twice; without that, the 2 pixel
    // outline has 624 pixels.
    EXPECT_GT(on, 2 * 2 * ((right - left) + (bottom - top)) * 9 / 10);

    clearBlack();
    m_Renderer->beginScene();
    m_Renderer->beginLines(1.0f);
    m_Renderer->drawCircleSpokes(128.0f, 128.0f, 50.0f, 0.5f);
    m_Renderer->endLines();
    m_Renderer->endScene();
    const Box circle = litBox(frame());
    // Centre 128 and radius 50 put the circle's sides at 78 and 178; two pixels are allowed for
    // line width and rasterising.
    EXPECT_NEAR(circle.left, 78, 2);
    EXPECT_NEAR(circle.right, 178, 2);
    EXPECT_NEAR(circle.bottom, 178, 2);
}

// The first argument picks the texture, -1 meaning none, the second the device's target slot. Slot
// 0 ignores -1 and indices out of range, because Direct3D 9 doesn't allow it to be empty; a higher
// slot can be unbound.
TEST_F(RendererDx9Test, RenderTargetBindingRules)
{
    IDirect3DDevice9* device = m_Renderer->getDevice();
    const auto targetSurface = [&](int index) {
        IDirect3DSurface9* surface = nullptr;
        static_cast<tz2::TextureDx9*>(m_Renderer->getRenderTarget(index))
            ->getD3DTexture()
            ->GetSurfaceLevel(0, &surface);
        surface->Release(); // the texture keeps it; only the address is compared
        return surface;
    };
    // GetRenderTarget adds a reference, which is given back at once because only the address is
    // compared. For an empty slot the call fails, and that is reported as null. The cast gives
    // both returns the same type, as the lambda needs.
    const auto bound = [&](DWORD slot) {
        IDirect3DSurface9* surface = nullptr;
        if (FAILED(device->GetRenderTarget(slot, &surface)) || !surface)
            return static_cast<IDirect3DSurface9*>(nullptr);
        surface->Release();
        return surface;
    };
    // Taken before the first switch, so that the end of the test can tell whether the very same
    // surface came back.
    IDirect3DSurface9* backBuffer = bound(0);
    m_Renderer->setRenderTarget(2, 0);
    EXPECT_EQ(bound(0), targetSurface(2));
    EXPECT_EQ(m_Renderer->getCurrentRenderTarget(), 2);
    m_Renderer->setRenderTarget(7, 0);
    EXPECT_EQ(bound(0), targetSurface(2)) << "(7, 0) changes nothing";
    m_Renderer->setRenderTarget(-1, 0);
    EXPECT_EQ(bound(0), targetSurface(2)) << "(-1, 0) changes nothing";
    // Direct3D 9 has at most four target slots, 0 to 3, so slot 4 must be refused and slot 0 left
    // alone.
    m_Renderer->setRenderTarget(0, 4);
    EXPECT_EQ(bound(0), targetSurface(2)) << "(0, 4) changes nothing";
    m_Renderer->setRenderTarget(3, 1);
    EXPECT_EQ(bound(1), targetSurface(3));
    m_Renderer->setRenderTarget(-1, 1);
    EXPECT_EQ(bound(1), nullptr) << "(-1, 1) unbinds";
    m_Renderer->restoreBackBuffer();
    EXPECT_EQ(bound(0), backBuffer);
    EXPECT_EQ(m_Renderer->getCurrentRenderTarget(), -1);
}

// The clear runs while target 1 is bound, so the green lands in that texture and not in the back
// buffer. drawRenderTarget then has to bring it over the full window.
TEST_F(RendererDx9Test, RenderTargetDrawnOverTheBackBuffer)
{
    m_Renderer->setRenderTarget(1, 0);
    m_Renderer->setClearColor(ColorRGBAUChar(10, 220, 30, 255));
    m_Renderer->clear();
    m_Renderer->restoreBackBuffer();
    m_Renderer->setClearColor(ColorRGBAUChar(0, 0, 0, 255));
    EXPECT_FALSE(m_Renderer->drawRenderTarget(5));
    EXPECT_FALSE(m_Renderer->drawRenderTarget(-1));
    EXPECT_EQ(frame().rgbAt(5, 5), 0u); // an index out of range draws nothing
    EXPECT_TRUE(m_Renderer->drawRenderTarget(1));
    const Pixels pixels = frame();
    // The bytes 10, 220, 30 read 0x0ADC1E. Equality at both ends of the diagonal shows that the
    // picture reaches the corners without blending.
    for (int p : {0, 100, 255}) EXPECT_EQ(pixels.rgbAt(p, p), 0x0ADC1Eu) << p;
}

// Each part first puts a known value on the device and then applies a record. An unmapped number
// must leave that value standing, while the other fields of the same record still take effect.
TEST_F(RendererDx9Test, StatesFollowTheMappingTables)
{
    IDirect3DDevice9* device = m_Renderer->getDevice();
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ZERO);
    tz2::Blend alphaBoth;
    alphaBoth.setSourceBlend(4);
    alphaBoth.setDestBlend(4);
    tz2::RenderStateSet set;
    set.blend = &alphaBoth;
    // The set and applyBlend use different tables: the same source number 4 is skipped here but
    // becomes SRCALPHA in the direct call below.
    m_Renderer->applyRenderStates(set);
    EXPECT_EQ(renderState(D3DRS_SRCBLEND), static_cast<DWORD>(D3DBLEND_ONE)) << "short list skips 4";
    m_Renderer->applyBlend(alphaBoth);
    EXPECT_EQ(renderState(D3DRS_SRCBLEND), static_cast<DWORD>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(renderState(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_ZERO)) << "4 is no destination";
    tz2::Blend badSource;
    badSource.setSourceBlend(2);
    badSource.setDestBlend(5);
    // The two factors are handled apart: source 2 is unmapped and keeps SRCALPHA from before,
    // while destination 5 is still applied.
    m_Renderer->applyBlend(badSource);
    EXPECT_EQ(renderState(D3DRS_SRCBLEND), static_cast<DWORD>(D3DBLEND_SRCALPHA));
    EXPECT_EQ(renderState(D3DRS_DESTBLEND), static_cast<DWORD>(D3DBLEND_INVSRCALPHA));

    // GREATER differs from the LESS expected later, so both the skipped function 8 and the applied
    // function 2 can be seen.
    device->SetRenderState(D3DRS_ZFUNC, D3DCMP_GREATER);
    tz2::DepthState depth;
    depth.zEnabled = false;
    depth.zWriteEnabled = false;
    depth.compareFunction = 8;
    m_Renderer->applyZState(depth);
    EXPECT_EQ(renderState(D3DRS_ZENABLE), static_cast<DWORD>(D3DZB_FALSE));
    EXPECT_EQ(renderState(D3DRS_ZWRITEENABLE), static_cast<DWORD>(FALSE));
    EXPECT_EQ(renderState(D3DRS_ZFUNC), static_cast<DWORD>(D3DCMP_GREATER)) << "function 8 unmapped";
    depth.compareFunction = 2;
    m_Renderer->applyZState(depth);
    EXPECT_EQ(renderState(D3DRS_ZFUNC), static_cast<DWORD>(D3DCMP_LESS));

    tz2::TextureStageState stage;
    stage.setType(D3DTSS_COLORARG1);
    stage.setValue(9);
    m_Renderer->applyTextureStageState(stage);
    DWORD value = 0;
    device->GetTextureStageState(0, D3DTSS_COLORARG1, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTA_ALPHAREPLICATE));
    // Value 9 was the last one accepted. The stage must keep its result rather than fall back to a
    // default.
    stage.setValue(10);
    m_Renderer->applyTextureStageState(stage);
    device->GetTextureStageState(0, D3DTSS_COLORARG1, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTA_ALPHAREPLICATE)) << "value 10 sets nothing";

    tz2::MinMagMip point;
    point.setMin(1);
    point.setMag(1);
    point.setMip(1);
    m_Renderer->applyMinMagMip(point);
    for (D3DSAMPLERSTATETYPE filter : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER}) {
        device->GetSamplerState(0, filter, &value);
        EXPECT_EQ(value, static_cast<DWORD>(D3DTEXF_LINEAR)) << filter;
    }

    tz2::MaterialSourceState source;
    source.whichColor = 2;
    source.source = 0;
    // One record changes two states: it turns vertex colours on and points the ambient source at
    // the first of them.
    m_Renderer->applyMaterialSource(source);
    EXPECT_EQ(renderState(D3DRS_COLORVERTEX), static_cast<DWORD>(TRUE));
    EXPECT_EQ(renderState(D3DRS_AMBIENTMATERIALSOURCE), static_cast<DWORD>(D3DMCS_COLOR1));
}

TEST_F(RendererDx9Test, TransformsViewportAndMaterial)
{
    m_Renderer->setPerspective(0.5f, 1.5f, 1.0f, 100.0f);
    const tz2::Matrix4 expected = tz2::dx9map::perspectiveMatrix(0.5f, 1.5f, 1.0f, 100.0f);
    EXPECT_EQ(m_Renderer->getProjectionMatrix(), expected);
    D3DMATRIX onDevice;
    m_Renderer->getDevice()->GetTransform(D3DTS_PROJECTION, &onDevice);
    // Compares the bytes of all 16 floats, so the matrix must reach the device neither transposed
    // nor recomputed.
    EXPECT_EQ(std::memcmp(&onDevice, expected.data(), sizeof(onDevice)), 0);

    tz2::Viewport viewport;
    viewport.setX(10);
    viewport.setY(20);
    viewport.setWidth(100);
    viewport.setHeight(50);
    viewport.setMinZ(0.0f);
    viewport.setMaxZ(1.0f);
    m_Renderer->setViewport(viewport);
    tz2::Viewport back;
    m_Renderer->getViewport(back);
    EXPECT_EQ(back.getX(), 10u);
    EXPECT_EQ(back.getHeight(), 50u);
    D3DVIEWPORT9 deviceViewport;
    m_Renderer->getDevice()->GetViewport(&deviceViewport);
    EXPECT_EQ(deviceViewport.Width, 100u);
    // Must undo the smaller viewport set above, its origin as well as its size.
    m_Renderer->setFullViewport();
    m_Renderer->getViewport(back);
    EXPECT_EQ(back.getWidth(), 256u);
    EXPECT_EQ(back.getX(), 0u);
    EXPECT_EQ(back.getMaxZ(), 1.0f);

    tz2::Material material;
    material.setPower(7.0f);
    m_Renderer->setMaterial(material);
    D3DMATERIAL9 deviceMaterial;
    m_Renderer->getDevice()->GetMaterial(&deviceMaterial);
    EXPECT_EQ(deviceMaterial.Power, 7.0f);
    // The test set only the power, so 0.6 is the material's own default and shows that the whole
    // material was passed on.
    EXPECT_EQ(deviceMaterial.Diffuse.r, 0.6f);
    EXPECT_EQ(m_Renderer->getMaterial().getPower(), 7.0f);
}

// Setting a counts one switch; setting it again or setting null adds none, and b on sampler 3
// makes two. The rest checks that the record doesn't outlive the device texture it was made for.
TEST_F(RendererDx9Test, SamplerRecordCountsSwitchesAndForgetsReleasedTextures)
{
    tz2::PtrOf<tz2::Texture> a = solidTexture(4, ColorRGBAUChar(1, 2, 3, 255));
    tz2::PtrOf<tz2::Texture> b = solidTexture(4, ColorRGBAUChar(4, 5, 6, 255));
    IDirect3DDevice9* device = m_Renderer->getDevice();
    // GetTexture adds a reference, which is given back at once; the pointer serves only for
    // comparing addresses.
    const auto boundOn = [&](DWORD sampler) {
        IDirect3DBaseTexture9* texture = nullptr;
        device->GetTexture(sampler, &texture);
        if (texture) texture->Release();
        return texture;
    };
    m_Renderer->resetFrameCounters();
    m_Renderer->setTexture(0, a.get());
    m_Renderer->setTexture(0, a.get());
    m_Renderer->setTexture(0, nullptr);
    EXPECT_EQ(m_Renderer->getTextureSwitchCount(), 1);
    m_Renderer->setTexture(3, b.get());
    EXPECT_EQ(m_Renderer->getTextureSwitchCount(), 2);
    EXPECT_EQ(boundOn(3), static_cast<tz2::TextureDx9*>(b.get())->getD3DTexture());

    m_Renderer->releaseTexture(*a);
    EXPECT_EQ(boundOn(0), nullptr) << "a released texture is no longer bound";
    m_Renderer->setTexture(0, a.get());
    EXPECT_EQ(boundOn(0), nullptr) << "no device texture: nothing bound";
    m_Renderer->reloadTexture(*a);
    // The same object was set just before, while it had no device texture. The call must still get
    // through to the device and not be skipped as already bound.
    m_Renderer->setTexture(0, a.get());
    EXPECT_EQ(boundOn(0), static_cast<tz2::TextureDx9*>(a.get())->getD3DTexture()) << "bound again after reload";
}

// Goes through a reset with one texture, then draws text, lines and a sprite in separate areas.
// Each of them must work again without being set up anew by the caller.
TEST_F(RendererDx9Test, ResizeKeepsFontsLinesSpritesAndRebuildsTargets)
{
    tz2::PtrOf<tz2::Texture> texture = solidTexture(8, ColorRGBAUChar(250, 250, 250, 255));
    m_Renderer->setTexture(0, texture.get());
    // The texture manager's part: default-pool textures go before the reset.
    m_Renderer->releaseTexture(*texture);
    m_Renderer->resize(200, 120);
    expectScreenEffectReport();
    EXPECT_FALSE(m_Renderer->isResetPending());
    EXPECT_TRUE(m_Renderer->isDeviceReady());
    EXPECT_EQ(m_Renderer->getWidth(), 200);
    // Loading must wait until the reset is over; before it, a new default-pool texture would make
    // the reset fail.
    m_Renderer->reloadTexture(*texture);

    const Pixels empty = frame();
    EXPECT_EQ(empty.width, 200);
    EXPECT_EQ(empty.height, 120);
    D3DSURFACE_DESC desc;
    // The render targets follow the window: they were 256 wide after init and must now measure 200
    // by 120.
    static_cast<tz2::TextureDx9*>(m_Renderer->getRenderTarget(4))->getD3DTexture()->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 200u);
    EXPECT_EQ(desc.Height, 120u);
    tz2::Viewport viewport;
    m_Renderer->getViewport(viewport);
    EXPECT_EQ(viewport.getWidth(), 200u);

    clearBlack();
    m_Renderer->beginScene();
    m_Renderer->drawText(L"Text", 4, tz2::RectInt(0, 0, 100, 60), 6, ColorRGBAUChar(255, 255, 255, 255));
    m_Renderer->beginLines(1.0f);
    m_Renderer->drawRect(tz2::RectFloat(120, 10, 190, 50));
    m_Renderer->endLines();
    tz2::Matrix4 matrix;
    matrix.setTranslation(150.0f, 80.0f, 0.0f);
    m_Renderer->beginSprites();
    m_Renderer->drawSprite(texture.get(), tz2::RectInt(0, 0, 8, 8), ColorRGBAUChar(255, 255, 255, 255), &matrix);
    m_Renderer->endSprites();
    m_Renderer->endScene();
    const Pixels pixels = frame();
    bool text = false;
    // The search covers only the text's own area, columns 0 to 99, and stops at the first lit
    // pixel. The rectangle starts at column 120 and can't be mistaken for text.
    for (int y = 0; y < 60 && !text; ++y)
        for (int x = 0; x < 100 && !text; ++x) text = pixels.rgbAt(x, y) != 0;
    EXPECT_TRUE(text) << "text drawn after the reset";
    EXPECT_NE(pixels.rgbAt(150, 10), 0u) << "rectangle drawn after the reset";
    // The sprite lies unscaled at (150, 80), so (154, 84) is inside it, away from its edges.
    EXPECT_TRUE(isCloseTo(pixels.rgbAt(154, 84), 250, 250, 250, 2)) << "sprite drawn after the reset";
    EXPECT_TRUE(m_Renderer->present());
}

TEST_F(RendererDx9Test, LostDeviceChecksAndPresentIntoAnotherWindow)
{
    // With a healthy device there is nothing to recover, and the call reports that rendering may
    // go on.
    EXPECT_TRUE(m_Renderer->handleLostDevice());
    EXPECT_TRUE(m_Renderer->isDeviceReady());
    dx9test::TestWindow other;
    const RECT source = {0, 0, 128, 128};
    m_Renderer->setPresentDestination(other.handle(), &source);
    EXPECT_TRUE(m_Renderer->beginScene());
    EXPECT_TRUE(m_Renderer->endScene());
    EXPECT_TRUE(m_Renderer->present());
    // Null for both goes back to presenting the full picture into the renderer's own window.
    m_Renderer->setPresentDestination(nullptr, nullptr);
    EXPECT_TRUE(m_Renderer->present());
    EXPECT_FALSE(m_Renderer->isDeviceLost());
}

// The device's work runs on a thread of its own under Wine; present returns
// only when the frame is done, so that no window call of the program runs
// while that thread still draws into a window (Wine's X calls of the two
// threads can lock each other). A query issued before the present is
// answered at once afterwards, without a flush.
TEST_F(RendererDx9Test, PresentReturnsWhenTheDeviceHasDoneTheFrame)
{
    IDirect3DDevice9* device = m_Renderer->getDevice();
    ASSERT_NE(device, nullptr);
    for (int round = 0; round < 5; ++round) {
        // Forty clears in their own scenes give the device a queue of work before each present, so
        // returning too early has a chance to show.
        for (int pass = 0; pass < 40; ++pass) {
            EXPECT_TRUE(m_Renderer->beginScene());
            m_Renderer->setClearColor(ColorRGBAUChar(uint8_t(pass * 6), 0, uint8_t(round * 40), 255));
            EXPECT_TRUE(m_Renderer->clear());
            EXPECT_TRUE(m_Renderer->endScene());
        }
        tz2::ComPtr<IDirect3DQuery9> before;
        ASSERT_TRUE(SUCCEEDED(device->CreateQuery(D3DQUERYTYPE_EVENT, before.outParam())) && before);
        // The event ends here, after the clears of this round and before present, so it is
        // answered only when those clears are done.
        ASSERT_TRUE(SUCCEEDED(before->Issue(D3DISSUE_END)));
        EXPECT_TRUE(m_Renderer->present());
        // GetData without the flush flag neither waits nor pushes work on; S_OK means the event
        // had already been reached when present returned.
        EXPECT_EQ(before->GetData(nullptr, 0, 0), S_OK) << "round " << round;
    }
}

// Saves a cleared frame and loads the file again, so writing and reading both have to keep the
// channel order. The three channels differ, which would reveal red and blue being swapped.
TEST_F(RendererDx9Test, ScreenshotHoldsTheFrame)
{
    m_Renderer->setClearColor(ColorRGBAUChar(30, 60, 90, 255));
    m_Renderer->clear();
    const std::wstring path = m_Folder + L"/shot.bmp";
    tz2::Filename file(path.c_str());
    // The path is already complete, so it must not be taken as relative.
    file.setRelative(false);
    ASSERT_TRUE(m_Renderer->saveScreenshot(file));
    tz2::Image image(1, 1);
    ASSERT_TRUE(image.load(file));
    EXPECT_EQ(image.getWidth(), 256);
    EXPECT_EQ(image.getHeight(), 256);
    ColorRGBAUChar pixel;
    ASSERT_TRUE(image.getPixel(pixel, 128, 200));
    EXPECT_EQ(pixel.r, 30);
    EXPECT_EQ(pixel.g, 60);
    EXPECT_EQ(pixel.b, 90);
    tz2::Filename badFolder(L"Z:/no/such/folder/shot.bmp");
    badFolder.setRelative(false);
    // A folder that doesn't exist must end in a false result.
    EXPECT_FALSE(m_Renderer->saveScreenshot(badFolder));
}

// Uses its own window, logger and renderer instead of the fixture, because the colour depth has to
// be set before init. The format is chosen at once, as the check before init shows; the device
// then has to use it for the back buffer and the render targets.
TEST(RendererDx9Depth, SixteenBitDesktopGivesX1R5G5B5Buffers)
{
    const std::wstring folder = tz2test::makeTempFolder(L"renderer16");
    ASSERT_TRUE(tz2::getLogger().init(tz2::Filename((folder + L"/logger.log").c_str())));
    dx9test::TestWindow window;
    tz2::RendererDx9 renderer(window.handle(), 64, 64, false);
    renderer.setColorDepth(16);
    EXPECT_EQ(renderer.getBackBufferFormat(), D3DFMT_X1R5G5B5);
    // A display without such a buffer is no failure of the renderer, but init must have told the
    // user before the test is skipped.
    if (!renderer.init()) {
        // The adapter may refuse a 16-bit back buffer on a 24-bit screen;
        // init then says so.
        EXPECT_FALSE(tz2test::takeMessageBoxes().empty());
        GTEST_SKIP() << "no 16-bit back buffer on this display";
    }
    tz2test::takeAssertions();
    IDirect3DSurface9* backBuffer = nullptr;
    ASSERT_TRUE(SUCCEEDED(renderer.getDevice()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)));
    D3DSURFACE_DESC desc;
    backBuffer->GetDesc(&desc);
    // GetBackBuffer added a reference; one kept open would hold the device's buffer beyond this
    // point.
    backBuffer->Release();
    EXPECT_EQ(desc.Format, D3DFMT_X1R5G5B5);
    static_cast<tz2::TextureDx9*>(renderer.getRenderTarget(0))->getD3DTexture()->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_X1R5G5B5);
}

} // namespace

namespace {

// Stands in for the texture manager: drops its texture when the device is
// lost and loads it again after the reset, counting both.
class TextureKeeper : public tz2::Object {
public:
    // The loss is counted even when the texture is kept, so a test can tell that the callback ran
    // although nothing was released.
    void onLost()
    {
        ++lost;
        if (releaseOnLoss && texture) renderer->releaseTexture(*texture);
    }
    void onReset()
    {
        ++reset;
        if (texture) renderer->reloadTexture(*texture);
    }

    tz2::RendererDx9* renderer = nullptr;
    tz2::PtrOf<tz2::Texture> texture;
    // When false, the texture survives the loss; a default-pool texture still alive makes the
    // device's Reset fail.
    bool releaseOnLoss = true;
    int lost = 0;
    int reset = 0;
};

using KeeperCallback = tz2::MethodCallback<TextureKeeper>;

// The test never releases the texture itself: resize must call onLost before the reset and onReset
// after it, once each, and the texture must have a device texture again at the end.
TEST_F(RendererDx9Test, DeviceCallbacksReleaseAndReloadAroundTheReset)
{
    TextureKeeper keeper;
    keeper.renderer = m_Renderer.get();
    keeper.texture = solidTexture(8, ColorRGBAUChar(10, 20, 30, 255));
    m_Renderer->addDeviceLostCallback(new KeeperCallback(&keeper, &TextureKeeper::onLost));
    m_Renderer->addDeviceResetCallback(new KeeperCallback(&keeper, &TextureKeeper::onReset));
    m_Renderer->resize(128, 128);
    expectScreenEffectReport();
    EXPECT_EQ(keeper.lost, 1);
    EXPECT_EQ(keeper.reset, 1);
    EXPECT_TRUE(m_Renderer->isDeviceReady());
    EXPECT_TRUE(static_cast<tz2::TextureDx9*>(keeper.texture.get())->getD3DTexture());
}

// The keeper holds on to its texture, so the first reset fails and stays pending. Once the texture
// is gone, a later handleLostDevice completes the reset without running the lost callbacks a
// second time.
TEST_F(RendererDx9Test, FailingResetIsBoundedAndRecoveredInALaterFrame)
{
    TextureKeeper keeper;
    keeper.renderer = m_Renderer.get();
    keeper.texture = solidTexture(8, ColorRGBAUChar(10, 20, 30, 255));
    keeper.releaseOnLoss = false; // a live default-pool texture makes Reset fail
    m_Renderer->addDeviceLostCallback(new KeeperCallback(&keeper, &TextureKeeper::onLost));
    m_Renderer->addDeviceResetCallback(new KeeperCallback(&keeper, &TextureKeeper::onReset));

    m_Renderer->resize(160, 160); // returns instead of retrying for ever
    EXPECT_TRUE(m_Renderer->isResetPending());
    EXPECT_FALSE(m_Renderer->isDeviceReady());
    // The reset callback must wait for a reset that worked, since objects can't be loaded on a
    // device that isn't ready.
    EXPECT_EQ(keeper.reset, 0);
    // Nothing reaches the device while the reset is pending.
    EXPECT_TRUE(m_Renderer->clear());
    EXPECT_FALSE(m_Renderer->present());
    EXPECT_FALSE(m_Renderer->handleLostDevice());

    keeper.releaseOnLoss = true;
    // Released by hand, because the lost callback has already run for this loss and won't be
    // called again.
    m_Renderer->releaseTexture(*keeper.texture);
    EXPECT_TRUE(m_Renderer->handleLostDevice());
    expectScreenEffectReport();
    EXPECT_FALSE(m_Renderer->isResetPending());
    EXPECT_TRUE(m_Renderer->isDeviceReady());
    EXPECT_EQ(keeper.lost, 1) << "the objects were released once";
    EXPECT_EQ(keeper.reset, 1);
    // The size asked for in the failed resize is kept and used by the later reset.
    EXPECT_EQ(frame().width, 160);
    m_Renderer->setClearColor(ColorRGBAUChar(0, 90, 0, 255));
    EXPECT_TRUE(m_Renderer->clear());
    EXPECT_EQ(frame().rgbAt(3, 3), 0x005A00u);
}

} // namespace

namespace {

// The program's screen effect (built into ORVIDE_BIN_DIR/data/shaders) and
// the fixed-function quad draw the same picture.
TEST_F(RendererDx9Test, ScreenQuadWithEffectAndWithout)
{
    const char* binDir = std::getenv("ORVIDE_BIN_DIR");
    std::wstring effect;
    // Without the variable the path stays empty, and the loop below leaves out the row that needs
    // the built effect.
    if (binDir) {
        const std::string unixPath = std::string(binDir) + "/data/shaders/scene.fx";
        // Wine maps drive Z: to the root of the Unix file system. The path is widened byte by
        // byte, which holds for ASCII characters.
        effect = L"Z:" + std::wstring(unixPath.begin(), unixPath.end());
    }
    IDirect3DDevice9* device = m_Renderer->getDevice();
    tz2::ComPtr<IDirect3DTexture9> picture;
    // ColorFill needs a surface in the default pool, and a texture's surface must be a render
    // target for it, hence this usage and pool.
    ASSERT_TRUE(SUCCEEDED(device->CreateTexture(256, 256, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT,
                                                picture.outParam(), nullptr)));
    tz2::ComPtr<IDirect3DSurface9> surface;
    picture->GetSurfaceLevel(0, surface.outParam());
    const D3DRECT left = {0, 0, 128, 256}, right = {128, 0, 256, 256};
    // D3DRECT and RECT both consist of four LONG values in the same order, which is why the cast
    // works.
    device->ColorFill(surface.get(), reinterpret_cast<const RECT*>(&left), 0xFF204060u);
    device->ColorFill(surface.get(), reinterpret_cast<const RECT*>(&right), 0xFFC08000u);
    const struct {
        const char* name;
        std::wstring file;
        tz2::ScreenQuad::CreateResult expected;
    } cases[] = {
        {"compiled effect", effect, tz2::ScreenQuad::CreateResult::WithEffect},
        {"no effect file", m_Folder + L"/missing.fx", tz2::ScreenQuad::CreateResult::WithoutEffect},
    };
    for (const auto& c : cases) {
        if (c.file.empty()) continue; // run outside ctest: no program folder known
        tz2::ScreenQuad quad;
        // A missing effect file isn't an error: create reports that it went on without one, and
        // the quad must still draw.
        ASSERT_EQ(quad.create(device, c.file, 256, 256), c.expected) << c.name;
        clearBlack();
        device->BeginScene();
        quad.draw(picture.get());
        device->EndScene();
        const Pixels pixels = frame();
        EXPECT_EQ(pixels.rgbAt(0, 0), 0x204060u) << c.name;
        // Columns 127 and 128 lie on either side of the colour edge. Direct3D 9 places pixel
        // centres half a pixel away from texel centres, so a quad without that correction could
        // blur or shift the edge.
        EXPECT_EQ(pixels.rgbAt(127, 200), 0x204060u) << c.name;
        EXPECT_EQ(pixels.rgbAt(128, 200), 0xC08000u) << c.name;
        EXPECT_EQ(pixels.rgbAt(255, 255), 0xC08000u) << c.name;
        quad.release();
    }
}

} // namespace
