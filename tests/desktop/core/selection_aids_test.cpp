// The frame's selection aids, cursor and screen effects as plain functions:
// the cursor mode and sprite, the rubber band, the brush rings, the stroke's
// lines and their pool, the zoom rectangle's parameters, the scene's
// coverage of the view and the world's tint.
#include "desktop/base/SelectionAids.h"
#include "desktop/core/frame/CursorMode.h"
#include "desktop/core/frame/ScreenEffects.h"
#include "scene/graphic/Line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tz2::RectFloat;
using tz2::Vector2Float;
using tz2::Vector4Float;

// The four sides are checked one by one with EXPECT, so a failure reports each wrong side, and the
// text names the table row it belongs to.
void expectRect(const RectFloat& actual, const RectFloat& expected, const std::string& what, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.left, expected.left, tolerance) << what;
    EXPECT_NEAR(actual.top, expected.top, tolerance) << what;
    EXPECT_NEAR(actual.right, expected.right, tolerance) << what;
    EXPECT_NEAR(actual.bottom, expected.bottom, tolerance) << what;
}

// A tolerance of 0 is allowed and asks for exact equality, which fits values that are handed
// through without arithmetic.
void expectVector(const Vector4Float& actual, const Vector4Float& expected, const std::string& what,
                  float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
    EXPECT_NEAR(actual.w, expected.w, tolerance) << what;
}

// ---- Cursor ------------------------------------------------------------------

TEST(CursorModeTest, ButtonsDragsAndTheTopBarChooseTheMode)
{
    // The two results are separate columns because they do not follow from each other. A right
    // press over nothing gives the move cursor without the move button acting, and a middle drag
    // with the button on gives the zoom cursor while it still acts.
    struct Case {
        const char* name;
        CursorModeInput input;
        int mode;
        bool moveActs;
    };
    CursorModeInput moveOn;
    // An icon is hovered on purpose: with the move button on, a plain icon under the pointer does
    // not stop the panning, whereas the move and zoom buttons themselves do.
    moveOn.moveButtonOn = true;
    moveOn.iconHovered = true;
    CursorModeInput moveOnOverZoom = moveOn;
    moveOnOverZoom.hoveredIsMoveOrZoomButton = true;
    CursorModeInput rightOverNothing;
    rightOverNothing.rightDown = true;
    // Over an icon a right press alone does not choose the move cursor. It does so once the press
    // has been consumed by a pan, which the next input adds.
    CursorModeInput rightOverIcon = rightOverNothing;
    rightOverIcon.iconHovered = true;
    CursorModeInput rightPanned = rightOverIcon;
    rightPanned.rightConsumed = true;
    CursorModeInput zoomOn;
    zoomOn.zoomButtonOn = true;
    CursorModeInput zoomOnOverMove = zoomOn;
    zoomOnOverMove.iconHovered = true;
    zoomOnOverMove.hoveredIsMoveOrZoomButton = true;
    CursorModeInput zoomRect;
    zoomRect.zoomRect = true;
    CursorModeInput middle;
    middle.middleDrag = true;
    CursorModeInput zoomWinsOverMove = moveOn;
    // Both conditions hold at once here, so the result shows the order in which they are tested:
    // zoom first.
    zoomWinsOverMove.middleDrag = true;
    const Case cases[] = {
        {"at rest", CursorModeInput(), CursorNormal, false},
        {"move button on", moveOn, CursorMove, true},
        {"move button on over the zoom button", moveOnOverZoom, CursorNormal, false},
        {"right press over nothing", rightOverNothing, CursorMove, false},
        {"right press over an icon, not moved", rightOverIcon, CursorNormal, false},
        {"right press over an icon, panned", rightPanned, CursorMove, false},
        {"zoom button on", zoomOn, CursorZoom, false},
        {"zoom button on over the move button", zoomOnOverMove, CursorNormal, false},
        {"zoom rectangle", zoomRect, CursorZoom, false},
        {"middle drag", middle, CursorZoom, false},
        {"zoom wins over move", zoomWinsOverMove, CursorZoom, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseCursorMode(c.input), c.mode) << c.name;
        EXPECT_EQ(moveButtonActs(c.input), c.moveActs) << c.name;
    }
}

TEST(CursorModeTest, TheSpriteShowsThePictureOfTheModeOrLeavesTheSystemCursor)
{
    // Renderer 1000 x 500, pointer in the middle.
    const float w = 1000.0f;
    const float h = 500.0f;
    CursorSpriteInput base;
    base.rendererWidth = 1000;
    base.rendererHeight = 500;
    base.pointer = Vector2Float(0.5f, 0.5f);
    struct Case {
        const char* name;
        CursorSpriteInput input;
        bool setsPicture;
        CursorPicture picture;
        bool systemCursor;
        RectFloat rect;
    };
    // The sizes are in pixels and each axis is divided by its own side, so a square picture has
    // unequal normalized sides: 21 pixels are 0.021 across and 0.042 down. This one hangs from the
    // pointer by its top left corner.
    const RectFloat plain(0.5f, 0.5f, 0.5f + 21 / w, 0.5f + 21 / h);
    // This picture is 30 pixels wide and centred on the pointer: 0.485 to 0.515 across and 0.47 to
    // 0.53 down.
    const RectFloat moving(0.5f - 15 / w, 0.5f - 15 / h, 0.5f + 15 / w, 0.5f + 15 / h);
    // This one is 27 pixels wide with the pointer a third of the way in, 9 pixels from its left
    // and top: 0.491 to 0.518 across and 0.482 to 0.536 down.
    const RectFloat zooming(0.5f - 9 / w, 0.5f - 9 / h, 0.5f + 18 / w, 0.5f + 18 / h);

    CursorSpriteInput normal = base;
    CursorSpriteInput panned = base;
    panned.mode = CursorMove;
    panned.rightConsumed = true;
    CursorSpriteInput moveButton = base;
    moveButton.mode = CursorMove;
    moveButton.moveButtonOn = true;
    // The move button is on but the pointer is over the undo button: the
    // system cursor, so that the button can be clicked.
    CursorSpriteInput moveOverUndo = moveButton;
    moveOverUndo.hoveredIsBarButton = true;
    // The mode says move, but neither a pan nor the move button stands behind it, so no picture is
    // set and the system cursor stays.
    CursorSpriteInput rightUnmoved = base;
    rightUnmoved.mode = CursorMove;
    CursorSpriteInput middlePress = base;
    middlePress.mode = CursorZoom;
    middlePress.middleUnmoved = true;
    // Holding icons turns the middle press from the loop into the scale picture, and the right
    // button on top of that turns it back.
    CursorSpriteInput scaling = middlePress;
    scaling.iconDrag = true;
    CursorSpriteInput scalingWithRight = scaling;
    scalingWithRight.rightDown = true;
    CursorSpriteInput zoomButton = base;
    zoomButton.mode = CursorZoom;
    zoomButton.zoomButtonOn = true;
    CursorSpriteInput zoomOverAbout = zoomButton;
    zoomOverAbout.hoveredIsBarButton = true;
    // The held pixel (100, 50) is (0.1, 0.1) of the renderer, while the pointer field still says
    // (0.5, 0.5). The picture must stand at the held place.
    CursorSpriteInput held = panned;
    held.pointerHeld = true;
    held.heldPointer = tz2::Vector2Int(100, 50);

    const Case cases[] = {
        {"normal", normal, true, CursorPicture::Normal, true, plain},
        {"panned", panned, true, CursorPicture::Transform, false, moving},
        {"move button", moveButton, true, CursorPicture::Transform, false, moving},
        {"move button over the undo button", moveOverUndo, false, CursorPicture::Normal, true, plain},
        {"right press not moved", rightUnmoved, false, CursorPicture::Normal, true, plain},
        {"middle press", middlePress, true, CursorPicture::Loop, false, zooming},
        {"middle press holding icons", scaling, true, CursorPicture::Scale, false, zooming},
        {"... with the right button", scalingWithRight, true, CursorPicture::Loop, false, zooming},
        {"zoom button", zoomButton, true, CursorPicture::Loop, false, zooming},
        {"zoom button over the about button", zoomOverAbout, false, CursorPicture::Normal, true, plain},
        {"held pointer", held, true, CursorPicture::Transform, false,
         RectFloat(0.1f - 15 / w, 0.1f - 15 / h, 0.1f + 15 / w, 0.1f + 15 / h)},
    };
    for (const Case& c : cases) {
        const CursorSprite sprite = placeCursorSprite(c.input);
        EXPECT_EQ(sprite.setsPicture, c.setsPicture) << c.name;
        // When no picture is set the Normal in the table is just a filler, so the picture is
        // compared only when the sprite claims to set one. The rectangle is checked in both cases.
        if (c.setsPicture) {
            EXPECT_EQ(sprite.picture, c.picture) << c.name;
        }
        EXPECT_EQ(sprite.systemCursorVisible, c.systemCursor) << c.name;
        expectRect(sprite.rect, c.rect, c.name, 1e-6f);
    }
}

// ---- Rubber band and brush ---------------------------------------------------------

TEST(SelectionAidsTest, TheRubberBandIsTheSameForEveryDragDirection)
{
    // Renderer 1000 x 500; view offset (2, 1), zoom (0.5, 0.25): one scene
    // unit is 500 pixels across and 125 down.
    ViewToPixels mapping;
    // A scene point becomes a pixel as (point - offset) * zoom * size. For the corner (2.4, 1.8)
    // that is 0.4 * 0.5 * 1000 = 200 across and 0.8 * 0.25 * 500 = 100 down. The zooms differ so
    // that mixed up axes are noticed.
    mapping.view = CameraView{2.0f, 1.0f, 0.5f, 0.25f};
    mapping.width = 1000;
    mapping.height = 500;
    // The corners (200, 100) and (600, 400) in pixels, (2.4, 1.8) and
    // (3.2, 4.2) in scene units.
    const Vector2Float sceneA(2.4f, 1.8f);
    const Vector2Float sceneB(3.2f, 4.2f);
    // The two mixed points take x from one corner and y from the other, which gives the remaining
    // two corners of the same rectangle.
    const Vector2Float sceneMixed1(2.4f, 4.2f);
    const Vector2Float sceneMixed2(3.2f, 1.8f);
    // The start is a scene point and the pointer a pixel, as the function takes them. Each row
    // pairs opposite corners, so all four rows must give one and the same band.
    struct Case {
        const char* name;
        Vector2Float start;
        tz2::Vector2Int pointer;
    };
    const Case cases[] = {
        {"top left to bottom right", sceneA, {600, 400}},
        {"bottom right to top left", sceneB, {200, 100}},
        {"bottom left to top right", sceneMixed1, {600, 100}},
        {"top right to bottom left", sceneMixed2, {200, 400}},
    };
    for (const Case& c : cases) {
        // The same pointer is passed twice, normalized and in pixels, and the two must describe
        // one place, or the scene and the pixel rectangles would not match.
        const Vector2Float normalized(c.pointer.x / 1000.0f, c.pointer.y / 500.0f);
        const RubberBand band = rubberBand(c.start, normalized, c.pointer, mapping);
        expectRect(band.outer, RectFloat(200, 100, 600, 400), std::string(c.name) + ": rect1", 1e-2f);
        // The inner rectangle lies one pixel inside the outer one on all sides. It depends on the
        // corners being sorted first: with left and right swapped, the one pixel would widen it
        // instead.
        expectRect(band.inner, RectFloat(201, 101, 599, 399), std::string(c.name) + ": rect2", 1e-2f);
        // The selection is in scene units and sorted as well, left below right and top below
        // bottom, whichever way the drag went.
        expectRect(band.selection, RectFloat(2.4f, 1.8f, 3.2f, 4.2f), std::string(c.name) + ": selection");
    }
}

// The rows set the tool, the hovered icon, the running stroke and the gesture menu against each
// other. A hovered icon hides the waiting brush but not a running one, while the menu hides even
// that.
TEST(SelectionAidsTest, TheBrushRingsFollowThePointerWhileTheBrushIsTheTool)
{
    BrushRingsInput waiting;
    waiting.brushTool = true;
    waiting.radius = 40.0f;
    waiting.pointerPixel = Vector2Float(300.0f, 200.0f);
    BrushRingsInput selecting = waiting;
    selecting.brushSelecting = true;
    selecting.iconHovered = true; // a running brush shows over icons too
    BrushRingsInput overIcon = waiting;
    overIcon.iconHovered = true;
    // This starts from the running brush, which shows over icons, so the menu is the only thing
    // left that can hide the rings.
    BrushRingsInput menuShown = selecting;
    menuShown.gestureMenuShown = true;
    BrushRingsInput otherTool = waiting;
    otherTool.brushTool = false;
    struct Case {
        const char* name;
        BrushRingsInput input;
        bool shown;
        // The outer colour tells waiting (grey) from selecting (black). It is not looked at in the
        // rows that show nothing.
        tz2::ColorRGBAUChar outer;
    };
    const Case cases[] = {
        {"waiting", waiting, true, tz2::ColorRGBAUChar(130, 130, 130, 255)},
        {"selecting", selecting, true, tz2::ColorRGBAUChar(0, 0, 0, 255)},
        {"waiting over an icon", overIcon, false, {}},
        {"gesture menu shown", menuShown, false, {}},
        {"another tool", otherTool, false, {}},
    };
    for (const Case& c : cases) {
        const BrushRings rings = brushRings(c.input);
        if (c.shown) {
            EXPECT_FLOAT_EQ(rings.outer.radius, 40.0f) << c.name;
            EXPECT_FLOAT_EQ(rings.inner.radius, 40.0f) << c.name;
            EXPECT_EQ(rings.outer.centre, Vector2Float(300.0f, 200.0f)) << c.name;
            // The inner ring has the same radius and is moved by one pixel on both axes, so it is
            // not a smaller circle in spite of its name.
            EXPECT_EQ(rings.inner.centre, Vector2Float(301.0f, 201.0f)) << c.name;
            EXPECT_TRUE(rings.outer.setsColor && rings.outer.color == c.outer) << c.name;
            EXPECT_TRUE(rings.inner.setsColor && rings.inner.color == tz2::ColorRGBAUChar(255, 255, 255, 255))
                << c.name;
        } else {
            // Hidden rings are expressed as radius 0 at the origin with no colour set, so a caller
            // that applies a colour only when setsColor is true keeps the old one.
            EXPECT_EQ(rings.outer.radius, 0.0f) << c.name;
            EXPECT_EQ(rings.inner.radius, 0.0f) << c.name;
            EXPECT_EQ(rings.outer.centre, Vector2Float(0.0f, 0.0f)) << c.name;
            EXPECT_FALSE(rings.outer.setsColor || rings.inner.setsColor) << c.name;
        }
    }
}

// ---- Stroke lines ------------------------------------------------------------------

class StrokeLinesTest : public ::testing::Test {
protected:
    // Just the renderer's size is set and the view keeps its defaults. The points of a stroke are
    // multiplied by this size: (0.1, 0.2) becomes the pixel (100, 100).
    StrokeLinesTest()
    {
        m_Mapping.width = 1000;
        m_Mapping.height = 500;
    }

    // Two callbacks are nested here. showStrokeLines calls the outer one when it needs another
    // line; that asks the pool, and the pool calls the inner one when it has none to give.
    // Counting and adding to the scene sit in the inner one, so m_iMade and m_Scene grow together.
    void show(const std::vector<Vector2Float>& stroke)
    {
        showStrokeLines(stroke, m_Mapping, m_Shown, m_Pool, [this] {
            return m_Pool.take([this] {
                ++m_iMade;
                tz2::PtrOf<tz2::Line> line = tz2::makePtr<tz2::Line>();
                m_Scene.push_back(line); // what the "lines" node holds
                return line;
            });
        });
    }

    // The points run evenly from 0 to just below 1 at half height: four points lie at 0, 0.25, 0.5
    // and 0.75. With 0 points the loop does not run, so nothing is divided by zero.
    static std::vector<Vector2Float> strokeOf(size_t points)
    {
        std::vector<Vector2Float> stroke;
        for (size_t i = 0; i < points; ++i) stroke.emplace_back(float(i) / float(points), 0.5f);
        return stroke;
    }

    // The count goes over all lines ever made and not over m_Shown, so a line that went back to
    // the pool while still visible would be caught.
    int visibleLines() const
    {
        int visible = 0;
        for (const tz2::PtrOf<tz2::Line>& line : m_Scene) visible += line->isVisible() ? 1 : 0;
        return visible;
    }

    ViewToPixels m_Mapping;
    LinePool m_Pool;
    // This holds the lines of the current stroke in order, one for each segment, and is kept
    // between calls so that the next stroke can reuse them.
    std::vector<tz2::PtrOf<tz2::Line>> m_Shown;
    std::vector<tz2::PtrOf<tz2::Line>> m_Scene;
    int m_iMade = 0;
};

TEST_F(StrokeLinesTest, ALongStrokeMakesEachLineOnceAndTheSceneGrowsOnlyWithThePool)
{
    show({Vector2Float(0.1f, 0.2f), Vector2Float(0.3f, 0.4f), Vector2Float(0.5f, 0.2f)});
    // Three points make two segments, and the second starts where the first ends.
    ASSERT_EQ(m_Shown.size(), 2u);
    EXPECT_EQ(m_Shown[0]->getStartPoint(), Vector2Float(100.0f, 100.0f));
    EXPECT_EQ(m_Shown[0]->getEndPoint(), Vector2Float(300.0f, 200.0f));
    EXPECT_EQ(m_Shown[1]->getStartPoint(), Vector2Float(300.0f, 200.0f));
    EXPECT_EQ(m_Shown[1]->getEndPoint(), Vector2Float(500.0f, 100.0f));
    EXPECT_EQ(m_iMade, 2);

    // The stroke grows point by point, as a drag draws it: each frame shows
    // all its segments again, and only a segment more than ever before makes
    // a line.
    std::vector<Vector2Float> stroke = strokeOf(2000);
    // The strokes have 3, 100, 197 and so on up to 1943 points, so the full 2000 are left for the
    // calls after the loop.
    for (size_t points = 3; points <= 2000; points += 97) {
        show(std::vector<Vector2Float>(stroke.begin(), stroke.begin() + points));
        EXPECT_EQ(m_Shown.size(), points - 1);
        // At 3 points the two lines made above are enough and none is added. At 100 points 99
        // lines are needed, so 97 new ones join the first two.
        EXPECT_EQ(m_iMade, int(std::max<size_t>(points - 1, 2)));
        EXPECT_EQ(visibleLines(), int(points - 1));
    }
    show(stroke);
    // Showing the same stroke twice must not make a line: 2000 points need 1999 lines, and the
    // first of the two calls has made them.
    show(stroke);
    EXPECT_EQ(m_iMade, 1999);
    EXPECT_EQ(m_Scene.size(), 1999u);
    // All lines are in use, so none waits in the pool.
    EXPECT_EQ(m_Pool.size(), 0u);

    // A shorter stroke hides the lines it does not need; they wait in the pool.
    show(strokeOf(11));
    EXPECT_EQ(m_Shown.size(), 10u);
    EXPECT_EQ(visibleLines(), 10);
    EXPECT_EQ(m_Pool.size(), 1989u);
    EXPECT_EQ(m_iMade, 1999);
}

// A stroke below two points has no segment and is passed over, which also means that it does not
// clear what was shown. The three lines of the four points stay visible, and whoever wants them
// gone cannot rely on an empty stroke.
TEST_F(StrokeLinesTest, AStrokeOfOnePointLeavesTheLinesAsTheyAre)
{
    show(strokeOf(4));
    show({Vector2Float(0.9f, 0.9f)});
    show({});
    EXPECT_EQ(m_Shown.size(), 3u);
    EXPECT_EQ(visibleLines(), 3);
    EXPECT_EQ(m_iMade, 3);
}

TEST(LinePoolTest, TheFirstLineGivenBackIsTheFirstTaken)
{
    LinePool pool;
    const tz2::PtrOf<tz2::Line> a = tz2::makePtr<tz2::Line>();
    const tz2::PtrOf<tz2::Line> b = tz2::makePtr<tz2::Line>();
    pool.give(a);
    pool.give(b);
    // A null line is ignored; were it stored, the size would be 3 and a later take would hand out
    // null.
    pool.give(nullptr);
    EXPECT_EQ(pool.size(), 2u);
    int made = 0;
    const auto make = [&made] {
        ++made;
        return tz2::makePtr<tz2::Line>();
    };
    // The pool works as a queue: a went in first and comes out first. While it holds lines the
    // maker is not called, as the count of 0 below shows.
    EXPECT_EQ(pool.take(make), a);
    EXPECT_EQ(pool.take(make), b);
    EXPECT_EQ(made, 0);
    const tz2::PtrOf<tz2::Line> fresh = pool.take(make);
    EXPECT_TRUE(fresh && fresh != a && fresh != b);
    EXPECT_EQ(made, 1);
    // The pool is empty again, because a freshly made line is handed out and not kept. With no
    // maker given, the answer is null, so a caller has to expect that.
    EXPECT_EQ(pool.take(LinePool::MakeLine()), nullptr);
}

// ---- Screen effects ------------------------------------------------------------------

TEST(ScreenEffectsTest, TheZoomRectangleGoesToThePassOfItsDirection)
{
    const float rect[4] = {0.1f, 0.2f, 0.6f, 0.7f};
    const Vector4Float stored(0.1f, 0.2f, 0.6f, 0.7f);
    // The whole view, (0, 0) to (1, 1), is what a pass gets when the rectangle is not meant for
    // it.
    const Vector4Float whole(0.0f, 0.0f, 1.0f, 1.0f);
    struct Case {
        const char* name;
        bool active;
        int direction;
        Vector4Float zoomIn;
        Vector4Float zoomOut;
    };
    // Direction 0 goes to the zoom-in pass and 2 to the zoom-out pass, while 1 goes to neither.
    // The second row has a direction but no active rectangle and shows that the direction alone
    // changes nothing.
    const Case cases[] = {
        {"no zoom rectangle", false, 0, whole, whole}, {"no zoom rectangle, direction 2", false, 2, whole, whole},
        {"zoom in", true, 0, stored, whole},           {"zoom out", true, 2, whole, stored},
        {"vertical zoom", true, 1, whole, whole},
    };
    for (const Case& c : cases) {
        const ZoomRectParams params = zoomRectParams(c.active, c.direction, rect);
        expectVector(params.zoomIn, c.zoomIn, std::string(c.name) + ": zoom in", 0.0f);
        expectVector(params.zoomOut, c.zoomOut, std::string(c.name) + ": zoom out", 0.0f);
    }
    // The colour's own alpha of 7 must be dropped: the result has alpha 1. The other parts are
    // divided by 255, so 51 becomes 0.2.
    expectVector(opaqueColorParam(tz2::ColorRGBAUChar(255, 51, 0, 7)), Vector4Float(1.0f, 0.2f, 0.0f, 1.0f),
                 "disabled colour");
    const tz2::ColorRGBAFloat clear = clearColor(tz2::ColorRGBAUChar(255, 51, 0, 255));
    EXPECT_FLOAT_EQ(clear.r, 1.0f);
    EXPECT_FLOAT_EQ(clear.g, 0.2f);
    EXPECT_FLOAT_EQ(clear.b, 0.0f);
    EXPECT_FLOAT_EQ(clear.a, 1.0f);
}

TEST(ScreenEffectsTest, TheWorldIsTintedAsTheSceneShrinksInTheView)
{
    // The disabled colour (51, 102, 204) is (0.2, 0.4, 0.8).
    const tz2::ColorRGBAUChar disabled(51, 102, 204, 255);
    const CameraView unit{0.0f, 0.0f, 1.0f, 1.0f};
    struct Case {
        const char* name;
        tz2::RectFloat bounds;
        CameraView view;
        Vector4Float coverage;
        float blend; // 0 white, 1 the disabled colour
    };
    // In these rows the tint follows the covered width w, right minus left: none from 0.4 upwards,
    // full from 0.25 downwards and a straight line between. For w = 0.3 that is (0.4 - 0.3) / (0.4
    // - 0.25) = 0.667. The first row also shows that coverage is cut to 0 to 1, since its bounds
    // reach from -1 to 2.
    const Case cases[] = {
        {"the whole scene in view with room to spare", {-1.0f, -1.0f, 2.0f, 2.0f}, unit, {0, 0, 1, 1}, 0.0f},
        {"w = 0.4", {0.3f, 0.1f, 0.7f, 0.9f}, unit, {0.3f, 0.1f, 0.7f, 0.9f}, 0.0f},
        {"w = 0.3", {0.3f, 0.1f, 0.6f, 0.9f}, unit, {0.3f, 0.1f, 0.6f, 0.9f}, 0.6666667f},
        {"w = 0.25", {0.5f, 0.5f, 0.75f, 0.9f}, unit, {0.5f, 0.5f, 0.75f, 0.9f}, 1.0f},
        {"w = 0.1", {0.5f, 0.5f, 0.6f, 0.6f}, unit, {0.5f, 0.5f, 0.6f, 0.6f}, 1.0f},
        // Offset (10, 20), zoom (0.5, 0.25): the view shows [10, 12] x [20, 24].
        {"a moved and zoomed view",
         {11.0f, 21.0f, 11.5f, 23.0f},
         {10.0f, 20.0f, 0.5f, 0.25f},
         {0.5f, 0.25f, 0.75f, 0.75f},
         1.0f},
    };
    for (const Case& c : cases) {
        // Coverage is (bounds - offset) * zoom. In the moved view the left side is (11 - 10) * 0.5
        // = 0.5 and the right side (11.5 - 10) * 0.5 = 0.75, so the width is 0.25 and the tint is
        // full.
        const Vector4Float coverage = sceneCoverage(c.bounds, c.view);
        expectVector(coverage, c.coverage, std::string(c.name) + ": coverage");
        const Vector4Float tint = worldTint(coverage, disabled);
        // Each part goes from white towards the disabled colour by the blend. At 0.667 red is 1 -
        // 0.8 * 0.667 = 0.467, green 0.6 and blue 0.867, while alpha stays 1.
        const Vector4Float expected(1.0f + (0.2f - 1.0f) * c.blend, 1.0f + (0.4f - 1.0f) * c.blend,
                                    1.0f + (0.8f - 1.0f) * c.blend, 1.0f);
        expectVector(tint, expected, std::string(c.name) + ": tint", 1e-3f);
    }
}

} // namespace
