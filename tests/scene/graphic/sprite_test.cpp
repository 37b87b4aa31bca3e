/*
 * Checks how a sprite keeps one placement in two forms, fractions of the renderer size and whole
 * pixels, and derives its matrix from the pixel rectangle and the source rectangle. Setting either
 * form fills in the other at the renderer size of that moment, and a sprite with a texture then
 * rebuilds its matrix. Rotation, texture links, hit tests and saving are checked on top of that
 * state. The order of setter calls matters: a later placement replaces a matrix set by hand or by
 * a rotation.
 */
#include "scene/graphic/Sprite.h"

#include "scene/graphic/GraphicTestSupport.h"
#include "scene/SceneTestSupport.h"

#include "fund/scalartypes/string/StringConversion.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tz2;
using scenetest::ByteWriter;

namespace {

// Tests that do not call useRenderer count on a starting size of 1000 by 700, which is why the
// fractions (0.1, 0.1, 0.2, 0.2) come out in them as the pixels (100, 70, 200, 140).
class SpriteTest : public graphictest::SceneRendererTest {};

// Compares the whole matrix, so a leftover rotation or a stray depth value fails just as a wrong
// scale does. The scale is pixel size over source size, and the translation is the top-left pixel
// of the placement.
void expectScaleAndTranslation(const Matrix4& m, float sx, float sy, float tx, float ty)
{
    Matrix4 expected;
    expected.setScale(sx, sy, 1.0f);
    expected.setTranslation(tx, ty, 0.0f);
    EXPECT_EQ(m, expected);
}

Vector3Float mapped(const Matrix4& m, float x, float y)
{
    Vector3Float out;
    transformPoint(out, Vector3Float(x, y, 0.0f), m);
    return out;
}

TEST_F(SpriteTest, NewSpriteHasNoTextureAndTheDefaults)
{
    Ptr created(createObjectByName("Sprite"));
    auto* sprite = dynamic_cast<Sprite*>(created.get());
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(created->getRtti()->getBase(), &Node::classRtti());
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getTextureId(), 2147483647);
    EXPECT_EQ(sprite->getSourceRect(), RectInt());
    EXPECT_EQ(&sprite->getSourceRect(), &Sprite().getSourceRect()); // one shared rectangle
    EXPECT_EQ(sprite->getMatrix(), Matrix4());
    EXPECT_EQ(sprite->getColor(), ColorRGBAUChar(255, 255, 255, 255));
    EXPECT_EQ(sprite->getHighlightColor(), ColorRGBAUChar(0, 0, 0, 0));
    EXPECT_TRUE(sprite->isVisible());
    EXPECT_EQ(sprite->getScreenPosSize(), RectInt());
    EXPECT_EQ(sprite->getUVPosSize(), RectFloat());
    EXPECT_EQ(sprite->getRotationPoint(), Vector2Int(0, 0));
    EXPECT_EQ(sprite->getRotationDegs(), 0.0f);
}

TEST_F(SpriteTest, PropertiesAreRegisteredInOrderUnderTheirTags)
{
    scenetest::expectPropertiesAndTags(Sprite::classRtti(), {{"TextureId", "PropTexture"},
                                                             {"SourceRect", "PropSourceRect"},
                                                             {"Color", "PropColor"},
                                                             {"HighlightColor", "PropHighlightColor"},
                                                             {"Matrix", "PropMatrix4"},
                                                             {"ScreenPosSize", "PropScreenPosSize"},
                                                             {"UVPosSize", "PropUVPosSize"},
                                                             {"RotationPoint", "PropRotationPoint"},
                                                             {"RotationDegs", "PropRotationDegs"},
                                                             {"Visible", "PropVisible"},
                                                             {"ObjectAtScreenPos", "PropObjectAtScreenPos"}});
    Sprite sprite;
    EXPECT_FALSE(Sprite::classRtti().isPropertyWritable("ObjectAtScreenPos"));
    EXPECT_EQ(Sprite::classRtti().getPropertyAsString("ObjectAtScreenPos", &sprite), L"");
}

TEST_F(SpriteTest, RelativeAndPixelRectanglesConvertAtTheRendererSize)
{
    struct Case {
        int width, height;
        RectFloat relative;
        RectInt pixels;
    };
    // Each side is its fraction times the renderer width or height. In the last row -0.0015 × 1000
    // = -1.5 becomes -1, where rounding down would give -2, and 0.9999 × 1000 = 999.9 becomes 999,
    // not 1000.
    const Case fromRelative[] = {
        {1000, 700, {0.1f, 0.1f, 0.2f, 0.2f}, {100, 70, 200, 140}},
        {1280, 800, {0.1f, 0.1f, 0.2f, 0.2f}, {128, 80, 256, 160}},
        // Products are truncated toward zero.
        {1000, 700, {-0.0015f, 0.0f, 0.9999f, 1.0f}, {-1, 0, 999, 700}},
    };
    for (const Case& c : fromRelative) {
        useRenderer(c.width, c.height);
        Sprite sprite;
        sprite.setUVPosSize(c.relative);
        EXPECT_EQ(sprite.getScreenPosSize(), c.pixels) << c.width << "x" << c.height;
        // The fractions come back as they were given, not recomputed from the truncated pixels:
        // for the last row -1 / 1000 would give -0.001 in place of -0.0015.
        EXPECT_EQ(sprite.getUVPosSize(), c.relative);
    }
    const Case fromPixels[] = {
        {1000, 700, {0.25f, 0.5f, 0.5f, 1.0f}, {250, 350, 500, 700}},
        {2000, 1400, {0.125f, 0.25f, 0.25f, 0.5f}, {250, 350, 500, 700}},
    };
    for (const Case& c : fromPixels) {
        useRenderer(c.width, c.height);
        Sprite sprite;
        sprite.setScreenPosSize(c.pixels);
        EXPECT_EQ(sprite.getUVPosSize(), c.relative) << c.width << "x" << c.height;
        EXPECT_EQ(sprite.getScreenPosSize(), c.pixels);
    }
    // Both forms through their properties.
    Sprite sprite;
    // The renderer still has the 2000 by 1400 size of the last case, so 0.5 and 0.5 become 1000
    // and 700, and 1 and 1 become 2000 and 1400.
    Sprite::classRtti().setPropertyFromString("UVPosSize", &sprite, L"0.5 0.5 1 1");
    EXPECT_EQ(Sprite::classRtti().getPropertyAsString("ScreenPosSize", &sprite), L"1000 700 2000 1400");
}

TEST_F(SpriteTest, MatrixScalesTheSourceOntoThePixelRectangle)
{
    Sprite sprite;
    sprite.setScreenPosSize(RectInt(10, 20, 42, 52));
    EXPECT_EQ(sprite.getMatrix(), Matrix4()); // without a texture nothing is derived
    // Giving the texture sets the source rectangle to all of it and derives the matrix from the
    // placement already made: 32 pixels over 64 texels is 0.5, moved to (10, 20).
    sprite.setTexture(newTexture(64, 64), true);
    EXPECT_EQ(sprite.getSourceRect(), RectInt(0, 0, 64, 64));
    expectScaleAndTranslation(sprite.getMatrix(), 0.5f, 0.5f, 10, 20);
    sprite.setSourceRect(RectInt(0, 0, 32, 32));
    expectScaleAndTranslation(sprite.getMatrix(), 1.0f, 1.0f, 10, 20);
    sprite.setUVPosSize(RectFloat(0.1f, 0.1f, 0.2f, 0.2f)); // (100, 70, 200, 140)
    expectScaleAndTranslation(sprite.getMatrix(), 100.0f / 32.0f, 70.0f / 32.0f, 100, 70);
    // setMatrix holds until the next rebuild.
    Matrix4 custom;
    custom.setTranslation(1, 2, 3);
    sprite.setMatrix(custom);
    EXPECT_EQ(sprite.getMatrix(), custom);
    // The source is still 32 by 32, so the new 32 by 64 pixels give the scales 1 and 2, and
    // nothing of the custom matrix remains, its depth offset of 3 included.
    sprite.setScreenPosSize(RectInt(0, 0, 32, 64));
    expectScaleAndTranslation(sprite.getMatrix(), 1.0f, 2.0f, 0, 0);
}

// A placement at a size read beforehand: at the renderer's own size it is
// the plain placement (rectangle, pixels, matrix), at another size it
// converts at that size; given a matrix, that matrix stands (with or without
// a texture) until the next rebuild.
TEST_F(SpriteTest, PlacingAtAGivenSizeConvertsAtThatSize)
{
    useRenderer(1280, 800);
    EXPECT_EQ(rendererTargetSize().width, 1280);
    EXPECT_EQ(rendererTargetSize().height, 800);
    struct Case {
        RectFloat relative;
        TargetSize target;
        RectInt pixels;
        bool textured;
    };
    // The third row converts at 1000 by 700 while the renderer is 1280 by 800, so asking the
    // renderer again instead of using the given size would fail there. A target of 0 by 0
    // collapses the pixels to zeros, yet the fractions are kept.
    const Case cases[] = {
        {{0.1f, 0.1f, 0.2f, 0.2f}, {1280, 800}, {128, 80, 256, 160}, true},
        {{0.1f, 0.1f, 0.2f, 0.2f}, {1280, 800}, {128, 80, 256, 160}, false},
        {{-0.0015f, 0.0f, 0.9999f, 1.0f}, {1000, 700}, {-1, 0, 999, 700}, true},
        {{0.25f, 0.5f, 0.5f, 1.0f}, {0, 0}, {0, 0, 0, 0}, true},
    };
    const PtrOf<Texture> texture(newTexture(64, 32));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.width << "x" << c.target.height << " textured " << c.textured);
        Sprite placed, plain;
        if (c.textured) {
            placed.setTexture(texture.get(), false);
            plain.setTexture(texture.get(), false);
        }
        placed.setUVPosSizeAt(c.relative, c.target);
        // The plain sprite gets the expected pixels directly, so its matrix is the reference for
        // the one derived after conversion. In the first row 128 by 80 pixels over a 64 by 32
        // texture give the scales 2 and 2.5.
        plain.setScreenPosSize(c.pixels);
        EXPECT_EQ(placed.getUVPosSize(), c.relative);
        EXPECT_EQ(placed.getScreenPosSize(), c.pixels);
        EXPECT_EQ(placed.getMatrix(), plain.getMatrix());
        if (c.target.width == 1280) {
            plain.setUVPosSize(c.relative);
            EXPECT_EQ(placed.getScreenPosSize(), plain.getScreenPosSize());
            EXPECT_EQ(placed.getMatrix(), plain.getMatrix());
        }
        Matrix4 given;
        given.setScale(3.0f, 4.0f, 1.0f);
        given.setTranslation(5.0f, 6.0f, 0.0f);
        placed.setUVPosSizeAt(c.relative, c.target, given);
        EXPECT_EQ(placed.getScreenPosSize(), c.pixels);
        EXPECT_EQ(placed.getMatrix(), given);
        placed.setUVPosSizeAt(c.relative, c.target);
        // Without a texture the rebuild derives nothing, so the given matrix survives the second
        // placement; with one, the derived matrix takes its place again.
        EXPECT_EQ(placed.getMatrix(), c.textured ? plain.getMatrix() : given);
    }
}

TEST_F(SpriteTest, AnEmptySourceSideScalesByZeroNotInfinity)
{
    Sprite sprite;
    sprite.setTexture(newTexture(64, 64), false);
    sprite.setScreenPosSize(RectInt(10, 20, 42, 52));
    // The source is 0 wide and 4 high. The height scales normally, 32 / 4 = 8, while the empty
    // width gives 0 instead of a division by zero. The source's own corner (5, 5) does not enter
    // the translation.
    sprite.setSourceRect(RectInt(5, 5, 5, 9));
    expectScaleAndTranslation(sprite.getMatrix(), 0.0f, 8.0f, 10, 20);
    sprite.setSourceRect(RectInt(0, 0, 0, 0));
    // Setting the angle builds a turned matrix, which has to cope with the empty source as well;
    // an infinite scale would show up as infinite or NaN elements.
    sprite.setRotationDegs(45.0f);
    for (float element : sprite.getMatrix().m) EXPECT_TRUE(std::isfinite(element));
}

TEST_F(SpriteTest, RotationTurnsAboutThePivotAndScalesBySourceRectangle)
{
    Sprite sprite;
    sprite.setTexture(newTexture(64, 64), false);
    sprite.setScreenPosSize(RectInt(10, 20, 42, 52));
    sprite.setSourceRect(RectInt(0, 0, 32, 32));
    // The pivot is given in texels of the source. The angle comes last, so the matrix it builds
    // already has both rectangles and the pivot to work with.
    sprite.setRotationPoint(Vector2Int(16, 16));
    sprite.setRotationDegs(90.0f);
    // The pivot lands on the rectangle's top-left corner; a texel 16 to the
    // right of it (source scale 1, not the texture's 0.5) ends 16 below it.
    const Vector3Float pivot = mapped(sprite.getMatrix(), 16, 16);
    EXPECT_NEAR(pivot.x, 10.0f, 1e-4f);
    EXPECT_NEAR(pivot.y, 20.0f, 1e-4f);
    const Vector3Float right = mapped(sprite.getMatrix(), 32, 16);
    EXPECT_NEAR(right.x, 10.0f, 1e-4f);
    EXPECT_NEAR(right.y, 36.0f, 1e-4f);
    // A plain rebuild drops the rotation; point and angle are kept.
    sprite.setUVPosSize(RectFloat(0.01f, 0.02f, 0.042f, 0.052f)); // (10, 14, 42, 36)
    // The bottom edge is 0.052 × 700 = 36.4, cut to 36, which leaves a height of 22 over the 32
    // texels of the source.
    expectScaleAndTranslation(sprite.getMatrix(), 1.0f, 22.0f / 32.0f, 10, 14);
    EXPECT_EQ(sprite.getRotationDegs(), 90.0f);
    EXPECT_EQ(sprite.getRotationPoint(), Vector2Int(16, 16));
}

TEST_F(SpriteTest, SettingATextureReplacesTheLinkAndUsesTheWholeTexture)
{
    Sprite sprite;
    Texture* first = newTexture(64, 32);
    Texture* second = newTexture(16, 8);
    sprite.setTexture(first, true);
    sprite.setTexture(second, true);
    EXPECT_EQ(sprite.getTexture(), second);
    EXPECT_TRUE(sprite.hasLink(Texture::classRtti(), second));
    EXPECT_FALSE(sprite.hasLink(Texture::classRtti(), first));
    EXPECT_EQ(sprite.getSourceRect(), RectInt(0, 0, 16, 8));
    // The same texture again keeps its single link.
    sprite.setTexture(second, true);
    EXPECT_EQ(sprite.getLinkList(Texture::classRtti()).size(), 1u);
    // A null texture leaves the current one in place, so this call is not a way to clear a sprite.
    sprite.setTexture(nullptr, true);
    EXPECT_EQ(sprite.getTexture(), second);
}

TEST_F(SpriteTest, TextureIdTakesOnlyLiveTexturesWithoutLinking)
{
    PtrOf<Texture> texture(newTexture(20, 10));
    Ptr node(new Node);
    Sprite sprite;
    // The id of a live object that is not a texture is refused, and so is a negative id; in both
    // cases the sprite stays without a texture.
    sprite.setTextureId(static_cast<int>(node->getId()));
    EXPECT_EQ(sprite.getTexture(), nullptr);
    sprite.setTextureId(-5);
    EXPECT_EQ(sprite.getTexture(), nullptr);
    Sprite::classRtti().setPropertyFromString("TextureId", &sprite, toWString(static_cast<int>(texture->getId())));
    EXPECT_EQ(sprite.getTexture(), texture.get());
    EXPECT_EQ(sprite.getTextureId(), static_cast<int>(texture->getId()));
    EXPECT_EQ(sprite.getSourceRect(), RectInt(0, 0, 20, 10));
    // Setting by id takes the texture and its full size but adds no link, so here the test's own
    // pointer is what holds the texture.
    EXPECT_FALSE(sprite.hasLink(Texture::classRtti(), texture.get()));
}

TEST_F(SpriteTest, HitTestIncludesAllFourEdgesOfAVisibleOpaqueSprite)
{
    struct Case {
        int x, y;
        bool hit;
    };
    // Both limits belong to the rectangle, so (10, 10) and (20, 20) hit, and a miss starts one
    // pixel outside, at 9 or 21.
    const Case cases[] = {{10, 10, true},  {20, 20, true}, {15, 10, true},
                          {21, 20, false}, {9, 15, false}, {15, 21, false}};
    Sprite sprite;
    sprite.setScreenPosSize(RectInt(10, 10, 20, 20));
    for (const Case& c : cases) EXPECT_EQ(sprite.isAtScreenPos(Vector2Int(c.x, c.y)), c.hit) << c.x << "," << c.y;
    sprite.setAlpha(0);
    EXPECT_FALSE(sprite.isAtScreenPos(Vector2Int(15, 15)));
    sprite.setAlpha(1);
    sprite.setVisible(false);
    EXPECT_FALSE(sprite.isAtScreenPos(Vector2Int(15, 15)));
}

TEST_F(SpriteTest, ColourTextKeepsTheLowByteOfEachNumber)
{
    Sprite sprite;
    // 300 is 0x12C, whose low byte 0x2C is 44: numbers out of range wrap instead of stopping at
    // 255.
    Sprite::classRtti().setPropertyFromString("Color", &sprite, L"255 128 0 300");
    EXPECT_EQ(sprite.getColor(), ColorRGBAUChar(255, 128, 0, 44));
    sprite.setAlpha(7);
    EXPECT_EQ(sprite.getColor(), ColorRGBAUChar(255, 128, 0, 7));
}

TEST_F(SpriteTest, SavedRecordHoldsTheRelativePlaceAndNoTexture)
{
    Sprite sprite;
    sprite.setName(L"s");
    sprite.setColor(ColorRGBAUChar(1, 2, 3, 4));
    sprite.setHighlightColor(ColorRGBAUChar(5, 6, 7, 8));
    sprite.setVisible(false);
    sprite.setUVPosSize(RectFloat(0.1f, 0.2f, 0.3f, 0.4f));
    sprite.setRotationPoint(Vector2Int(-3, 9));
    sprite.setRotationDegs(12.5f);
    // An unlinked texture is not saved: its reference is no record's.
    sprite.setTexture(newTexture(8, 8), false);
    // A colour is one int32 with red in the lowest byte and alpha in the highest, so (1, 2, 3, 4)
    // is 0x04030201. Then come visibility, the four fractions, the rotation point and the angle.
    // Pixels, matrix and source rectangle are not in the record, since loading works them out
    // again.
    const scenetest::Bytes record = ByteWriter()
                                        .objectRecord("Sprite", L"s")
                                        .int32(0x04030201)
                                        .int32(0x08070605)
                                        .boolean(false)
                                        .real(0.1f)
                                        .real(0.2f)
                                        .real(0.3f)
                                        .real(0.4f)
                                        .int32(-3)
                                        .int32(9)
                                        .real(12.5f)
                                        .bytes();
    const scenetest::Bytes saved = scenetest::savedBytes(sprite);
    // Stops the test before the slicing below, which would run past the end if the file were
    // shorter than its opening 4 bytes and the record.
    ASSERT_GE(saved.size(), 4 + record.size());
    EXPECT_EQ(scenetest::Bytes(saved.begin() + 4, saved.begin() + 4 + record.size()), record);
    // The link record: the Node's (no types), then the texture's 4-byte
    // reference: 0, since the unlinked texture has no record in the file
    // (a key of its own would name no record, and a load and a second save
    // would give 0 anyway).
    const scenetest::Bytes links(saved.begin() + 4 + record.size(), saved.end());
    EXPECT_EQ(links, ByteWriter().int32(-888).int32(0).int32(0).bytes());
    EXPECT_EQ(static_cast<int>(saved.size()) - 4, sprite.getDiskSpace());

    Ptr loaded = scenetest::roundTrip(sprite);
    auto* back = dynamic_cast<Sprite*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getTexture(), nullptr);
}

TEST_F(SpriteTest, LoadingPlacesTheSpriteAtTheCurrentRendererSize)
{
    Sprite sprite;
    sprite.setName(L"picture");
    sprite.setColor(ColorRGBAUChar(10, 20, 30, 40));
    sprite.setHighlightColor(ColorRGBAUChar(1, 1, 1, 1));
    sprite.setVisible(false);
    sprite.setRotationPoint(Vector2Int(4, 5));
    sprite.setRotationDegs(30.0f);
    sprite.setTexture(newTexture(64, 64), true);
    sprite.setSourceRect(RectInt(1, 2, 3, 4));
    sprite.setUVPosSize(RectFloat(0.1f, 0.1f, 0.2f, 0.2f));
    tz2::Serialization saver;
    sprite.collect(saver);
    std::unique_ptr<Stream> stream = saver.save();
    stream->rewind();

    // Changing the size between saving and loading tells the two forms apart: the stored fraction
    // 0.1 becomes 0.1 × 2000 = 200 across and 0.1 × 1000 = 100 down, where the pixels at saving
    // time were 100 and 70.
    useRenderer(2000, 1000);
    Serialization loader;
    ASSERT_TRUE(loader.load(*stream));
    Ptr root(loader.getRoot());
    auto* back = dynamic_cast<Sprite*>(root.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getName(), L"picture");
    EXPECT_EQ(back->getScreenPosSize(), RectInt(200, 100, 400, 200));
    EXPECT_EQ(back->getColor(), ColorRGBAUChar(10, 20, 30, 40));
    EXPECT_EQ(back->getHighlightColor(), ColorRGBAUChar(1, 1, 1, 1));
    EXPECT_FALSE(back->isVisible());
    EXPECT_EQ(back->getRotationPoint(), Vector2Int(4, 5));
    EXPECT_EQ(back->getRotationDegs(), 30.0f);
    // The linked texture comes back (made by the renderer) with a
    // whole-texture source rectangle, and the matrix is derived again.
    Texture* texture = back->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(back->hasLink(Texture::classRtti(), texture));
    EXPECT_EQ(back->getSourceRect(), RectInt(0, 0, texture->getTextureWidth(), texture->getTextureHeight()));
    // The scales are the 200 by 100 pixel rectangle over the texture's size, whatever that size
    // is. The angle of 30 is restored as a value, but the matrix built on loading is not turned,
    // as after a plain placement.
    expectScaleAndTranslation(back->getMatrix(), 200.0f / texture->getTextureWidth(),
                              100.0f / texture->getTextureHeight(), 200, 100);
}

} // namespace
