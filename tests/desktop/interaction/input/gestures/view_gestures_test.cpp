// The gestures that change a view or one picture, each driven through its
// own interface with the recording desk and no window: the right button's
// pan, the middle button's drag and the resize of a back-space picture by a
// corner handle. The
// router's and the bound handlers' paths stay covered by mouse_buttons_test,
// pointer_move_test and the PointerInput tests.
#include "desktop/base/CameraView.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/DragGeometry.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/RecordingInputDesk.h"
#include "desktop/interaction/input/gestures/MiddleDragGesture.h"
#include "desktop/interaction/input/gestures/PanGesture.h"
#include "desktop/interaction/input/gestures/PictureResizeGesture.h"
#include "desktop/items/Icon.h"

#include <gtest/gtest.h>

namespace {

using V = tz2::Vector2Float;
using Px = tz2::Vector2Int;
constexpr int kWidth = inputtest::RecordingInputDesk::kWidth;
constexpr int kHeight = inputtest::RecordingInputDesk::kHeight;

PointerSample at(V scene, V normalized = V(0.5f, 0.5f))
{
    PointerSample pointer;
    pointer.normalized = normalized;
    pointer.scene = scene;
    return pointer;
}

struct ResizeRig : inputtest::GestureRig {
    tz2::PtrOf<Icon> picture = tz2::makePtr<Icon>();
    V topLeft, bottomRight;

    ResizeRig()
    {
        picture->setSize(0.2f);
        picture->setCurrentSize(0.2f);
        picture->jumpToPosition(V(0.2f, 0.1f));
        picture->setScaleX(2.0f);
        picture->setScaleY(1.0f);
        topLeft = picture->getPosition();
        bottomRight = picture->getBottomRight();
    }
};

// Dragged half way to the fixed corner, the picture has half its scale on
// both axes, and the fixed corner stays where it was; the release of the
// left button ends the resize, the others do not.
TEST(PictureResize, FollowsTheHandleAboutTheFixedCornerUntilTheLeftRelease)
{
    const struct {
        const char* name;
        int corner; // top-left, top-right, bottom-left, bottom-right
    } rows[] = {{"bottom-right", 3}, {"top-left", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ResizeRig r;
        const V press = row.corner == 3 ? r.bottomRight : r.topLeft;
        const V fixed = row.corner == 3 ? r.topLeft : r.bottomRight;
        PictureResizeGesture resize(r.context(), *r.picture, row.corner, press);
        InputView view;
        resize.describe(view);
        EXPECT_TRUE(view.resizing);

        resize.move(at((press + fixed) * 0.5f));
        EXPECT_FLOAT_EQ(r.picture->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(r.picture->getScaleY(), 0.5f);
        const V topLeftNow = r.picture->getPosition();
        const V expectedTopLeft = row.corner == 3 ? r.topLeft : (r.topLeft + r.bottomRight) * 0.5f;
        EXPECT_NEAR(topLeftNow.x, expectedTopLeft.x, 1e-5f);
        EXPECT_NEAR(topLeftNow.y, expectedTopLeft.y, 1e-5f);
        EXPECT_EQ(r.desk.takeCalls(), "markLayoutChanged");

        resize.release(MouseButton::Middle, at(press));
        resize.release(MouseButton::Right, at(press));
        EXPECT_FALSE(resize.isOver());
        resize.release(MouseButton::Left, at(press));
        EXPECT_TRUE(resize.isOver());
    }
}

TEST(PictureResize, EscapePutsThePictureBackAsThePressFoundIt)
{
    ResizeRig r;
    PictureResizeGesture resize(r.context(), *r.picture, 3, r.bottomRight);
    resize.move(at(V(0.9f, 0.9f)));
    resize.move(at(V(0.25f, 0.15f)));
    ASSERT_NE(r.picture->getScaleX(), 2.0f);
    resize.cancel();
    EXPECT_TRUE(resize.isOver());
    EXPECT_FLOAT_EQ(r.picture->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(r.picture->getScaleY(), 1.0f);
    EXPECT_EQ(r.picture->getPosition().x, r.topLeft.x);
    EXPECT_EQ(r.picture->getPosition().y, r.topLeft.y);
}

TEST(PictureResize, APictureThatGoesEndsItsResizeAndIsNoLongerTouched)
{
    ResizeRig r;
    const tz2::PtrOf<Icon> other = tz2::makePtr<Icon>();
    PictureResizeGesture resize(r.context(), *r.picture, 3, r.bottomRight);
    resize.forgetIcon(other.get());
    EXPECT_FALSE(resize.isOver());
    resize.forgetIcon(r.picture.get());
    EXPECT_TRUE(resize.isOver());
    r.desk.calls.clear();
    resize.move(at(V(0.9f, 0.9f)));
    resize.cancel();
    EXPECT_FLOAT_EQ(r.picture->getScaleX(), 2.0f);
    EXPECT_EQ(r.desk.takeCalls(), "");
}

// The view moves against the pointer's step, over its zoom; the desktop
// keeps touching the scene bounds, the screen space has no end; a pointer
// put elsewhere (`moveFrom`) is no step.
TEST(Pan, MovesTheActiveViewByThePointersStep)
{
    for (const bool screenSpace : {false, true}) {
        SCOPED_TRACE(screenSpace ? "screen space" : "desktop");
        inputtest::GestureRig r;
        r.spaces.m_bScreenSpaceMode = screenSpace;
        r.views.m_SceneBounds = tz2::RectFloat(0.0f, 0.0f, 1.0f, 1.0f);
        CameraView& view = screenSpace ? r.views.m_ScreenSpaceView : r.views.m_DesktopView;
        const CameraView other = screenSpace ? r.views.m_DesktopView : r.views.m_ScreenSpaceView;
        view.offsetX = view.offsetY = 0.0f;
        view.zoomX = view.zoomY = 2.0f;
        PanGesture pan(r.context(), V(0.5f, 0.5f), false);
        pan.move(at(V(), V(0.3f, 0.6f)));
        EXPECT_FLOAT_EQ(view.offsetX, 0.1f);
        EXPECT_FLOAT_EQ(view.offsetY, -0.05f);
        pan.moveFrom(V(0.9f, 0.6f));
        pan.move(at(V(), V(0.9f, 0.6f)));
        EXPECT_FLOAT_EQ(view.offsetX, 0.1f);
        pan.move(at(V(), V(-2.0f, 0.6f)));
        EXPECT_FLOAT_EQ(view.offsetX, screenSpace ? 0.1f + 2.9f / 2.0f : 1.0f);
        const CameraView& untouched = screenSpace ? r.views.m_DesktopView : r.views.m_ScreenSpaceView;
        EXPECT_EQ(untouched.offsetX, other.offsetX);
        EXPECT_EQ(untouched.offsetY, other.offsetY);
    }
}

// The pointer at a renderer pixel of the recording desk (normalized: pixel /
// size, as the desk has it).
PointerSample atPixel(int x, int y)
{
    PointerSample pointer;
    pointer.pixel = Px(x, y);
    pointer.normalized = V(float(x) / float(kWidth), float(y) / float(kHeight));
    return pointer;
}

InputView viewOf(const Gesture& gesture)
{
    InputView view;
    gesture.describe(view);
    return view;
}

// A middle drag pressed at (500, 250).
struct MiddleRig : inputtest::GestureRig {
    MiddleDragGesture drag{context(), false};
    MiddleRig() { drag.pressAt(atPixel(500, 250), true, false); }
};

// Nearer than 3 pixels the press is still a click; mostly vertically beyond
// 3 pixels the view zooms by the drag (at once while the right button is
// held), else beyond 25 pixels a rectangle is drawn: rightwards to zoom
// into, leftwards to zoom out of.
TEST(MiddleDrag, TheFirstMovesChooseTheZoomByDirectionAndLength)
{
    enum Zoom { None, Into, ByDrag, OutOf };
    const struct {
        Px offset;
        bool right;
        bool away;
        Zoom zoom;
    } rows[] = {{{2, 0}, false, false, None},  {{3, 0}, false, true, None},    {{0, 3}, false, true, None},
                {{0, 4}, false, true, ByDrag}, {{3, -4}, false, true, ByDrag}, {{25, 0}, false, true, None},
                {{26, 0}, false, true, Into},  {{-26, 3}, false, true, OutOf}, {{1, 0}, true, false, ByDrag}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.offset.x << ", " << row.offset.y << (row.right ? ", right held" : ""));
        MiddleRig r;
        const PointerSample to = atPixel(500 + row.offset.x, 250 + row.offset.y);
        EXPECT_EQ(r.drag.isAwayFromPress(to.pixel), row.away);
        r.drag.startZoomIfFar(to, row.right);
        const InputView view = viewOf(r.drag);
        EXPECT_EQ(r.drag.isZooming(), row.zoom != None);
        EXPECT_EQ(view.middleDrag, row.zoom != None);
        EXPECT_EQ(view.zoomRect, row.zoom == Into || row.zoom == OutOf);
        if (view.zoomRect) {
            EXPECT_EQ(view.zoomDirection, row.zoom == Into ? 0 : 2);
        }
        if (row.zoom == None) continue;
        // Once chosen, the zoom stays: a move that would choose another
        // (mostly downwards, the other way across) changes nothing.
        r.drag.startZoomIfFar(atPixel(500 - row.offset.x, 250 + 40), false);
        EXPECT_EQ(viewOf(r.drag).zoomRect, view.zoomRect);
        EXPECT_EQ(viewOf(r.drag).zoomDirection, view.zoomDirection);
    }
}

// The rectangle spans the press point and the pointer; only the middle
// release moves the camera, into or out of the rectangle it spans then. A
// left press drops a rectangle to zoom into (its release zooms nothing),
// not one to zoom out of.
TEST(MiddleDrag, TheMiddleReleaseZoomsIntoOrOutOfTheRectangleSpannedLast)
{
    const struct {
        const char* name;
        Px first, last;
        bool leftPress;
        const char* zoom;
    } rows[] = {{"into", {600, 300}, {700, 100}, false, "zoomInto"},
                {"into, a left press", {600, 300}, {700, 100}, true, ""},
                {"out of", {400, 200}, {100, 300}, false, "zoomOutOf"},
                {"out of, a left press", {400, 200}, {100, 300}, true, "zoomOutOf"}};
    const V press(0.5f, 0.5f);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MiddleRig r;
        for (const Px& to : {row.first, row.last}) {
            r.drag.startZoomIfFar(atPixel(to.x, to.y), false);
            r.drag.move(atPixel(to.x, to.y));
            const V pointer = atPixel(to.x, to.y).normalized;
            EXPECT_EQ(viewOf(r.drag).zoomRectangle,
                      tz2::RectFloat(std::min(press.x, pointer.x), std::min(press.y, pointer.y),
                                     std::max(press.x, pointer.x), std::max(press.y, pointer.y)));
        }
        const tz2::RectFloat spanned = viewOf(r.drag).zoomRectangle;
        if (row.leftPress) {
            EXPECT_FALSE(r.drag.press(MouseButton::Left, atPixel(row.last.x, row.last.y)));
        }
        r.drag.release(MouseButton::Left, atPixel(row.last.x, row.last.y));
        r.drag.release(MouseButton::Right, atPixel(row.last.x, row.last.y));
        EXPECT_EQ(r.desk.takeCalls(), "");
        r.drag.release(MouseButton::Middle, atPixel(row.last.x, row.last.y));
        EXPECT_EQ(r.desk.takeCalls(), row.zoom);
        if (*row.zoom) {
            EXPECT_EQ(r.desk.zoomedRect, spanned);
        }
        EXPECT_FALSE(viewOf(r.drag).middleDrag || viewOf(r.drag).zoomRect);
    }
}

// The vertical zoom steps the view by 2.4 x the pointer's rise since the
// last step, about the point where it began; beyond 5 pixels from the press
// point the pointer is put back there, and the next step counts from there.
TEST(MiddleDrag, TheVerticalZoomStepsAboutWhereItBeganAndHoldsThePointer)
{
    MiddleRig r;
    const PointerSample begin = atPixel(500, 254);
    r.drag.startZoomIfFar(begin, false);
    ASSERT_TRUE(r.drag.isZooming());
    const struct {
        int y;
        float lastY; // where the step counts from
        bool putBack;
    } steps[] = {{254, begin.normalized.y, false},
                 {258, begin.normalized.y, true},
                 {252, pixelToNormalized(Px(500, 250), kWidth, kHeight).y, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.y);
        r.drag.move(atPixel(500, step.y));
        EXPECT_FLOAT_EQ(r.desk.zoomStep, (step.lastY - atPixel(500, step.y).normalized.y) * 2.4f);
        EXPECT_EQ(r.desk.zoomAnchor, begin.normalized);
        EXPECT_EQ(r.desk.takeCalls(), step.putBack ? "zoomViewAtPointer, movePointerTo 500,250" : "zoomViewAtPointer");
        const InputView view = viewOf(r.drag);
        EXPECT_TRUE(view.pointerHeld);
        EXPECT_EQ(view.heldPointer, Px(500, 250));
    }

    // Over a small icon near the gesture's pick the steps grow.
    Icon small;
    small.setSize(0.01f);
    r.hover.m_pNearestIcon = &small;
    r.drag.move(atPixel(500, 251));
    const float plain = (atPixel(500, 252).normalized.y - atPixel(500, 251).normalized.y) * 2.4f;
    EXPECT_FLOAT_EQ(r.desk.zoomStep, zoomStepOverIcon(plain, 0.01f));
}

// A right press suspends a vertical zoom or a depth scaling, the pointer
// back at the press point where the pan starts, and ends a rectangle
// without a camera move; the right release resumes the zoom about the
// pointer and the scaling with the pointer as its press point.
TEST(MiddleDrag, ARightPressSuspendsItAndTheRightReleaseResumesIt)
{
    enum Running { Vertical, Scaling, Rectangle };
    const struct {
        const char* name;
        Running running;
        bool waits;
    } rows[] = {{"vertical zoom", Vertical, true}, {"depth scaling", Scaling, true}, {"rectangle", Rectangle, false}};
    const V pressPoint = pixelToNormalized(Px(500, 250), kWidth, kHeight);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MiddleRig r;
        if (row.running == Vertical) r.drag.startZoomIfFar(atPixel(500, 260), false);
        if (row.running == Rectangle) r.drag.startZoomIfFar(atPixel(560, 250), false);
        if (row.running == Scaling) r.drag.holdPointer(50, atPixel(500, 260));
        r.desk.calls.clear();

        V panFrom(0.9f, 0.9f);
        r.drag.suspend(true, row.running == Scaling, panFrom);
        EXPECT_FALSE(r.drag.isZooming());
        EXPECT_FALSE(viewOf(r.drag).pointerHeld);
        EXPECT_EQ(r.desk.takeCalls(), row.waits ? "movePointerTo 500,250" : "");
        EXPECT_EQ(panFrom, row.waits ? pressPoint : V(0.9f, 0.9f));

        const PointerSample there = atPixel(350, 200);
        EXPECT_EQ(r.drag.resume(there), row.waits);
        EXPECT_EQ(r.drag.isZooming(), row.running == Vertical);
        EXPECT_EQ(viewOf(r.drag).pointerHeld, row.waits);
        if (row.running == Vertical) {
            r.drag.move(atPixel(350, 202));
            EXPECT_EQ(r.desk.zoomAnchor, there.normalized);
            EXPECT_FLOAT_EQ(r.desk.zoomStep, (there.normalized.y - atPixel(350, 202).normalized.y) * 2.4f);
        }
        if (row.running == Scaling) {
            EXPECT_EQ(viewOf(r.drag).heldPointer, there.pixel);
            const MiddleDragGesture::DepthStep step = r.drag.stepDepth(atPixel(350, 210));
            EXPECT_FLOAT_EQ(step.factor, depthScaleFactor(atPixel(350, 210).normalized.y - there.normalized.y));
            EXPECT_EQ(step.centre, pixelToNormalized(there.pixel, kWidth, kHeight));
        }
        r.desk.calls.clear();
        r.drag.release(MouseButton::Middle, there);
        EXPECT_EQ(r.desk.takeCalls(), "") << "no rectangle is left to zoom into";
    }
}

// A second middle press while the button is held (key Z, the zoom button)
// keeps the press point; without a zoom running it anchors the next one at
// the pointer. The left button standing in stays known until the end.
TEST(MiddleDrag, APressWhileHeldKeepsThePressPoint)
{
    MiddleRig r;
    EXPECT_FALSE(r.drag.isByLeftButton());
    r.drag.pressAt(atPixel(300, 100), false, true);
    EXPECT_TRUE(r.drag.isByLeftButton());
    EXPECT_FALSE(r.drag.isAwayFromPress(Px(501, 251)));
    // 10 pixels from the second press, far from the kept one: a rectangle
    // to zoom out of, anchored at the second press.
    r.drag.startZoomIfFar(atPixel(310, 100), false);
    ASSERT_TRUE(viewOf(r.drag).zoomRect);
    EXPECT_EQ(viewOf(r.drag).zoomDirection, 2);
    r.drag.move(atPixel(310, 100));
    EXPECT_EQ(viewOf(r.drag).zoomRectangle, tz2::RectFloat(0.3f, 0.2f, 0.31f, 0.2f));
    r.drag.pressAt(atPixel(800, 400), false, false);
    r.drag.move(atPixel(310, 100));
    EXPECT_EQ(viewOf(r.drag).zoomRectangle, tz2::RectFloat(0.3f, 0.2f, 0.31f, 0.2f)) << "a running zoom keeps it";
    EXPECT_TRUE(r.drag.isByLeftButton());
}

} // namespace
