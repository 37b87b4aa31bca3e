// The wheel of the mouse router, driven with a recording desk and no window:
// when it is ignored, the scaling of arranged and carried icons, the brush's
// radius and the zoom of the active view at the pointer. The bound handler's
// path (posted WM_MOUSEWHEEL) stays covered by the Wheel tests of
// buttons_keys_test.cpp.
#include "desktop/base/CameraView.h"
#include "desktop/base/CameraViews.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/HandlerNesting.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/MouseRouter.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "support/CarryStart.h"
#include "RecordingInputDesk.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using V = tz2::Vector2Float;

using inputtest::RecordingInputDesk;

// Adds to the shared rig what the wheel tests need: marked icons of a known size and place, and a
// carry of them. Both views start at zoom 1, so a normalized pointer distance equals a distance in
// the space and a zoom check can compare with 1.0.
struct Router : inputtest::RouterRig {
    // Owns the icons; the marked list gets plain pointers to them. Growing this vector moves the
    // owning pointers and not the icons, so an Icon* handed out earlier stays valid.
    std::vector<tz2::PtrOf<Icon>> icons;

    Router()
    {
        views.m_DesktopView.zoomX = views.m_DesktopView.zoomY = 1.0f;
        views.m_ScreenSpaceView.zoomX = views.m_ScreenSpaceView.zoomY = 1.0f;
    }
    // Call order matters: icons join the marked list in the order they are made, and the
    // arrangement tests expect the last one to be the anchor that gets the focus.
    Icon* markedIcon(V position, float size)
    {
        icons.push_back(tz2::makePtr<Icon>());
        Icon* icon = icons.back().get();
        icon->setSize(size);
        // The current size is kept apart from the size. Both start equal, so a test can tell
        // whether a wheel step changed one or both.
        icon->setCurrentSize(size);
        icon->jumpToPosition(position);
        items.m_MarkedIcons.push_back(icon);
        return icon;
    }
    // The marked icons carried with the left button, anchored to `anchor`.
    void carry(Icon* anchor)
    {
        // The button state is set directly, since this helper does not go through onLeftDown().
        input.m_bLeftDown = true;
        tz2test::startCarry(mouse, *anchor);
    }
};

// Lets a call list be written inside EXPECT_EQ: the preprocessor would split a bare braced list at
// its commas, while the parentheses of a call hold it together. The character pointers become
// strings through the vector's iterator-range constructor.
std::vector<std::string> list(std::initializer_list<const char*> names) { return {names.begin(), names.end()}; }

// An icon is carried in each table case, so a wheel turn that got through would show as a scaled
// icon, a recorded call or a set drag flag.
TEST(MouseWheel, IsIgnoredWhileAMenuOverlayOrMiddleModeIsUpOrNested)
{
    const struct {
        const char* name;
        std::function<void(Router&)> arrange;
        // Non-zero wherever the arranged state is the reason to ignore the wheel, so that a zero
        // step cannot be what stops it.
        int step;
    } cases[] = {
        {"popup menu open", [](Router& r) { r.desk.menuOpen = true; }, 1},
        {"gesture overlay up", [](Router& r) { r.desk.overlayUp = true; }, -1},
        {"middle drag of the view", [](Router& r) { r.startMiddleZoom(); }, 1},
        {"no step", [](Router&) {}, 0},
    };
    for (const auto& c : cases) {
        Router r;
        Icon* a = r.markedIcon(V(0.2f, 0.4f), 0.1f);
        r.carry(a);
        c.arrange(r);
        // Copied after the arrangement, so that the check covers the wheel's effect alone and not
        // what starting the middle zoom did.
        const CameraView before = r.views.m_DesktopView;
        r.mouse.turnWheel(c.step);
        EXPECT_TRUE(r.desk.calls.empty()) << c.name;
        EXPECT_FALSE(r.input.m_bRightDragged) << c.name;
        EXPECT_FLOAT_EQ(a->getSize(), 0.1f) << c.name;
        EXPECT_FLOAT_EQ(r.views.m_DesktopView.zoomX, before.zoomX) << c.name;
    }
    // A wheel message handled inside another handler's modal loop.
    Router r;
    // Lives to the end of the test, so the turn below counts as nested. Nothing is carried here,
    // which leaves the view's zoom as the thing that could react.
    const HandlerNesting::Entry outer(r.nesting);
    r.mouse.turnWheel(1);
    EXPECT_TRUE(r.desk.calls.empty());
    EXPECT_FLOAT_EQ(r.views.m_DesktopView.zoomX, 1.0f);
}

TEST(MouseWheel, ScalesTheIconsOfAnAnchoredArrangementAndArrangesThemAgain)
{
    const struct {
        const char* name;
        GroupShape shape;
        const char* arrange;
        // On the line the current size takes the new value within the same wheel step; on the grid
        // and the stroke it is still the old 0.2 afterwards.
        bool currentSizeFollows;
    } cases[] = {
        {"line", GroupShape::Line, "arrangeMarkedOnLine", true},
        {"grid", GroupShape::Rectangle, "arrangeMarkedInRect", false},
        {"stroke", GroupShape::FreePath, "arrangeAlongStroke", false},
    };
    for (const auto& c : cases) {
        for (const int step : {1, -1}) {
            Router r;
            Icon* a = r.markedIcon(V(0.2f, 0.4f), 0.1f);
            Icon* b = r.markedIcon(V(0.6f, 0.4f), 0.2f);
            r.carry(a);
            r.anchorArrangement(c.shape, V(0.1f, 0.1f));
            r.mouse.turnWheel(step);
            // A step up shrinks the icons and a step down enlarges them: b goes from 0.2 to 0.16
            // or 0.24, and the focal depth must end at that same value.
            const float factor = step > 0 ? 0.8f : 1.2f;
            const std::string label = std::string(c.name) + " step " + std::to_string(step);
            EXPECT_FLOAT_EQ(a->getSize(), 0.1f * factor) << label;
            EXPECT_FLOAT_EQ(b->getSize(), 0.2f * factor) << label;
            EXPECT_FLOAT_EQ(b->getCurrentSize(), c.currentSizeFollows ? 0.2f * factor : 0.2f) << label;
            EXPECT_FLOAT_EQ(r.views.m_fFocalDepth, b->getSize()) << label << ": the anchor, the last marked, in focus";
            EXPECT_EQ(r.desk.calls, list({"restartCameraPathStillTimer", c.arrange, "markLayoutChanged"})) << label;
            EXPECT_TRUE(r.input.m_bRightDragged) << label << ": a right release after it opens no menu";
            EXPECT_FLOAT_EQ(r.views.m_DesktopView.zoomX, 1.0f) << label;
        }
    }
}

TEST(MouseWheel, FocusesOnTheAnchorOnlyForADesktopIconOutsideTheScreenSpace)
{
    // The line takes any anchor unless the screen space is active; the stroke
    // (and the carry) only an anchor of the desktop space.
    const struct {
        bool stroke;
        bool screenSpaceMode;
        IconSpace anchorSpace;
        bool focused;
    } cases[] = {
        {false, false, IconSpace::Desktop, true}, {false, false, IconSpace::Screen, true},
        {false, true, IconSpace::Desktop, false}, {true, false, IconSpace::Desktop, true},
        {true, false, IconSpace::Screen, false},  {true, true, IconSpace::Desktop, false},
    };
    for (const auto& c : cases) {
        Router r;
        Icon* a = r.markedIcon(V(0.2f, 0.4f), 0.1f);
        a->setScreenSpaceFlag(c.anchorSpace == IconSpace::Screen);
        r.carry(a);
        r.spaces.m_bScreenSpaceMode = c.screenSpaceMode;
        r.anchorArrangement(c.stroke ? GroupShape::FreePath : GroupShape::Line, V(0.1f, 0.1f));
        // Read after the whole setup, because the unfocused cases must keep whatever depth the
        // carry and the arrangement left.
        const float focus = r.views.m_fFocalDepth;
        r.mouse.turnWheel(1);
        // 0.08 is the anchor's size after the step, 0.1 * 0.8, so the focus has to be taken after
        // the scaling.
        EXPECT_FLOAT_EQ(r.views.m_fFocalDepth, c.focused ? 0.08f : focus)
            << (c.stroke ? "stroke" : "line") << ", screen space mode " << c.screenSpaceMode << ", anchor space "
            << int(c.anchorSpace);
    }
}

TEST(MouseWheel, CarriedIconsScaleAboutThePointerInTheirOwnSpace)
{
    Router r;
    r.views.m_ScreenSpaceView.offsetX = 3.0f;
    r.views.m_ScreenSpaceView.zoomX = r.views.m_ScreenSpaceView.zoomY = 2.0f;
    r.desk.pixel = tz2::Vector2Int(300, 250);
    Icon* a = r.markedIcon(V(0.2f, 0.4f), 0.1f);
    Icon* b = r.markedIcon(V(3.0f, 0.1f), 0.05f);
    b->setScreenSpaceFlag(true);
    r.carry(a);
    // The point under the pointer, in each icon's space.
    const V desktopCentre(0.3f, 0.5f);
    // A view maps a pointer to offset + pointer / zoom. The pointer (0.3, 0.5) is therefore (3.15,
    // 0.25) in the screen space, while on the desktop it stays (0.3, 0.5).
    const V screenCentre(3.0f + 0.3f / 2.0f, 0.5f / 2.0f);
    // The pointer's place measured in icon sizes, which must survive the scaling: (1, 1) for a and
    // (3, 3) for b. When a grows to 0.12 it has to move to (0.18, 0.38) to keep it, so scaling
    // without moving would fail.
    const V inA = (desktopCentre - a->getPosition()) * (1.0f / a->getSize());
    const V inB = (screenCentre - b->getPosition()) * (1.0f / b->getSize());
    r.mouse.turnWheel(-1);
    EXPECT_FLOAT_EQ(a->getSize(), 0.12f);
    EXPECT_FLOAT_EQ(a->getCurrentSize(), 0.12f);
    EXPECT_FLOAT_EQ(b->getSize(), 0.06f);
    const V afterA = (desktopCentre - a->getPosition()) * (1.0f / a->getSize());
    const V afterB = (screenCentre - b->getPosition()) * (1.0f / b->getSize());
    EXPECT_NEAR(afterA.x, inA.x, 1e-4f);
    EXPECT_NEAR(afterA.y, inA.y, 1e-4f);
    EXPECT_NEAR(afterB.x, inB.x, 1e-4f);
    EXPECT_NEAR(afterB.y, inB.y, 1e-4f);
    // Unlike an anchored arrangement, a carry makes no arrange call: the icons are scaled and
    // moved directly.
    EXPECT_EQ(r.desk.calls, list({"restartCameraPathStillTimer", "markLayoutChanged"}));
    EXPECT_FLOAT_EQ(r.views.m_DesktopView.zoomX, 1.0f) << "the view stays";
}

TEST(MouseWheel, SizesTheBrushWhileKeySIsHeld)
{
    for (const int step : {1, -1}) {
        Router r;
        r.mouse.selectionTools().startBrushSizing(0.5f);
        r.mouse.turnWheel(step);
        // The direction is the reverse of the icons': a step up widens the brush, a step down
        // narrows it.
        EXPECT_FLOAT_EQ(r.mouse.selectionTools().brushRadius(), step > 0 ? 120.0f : 80.0f);
        // Sizing the brush leaves the layout alone, so no markLayoutChanged is expected.
        EXPECT_EQ(r.desk.calls, list({"restartCameraPathStillTimer"}));
        EXPECT_FLOAT_EQ(r.views.m_DesktopView.zoomX, 1.0f);
    }
}

TEST(MouseWheel, ZoomsTheActiveViewAtThePointerDownToTheMinimum)
{
    for (const bool screenSpace : {false, true}) {
        Router r;
        r.spaces.m_bScreenSpaceMode = screenSpace;
        // With the right button held the carried icons stay as they are;
        // its pan goes on from the pointer.
        Icon* a = r.markedIcon(V(0.2f, 0.4f), 0.1f);
        r.carry(a);
        r.mouse.onRightDown();
        r.desk.calls.clear();
        // The pixel changes after the right press and without onMove(), so the pan still remembers
        // the press point. The lastPoint() checks below can hold only if the wheel itself moves it
        // to the pointer.
        r.desk.pixel = tz2::Vector2Int(250, 375);
        // A reference, so later reads see the zoomed view; the other view is copied to compare
        // against afterwards.
        CameraView& view = activeView(r.views, screenSpace);
        const CameraView other = activeView(r.views, !screenSpace);
        // Computed anew from the live view at each call. Going from zoom 1 to 1.1 with the pointer
        // at x 0.25, offsetX must rise by 0.25 - 0.25 / 1.1, about 0.023, for the result to stay
        // the same.
        const auto underPointer = [&] {
            return V(view.offsetX + r.desk.pointer().x / view.zoomX, view.offsetY + r.desk.pointer().y / view.zoomY);
        };
        const V before = underPointer();
        r.mouse.turnWheel(1);
        EXPECT_NEAR(view.zoomX, 1.1f, 1e-6f);
        EXPECT_NEAR(view.zoomY, 1.1f, 1e-6f);
        EXPECT_NEAR(underPointer().x, before.x, 1e-5f);
        EXPECT_NEAR(underPointer().y, before.y, 1e-5f);
        ASSERT_NE(r.mouse.gestures().pan(), nullptr);
        EXPECT_EQ(r.mouse.gestures().pan()->lastPoint().x, r.desk.pointer().x);
        EXPECT_EQ(r.mouse.gestures().pan()->lastPoint().y, r.desk.pointer().y);
        EXPECT_EQ(r.desk.calls, list({"restartCameraPathStillTimer", "keepRunning"}));
        EXPECT_FLOAT_EQ(a->getSize(), 0.1f);
        // Far more steps than reaching the minimum takes, so the later ones turn the wheel at the
        // limit, where neither the zoom nor the point under the pointer may drift.
        for (int i = 0; i < 200; ++i) r.mouse.turnWheel(-1);
        const float minimum = minimumViewZoom(r.views, screenSpace);
        EXPECT_NEAR(view.zoomX, minimum, 1e-6f);
        EXPECT_NEAR(view.zoomY, minimum, 1e-6f);
        // Looser than the check after one step, since rounding adds up over the many offset
        // changes.
        EXPECT_NEAR(underPointer().x, before.x, 1e-3f);
        EXPECT_EQ(activeView(r.views, !screenSpace).zoomX, other.zoomX) << "the other view stays";
    }
}

} // namespace
