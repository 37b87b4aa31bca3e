// The camera views: the zoom limit, the zoom about an anchor, the bounds of
// the scene, the monitor under the pointer and the fit of a camera move into
// it, and the depth tolerance.
#include "desktop/interaction/input/gestures/RectSelectGesture.h"
#include "desktop/base/CameraViews.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/GestureState.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/items/Icon.h"
#include "fund/image/Image.h"
#include "renderer/Renderer.h"
#include "scene/texture/Texture.h"
#include "support/CarryStart.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using tz2::RectInt;
using tz2test::HeadlessTarvek;
using V = tz2::Vector2Float;

// The expected minima fit 1 / (8 x scene width), held between 0.001 and 1. A width of 10 gives
// 1/80; a width of 0.1 would give 1.25 and is held at 1; a width of 1000 would give 0.000125 and
// is raised to 0.001. In screen space the width has no say.
TEST(CameraViews, MinimumZoomFollowsTheWidthOfTheScene)
{
    struct Case {
        const char* name;
        bool screenSpace;
        float sceneWidth;
        float minimum;
    } cases[] = {
        {"screen space: the fixed minimum", true, 0.1f, 0.001f},
        {"narrow scene: never forced above 1", false, 0.1f, 1.0f},
        {"scene of 10", false, 10.0f, 1.0f / 80.0f},
        {"wide scene: the fixed minimum", false, 1000.0f, 0.001f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewState views;
        // The left edge lies at -1, not 0, so that the width and the right edge differ: for the
        // scene of 10 the right edge is 9, and a minimum taken from it would be 1/72 instead of
        // 1/80.
        views.m_SceneBounds = tz2::RectFloat(-1.0f, 0.0f, -1.0f + c.sceneWidth, 5.0f);
        EXPECT_FLOAT_EQ(minimumViewZoom(views, c.screenSpace), c.minimum);
        // 0 is below every minimum, so the setter has to raise it; a zoom of 0 would make the
        // visible width 1 / zoom infinite. The 3 on the other axis is above every minimum and has
        // to pass unchanged.
        setViewZoomX(views, c.screenSpace, 0.0f);
        setViewZoomY(views, c.screenSpace, 3.0f);
        EXPECT_FLOAT_EQ(activeView(views, c.screenSpace).zoomX, c.minimum) << "never 0";
        EXPECT_FLOAT_EQ(activeView(views, c.screenSpace).zoomY, 3.0f);
        EXPECT_FLOAT_EQ(activeView(views, !c.screenSpace).zoomX, 1.0f) << "the other view is untouched";
    }
}

// A zoom by an amount multiplies the zoom by 1 + amount, then shifts the offset so that anchor /
// zoom + offset stays the same. Here 0.5 becomes 0.25; the point under the anchor is 0.5 / 0.5 + 2
// = 3 before, so the x offset has to drop to 3 - 0.5 / 0.25 = 1.
TEST(CameraViews, ZoomAboutTheAnchorKeepsItsSpacePoint)
{
    ViewState views;
    views.m_SceneBounds = tz2::RectFloat(0.0f, 0.0f, 1.0f, 1.0f);
    views.m_DesktopView = CameraView{2.0f, 4.0f, 0.5f, 0.5f}; // visible: 2 units from (2, 4)
    const V anchor(0.5f, 0.5f);
    const auto pointUnder = [&](const CameraView& v) {
        return V(anchor.x / v.zoomX + v.offsetX, anchor.y / v.zoomY + v.offsetY);
    };
    const V before = pointUnder(views.m_DesktopView);
    zoomViewAbout(views, false, -0.5f, anchor);
    // A reference, not a copy: the checks after the second zoom read the view assigned anew
    // further down through it.
    const CameraView& view = views.m_DesktopView;
    EXPECT_FLOAT_EQ(1.0f / view.zoomX, 4.0f) << "the visible width doubles";
    EXPECT_FLOAT_EQ(1.0f / view.zoomY, 4.0f);
    EXPECT_FLOAT_EQ(pointUnder(view).x, before.x);
    EXPECT_FLOAT_EQ(pointUnder(view).y, before.y);

    // Clamped on each axis at the minimum; the anchor still holds.
    views.m_SceneBounds = tz2::RectFloat(0.0f, 0.0f, 1000.0f, 1.0f);
    // With a scene 1000 wide the minimum is 0.001. The x zoom would become 0.002 x 0.1 = 0.0002
    // and stops at 0.001, while y reaches 0.5 x 0.1 = 0.05 freely, so the two axes end with
    // different ratios.
    views.m_DesktopView = CameraView{0.0f, 0.0f, 0.002f, 0.5f};
    zoomViewAbout(views, false, -0.9f, V(0.0f, 1.0f));
    EXPECT_FLOAT_EQ(view.zoomX, 0.001f);
    EXPECT_FLOAT_EQ(view.zoomY, 0.05f);
    EXPECT_FLOAT_EQ(view.offsetX, 0.0f) << "the anchor at the left edge";
}

class CameraViewsTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on an application
    // that did not start.
    void SetUp() override { ASSERT_TRUE(m_Tarvek.setUp()); }

    // Sets both the size and the current size, so a test that measures the icon at once finds it
    // at its full extent. The size spreads evenly about the centre: size 2 at x = 40 puts the left
    // edge at 39.
    Icon* iconAt(const V& centre, float size, IconKind kind = IconKind::File)
    {
        Icon* icon = m_Tarvek.makeIcon(kind == IconKind::Text ? L"" : L"C:/desktop/a.png", kind);
        icon->setSize(size);
        icon->setCurrentSize(size);
        icon->jumpToCentre(centre);
        return icon;
    }

    // Declared before the application, so it is constructed first and destroyed last; members are
    // destroyed in reverse order.
    tz2test::ComScope m_Com;
    HeadlessTarvek m_Tarvek;
};

// An ordinary icon counts as a square of half-width 5 about its centre, whatever its own size:
// centre (10, 20) and size 1 give 5 to 15 across and 15 to 25 down.
TEST_F(CameraViewsTest, SceneBoundsHoldTheIconsOutsideTheScreenSpace)
{
    ViewState& views = m_Tarvek.views();
    iconAt(V(10.0f, 20.0f), 1.0f);
    m_Tarvek.camera().computeSceneBounds();
    EXPECT_EQ(views.m_SceneBounds, tz2::RectFloat(5.0f, 15.0f, 15.0f, 25.0f)) << "a square of half-width 5";

    // A back-space picture contributes exactly its rectangle; screen-space
    // icons nothing.
    Icon* picture = iconAt(V(40.0f, 20.0f), 2.0f);
    picture->setBackSpace(true);
    // The test holds its own pointer to the texture until its end, so the raw pointer handed to
    // the picture stays valid through the measuring.
    tz2::PtrOf<tz2::Texture> image = m_Tarvek.getRenderer()->createTexture(std::make_unique<tz2::Image>(400, 200));
    picture->setPicture(image.get());
    // Placed far out on purpose: if it counted, the left and top bounds would fall to about -105.
    Icon* top = iconAt(V(-100.0f, -100.0f), 1.0f);
    top->setScreenSpace(true);
    m_Tarvek.camera().computeSceneBounds();
    const tz2::Vector2Float corner = picture->getBottomRight();
    // The right bound is the picture's own edge. The square of half-width 5 used for other icons
    // would have given 45.
    EXPECT_EQ(views.m_SceneBounds, tz2::RectFloat(5.0f, 15.0f, corner.x, 25.0f));
    EXPECT_FLOAT_EQ(corner.x, 39.0f + picture->getCurrentSize()) << "its left edge and its width";
}

// With nothing but text icons the computation starts from the bounds already held. The note at 0
// lies within -50 to 50 and changes nothing; the one at 100 pushes the right edge out, and the
// left edge stays at -50.
TEST_F(CameraViewsTest, SceneBoundsNeverShrinkWithoutAnIconToSeedThem)
{
    ViewState& views = m_Tarvek.views();
    views.m_SceneBounds = tz2::RectFloat(-50.0f, -50.0f, 50.0f, 50.0f);
    iconAt(V(0.0f, 0.0f), 0.5f, IconKind::Text);
    m_Tarvek.camera().computeSceneBounds();
    EXPECT_EQ(views.m_SceneBounds, tz2::RectFloat(-50.0f, -50.0f, 50.0f, 50.0f));
    iconAt(V(100.0f, 0.0f), 1.0f, IconKind::Text);
    m_Tarvek.camera().computeSceneBounds();
    EXPECT_GT(views.m_SceneBounds.right, 100.0f) << "notes extend them";
    EXPECT_EQ(views.m_SceneBounds.left, -50.0f);
}

// Monitor rectangles are virtual-screen pixels; the pointer is in renderer
// pixels: the rectangles are mapped first (minus the client area's origin,
// scaled by the renderer's size over the client area's).
TEST(CameraViews, MonitorUnderThePointer)
{
    // Rectangles are left, top, right, bottom. Monitors left of or above the primary have negative
    // coordinates, which the mapping's origin has to shift to 0 and up.
    const RectInt primary(0, 0, 1920, 1080), right(1920, 0, 3840, 1080), left(-1920, 0, 0, 1080);
    const RectInt above(0, -1080, 1920, 0);
    // The expected number is the position in the list, not on the desk. With the origin at -1920,
    // the left monitor maps to 0..1920 and the primary to 1920..3840, so pointer x = 100 finds the
    // second entry, 1. At half size the primary covers 960..1920, so x = 1000 finds entry 0. A
    // shared edge belongs to both rectangles, and the earlier entry wins.
    struct Case {
        const char* name;
        std::vector<RectInt> monitors;
        ScreenToRenderer mapping;
        tz2::Vector2Int pointer;
        int expected;
    } cases[] = {
        {"one monitor", {primary}, {}, {3000, 10}, 0},
        {"right one of two side by side", {primary, right}, {}, {2500, 500}, 1},
        {"left one of two side by side", {primary, right}, {}, {100, 500}, 0},
        {"a monitor left of the primary", {primary, left}, {{-1920, 0}, 1.0f, 1.0f}, {100, 500}, 1},
        {"the primary right of it", {primary, left}, {{-1920, 0}, 1.0f, 1.0f}, {2000, 500}, 0},
        {"a monitor above the primary", {primary, above}, {{0, -1080}, 1.0f, 1.0f}, {10, 10}, 1},
        {"half-size renderer", {primary, left}, {{-1920, 0}, 0.5f, 0.5f}, {1000, 200}, 0},
        {"shared edge: the first in the list", {primary, right}, {}, {1920, 500}, 0},
        {"shared edge, other order", {right, primary}, {}, {1920, 500}, 0},
        {"outside all: the first", {primary, right}, {}, {5000, 500}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(monitorAt(c.monitors, c.mapping, c.pointer), c.expected);
    }
    EXPECT_EQ(toRendererPixels(left, {{-1920, 0}, 0.5f, 0.5f}), RectInt(0, 0, 960, 540));
}

TEST(CameraViews, CameraMoveFitsIntoTheMonitor)
{
    // The halved zoom is 0.05, so the shift is 0.5 / 0.05 = 10 and the x offset ends at 0. The
    // monitor's top is at 0, which leaves y alone.
    CameraMove move;
    move.moveTargetOffset = V(10.0f, 20.0f);
    move.moveZoomXTo = move.moveZoomYTo = 0.1f;
    // The right one of two monitors of equal width: the zoom halves and
    // the offset moves left by 0.5 / the halved zoom.
    fitMoveToMonitor(move, RectInt(1920, 0, 3840, 1080), 3840, 1080);
    EXPECT_FLOAT_EQ(move.moveZoomXTo, 0.05f);
    EXPECT_FLOAT_EQ(move.moveZoomYTo, 0.05f);
    EXPECT_FLOAT_EQ(move.moveTargetOffset.x, 10.0f - 0.5f / 0.05f);
    EXPECT_FLOAT_EQ(move.moveTargetOffset.y, 20.0f);

    // A monitor below the other: the top share moves the offset up.
    CameraMove lower;
    // The zoom follows the monitor's share of the width only: this one is full width and half
    // height, and its zoom stays 1. Its top at 540 of 1080 is a share of 0.5, so y moves by 0.5 /
    // 1.
    lower.moveTargetOffset = V(0.0f, 0.0f);
    lower.moveZoomXTo = lower.moveZoomYTo = 1.0f;
    fitMoveToMonitor(lower, RectInt(0, 540, 1000, 1080), 1000, 1080);
    EXPECT_FLOAT_EQ(lower.moveZoomXTo, 1.0f);
    EXPECT_FLOAT_EQ(lower.moveTargetOffset.y, -0.5f);
}

TEST_F(CameraViewsTest, TheApplicationMapsItsMonitorsIntoRendererPixels)
{
    // Renderer 1000 x 500 over a client area of 2000 x 1000 that starts at
    // the left monitor's left edge.
    m_Tarvek.setMonitors({RectInt(0, 0, 1000, 1000), RectInt(-1000, 0, 0, 1000)});
    m_Tarvek.setClientArea(-1000, 0, 2000, 1000);
    m_Tarvek.setPosition(100, 300); // client pixels: on the left monitor
    // Client pixels are scaled by 1000 / 2000, so 100 becomes 50. The left monitor covers 0..500
    // in renderer pixels, the primary 500..1000; the later position 1500 becomes 750 and falls on
    // the primary.
    EXPECT_EQ(m_Tarvek.getRendererX(), 50);
    EXPECT_EQ(m_Tarvek.camera().monitorAtPointer(), 1);
    m_Tarvek.setPosition(1500, 300);
    EXPECT_EQ(m_Tarvek.camera().monitorAtPointer(), 0);

    CameraMove& move = m_Tarvek.views().m_CameraMove;
    move.moveTargetOffset = V(0.0f, 0.0f);
    move.moveZoomXTo = move.moveZoomYTo = 1.0f;
    // The fit uses the monitor under the pointer, which the last position left on the primary. Its
    // share of the width is 0.5, so the zoom becomes 0.5 and the offset 0 - 0.5 / 0.5 = -1.
    m_Tarvek.camera().fitViewToMonitor(); // the primary is the right half of the renderer
    EXPECT_FLOAT_EQ(move.moveZoomXTo, 0.5f);
    EXPECT_FLOAT_EQ(move.moveTargetOffset.x, -1.0f);

    // The one monitor left still covers just half of the client area, so a fit would halve the
    // zoom again to 0.25; with a single monitor the move has to stay as it is.
    m_Tarvek.setMonitors({RectInt(0, 0, 1000, 1000)});
    m_Tarvek.camera().fitViewToMonitor();
    EXPECT_FLOAT_EQ(move.moveZoomXTo, 0.5f) << "one monitor: untouched";
    EXPECT_EQ(m_Tarvek.camera().monitorAtPointer(), 0);
}

// The same accessors reach one of two separate views, chosen by the mode at the time of the call.
// Values written in one mode have to survive a visit to the other: the offset 3 returns, and the
// zoom there is still 1.
TEST_F(CameraViewsTest, ActiveViewAccessorsFollowTheScreenSpaceMode)
{
    m_Tarvek.camera().setViewOffsetX(3.0f);
    m_Tarvek.spaces().m_bScreenSpaceMode = true;
    m_Tarvek.camera().setViewOffsetX(-2.0f);
    m_Tarvek.camera().setViewZoomY(0.0f);
    EXPECT_EQ(m_Tarvek.camera().getViewOffsetX(), -2.0f);
    EXPECT_EQ(m_Tarvek.camera().getViewZoomY(), 0.001f);
    m_Tarvek.spaces().m_bScreenSpaceMode = false;
    EXPECT_EQ(m_Tarvek.camera().getViewOffsetX(), 3.0f);
    EXPECT_EQ(m_Tarvek.camera().getViewZoomY(), 1.0f);
    EXPECT_EQ(m_Tarvek.camera().minimumViewZoom(), 0.125f) << "a scene 1 wide may shrink to an eighth";
}

// The tolerance is 1.8 times a factor of 1 or 0.25. It narrows to 0.45 while marked icons outside
// the screen space are really being dragged, or while a rectangle selects on one plane; the narrow
// range itself is 0.45 whatever goes on.
TEST_F(CameraViewsTest, DepthToleranceNarrowsWhileDraggingOrSelectingAPlane)
{
    InteractionState& input = m_Tarvek.input();
    Icon* icon = iconAt(V(0.0f, 0.0f), 0.1f);
    m_Tarvek.items().m_MarkedIcons = {icon};
    struct Case {
        const char* name;
        bool dragging, leftDown, leftDragged, selectAllDepths, rectSelecting, markedInScreenSpace;
        float factor;
    } cases[] = {
        {"nothing going on", false, false, false, true, false, false, 1.0f},
        {"dragging marked icons", true, true, true, true, false, false, 0.25f},
        {"pressed but not yet moved", true, true, false, true, false, false, 1.0f},
        {"dragging screen-space icons", true, true, true, true, false, true, 1.0f},
        {"plane selection", false, false, false, false, true, false, 0.25f},
        {"selection through all depths", false, false, false, true, true, false, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The application and the icon are shared by all the cases, so each round sets every flag
        // and starts or cancels the gesture; a value left from the case before would decide the
        // result.
        input.m_bLeftDown = c.leftDown;
        input.m_bLeftDragged = c.leftDragged;
        MouseRouter& mouse = m_Tarvek.mouse();
        if (c.dragging)
            tz2test::startCarry(mouse, *icon);
        else if (c.rectSelecting)
            mouse.gestures().start(
                std::make_unique<RectSelectGesture>(mouse.gestureContext(), V(0.0f, 0.0f), PointerSample{}));
        else
            mouse.gestures().cancel();
        SelectionTools& tools = m_Tarvek.mouse().selectionTools();
        // The switch can only be toggled here, so it is compared with the wanted value first.
        if (tools.takesAllDepths() != c.selectAllDepths) tools.toggleAllDepths();
        icon->setScreenSpaceFlag(c.markedInScreenSpace);
        EXPECT_FLOAT_EQ(m_Tarvek.camera().depthRangeFactor(), c.factor);
        EXPECT_FLOAT_EQ(m_Tarvek.camera().depthRange(), 1.8f * c.factor);
        EXPECT_FLOAT_EQ(m_Tarvek.camera().narrowDepthRange(), 0.45f);
    }
}

} // namespace
