// The gestures that change a view or one picture, each driven through its
// own interface with the recording desk and no window: the right button's
// pan and the resize of a back-space picture by a corner handle. The
// router's and the bound handlers' paths stay covered by mouse_buttons_test,
// pointer_move_test and the PointerInput tests.
#include "desktop/base/CameraView.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/RecordingInputDesk.h"
#include "desktop/interaction/input/gestures/PanGesture.h"
#include "desktop/interaction/input/gestures/PictureResizeGesture.h"
#include "desktop/items/Icon.h"

#include <gtest/gtest.h>

namespace {

using V = tz2::Vector2Float;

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

} // namespace
