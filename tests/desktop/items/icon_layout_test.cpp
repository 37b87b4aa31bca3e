// The icon's placement: the glide and the frames it asks for, the mapping
// through the camera views, moves between the spaces, the top bar, the
// back-space stretch, sizes of notes and the view a jump location keeps.
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconGeometry.h"
#include "fund/image/Image.h"
#include "fund/math/Matrix4.h"
#include "fund/object/PropertyTags.h"
#include "renderer/Renderer.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/SpriteBlock.h"
#include "scene/texture/Texture.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using tz2test::HeadlessTarvek;

// An absolute tolerance, fit for the coordinates here, which are mostly around 1. Pixel values
// further down use wider ones.
constexpr float kTolerance = 1e-5f;

class IconLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Tarvek.setUp()); }

    // A file icon of that size at that position, at rest.
    Icon* restingIcon(const tz2::Vector2Float& position, float size)
    {
        Icon* icon = m_Tarvek.makeIcon(L"C:/desktop/a.txt", IconKind::File);
        icon->setSize(size);
        // Target and current size are made equal and the position is jumped to, so no glide is
        // left over. Tests that want motion start it from here.
        icon->setCurrentSize(size);
        icon->jumpToPosition(position);
        return icon;
    }

    // One frame of the glide; answers whether it asked for the next frame.
    bool frame(Icon& icon)
    {
        // The flag is cleared first; otherwise a request left by an earlier call would be taken
        // for this frame's.
        m_Tarvek.animating() = false;
        icon.updateLayout();
        return m_Tarvek.animating();
    }

    // Declared before m_Tarvek so that it outlives it on destruction.
    tz2test::ComScope m_Com;
    HeadlessTarvek m_Tarvek; // renderer 1000 x 500: aspect 2
};

TEST(IconGlide, FactorsPerFrame)
{
    // The factor is the rate divided by the frame rate, at most 0.8: 9 / 60 = 0.15, while 9 / 10 =
    // 0.9 and 19 / 10 = 1.9 are both cut to 0.8, so a slow frame cannot overshoot. A frame rate of
    // 0 gives 0, not a division by zero.
    struct Case {
        const char* name;
        float rate;
        double framesPerSecond;
        float factor;
    } cases[] = {
        {"position at 60 fps", 9.0f, 60.0, 0.15f},
        {"size at 60 fps", 19.0f, 60.0, 19.0f / 60.0f},
        {"removed icon at 60 fps", 5.0f, 60.0, 5.0f / 60.0f},
        {"position at 10 fps, capped", 9.0f, 10.0, 0.8f},
        {"size at 10 fps, capped", 19.0f, 10.0, 0.8f},
        {"frame rate unknown", 9.0f, 0.0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(glideFactor(c.rate, c.framesPerSecond), c.factor);
    }
}

TEST_F(IconLayoutTest, GlideMovesAShareOfTheRemainingWayPerFrame)
{
    struct Case {
        const char* name;
        double framesPerSecond;
        bool removed;
        // The shares are the glide factors: normally the size closes faster than the position, but
        // a removed icon uses the same slower rate for both.
        float positionShare, sizeShare;
    } cases[] = {
        {"60 fps", 60.0, false, 0.15f, 19.0f / 60.0f},
        {"10 fps", 10.0, false, 0.8f, 0.8f},
        {"removed, 60 fps", 60.0, true, 5.0f / 60.0f, 5.0f / 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame rate, the removed flag and the target size have to be in place before
        // setPosition, because that call already runs the one frame that is measured.
        m_Tarvek.framesPerSecond = c.framesPerSecond;
        Icon* icon = restingIcon(tz2::Vector2Float(0.0f, 0.0f), 0.1f);
        icon->setRemoved(c.removed);
        icon->setSize(0.2f);
        icon->setPosition(tz2::Vector2Float(1.0f, 0.5f)); // one frame of the glide
        EXPECT_NEAR(icon->getCurrentPosition().x, c.positionShare, kTolerance);
        EXPECT_NEAR(icon->getCurrentPosition().y, 0.5f * c.positionShare, kTolerance);
        // At 60 fps the size becomes 0.1 + 0.1 * 19 / 60, about 0.1317. That is a single share, so
        // setSize did not advance the glide by itself.
        EXPECT_NEAR(icon->getCurrentSize(), 0.1f + 0.1f * c.sizeShare, kTolerance);
        // Position 1.0 plus half the target size of 0.2. The icon's current position, 0.15 at 60
        // fps, plays no part.
        EXPECT_NEAR(icon->getCentre().x, 1.1f, kTolerance) << "the centre is the target's";
    }
}

// An icon asks for frames while its glide still shows on screen, moving or
// changing size in either direction, whatever the zoom, and stops asking
// once what is left is below a twentieth of its on-screen width.
TEST_F(IconLayoutTest, FramesAreAskedUntilTheIconIsHomeAndNoLonger)
{
    // Zoom times starting size is 0.1 in each row, so the icon starts equally wide on screen and
    // only the handling of the zoom differs.
    struct Case {
        const char* name;
        float zoom;
        float fromSize, toSize;
        bool move; // from (0, 0) to 5 and 3 sizes away
    } cases[] = {
        {"moving at zoom 0.1", 0.1f, 1.0f, 1.0f, true},     {"moving at zoom 1", 1.0f, 0.1f, 0.1f, true},
        {"moving at zoom 10", 10.0f, 0.01f, 0.01f, true},   {"shrinking at zoom 0.1", 0.1f, 1.0f, 0.5f, false},
        {"shrinking at zoom 1", 1.0f, 0.1f, 0.05f, false},  {"shrinking at zoom 10", 10.0f, 0.01f, 0.005f, false},
        {"growing at zoom 10", 10.0f, 0.01f, 0.02f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Tarvek.framesPerSecond = 60.0;
        CameraView& view = m_Tarvek.views().m_DesktopView;
        view.zoomX = view.zoomY = c.zoom;
        Icon* icon = restingIcon(tz2::Vector2Float(0.0f, 0.0f), c.fromSize);
        // Either the position or the size changes, never both, so each kind of motion has to keep
        // the frames coming by itself.
        if (c.move)
            icon->setPosition(tz2::Vector2Float(5.0f * c.toSize, 3.0f * c.toSize));
        else
            icon->setSize(c.toSize);

        int frames = 0;
        for (;; ++frames) {
            // A bound for the endless loop: a glide that kept asking for frames would fail here
            // instead of hanging the test.
            ASSERT_LT(frames, 1000) << "the glide ends";
            // What is left of the glide, on screen, before the frame.
            const float width = icon->getScreenRect().right - icon->getScreenRect().left;
            // These values are read before the frame is run, since the frame moves the icon and
            // would change them.
            const tz2::Vector2Float way = icon->getPosition() - icon->getCurrentPosition();
            const float wayLeft = std::hypot(way.x * c.zoom, way.y * c.zoom);
            const float sizeLeft = std::fabs(icon->getTargetSize() - icon->getCurrentSize()) * c.zoom;
            // The larger of the two remainders decides. An icon 0.1 wide on screen goes on asking
            // while more than 0.005 is left; at 60 fps the way shrinks to 85 percent per frame.
            const bool visible = std::max(wayLeft, sizeLeft) > 0.05f * width;
            const bool asked = frame(*icon);
            // Checked in both directions: a missing request would freeze the icon short of its
            // goal, and a needless one would keep the program drawing.
            ASSERT_EQ(asked, visible) << "frame " << frames << ": " << wayLeft << " " << sizeLeft << " of " << width;
            if (!asked) break;
        }
        // Guards against a glide that was over before it began, for which the loop would have
        // proved nothing.
        EXPECT_GT(frames, 3);
        EXPECT_FALSE(frame(*icon)) << "no longer";
    }
}

TEST_F(IconLayoutTest, ScreenRectanglesThroughTheView)
{
    CameraView& view = m_Tarvek.views().m_DesktopView;
    // A point maps to the screen as (point - offset) * zoom, here (1 - 0.5) * 2 = 1.
    view.zoomX = view.zoomY = 2.0f;
    view.offsetX = view.offsetY = 0.5f;
    Icon* icon = restingIcon(tz2::Vector2Float(1.0f, 1.0f), 0.1f);
    const tz2::RectFloat& rect = icon->getScreenRect();
    // Beyond the right and bottom edges, square on screen (aspect 2).
    EXPECT_NEAR(rect.left, 1.0f, kTolerance);
    EXPECT_NEAR(rect.top, 1.0f, kTolerance);
    // The width is 0.1 * 2 = 0.2. The height is doubled again by the aspect of 2 to 0.4, which
    // makes 200 x 200 pixels on the 1000 x 500 renderer.
    EXPECT_NEAR(rect.right, 1.2f, kTolerance);
    EXPECT_NEAR(rect.bottom, 1.4f, kTolerance);
    EXPECT_EQ(icon->getPictureSprite()->getUVPosSize(), rect);
    // The label: a square three sizes wide just below the picture, of which
    // the sprite covers the rows the text takes, drawn at the square's scale
    // (1000 x 500 renderer pixels).
    const tz2::RectFloat& label = icon->getLabelSprite()->getUVPosSize();
    const tz2::RectInt& cell = icon->getLabelRect();
    ASSERT_EQ(cell.right - cell.left, 256);
    const float rows = static_cast<float>(cell.bottom - cell.top);
    EXPECT_LT(rows, 256.0f) << "one row of text takes less than the square";
    // Three sizes are 0.3 * 2 = 0.6 on screen. Centred on the picture's middle at 1.1, that spans
    // 0.8 to 1.4.
    EXPECT_NEAR(label.left, 0.8f, kTolerance);
    EXPECT_NEAR(label.top, 1.42f, kTolerance);
    EXPECT_NEAR(label.right, 1.4f, kTolerance);
    // The full square would be 1.2 tall for 256 rows; a cell of 64 rows gets a quarter of that,
    // 0.3, so the letters keep their proportions.
    EXPECT_NEAR(label.bottom, 1.42f + 1.2f * rows / 256.0f, kTolerance);
    EXPECT_EQ(icon->getLabelSprite()->getSourceRect(), cell);
    const tz2::Matrix4& matrix = icon->getLabelSprite()->getMatrix();
    // Both scales come to about 2.34 screen pixels per texel, so the text is not distorted. The
    // tolerance of 1 / 256 amounts to one pixel across the label.
    EXPECT_NEAR(matrix(0, 0), 0.6f * 1000.0f / 256.0f, 1.0f / 256.0f);
    EXPECT_NEAR(matrix(1, 1), 1.2f * 500.0f / 256.0f, 1.0f / 256.0f);
    // The translation sits in the fourth row and is in pixels: 800 across and 710 down.
    EXPECT_NEAR(matrix(3, 0), 0.8f * 1000.0f, 1.0f);
    EXPECT_NEAR(matrix(3, 1), 1.42f * 500.0f, 1.0f);
    // The visible screen runs from 0 to 1 and the icon begins exactly at 1, so touching the border
    // from outside is not in view.
    EXPECT_FALSE(icon->isInView());
    // The icon now starts at (1 - 0.8) * 2 = 0.4. No layout is run in between, so the answer
    // follows the view at once.
    view.offsetX = view.offsetY = 0.8f;
    EXPECT_TRUE(icon->isInView());
}

TEST_F(IconLayoutTest, ShortcutArrowSitsInTheBottomLeftCorner)
{
    Icon* link = m_Tarvek.makeIcon(L"C:/desktop/to.lnk", IconKind::File);
    link->setSize(0.14f);
    link->setCurrentSize(0.14f);
    link->jumpToPosition(tz2::Vector2Float(0.0f, 0.0f)); // key-shortcut offset 7
    // The offset divides the size: 0.14 / 7 = 0.02 wide, and 0.04 tall through the aspect. The
    // picture's bottom is at 0.14 * 2 = 0.28, so the arrow's top is at 0.24.
    const tz2::RectFloat& arrow = link->getLinkArrowSprite()->getUVPosSize();
    EXPECT_NEAR(arrow.left, 0.0f, kTolerance);
    EXPECT_NEAR(arrow.right, 0.02f, kTolerance);
    EXPECT_NEAR(arrow.bottom, 0.28f, kTolerance);
    EXPECT_NEAR(arrow.top, 0.24f, kTolerance);
}

TEST_F(IconLayoutTest, ScreenSpaceRoundTripKeepsPositionAndSize)
{
    ViewState& views = m_Tarvek.views();
    // The two views differ in offset and zoom, so a conversion that left one of them out would
    // miss the expected place.
    views.m_DesktopView = CameraView{0.3f, -0.2f, 2.5f, 2.5f};
    views.m_ScreenSpaceView = CameraView{1.0f, 1.0f, 0.5f, 0.5f};
    Icon* icon = restingIcon(tz2::Vector2Float(0.4f, 0.1f), 0.08f);
    // One frame has run, so target and current position now differ and the round trip has to
    // convert each of them.
    icon->setPosition(tz2::Vector2Float(0.5f, 0.2f)); // gliding
    const tz2::Vector2Float position = icon->getPosition(), current = icon->getCurrentPosition();
    const float currentSize = icon->getCurrentSize();

    SceneElements& scene = m_Tarvek.scene();
    // X goes from 0.5 to (0.5 - 0.3) * 2.5 / 0.5 + 1 = 2, and the size from 0.08 to 0.08 * 2.5 /
    // 0.5 = 0.4.
    icon->setScreenSpace(true);
    EXPECT_TRUE(icon->isInScreenSpace());
    EXPECT_EQ(scene.m_pScreenSpace2Block->getRenderables().size(), 1u);
    // The icon must leave its old block as it enters the new one, or it would stand in both spaces
    // at once.
    EXPECT_TRUE(scene.m_pDesktopBlock->getRenderables().empty());
    EXPECT_EQ(scene.m_pScreenSpaceSpriteBlock->getSprites(), std::vector<tz2::Sprite*>{icon->getParticleSprite()});
    // The same place on screen.
    EXPECT_NEAR((icon->getPosition().x - 1.0f) * 0.5f, (position.x - 0.3f) * 2.5f, kTolerance);
    EXPECT_NEAR(icon->getSize() * 0.5f, 0.08f * 2.5f, kTolerance);
    EXPECT_EQ(icon->getSize(), icon->getCurrentSize()) << "no glide of the size";

    // The way back undoes the conversion in floating point, so the values are compared with a
    // tolerance.
    icon->setScreenSpace(false);
    EXPECT_NEAR(icon->getPosition().x, position.x, kTolerance);
    EXPECT_NEAR(icon->getPosition().y, position.y, kTolerance);
    EXPECT_NEAR(icon->getCurrentPosition().x, current.x, kTolerance);
    EXPECT_NEAR(icon->getCurrentPosition().y, current.y, kTolerance);
    EXPECT_NEAR(icon->getSize(), 0.08f, kTolerance);
    EXPECT_NEAR(icon->getCurrentSize(), currentSize, kTolerance);
    EXPECT_EQ(scene.m_pDesktopBlock->getRenderables().size(), 1u);
    EXPECT_TRUE(scene.m_pScreenSpace2Block->getRenderables().empty());
    EXPECT_TRUE(scene.m_pScreenSpaceSpriteBlock->getSprites().empty());
}

TEST_F(IconLayoutTest, SceneItemsTakeMenuOrGroupColoursBetweenSpaces)
{
    // The origin stands for the items whose colours depend on the space: menu colours in the
    // screen space, group colours after the return. The file serves as the counterexample.
    Icon* origin = m_Tarvek.makeIcon(m_Tarvek.themePath(L"origin.png"), IconKind::Origin);
    Icon* file = m_Tarvek.makeIcon(L"C:/desktop/a.txt", IconKind::File);
    origin->setScreenSpace(true);
    file->setScreenSpace(true);
    EXPECT_EQ(origin->getColor(IconColorSlot::Icon), m_Tarvek.colors().m_ColorMenuText);
    EXPECT_EQ(origin->getColor(IconColorSlot::IconMarked), m_Tarvek.colors().m_ColorMenuMarked);
    EXPECT_EQ(file->getColor(IconColorSlot::Icon), m_Tarvek.colors().m_ColorIcon) << "files keep theirs";
    origin->setScreenSpace(false);
    EXPECT_EQ(origin->getColor(IconColorSlot::IconOver), m_Tarvek.colors().m_ColorGroupOver);
}

TEST_F(IconLayoutTest, BackSpaceMovesBlocksAndReusesItsHandles)
{
    Icon* icon = restingIcon(tz2::Vector2Float(0.2f, 0.2f), 0.1f);
    SceneElements& scene = m_Tarvek.scene();
    icon->setBackSpace(true);
    EXPECT_EQ(scene.m_pBackSpaceBlock->getRenderables().size(), 1u);
    EXPECT_TRUE(scene.m_pDesktopBlock->getRenderables().empty());
    tz2::Sprite* handle = icon->getCornerHandleBottomRight();
    // The handles come into being with the move into the back space; the same pointer is compared
    // again further down.
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->getTexture()->getFilename().getFullPath(), m_Tarvek.themePath(L"cornerbr.png"));
    // Unlike a move to the screen space, this one converts nothing: both spaces go through the
    // same view.
    EXPECT_EQ(icon->getPosition().x, 0.2f) << "no coordinates change";
    icon->setBackSpace(false);
    EXPECT_EQ(scene.m_pDesktopBlock->getRenderables().size(), 1u);
    // The second entry must find the old sprite, so leaving the back space may not destroy the
    // handles.
    icon->setBackSpace(true);
    EXPECT_EQ(icon->getCornerHandleBottomRight(), handle) << "the handles are made once";

    Icon* note = m_Tarvek.makeIcon(L"", IconKind::Text);
    note->setBackSpace(true);
    EXPECT_EQ(note->getCornerHandleTopLeft(), nullptr) << "notes have no handles";
}

// A back-space picture of 800 x 600 on a renderer of 1600 x 900 fills the
// desktop view.
TEST(IconBackSpace, StretchToScreenFillsTheView)
{
    tz2test::ComScope com;
    HeadlessTarvek tarvek(HeadlessTarvek::RendererKind::Recording, 1600, 900);
    ASSERT_TRUE(tarvek.setUp());
    // At zoom 0.5 the screen shows 1 / 0.5 = 2 units, starting at the offset (2, 3). These are the
    // size and position expected below.
    tarvek.views().m_DesktopView = CameraView{2.0f, 3.0f, 0.5f, 0.5f};
    Icon* icon = tarvek.makeIcon(L"C:/desktop/photo.png", IconKind::File);
    icon->setBackSpace(true);
    tz2::PtrOf<tz2::Texture> picture = tarvek.getRenderer()->createTexture(std::make_unique<tz2::Image>(800, 600));
    icon->setPicture(picture.get());
    icon->stretchToScreen();
    EXPECT_FLOAT_EQ(icon->getScaleX(), 1.0f);
    // At full width the picture would be (1600 / 900) / (800 / 600) = 1.333 screens tall; times
    // 0.75 that is exactly one screen.
    EXPECT_FLOAT_EQ(icon->getScaleY(), 0.75f);
    EXPECT_FLOAT_EQ(icon->getSize(), 2.0f);
    EXPECT_EQ(icon->getPosition(), tz2::Vector2Float(2.0f, 3.0f));
    // The stretch sets where the icon is to go. Setting the current size and finishing the move
    // bring it there without running frames.
    icon->setCurrentSize(icon->getSize());
    icon->finishMove();
    // The whole screen once the glide ends.
    EXPECT_NEAR(icon->getScreenRect().right, 1.0f, kTolerance);
    EXPECT_NEAR(icon->getScreenRect().bottom, 1.0f, kTolerance);
    EXPECT_NEAR(icon->getBottomRight().y, 3.0f + 2.0f, kTolerance);
    // This gives up the vertical squeeze, after which the picture no longer fits the screen
    // exactly.
    icon->restoreImageAspect();
    EXPECT_FLOAT_EQ(icon->getScaleY(), 1.0f);
}

TEST_F(IconLayoutTest, TopBarButtonsAreDrawnByTheBar)
{
    Icon* button = m_Tarvek.makeIcon(m_Tarvek.themePath(L"undo.png"), IconKind::UndoButton);
    button->getKeyShortcuts() = {'U'};
    button->updateKeyShortcutBadge();
    button->placeOnBar();
    tz2::Node* bar = m_Tarvek.scene().m_pBar.get();
    const auto& drawn = bar->getLinkList(tz2::tags::PropRenderingOperationDraw());
    // The order in the list counts: the picture first and the badge after it, so that the badge is
    // not covered.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn.front().get(), button->getPictureSprite());
    EXPECT_EQ(drawn.back().get(), button->getBadgeSprite());
    EXPECT_TRUE(m_Tarvek.scene().m_pDesktopBlock->getRenderables().empty());
    // In screen units directly.
    button->setSize(0.05f);
    button->setCurrentSize(0.05f);
    button->jumpToPosition(tz2::Vector2Float(0.3f, 0.01f));
    EXPECT_NEAR(button->getScreenRect().left, 0.3f, kTolerance);
    EXPECT_NEAR(button->getScreenRect().right, 0.35f, kTolerance);
}

TEST(IconNote, SizeOfANoteWithoutTextIsZero)
{
    // A note whose label could not be measured (no renderer yet) has no
    // width: its size is 0, never the quotient by that width.
    HeadlessTarvek tarvek;
    // setUp is deliberately not called on this harness, which leaves the label without a renderer
    // to measure it.
    Icon* note = tarvek.makeIcon(L"", IconKind::Text);
    ASSERT_EQ(note->getTextExtents().right - note->getTextExtents().left, 0.0f);
    note->setSize(0.1f);
    note->setCurrentSize(0.1f);
    EXPECT_EQ(note->getTargetSize(), 0.0f);
    EXPECT_EQ(note->getCurrentSize(), 0.0f);
    note->jumpToPosition(tz2::Vector2Float(1.0f, 1.0f));
    // A quotient by the zero width would be infinite or not a number and would spread from the
    // rectangle into the shared scene bounds, so both are checked.
    EXPECT_TRUE(std::isfinite(note->getScreenRect().right));
    EXPECT_TRUE(std::isfinite(tarvek.views().m_SceneBounds.right));
}

TEST_F(IconLayoutTest, NoteSizesFollowTheTextWidth)
{
    Icon* note = m_Tarvek.makeIcon(L"", IconKind::Text);
    const float width = note->getTextExtents().right - note->getTextExtents().left;
    // The width is the divisor below, so it must be above 0 before the quotient is compared.
    ASSERT_GT(width, 0.0f);
    note->setSize(0.1f);
    // For a note the size means its width, and the stored factor is that size divided by the
    // text's width: with a text 4 wide, 0.1 is kept as 0.025, and getSize multiplies it back to
    // 0.1.
    EXPECT_NEAR(note->getTargetSize(), 0.1f / width, kTolerance);
    EXPECT_NEAR(note->getSize(), 0.1f, kTolerance);
    note->setCurrentSize(0.1f);
    note->jumpToPosition(tz2::Vector2Float(0.0f, 0.0f));
    // Half of the width of 0.1, counted from position 0.
    EXPECT_NEAR(note->getCentre().x, 0.05f, kTolerance);
    EXPECT_NEAR(note->getScreenWidth(), 4.0f * (note->getScreenRect().right - note->getScreenRect().left), kTolerance);
}

TEST_F(IconLayoutTest, JumpLocationFliesToItsStoredView)
{
    ViewState& views = m_Tarvek.views();
    views.m_DesktopView = CameraView{1.0f, 2.0f, 0.5f, 0.5f};
    Icon* jumper = m_Tarvek.makeIcon(m_Tarvek.themePath(L"jump.png"), IconKind::Jumper);
    jumper->storeCurrentView();
    EXPECT_FALSE(jumper->isStoredViewScreenSpace());
    // A stored view equal to the current one starts nothing, and the shared camera move must stay
    // untouched.
    EXPECT_FALSE(jumper->flyToStoredView()) << "the view is there already";
    EXPECT_FALSE(views.m_CameraMove.moving);

    // The view has to differ from the stored one before a flight can start.
    views.m_DesktopView = CameraView{0.0f, 0.0f, 1.0f, 1.0f};
    ASSERT_TRUE(jumper->flyToStoredView());
    // A reference into the shared state, not a copy. The flight runs from the current view, offset
    // (0, 0) at zoom 1, to the stored one, offset (1, 2) at zoom 0.5.
    const CameraMove& move = views.m_CameraMove;
    EXPECT_TRUE(move.moving);
    EXPECT_TRUE(move.moveOfSpace);
    EXPECT_FALSE(move.moveSpaceIsScreen);
    EXPECT_EQ(move.moveTargetOffset, tz2::Vector2Float(1.0f, 2.0f));
    EXPECT_EQ(move.moveZoomXTo, 0.5f);
    EXPECT_EQ(move.moveZoomYFrom, 1.0f);
    EXPECT_EQ(move.moveStartOffset, tz2::Vector2Float(0.0f, 0.0f));
    EXPECT_TRUE(move.moveTimer.isRunning());

    Icon* other = m_Tarvek.makeIcon(m_Tarvek.themePath(L"jump.png"), IconKind::Jumper);
    // This view belongs to the screen space, which the last check recognises in the camera move.
    other->setStoredView(true, tz2::Vector2Float(5.0f, 5.0f), 2.0f, 2.0f);
    EXPECT_FALSE(other->flyToStoredView()) << "no flight while a camera move runs";
    // No frames run in this test, so the first flight is ended by hand; the same request that was
    // refused is then accepted.
    views.m_CameraMove.moving = false;
    EXPECT_TRUE(other->flyToStoredView());
    EXPECT_TRUE(views.m_CameraMove.moveSpaceIsScreen);
}

TEST_F(IconLayoutTest, PlacingOutsideTheScreenSpaceExtendsTheSceneBounds)
{
    ViewState& views = m_Tarvek.views();
    // Starting from a small known rectangle makes the growth visible.
    views.m_SceneBounds = tz2::RectFloat(0.0f, 0.0f, 1.0f, 1.0f);
    Icon* icon = restingIcon(tz2::Vector2Float(9.5f, 0.0f), 1.0f);
    // The position is the left edge, so the centre is 9.5 + 0.5 = 10, and five times the size of 1
    // brings the right bound to 15.
    EXPECT_FLOAT_EQ(views.m_SceneBounds.right, 15.0f) << "centre 10 plus 5 sizes";
    // The space has to change before the jump; on the desktop, an icon at x = 100 would push the
    // right bound past 100.
    icon->setScreenSpace(true);
    icon->jumpToPosition(tz2::Vector2Float(100.0f, 0.0f));
    EXPECT_FLOAT_EQ(views.m_SceneBounds.right, 15.0f) << "screen-space icons leave the bounds alone";
}

} // namespace
