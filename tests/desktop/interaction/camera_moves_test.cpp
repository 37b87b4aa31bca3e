// The animated camera move and the jumps: the path of a move, the frame of
// a jump, carrying dragged icons through a move, and the jumps' rules.
#include "desktop/base/ViewState.h"
#include "desktop/interaction/CameraMoves.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "scene/graphic/Text.h"
#include "support/CarryStart.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using tz2test::HeadlessTarvek;
using V = tz2::Vector2Float;

int64_t g_Ticks = 1000;
int64_t fakeTicks() { return g_Ticks; }

const char* const kMessageTexts = "info\ttotop\tThe whole desktop\n"
                                  "info\ttomarkedicons\tTo the marked icons\n"
                                  "info\ticonsdifspaces\tDifferent spaces\n";

class CameraMovesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Tarvek.setUp());
        ASSERT_TRUE(m_Tarvek.loadTexts(std::string(HeadlessTarvek::kIconTexts) + kMessageTexts));
        move().moveTimer = tz2::Timer(&fakeTicks, 1000.0);
        m_Message = tz2::makePtr<tz2::Text>();
        m_Tarvek.overlays().centredMessage().attach(m_Message.get(), nullptr, nullptr);
    }

    CameraMove& move() { return m_Tarvek.views().m_CameraMove; }
    CameraView& desktop() { return m_Tarvek.views().m_DesktopView; }
    CameraView& screen() { return m_Tarvek.views().m_ScreenSpaceView; }

    // One frame of the update's move phase, `milliseconds` after the last.
    void frameAfter(double milliseconds)
    {
        g_Ticks += int64_t(milliseconds);
        m_Tarvek.camera().animateCameraMove();
    }

    Icon* iconAt(const V& centre, float size, bool screenSpace = false)
    {
        Icon* icon = m_Tarvek.makeIcon(L"C:/desktop/a.txt", IconKind::File);
        if (screenSpace) icon->setScreenSpace(true); // placed in its own units below
        icon->setSize(size);
        icon->setCurrentSize(size);
        icon->jumpToCentre(centre);
        return icon;
    }

    void mark(std::vector<Icon*> icons)
    {
        for (Icon* icon : icons) icon->setMarked(true);
        m_Tarvek.items().m_MarkedIcons = icons;
    }

    // Where the icon's top-left corner is on the screen, through its view.
    V onScreen(const Icon& icon)
    {
        const CameraView& view = icon.isInScreenSpace() ? screen() : desktop();
        return V((icon.getPosition().x - view.offsetX) * view.zoomX,
                 (icon.getPosition().y - view.offsetY) * view.zoomY);
    }

    // The space point the view shows at a screen point.
    static V spacePointAt(const CameraView& view, const V& screenPoint)
    {
        return V(screenPoint.x / view.zoomX + view.offsetX, screenPoint.y / view.zoomY + view.offsetY);
    }

    tz2test::ComScope m_Com;
    HeadlessTarvek m_Tarvek; // renderer 1000 x 500, one monitor
    tz2::PtrOf<tz2::Text> m_Message;
};

TEST_F(CameraMovesTest, APurePanIsLinearAndTakes500Milliseconds)
{
    desktop() = CameraView{2.0f, 4.0f, 0.5f, 0.5f};
    aimCameraMove(move(), V(12.0f, -6.0f), 0.5f, 0.5f);
    startCameraMove(move(), desktop());
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        frameAfter(100.0);
        const float p = 0.2f * float(step);
        EXPECT_NEAR(desktop().offsetX, 2.0f + 10.0f * p, 1e-5f);
        EXPECT_NEAR(desktop().offsetY, 4.0f - 10.0f * p, 1e-5f);
        EXPECT_EQ(desktop().zoomX, 0.5f);
        EXPECT_TRUE(move().moving);
        EXPECT_TRUE(m_Tarvek.animating()) << "frames keep coming";
    }
    frameAfter(100.0);
    EXPECT_FALSE(move().moving);
    EXPECT_EQ(desktop().offsetX, 12.0f);
    EXPECT_EQ(desktop().offsetY, -6.0f);
}

// Zooming in by 2 about the screen's centre: the space point there stays
// there in every frame, in the active view and in a view of one space, and
// the move lands exactly on its target.
TEST_F(CameraMovesTest, AZoomByTwoKeepsItsScreenPointAndLandsExactly)
{
    for (bool ofSpace : {false, true}) {
        SCOPED_TRACE(ofSpace ? "a move of the screen space" : "the active view");
        CameraView& view = ofSpace ? screen() : desktop();
        view = CameraView{1.0f, 3.0f, 0.5f, 0.5f};
        const V centre(0.5f, 0.5f);
        const V fixed = spacePointAt(view, centre); // (2, 4)
        // Zoom 1 shows 1 unit: the target's offset puts (2, 4) at the centre.
        aimCameraMove(move(), V(1.5f, 3.5f), 1.0f, 1.0f);
        if (ofSpace)
            startCameraMoveOfSpace(m_Tarvek.views(), true);
        else
            startCameraMove(move(), view);
        for (int step = 1; step <= 4; ++step) {
            frameAfter(100.0);
            EXPECT_NEAR(view.zoomX, 0.5f + 0.1f * float(step), 1e-6f);
            EXPECT_NEAR(spacePointAt(view, centre).x, fixed.x, 1e-5f) << "step " << step;
            EXPECT_NEAR(spacePointAt(view, centre).y, fixed.y, 1e-5f) << "step " << step;
        }
        frameAfter(150.0);
        EXPECT_FALSE(move().moving);
        EXPECT_FALSE(move().moveOfSpace);
        EXPECT_EQ(view.offsetX, 1.5f);
        EXPECT_EQ(view.offsetY, 3.5f);
        EXPECT_EQ(view.zoomX, 1.0f);
        EXPECT_EQ(view.zoomY, 1.0f);
    }
}

// Where the zoom hardly changes, the fixed point lies millions of screens
// away: the move still follows the straight path of a pan.
TEST_F(CameraMovesTest, AZoomChangeOfOneMillionthStaysOnTheStraightPath)
{
    desktop() = CameraView{0.0f, 0.0f, 1.0f, 1.0f};
    aimCameraMove(move(), V(10.0f, -10.0f), 1.000001f, 1.000001f);
    startCameraMove(move(), desktop());
    for (int step = 1; step <= 4; ++step) {
        frameAfter(100.0);
        const float p = 0.2f * float(step);
        EXPECT_NEAR(desktop().offsetX, 10.0f * p, 1e-4f) << "step " << step;
        EXPECT_NEAR(desktop().offsetY, -10.0f * p, 1e-4f) << "step " << step;
    }
}

TEST_F(CameraMovesTest, OneIconIsFramedAtOneOver24TimesItsSize)
{
    desktop() = CameraView{0.0f, 0.0f, 1.0f, 1.0f};
    Icon* icon = iconAt(V(5.0f, 7.0f), 0.1f);
    mark({icon});
    m_Tarvek.camera().zoomToMarkedIcons();
    EXPECT_TRUE(move().moving);
    EXPECT_TRUE(move().moveOfSpace);
    EXPECT_FALSE(move().moveSpaceIsScreen);
    EXPECT_FLOAT_EQ(move().moveZoomXTo, 1.0f / 2.4f);
    EXPECT_FLOAT_EQ(move().moveZoomYTo, 1.0f / 2.4f);
    EXPECT_FLOAT_EQ(move().moveTargetOffset.x, 5.0f - 1.2f);
    EXPECT_FLOAT_EQ(move().moveTargetOffset.y, 7.0f - 1.2f);
    EXPECT_EQ(m_Message->getText(), L"To the marked icons");

    // Nothing to frame, or a frame without size.
    std::vector<Icon*> none;
    tz2::RectFloat box;
    bool screenSpace = true;
    EXPECT_EQ(frameIcons(none, box, screenSpace), IconFrame::Empty);
    Icon* empty = iconAt(V(1.0f, 1.0f), 0.0f);
    EXPECT_EQ(frameIcons({empty}, box, screenSpace), IconFrame::NoExtent) << "no zoom of 1 / 0";
}

TEST_F(CameraMovesTest, IconsInTwoSpacesGiveAMessageAndNoMove)
{
    mark({iconAt(V(1.0f, 1.0f), 0.1f), iconAt(V(0.5f, 0.5f), 0.01f, true)});
    m_Tarvek.camera().zoomToMarkedIcons();
    EXPECT_FALSE(move().moving);
    EXPECT_EQ(m_Message->getText(), L"Different spaces");
    EXPECT_EQ(desktop().offsetX, 0.0f);
}

// Icons dragged while the camera moves ride in the other space, so that
// they stay under the pointer; released before the move ends, they still
// return to their space when it does. An icon forgotten meanwhile is
// skipped.
TEST_F(CameraMovesTest, DraggedIconsReturnWhenTheMoveEndsAfterTheRelease)
{
    desktop() = CameraView{0.0f, 0.0f, 1.0f, 1.0f};
    Icon* dragged = iconAt(V(0.3f, 0.3f), 0.05f);
    Icon* forgotten = iconAt(V(0.6f, 0.3f), 0.05f);
    Icon* top = iconAt(V(0.5f, 0.5f), 0.05f, true);
    tz2::PtrOf<Group> group = m_Tarvek.makeGroup();
    dragged->setGroup(group.get());
    forgotten->setGroup(group.get());
    mark({dragged, forgotten, top});
    const V before = onScreen(*dragged);

    aimCameraMove(move(), V(-2.0f, -2.0f), 0.25f, 0.25f);
    startCameraMove(move(), desktop());
    InteractionState& input = m_Tarvek.input();
    input.m_bLeftDown = true;
    tz2test::startCarry(m_Tarvek.mouse(), *dragged);
    frameAfter(100.0);
    ViewState& views = m_Tarvek.views();
    ASSERT_TRUE(views.m_bCarrying);
    EXPECT_EQ(views.m_CarriedIcons, (std::vector<Icon*>{dragged, forgotten})) << "the active space's only";
    EXPECT_TRUE(dragged->isCarried());
    EXPECT_TRUE(dragged->isInScreenSpace());
    EXPECT_TRUE(group->isInScreenSpace());
    EXPECT_NEAR(onScreen(*dragged).x, before.x, 1e-5f) << "lifted where it was on the screen";
    EXPECT_NEAR(onScreen(*dragged).y, before.y, 1e-5f);

    input.m_bLeftDown = false; // released
    m_Tarvek.mouse().letGoOfMarked();
    views.m_CarriedIcons[1] = nullptr; // forgotten: its icon went
    frameAfter(100.0);
    EXPECT_TRUE(dragged->isInScreenSpace()) << "still riding";
    frameAfter(300.0);
    EXPECT_FALSE(move().moving);
    EXPECT_FALSE(views.m_bCarrying);
    EXPECT_TRUE(views.m_CarriedIcons.empty());
    EXPECT_FALSE(dragged->isCarried());
    EXPECT_FALSE(dragged->isInScreenSpace());
    EXPECT_FALSE(group->isInScreenSpace());
    EXPECT_TRUE(top->isInScreenSpace());
    dragged->setGroup(nullptr);
    forgotten->setGroup(nullptr);
}

// The flight to a jump location that carries dragged icons leaves them in
// the flight's space.
TEST_F(CameraMovesTest, IconsCarriedToAJumpLocationStayInItsSpace)
{
    Icon* icon = iconAt(V(0.3f, 0.3f), 0.05f);
    ViewState& views = m_Tarvek.views();
    icon->setCarried(true);
    icon->setScreenSpace(true); // lifted for a flight to a desktop view
    views.m_CarriedIcons = {icon};
    views.m_bCarrying = views.m_bKeepCarriedInTarget = true;
    aimCameraMove(move(), V(3.0f, 3.0f), 2.0f, 2.0f);
    startCameraMoveOfSpace(views, false);
    frameAfter(600.0);
    EXPECT_FALSE(move().moving);
    EXPECT_FALSE(icon->isCarried());
    EXPECT_FALSE(icon->isInScreenSpace());
    EXPECT_FALSE(views.m_bCarrying);
    EXPECT_FALSE(views.m_bKeepCarriedInTarget);
    EXPECT_TRUE(views.m_CarriedIcons.empty());
    EXPECT_EQ(desktop().zoomX, 2.0f);
}

// Dragged icons held over a jump location whose view is of the other space:
// the update starts the flight, lifts them and, when it ends, puts them
// down in the flight's space, whichever space is active.
TEST_F(CameraMovesTest, IconsDraggedOntoAJumpLocationEndInTheSpaceOfItsView)
{
    struct Case {
        const char* name;
        bool screenSpaceMode;
        bool storedViewScreenSpace;
    } cases[] = {
        {"desktop mode, a view of the screen space", false, true},
        {"screen-space mode, a desktop view", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop() = CameraView{0.0f, 0.0f, 1.0f, 1.0f};
        screen() = CameraView{0.0f, 0.0f, 1.0f, 1.0f};
        m_Tarvek.spaces().m_bScreenSpaceMode = c.screenSpaceMode;
        // The dragged icon lies in the space the flight moves.
        Icon* dragged = iconAt(V(0.3f, 0.3f), 0.05f, c.storedViewScreenSpace);
        tz2::PtrOf<Group> group = m_Tarvek.makeGroup();
        group->setScreenSpaceFlag(c.storedViewScreenSpace);
        dragged->setGroup(group.get());
        mark({dragged});
        Icon* jumper = m_Tarvek.makeIcon(m_Tarvek.themePath(L"jump.png"), IconKind::Jumper);
        jumper->setStoredView(c.storedViewScreenSpace, V(2.0f, 1.0f), 0.5f, 0.5f);
        m_Tarvek.hover().m_pHoveredIcon = jumper;
        InteractionState& input = m_Tarvek.input();
        input.m_bLeftDown = true;
        tz2test::startCarry(m_Tarvek.mouse(), *dragged);

        m_Tarvek.frameLoop().carryMarkedToJumper();
        ASSERT_TRUE(move().moving);
        EXPECT_EQ(move().moveSpaceIsScreen, c.storedViewScreenSpace);
        EXPECT_TRUE(dragged->isCarried());
        EXPECT_NE(dragged->isInScreenSpace(), c.storedViewScreenSpace) << "lifted out of the flying space";
        frameAfter(100.0);
        EXPECT_TRUE(dragged->isCarried()) << "still riding";
        frameAfter(500.0);
        EXPECT_FALSE(move().moving);
        EXPECT_FALSE(dragged->isCarried());
        EXPECT_EQ(dragged->isInScreenSpace(), c.storedViewScreenSpace) << "put down in the flight's space";
        EXPECT_EQ(group->isInScreenSpace(), c.storedViewScreenSpace);
        EXPECT_FALSE(m_Tarvek.views().m_bKeepCarriedInTarget);
        EXPECT_FALSE(m_Tarvek.views().m_bCarrying);
        input.m_bLeftDown = false;
        m_Tarvek.mouse().letGoOfMarked();
        m_Tarvek.hover().m_pHoveredIcon = nullptr;
        dragged->setGroup(nullptr);
        m_Tarvek.selection().unmarkAll();
    }
}

// "Zoom away" during a move of the screen space moves the active (desktop)
// view only; the screen-space view stays where the first move left it.
TEST_F(CameraMovesTest, ZoomAwayDuringAMoveOfTheScreenSpaceMovesOnlyTheActiveView)
{
    mark({iconAt(V(0.5f, 0.5f), 0.01f, true)});
    m_Tarvek.camera().zoomToMarkedIcons();
    ASSERT_TRUE(move().moveOfSpace);
    frameAfter(100.0);
    const CameraView screenBefore = screen();
    EXPECT_NE(screenBefore.zoomX, 1.0f) << "the screen-space view began to move";

    m_Tarvek.views().m_SceneBounds = tz2::RectFloat(-2.0f, -1.0f, 2.0f, 1.0f);
    m_Tarvek.camera().zoomOutToTop();
    EXPECT_FALSE(move().moveOfSpace);
    frameAfter(250.0);
    frameAfter(300.0);
    EXPECT_FALSE(move().moving);
    EXPECT_EQ(screen().offsetX, screenBefore.offsetX);
    EXPECT_EQ(screen().zoomX, screenBefore.zoomX);
    EXPECT_EQ(desktop().offsetX, -2.0f);
    EXPECT_EQ(desktop().offsetY, -1.0f);
    EXPECT_EQ(desktop().zoomX, 0.25f);
}

// The flight to a point: the front-most icon under it with its whole group,
// else the nearest allowed icon as the screen shows it; nothing while a
// move runs.
TEST_F(CameraMovesTest, ZoomToIconAtFliesToTheNearestIconOnTheScreen)
{
    desktop() = CameraView{0.0f, 0.0f, 0.01f, 0.01f}; // 100 units across
    // Near the point in desktop units, far from it on the screen.
    Icon* farIcon = iconAt(V(2.0f, 2.0f), 1.0f);
    // A screen-space icon a tenth of the screen from the point.
    Icon* nearIcon = iconAt(V(0.6f, 0.5f), 0.01f, true);
    const V point(0.5f, 0.5f);
    ASSERT_FALSE(farIcon->containsPoint(point));
    ASSERT_FALSE(nearIcon->containsPoint(point));
    EXPECT_EQ(m_Tarvek.selection().pickIcon(point, true, false, false), nullptr);
    EXPECT_TRUE(m_Tarvek.camera().zoomToIconAt(point, true, false, false));
    EXPECT_TRUE(move().moveSpaceIsScreen);
    EXPECT_EQ(m_Tarvek.views().m_ZoomTargets, std::vector<Icon*>{nearIcon});
    EXPECT_FALSE(m_Tarvek.camera().zoomToIconAt(point, true, false, false)) << "a move runs";

    frameAfter(600.0);
    nearIcon->setMarked(true);
    EXPECT_TRUE(m_Tarvek.camera().zoomToIconAt(point, false, false, false)) << "marked icons left out";
    EXPECT_EQ(m_Tarvek.views().m_ZoomTargets, std::vector<Icon*>{farIcon});
    frameAfter(600.0);
    farIcon->setMarked(true);
    EXPECT_FALSE(m_Tarvek.camera().zoomToIconAt(point, false, false, false)) << "no icon allowed";
}

TEST_F(CameraMovesTest, FlyToNextMarkedVisitsTheMarkedIconsInTurn)
{
    Icon* a = iconAt(V(1.0f, 1.0f), 0.1f);
    Icon* b = iconAt(V(2.0f, 1.0f), 0.1f);
    Icon* c = iconAt(V(3.0f, 1.0f), 0.1f);
    mark({a, b, c});
    std::vector<Icon*> visited;
    for (int i = 0; i < 4; ++i) {
        m_Tarvek.camera().flyToNextMarked();
        visited.push_back(m_Tarvek.views().m_pZoomTarget);
        EXPECT_FLOAT_EQ(move().moveTargetOffset.x, visited.back()->getCentre().x - 1.2f);
        frameAfter(600.0);
    }
    EXPECT_EQ(visited, (std::vector<Icon*>{a, b, c, a}));
    m_Tarvek.input().m_bLeftDown = true;
    tz2test::startCarry(m_Tarvek.mouse(), *a);
    m_Tarvek.camera().flyToNextMarked();
    EXPECT_FALSE(move().moving) << "not while the marked icons are dragged";
}

} // namespace
