/*
 * Draws a sprite, a wrapped text, a rectangle, a circle and a line in one frame on a Direct3D 9
 * renderer and checks the pixels of the screenshot after loading it back from its file. The
 * fixture adds a scene host around the renderer it inherits. The checks look either for one colour
 * within a box or for anything brighter than near black, and the second kind is also used negated,
 * to show that an area stayed empty. The shapes occupy separate regions, so a hit in a region can
 * be credited to its shape.
 */
#include "scene/graphic/Circle.h"
#include "scene/graphic/Line.h"
#include "scene/graphic/Rect.h"
#include "support/RecordingSceneHost.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"

#include "fund/image/Image.h"
#include "scene/texture/Texture.h"
#include "renderer/rendererdx9/Dx9RendererFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace tz2;

namespace {

class DrawablesDx9Test : public dx9test::RendererFixture {
protected:
    void SetUp() override
    {
        // The base goes first because the host is built from m_Renderer.
        RendererFixture::SetUp();
        m_pHost = std::make_unique<tz2test::RecordingSceneHost>(m_Renderer.get());
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the host goes while the renderer it was given still exists.
        m_pHost.reset();
        RendererFixture::TearDown();
    }

    std::unique_ptr<tz2test::RecordingSceneHost> m_pHost;
};

bool isNear(const ColorRGBAUChar& c, int r, int g, int b)
{
    // Wide enough for blended edges: 200 accepts 160 to 240. Alpha is not compared.
    const int tolerance = 40;
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

bool isDark(const ColorRGBAUChar& c) { return c.r < 16 && c.g < 16 && c.b < 16; }

// Whether any pixel of the box (edges included) is near the colour.
bool anyNear(const Image& image, int left, int top, int right, int bottom, int r, int g, int b)
{
    ColorRGBAUChar c;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (image.getPixel(c, x, y) && isNear(c, r, g, b)) return true;
    return false;
}

// The box includes its edges, and a pixel counts as lit once a single channel reaches 16.
bool anyLit(const Image& image, int left, int top, int right, int bottom)
{
    ColorRGBAUChar c;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (image.getPixel(c, x, y) && !isDark(c)) return true;
    return false;
}

// One frame with a sprite, a wrapped text and each outline, saved as a
// screenshot and read back.
TEST_F(DrawablesDx9Test, ScreenshotShowsSpriteWrappedTextAndOutlines)
{
    auto picture = std::make_unique<Image>(8, 8);
    ColorRGBAUChar green(0, 200, 0, 255);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) picture->setPixel(x, y, green);
    PtrOf<Texture> spriteTexture(m_Renderer->createTexture(std::move(picture)));
    Ptr sprite(new Sprite);
    auto& s = static_cast<Sprite&>(*sprite);
    s.setTexture(spriteTexture.get(), true);
    s.setScreenPosSize(RectInt(10, 10, 74, 74));

    Ptr text(new Text);
    auto& t = static_cast<Text&>(*text);
    t.setFont(Font(L"Arial", 12, false));
    t.setText(L"wrap these words onto lines");
    t.setScreenPosSize(RectInt(100, 10, 250, 140));
    t.wrapWords();
    // The string set above has no line break, so a newline found here was put in by wrapWords.
    ASSERT_NE(t.getText().find(L'\n'), std::wstring::npos) << "the text should need more than one line";
    // The line height is asked of the renderer after selecting the text's own font, since it
    // depends on the font.
    m_Renderer->selectFont(t.getFontIndex());
    const int lineHeight = m_Renderer->getTextLineHeight();
    // A height of 0 would make the first line's box run from row 10 to row 9, where no pixel is
    // looked at.
    ASSERT_GT(lineHeight, 0);

    Ptr rect(new Rect);
    static_cast<Rect&>(*rect).setRect(RectFloat(10, 150, 80, 220));
    static_cast<Rect&>(*rect).setColor(ColorRGBAUChar(255, 0, 0, 255));
    Ptr circle(new Circle);
    auto& c = static_cast<Circle&>(*circle);
    c.setCenter(Vector2Float(170, 190));
    c.setRadius(40);
    c.setColor(ColorRGBAUChar(0, 0, 255, 255));
    Ptr line(new Line);
    static_cast<Line&>(*line).setStartPoint(Vector2Float(10, 245));
    static_cast<Line&>(*line).setEndPoint(Vector2Float(240, 245));
    static_cast<Line&>(*line).setColor(ColorRGBAUChar(255, 255, 0, 255));

    m_Renderer->setClearColor(ColorRGBAUChar(0, 0, 0, 255));
    m_Renderer->clear();
    m_Renderer->beginScene();
    // The text comes right after the sprite, whose transform the shared
    // sprite still holds: the glyphs must stand in the text's rectangle.
    for (const Ptr& drawable : {sprite, text, rect, circle, line}) m_Renderer->drawElement(*drawable);
    m_Renderer->endScene();
    const std::wstring file = m_Folder + L"/drawables.bmp";
    ASSERT_TRUE(m_Renderer->saveScreenshot(Filename(file.c_str())));
    Image shot(1, 1);
    ASSERT_TRUE(shot.load(Filename(file.c_str())));
    // Equal widths mean that screenshot pixels can be addressed with the coordinates used for
    // drawing.
    ASSERT_EQ(shot.getWidth(), dx9test::kWindowSize);

    ColorRGBAUChar pixel;
    // The sprite: its 8 x 8 texture scaled onto 64 x 64 pixels.
    ASSERT_TRUE(shot.getPixel(pixel, 42, 42));
    EXPECT_TRUE(isNear(pixel, 0, 200, 0));
    // Column 80 lies between the sprite's right edge at 74 and the text's left edge at 100, so the
    // clear colour must show.
    ASSERT_TRUE(shot.getPixel(pixel, 80, 42));
    EXPECT_TRUE(isDark(pixel));
    // The text stands on more than one line inside its rectangle.
    EXPECT_TRUE(anyLit(shot, 100, 10, 250, 10 + lineHeight - 1));
    // The second line's band: with a line height of 16 the first covers rows 10 to 25 and this one
    // rows 26 to 41.
    EXPECT_TRUE(anyLit(shot, 100, 10 + lineHeight, 250, 10 + 2 * lineHeight - 1));
    // Just below the text's bottom edge at 140 and above the circle's top at 190 - 40 = 150.
    EXPECT_FALSE(anyLit(shot, 100, 141, 250, 145));
    // The rectangle's outline, hollow.
    EXPECT_TRUE(anyNear(shot, 30, 149, 60, 151, 255, 0, 0));
    EXPECT_TRUE(anyNear(shot, 9, 170, 11, 200, 255, 0, 0));
    // The box is inset by 10 pixels on each side of the rectangle.
    EXPECT_FALSE(anyLit(shot, 20, 160, 70, 210));
    // The circle's outline through the point below its centre, no spokes.
    EXPECT_TRUE(anyNear(shot, 168, 228, 172, 231, 0, 0, 255));
    // The leftmost point of the circle, at 170 - 40 = 130.
    EXPECT_TRUE(anyNear(shot, 128, 188, 132, 192, 0, 0, 255));
    EXPECT_FALSE(anyLit(shot, 160, 180, 180, 200));
    // The line.
    EXPECT_TRUE(anyNear(shot, 120, 244, 120, 246, 255, 255, 0));
}

} // namespace
