// The camera built alone: its views and bounds over a pointer stand-in and
// recording calls.
#include "app/input/Mouse.h"
#include "desktop/core/camera/DesktopCamera.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/Selection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tz2::RectInt;
using V = tz2::Vector2Float;

// The window's mouse as the camera reads it: a client area at (x, y) of
// the given size, the renderer's back buffer of its own size.
class StandInPointer final : public tz2::input::Mouse {
public:
    int getClientX() const override { return clientX; }
    int getClientY() const override { return clientY; }
    int getClientWidth() const override { return clientWidth; }
    int getClientHeight() const override { return clientHeight; }
    bool getRendererSize(int& width, int& height) const override
    {
        if (rendererWidth <= 0) return false;
        width = rendererWidth;
        height = rendererHeight;
        return true;
    }
    void* getCaptureWindow() const override { return nullptr; }

    int clientX = 0;
    int clientY = 0;
    int clientWidth = 1001;
    int clientHeight = 501;
    int rendererWidth = 1001;
    int rendererHeight = 501;
};

// A camera over empty icon lists; `input` is what its input slot answers.
struct CameraBench {
    IconLists items;
    Selection selection{items};
    StandInPointer pointer;
    CameraInput input;
    DesktopCamera camera{{items, selection, pointer}, calls()};

    CameraCalls calls()
    {
        CameraCalls made;
        made.input = [this] { return input; };
        return made;
    }
};

// The space point shown at normalized `at` in `view`.
V pointUnder(const CameraView& view, const V& at)
{
    return V(view.offsetX + at.x / view.zoomX, view.offsetY + at.y / view.zoomY);
}

TEST(DesktopCamera, ZoomAtThePointerKeepsThePointUnderItInTheActiveView)
{
    struct Case {
        const char* name;
        bool screenSpaceMode;
        float step;
    } cases[] = {
        {"desktop, in", false, 0.25f},
        {"desktop, out", false, -0.2f},
        {"screen space, in", true, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraBench bench;
        DesktopCamera& camera = bench.camera;
        camera.views().m_DesktopView = CameraView{2.0f, -1.0f, 0.5f, 0.25f};
        camera.views().m_ScreenSpaceView = CameraView{0.5f, 0.5f, 2.0f, 2.0f};
        camera.spaces().m_bScreenSpaceMode = c.screenSpaceMode;
        const CameraView other = c.screenSpaceMode ? camera.views().m_DesktopView : camera.views().m_ScreenSpaceView;
        const V anchor(0.3f, 0.7f);
        const CameraView& active = c.screenSpaceMode ? camera.views().m_ScreenSpaceView : camera.views().m_DesktopView;
        const V before = pointUnder(active, anchor);
        const float zoomX = active.zoomX;
        camera.zoomViewAtPointer(c.step, anchor);
        EXPECT_FLOAT_EQ(camera.getViewZoomX(), zoomX * (1.0f + c.step));
        EXPECT_NEAR(pointUnder(active, anchor).x, before.x, 1e-5f);
        EXPECT_NEAR(pointUnder(active, anchor).y, before.y, 1e-5f);
        const CameraView& untouched =
            c.screenSpaceMode ? camera.views().m_DesktopView : camera.views().m_ScreenSpaceView;
        EXPECT_EQ(untouched.zoomX, other.zoomX) << "the other space's view stays";
        EXPECT_EQ(untouched.offsetX, other.offsetX);
    }
}

TEST(DesktopCamera, SettersKeepTheZoomAboveTheMinimum)
{
    CameraBench bench;
    DesktopCamera& camera = bench.camera;
    camera.views().m_SceneBounds = tz2::RectFloat(0.0f, 0.0f, 100.0f, 1.0f);
    camera.setViewZoomX(0.0f);
    camera.setViewZoomY(0.5f);
    camera.setViewOffsetX(-3.0f);
    EXPECT_FLOAT_EQ(camera.minimumViewZoom(), 1.0f / 800.0f);
    EXPECT_FLOAT_EQ(camera.getViewZoomX(), 1.0f / 800.0f);
    EXPECT_FLOAT_EQ(camera.getViewZoomY(), 0.5f);
    EXPECT_EQ(camera.getViewOffsetX(), -3.0f);
    EXPECT_EQ(camera.views().m_DesktopView.offsetX, -3.0f);
}

TEST(DesktopCamera, MonitorsMapIntoRendererPixelsAndTheMoveFitsTheOneUnderThePointer)
{
    CameraBench bench;
    DesktopCamera& camera = bench.camera;
    EXPECT_FALSE(camera.monitorRectAtPointer()) << "no monitors yet";
    // A client area of 2000 x 1000 from the left monitor's left edge, a
    // renderer of half that.
    bench.pointer.clientX = -1000;
    bench.pointer.clientWidth = 2001;
    bench.pointer.clientHeight = 1001;
    bench.pointer.rendererWidth = 1001;
    bench.pointer.rendererHeight = 501;
    camera.setMonitors({RectInt(0, 0, 1000, 1000), RectInt(-1000, 0, 0, 1000)});
    const ScreenToRenderer mapping = camera.screenToRenderer();
    EXPECT_EQ(mapping.origin, tz2::Vector2Int(-1000, 0));
    EXPECT_NEAR(mapping.scaleX, 1001.0f / 2001.0f, 1e-6f);

    bench.pointer.setPosition(200, 300); // on the left monitor
    EXPECT_EQ(camera.monitorAtPointer(), 1);
    ASSERT_TRUE(camera.monitorRectAtPointer());
    EXPECT_EQ(camera.monitorRectAtPointer()->left, 0);
    EXPECT_LE(camera.monitorRectAtPointer()->right, 501);
    bench.pointer.setPosition(1600, 300);
    EXPECT_EQ(camera.monitorAtPointer(), 0);

    CameraMove& move = camera.views().m_CameraMove;
    move.moveTargetOffset = V(0.0f, 0.0f);
    move.moveZoomXTo = move.moveZoomYTo = 1.0f;
    camera.fitViewToMonitor();
    EXPECT_NEAR(move.moveZoomXTo, 0.5f, 1e-3f) << "squeezed into the right half";
    EXPECT_LT(move.moveTargetOffset.x, -0.9f);

    camera.setMonitors({RectInt(0, 0, 1000, 1000)});
    move.moveZoomXTo = 1.0f;
    camera.fitViewToMonitor();
    EXPECT_EQ(move.moveZoomXTo, 1.0f) << "one monitor: the move is left as aimed";
}

TEST(DesktopCamera, TheDepthToleranceFollowsWhatTheInputSays)
{
    struct Case {
        const char* name;
        bool markedDragged;
        bool selecting;
        bool allDepths;
        float factor;
    } cases[] = {
        {"nothing runs", false, false, false, 1.0f},
        {"marked icons carried", true, false, false, 0.25f},
        {"a plane selection", false, true, false, 0.25f},
        {"a selection of every depth", false, true, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraBench bench;
        bench.input.markedDragged = c.markedDragged;
        bench.input.gestures.selecting = c.selecting;
        bench.input.selectsAllDepths = c.allDepths;
        EXPECT_FLOAT_EQ(bench.camera.depthRangeFactor(), c.factor);
        EXPECT_FLOAT_EQ(bench.camera.depthRange(), 1.8f * c.factor);
        EXPECT_FLOAT_EQ(bench.camera.narrowDepthRange(), 0.45f);
    }
}

} // namespace
