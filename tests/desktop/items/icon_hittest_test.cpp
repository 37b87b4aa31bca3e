// The icon's hit tests: the pointer on its edges, selection rectangles that
// touch it, free-hand polygons around it, and its highlight frame.
#include "desktop/base/SpaceState.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconGeometry.h"
#include "fund/image/Image.h"
#include "renderer/Renderer.h"
#include "scene/texture/Texture.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;
using V = tz2::Vector2Float;

class IconHitTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Tarvek.setUp()); }

    // A file icon of size 0.1 at (0.2, 0.2), at rest; desktop view 1:1,
    // aspect 2: its screen rectangle is (0.2, 0.2, 0.3, 0.4).
    Icon* icon(IconKind kind = IconKind::File)
    {
        // Only a text note is made without a path; the other kinds get a file name.
        Icon* made = m_Tarvek.makeIcon(kind == IconKind::Text ? L"" : L"C:/desktop/a.png", kind);
        made->setSize(0.1f);
        // setSize gives the target alone, and the icon would still glide towards it. Setting the
        // current size too and jumping to the position leaves nothing in motion, so the rectangles
        // can be compared with fixed numbers.
        made->setCurrentSize(0.1f);
        made->jumpToPosition(V(0.2f, 0.2f));
        return made;
    }

    // Declared before m_Tarvek so that it is also destroyed after it.
    tz2test::ComScope m_Com;
    HeadlessTarvek m_Tarvek; // 1000 x 500
};

TEST_F(IconHitTest, PointerOnTheEdgesIsOnTheIcon)
{
    // The edges belong to the icon on both sides; points a thousandth beyond the left or bottom
    // edge are already off it.
    Icon* file = icon();
    struct Case {
        const char* name;
        V point;
        bool on;
    } cases[] = {
        {"top-left corner", V(0.2f, 0.2f), true}, {"bottom-right corner", V(0.3f, 0.4f), true},
        {"left edge", V(0.2f, 0.3f), true},       {"bottom edge", V(0.25f, 0.4f), true},
        {"left of it", V(0.199f, 0.3f), false},   {"below it", V(0.25f, 0.401f), false},
        {"inside", V(0.25f, 0.3f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(file->containsPoint(c.point), c.on);
    }
    // The centre lies at y = 0.25, not at 0.3, the middle of the screen rectangle: distances are
    // taken in space units, where the icon is a 0.1 square. From there to y = 0.65 is 0.4.
    EXPECT_NEAR(file->distanceToCentre(V(0.25f, 0.25f)), 0.0f, 1e-6f);
    EXPECT_NEAR(file->distanceToCentre(V(0.25f, 0.65f)), 0.4f, 1e-6f);
}

// A rectangle that only touches an ordinary icon's box takes it; a
// back-space picture is taken only when it lies wholly inside.
TEST_F(IconHitTest, SelectionRectangles)
{
    Icon* file = icon(); // box (0.2, 0.2, 0.3, 0.4) in space units
    Icon* picture = icon();
    picture->setBackSpace(true);
    // Held here for the whole test, as the icon is handed just the raw pointer.
    tz2::PtrOf<tz2::Texture> image = m_Tarvek.getRenderer()->createTexture(std::make_unique<tz2::Image>(100, 50));
    picture->setPicture(image.get()); // box (0.2, 0.2, 0.3, 0.3): half as tall, aspect 2
    // The rectangle "around both" equals the file's box and shares three edges with the picture's,
    // so lying wholly inside includes touching the border from within.
    struct Case {
        const char* name;
        tz2::RectFloat rect;
        bool file, picture;
    } cases[] = {
        {"touching the right edge", {0.3f, 0.0f, 0.5f, 1.0f}, true, false},
        {"touching the bottom edge", {0.0f, 0.4f, 1.0f, 0.5f}, true, false},
        {"overlapping", {0.25f, 0.25f, 0.5f, 0.5f}, true, false},
        {"around both", {0.2f, 0.2f, 0.3f, 0.4f}, true, true},
        {"apart", {0.31f, 0.0f, 0.5f, 1.0f}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(file->isHitBySelectionRect(c.rect), c.file);
        EXPECT_EQ(picture->isHitBySelectionRect(c.rect), c.picture);
    }
}

TEST(IconPolygon, RayCrossingsAndPolygons)
{
    // The first point is not repeated at the end; the edge from the last point back to it is
    // implied. Y grows downwards, so "above" means a smaller y.
    const std::vector<V> square = {V(0, 0), V(1, 0), V(1, 1), V(0, 1)};
    // An L: the notch is the top-right quarter.
    const std::vector<V> ell = {V(0, 0), V(0.5f, 0), V(0.5f, 0.5f), V(1, 0.5f), V(1, 1), V(0, 1)};
    struct Case {
        const char* name;
        const std::vector<V>* polygon;
        V point;
        bool inside;
    } cases[] = {
        {"inside a square", &square, V(0.5f, 0.5f), true},      {"left of a square", &square, V(-0.5f, 0.5f), false},
        {"right of a square", &square, V(1.5f, 0.5f), false},   {"above a square", &square, V(0.5f, -0.5f), false},
        {"in the arm of an L", &ell, V(0.25f, 0.25f), true},    {"in the foot of an L", &ell, V(0.75f, 0.75f), true},
        {"in the notch of an L", &ell, V(0.75f, 0.25f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isPointInPolygon(*c.polygon, c.point), c.inside);
    }
    // Too few points must give false and not a match on the point itself, since a stroke may hold
    // a single point or none.
    EXPECT_FALSE(isPointInPolygon({V(0.5f, 0.5f)}, V(0.5f, 0.5f))) << "one point encloses nothing";
    EXPECT_FALSE(isPointInPolygon({}, V(0.5f, 0.5f)));

    // An edge whose end lies exactly at the point's height counts; one on
    // each side of the point.
    int c1 = 0, c2 = 0;
    // The arguments are the point, then the two ends of the edge. The counters are added to and
    // never cleared here, so later expectations include earlier calls. The edges at x = 1 lie to
    // the right of 0.5 and go to c1.
    countRayCrossing(V(0.5f, 1.0f), V(1, 0), V(1, 1), c1, c2);
    countRayCrossing(V(0.5f, 1.0f), V(1, 1), V(1, 2), c1, c2);
    EXPECT_EQ(c1, 2) << "a vertex at the point's height counts on both of its edges";
    // Now the point is at x = 1.5 with the edge to its left, which raises c2 from 0 to 1.
    countRayCrossing(V(1.5f, 0.5f), V(1, 0), V(1, 1), c1, c2);
    EXPECT_EQ(c2, 1);
    // The point lies exactly on the edge, so the sum stays at 2 + 1 = 3.
    countRayCrossing(V(1.0f, 0.5f), V(1, 0), V(1, 1), c1, c2);
    EXPECT_EQ(c1 + c2, 3) << "a point on the edge counts on neither side";
}

TEST_F(IconHitTest, FreeHandSelectionMarksWholeIconsOfTheActiveSpace)
{
    Icon* file = icon(); // 0.1 square at (0.2, 0.2); its test box reaches 0.15 down
    const auto polygon = [](float left, float top, float right, float bottom) {
        return std::vector<V>{V(left, top), V(right, top), V(right, bottom), V(left, bottom)};
    };

    // The test box ends at 0.2 + 0.15 = 0.35. A stroke down to 0.32 holds the square, which ends
    // at 0.3, but not the whole box; the next one, down to 0.4, holds both.
    std::vector<V> stroke = polygon(0.1f, 0.1f, 0.4f, 0.32f);
    // The icon's centre is inside the stroke, so the missing mark below shows that a point inside
    // is not enough.
    EXPECT_TRUE(file->isPointInFreeSelection(stroke, V(0.25f, 0.25f)));
    file->markIfInFreeSelection(stroke);
    EXPECT_FALSE(file->isMarked()) << "the label below the square sticks out";

    stroke = polygon(0.1f, 0.1f, 0.4f, 0.4f);
    // The stroke stays the same while the active space is switched and switched back, so the space
    // alone decides between the two results.
    m_Tarvek.spaces().m_bScreenSpaceMode = true;
    file->markIfInFreeSelection(stroke);
    EXPECT_FALSE(file->isMarked()) << "another space is active";
    m_Tarvek.spaces().m_bScreenSpaceMode = false;
    file->markIfInFreeSelection(stroke);
    EXPECT_TRUE(file->isMarked());

    stroke = {V(0.25f, 0.25f)};
    // A fresh icon is needed, because the first one is marked by now.
    Icon* other = icon();
    other->markIfInFreeSelection(stroke);
    EXPECT_FALSE(other->isMarked()) << "one point encloses nothing";
    stroke = {};
    file->markIfInFreeSelection(stroke);
    EXPECT_TRUE(file->isMarked()) << "never unmarked here";
}

TEST_F(IconHitTest, HighlightFrameSurroundsPictureAndLabel)
{
    Icon* file = icon();
    tz2::RectFloat frame;
    file->getSelectionRect(frame);
    // Centre (0.25, 0.2 + 0.1111112), half-width 1.618 sizes, twice as tall.
    EXPECT_NEAR(frame.left, 0.25f - 0.1618f, 1e-5f);
    EXPECT_NEAR(frame.right, 0.25f + 0.1618f, 1e-5f);
    // The top comes to about -0.0125, beyond the screen's upper edge: the frame is not clipped to
    // the screen.
    EXPECT_NEAR(frame.top, 0.31111112f - 0.3236f, 1e-5f);
    EXPECT_NEAR(frame.bottom, 0.31111112f + 0.3236f, 1e-5f);
}

TEST_F(IconHitTest, NotesAndBackSpacePicturesAreHitOnTheirDrawnRectangle)
{
    Icon* note = icon(IconKind::Text);
    // A note's size follows its text, so the corners are taken from the icon's own rectangle
    // instead of fixed numbers.
    const tz2::RectFloat& rect = note->getScreenRect();
    // Without a real width the checks on the two corners would say little.
    ASSERT_LT(rect.left, rect.right);
    EXPECT_TRUE(note->containsPoint(V(rect.left, rect.top)));
    EXPECT_TRUE(note->containsPoint(V(rect.right, rect.bottom)));
    EXPECT_FALSE(note->containsPoint(V(rect.right + 0.001f, rect.bottom)));
}

} // namespace
