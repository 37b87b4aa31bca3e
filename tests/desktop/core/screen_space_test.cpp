// The screen space: the edge gesture that switches it while icons are
// dragged, the mode switch with its label, the marked icons between the
// spaces, and the grid arrangement.
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/core/GridArrangement.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"
#include "support/CarryStart.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;
using V = tz2::Vector2Float;

// With the current sort options at hand.
class SpacesTarvek : public HeadlessTarvek {
public:
    SortOptions& currentSortOptions() { return sortOptions(); }
};

class ScreenSpaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Tarvek.setUp());
        ASSERT_TRUE(m_Tarvek.loadTexts(std::string(HeadlessTarvek::kIconTexts) + "info\tfront\tTop Space\n"));
        m_Tarvek.setClientArea(0, 0, 1000, 500);
        SceneElements& scene = m_Tarvek.scene();
        scene.m_pInfoTr = tz2::makePtr<tz2::Text>();
        scene.m_pInfoTrBack = tz2::makePtr<tz2::Sprite>();
        scene.m_pInfoTrBackShadow = tz2::makePtr<tz2::Sprite>();
    }

    SpaceState& spaces() { return m_Tarvek.spaces(); }
    InteractionState& input() { return m_Tarvek.input(); }
    bool screenMode() { return spaces().m_bScreenSpaceMode; }
    tz2::Text& label() { return *m_Tarvek.scene().m_pInfoTr; }

    Icon* iconAt(const V& centre, float size, IconKind kind = IconKind::File)
    {
        Icon* icon = m_Tarvek.makeIcon(kind == IconKind::Text ? L"" : L"C:/desktop/a.txt", kind);
        icon->setSize(size);
        icon->setCurrentSize(size);
        icon->jumpToCentre(centre);
        return icon;
    }
    void mark(const std::vector<Icon*>& icons)
    {
        for (Icon* icon : icons) icon->setMarked(true);
        m_Tarvek.items().m_MarkedIcons = icons;
    }
    // The marked icons carried by the left button, from the first of them
    // (from an icon that is none of them when none is marked), or let go.
    void drag(bool on)
    {
        input().m_bLeftDown = on;
        if (!on) {
            m_Tarvek.mouse().letGoOfMarked();
            return;
        }
        const std::vector<Icon*>& marked = m_Tarvek.items().m_MarkedIcons;
        tz2test::startCarry(m_Tarvek.mouse(), marked.empty() ? *iconAt(V(0.5f, 0.5f), 0.05f) : *marked.front());
    }
    // One frame of the edge with the pointer at that client pixel column
    // (the client area is 1000 pixels wide: the margin is 2, the band 10).
    void frameAt(int x)
    {
        m_Tarvek.setPosition(x, 250);
        m_Tarvek.camera().updateScreenEdges();
    }

    tz2test::ComScope m_Com;
    SpacesTarvek m_Tarvek; // renderer 1000 x 500
};

TEST_F(ScreenSpaceTest, TheEdgeSwitchesOncePerVisit)
{
    Icon* icon = iconAt(V(0.5f, 0.5f), 0.05f);
    mark({icon});
    drag(true);
    struct Step {
        int x;
        bool screenMode;
    } steps[] = {
        {500, false},                          // away from the edge: armed
        {0, true},                             // at the edge: switched, the dragged icon along
        {0, true},    {1, true},    {6, true}, // staying at or near it: no switch back
        {500, true},                           // inside: ready again
        {999, false},                          // the right edge counts in screen-space mode
        {998, false}, {500, false}, {0, true},
    };
    for (const Step& step : steps) {
        frameAt(step.x);
        EXPECT_EQ(screenMode(), step.screenMode) << "at " << step.x;
        EXPECT_EQ(icon->isInScreenSpace(), step.screenMode) << "the held icon comes along";
    }
    EXPECT_TRUE(m_Tarvek.layout().state().m_bLayoutChanged);
}

// The label fades in while the pointer nears the edge, and shows in
// screen-space mode.
TEST_F(ScreenSpaceTest, TheCornerLabelFollowsTheApproach)
{
    mark({iconAt(V(0.5f, 0.5f), 0.05f)});
    drag(true);
    frameAt(500);
    EXPECT_EQ(spaces().m_fEdgeFactor, 0.0f);
    EXPECT_FALSE(spaces().m_bEdgeShown);
    frameAt(7); // half-way through the band
    EXPECT_NEAR(spaces().m_fEdgeFactor, 0.5f, 0.01f);
    EXPECT_TRUE(spaces().m_bEdgeShown);
    EXPECT_EQ(label().getText(), L"Top Space");
    EXPECT_NEAR(label().getColor().a, 127, 2);
    EXPECT_NEAR(m_Tarvek.scene().m_pInfoTrBack->getColor().a, 119, 2);
    EXPECT_FLOAT_EQ(label().getUVPosSize().right, 1.0f) << "at the monitor's right edge";
    frameAt(500);
    EXPECT_FALSE(spaces().m_bEdgeShown);
    EXPECT_EQ(label().getColor().a, 0);

    frameAt(0);
    ASSERT_TRUE(screenMode());
    EXPECT_EQ(spaces().m_fEdgeFactor, 1.0f);
    EXPECT_EQ(label().getColor().a, 255);
}

TEST_F(ScreenSpaceTest, ADragStartedWithin12PixelsWaitsUntilItLeftTheBand)
{
    mark({iconAt(V(0.5f, 0.5f), 0.05f)});
    frameAt(11); // the press, near the edge
    drag(true);
    frameAt(0);
    EXPECT_FALSE(screenMode());
    frameAt(11);
    frameAt(0);
    EXPECT_FALSE(screenMode()) << "still within the band";
    frameAt(13);
    frameAt(0);
    EXPECT_TRUE(screenMode());
}

TEST_F(ScreenSpaceTest, NoSwitchWhileTheCameraMoves)
{
    mark({iconAt(V(0.5f, 0.5f), 0.05f)});
    drag(true);
    frameAt(500);
    m_Tarvek.views().m_CameraMove.moving = true;
    frameAt(0);
    EXPECT_FALSE(screenMode());
    m_Tarvek.camera().setScreenSpaceMode(true);
    EXPECT_FALSE(screenMode());
    m_Tarvek.views().m_CameraMove.moving = false;
    frameAt(500);
    frameAt(0);
    EXPECT_TRUE(screenMode());
}

// The files of the dragged icons vanished: the drag goes on without them.
TEST_F(ScreenSpaceTest, ADragWhoseIconsVanishedReachesTheEdgeSafely)
{
    drag(true);
    frameAt(500);
    frameAt(0);
    EXPECT_TRUE(screenMode());
    EXPECT_FALSE(m_Tarvek.layout().state().m_bLayoutChanged) << "nothing moved";
}

TEST_F(ScreenSpaceTest, SwitchingWithoutADragUnmarksTheScreenSpaceAndShowsTheLabel)
{
    Icon* desk = iconAt(V(0.5f, 0.5f), 0.05f);
    Icon* top = iconAt(V(0.5f, 0.5f), 0.05f);
    top->setScreenSpace(true);
    mark({desk, top});
    m_Tarvek.camera().setScreenSpaceMode(true);
    EXPECT_EQ(label().getText(), L"Top Space");
    EXPECT_EQ(label().getColor().a, 255);
    EXPECT_EQ(m_Tarvek.scene().m_pInfoTrBack->getColor().a, 239);
    EXPECT_EQ(spaces().m_DesktopSpaceMarked, std::vector<Icon*>{desk});
    EXPECT_EQ(spaces().m_ScreenSpaceMarked, std::vector<Icon*>{top});
    EXPECT_TRUE(top->isMarked()) << "entering keeps the marking";

    m_Tarvek.camera().setScreenSpaceMode(false);
    EXPECT_FALSE(top->isMarked());
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons, std::vector<Icon*>{desk});
    EXPECT_EQ(label().getText(), L"");
    EXPECT_EQ(label().getColor().a, 0);
    EXPECT_EQ(m_Tarvek.scene().m_pInfoTrBackShadow->getColor().a, 0);
}

// The corner label of either mode stands at the top right of the monitor
// under the pointer, its text at the top left of a back sized to the text
// around it and its shadow along the back's lower edge, all three visible
// while the mode lasts; with the quit button in that corner the label ends
// at the button's left edge. The recording renderer measures 8 pixels per
// character and 16 per line.
TEST_F(ScreenSpaceTest, TheCornerLabelsBackAndShadowAreSizedToItsTextAndLeaveTheQuitButtonFree)
{
    m_Tarvek.setPosition(500, 250);
    SceneElements& scene = m_Tarvek.scene();
    const tz2::RectFloat quitPlace(1.0f - 16.0f / 1000.0f, 0.0f, 1.0f, 16.0f / 500.0f);
    const tz2::PtrOf<tz2::Sprite> quit = tz2::makePtr<tz2::Sprite>();
    quit->setUVPosSize(quitPlace);
    const struct {
        const char* name;
        std::function<void(bool)> mode;
        const wchar_t* text;
        bool withQuit;
        float right;
    } rows[] = {
        {"screen space", [&](bool on) { m_Tarvek.camera().setScreenSpaceMode(on); }, L"Top Space", false, 1.0f},
        {"back space", [&](bool on) { m_Tarvek.camera().setBackSpaceMode(on); }, L"Back Space", false, 1.0f},
        {"screen space beside the quit button", [&](bool on) { m_Tarvek.camera().setScreenSpaceMode(on); },
         L"Top Space", true, quitPlace.left},
        {"back space beside the quit button", [&](bool on) { m_Tarvek.camera().setBackSpaceMode(on); }, L"Back Space",
         true, quitPlace.left},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_Tarvek.topBar().state().m_pBarCloseSprite = row.withQuit ? quit : tz2::PtrOf<tz2::Sprite>();
        row.mode(true);
        EXPECT_EQ(label().getText(), row.text);
        const float textWidth = 8.0f * float(std::wstring(row.text).size()) / 1000.0f;
        // 14 pixels of the height wider, and as tall as the text with 16
        // pixels of the width less 5 of the height.
        const tz2::RectFloat expected(row.right - (textWidth + 14.0f / 500.0f), 0.0f, row.right,
                                      16.0f / 500.0f + 16.0f / 1000.0f - 5.0f / 500.0f);
        for (const tz2::RectFloat& place : {label().getUVPosSize(), scene.m_pInfoTrBack->getUVPosSize()}) {
            EXPECT_NEAR(place.left, expected.left, 1e-5f);
            EXPECT_NEAR(place.top, expected.top, 1e-5f);
            EXPECT_NEAR(place.right, expected.right, 1e-5f);
            EXPECT_NEAR(place.bottom, expected.bottom, 1e-5f);
        }
        const tz2::RectFloat& shadow = scene.m_pInfoTrBackShadow->getUVPosSize();
        EXPECT_NEAR(shadow.left, expected.left + 6.0f / 500.0f, 1e-5f);
        EXPECT_NEAR(shadow.top, expected.bottom - 1.0f / 500.0f, 1e-5f);
        EXPECT_NEAR(shadow.right, row.right, 1e-5f);
        EXPECT_NEAR(shadow.bottom, expected.bottom + 11.0f / 500.0f, 1e-5f);
        EXPECT_EQ(label().getAlignment() & (tz2::Text::CenterHorizontally | tz2::Text::CenterVertically), 0)
            << "the text stands at the top left of its back";
        EXPECT_EQ(label().getColor().a, 255);
        EXPECT_EQ(scene.m_pInfoTrBack->getColor().a, 239);
        EXPECT_EQ(scene.m_pInfoTrBackShadow->getColor().a, 255);
        row.mode(false);
        EXPECT_EQ(scene.m_pInfoTrBack->getColor().a, 0);
        EXPECT_EQ(scene.m_pInfoTrBackShadow->getColor().a, 0);
    }
    m_Tarvek.topBar().state().m_pBarCloseSprite = nullptr;
}

// Into the screen space a note or picture leaves the back space first; an
// other icon held in the back space keeps the marked icons where they are.
TEST_F(ScreenSpaceTest, MarkedIconsMoveBetweenTheSpacesWithTheirGroups)
{
    m_Tarvek.camera().setMarkedInScreenSpace(true);
    EXPECT_FALSE(m_Tarvek.layout().state().m_bLayoutChanged) << "none marked: nothing";

    Icon* note = iconAt(V(0.5f, 0.5f), 0.05f, IconKind::Text);
    Icon* file = iconAt(V(0.2f, 0.5f), 0.05f);
    tz2::PtrOf<Group> group = m_Tarvek.makeGroup();
    file->setGroup(group.get());
    note->setBackSpace(true);
    mark({note, file});
    m_Tarvek.camera().setMarkedInScreenSpace(true);
    EXPECT_FALSE(note->isInBackSpace());
    EXPECT_TRUE(note->isInScreenSpace());
    EXPECT_TRUE(file->isInScreenSpace());
    EXPECT_TRUE(group->isInScreenSpace());
    EXPECT_TRUE(m_Tarvek.layout().state().m_bLayoutChanged);

    m_Tarvek.camera().setMarkedInScreenSpace(false);
    EXPECT_FALSE(file->isInScreenSpace());
    EXPECT_FALSE(group->isInScreenSpace());

    Icon* held = iconAt(V(0.7f, 0.5f), 0.05f);
    held->setBackSpace(true);
    mark({held, file});
    m_Tarvek.camera().setMarkedInScreenSpace(true);
    EXPECT_FALSE(file->isInScreenSpace()) << "the first marked icon lies in the back space";
    EXPECT_TRUE(held->isInBackSpace());
    file->setGroup(nullptr);
}

TEST(GridArrangement, RowsAndColumnsFollowTheBox)
{
    struct Case {
        const char* name;
        int count;
        float width, height, cell;
        int rows, columns;
    } cases[] = {
        {"seven in a wide box two cells high", 7, 10.0f, 2.0f, 1.0f, 2, 4},
        {"seven in a tall box two cells wide", 7, 2.0f, 10.0f, 1.0f, 4, 2},
        {"five in a square", 5, 3.0f, 3.0f, 1.0f, 2, 3},
        {"ten, three cells wide, ten tall", 10, 3.0f, 10.0f, 1.0f, 4, 3},
        {"a point: one row one cell wide", 6, 0.0f, 0.0f, 1.0f, 1, 6},
        {"a flat box: one row", 9, 10.0f, 0.5f, 1.0f, 1, 9},
        {"a narrow tall box: one column", 9, 0.5f, 10.0f, 1.0f, 9, 1},
        {"icons of size 0", 4, 2.0f, 1.0f, 0.0f, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GridShape shape = gridShape(c.count, c.width, c.height, c.cell);
        EXPECT_EQ(shape.rows, c.rows);
        EXPECT_EQ(shape.columns, c.columns);
        EXPECT_GE(shape.rows * shape.columns, c.count);
    }
    const std::vector<V> places = gridPlaces(7, V(1.0f, 1.0f), V(7.0f, 3.0f), 1.0f);
    ASSERT_EQ(places.size(), 7u);
    EXPECT_EQ(places[3], V(7.0f, 1.0f)) << "the first row holds four";
    EXPECT_EQ(places[4], V(1.0f, 3.0f));
    EXPECT_EQ(places[6], V(5.0f, 3.0f));
    const std::vector<V> point = gridPlaces(3, V(1.0f, 1.0f), V(1.0f, 1.0f), 2.0f);
    EXPECT_EQ(point[2], V(3.0f, 1.0f)) << "spread across one cell";
}

// The marked icons between the grid anchor and the corner at the (held)
// pointer, last marked first unless ascending; a rectangle group's corner
// markers frame the box.
TEST_F(ScreenSpaceTest, TheGridArrangementPlacesTheMarkedIcons)
{
    m_Tarvek.views().m_DesktopView = CameraView{0.0f, 0.0f, 0.1f, 0.1f}; // 10 units across
    std::vector<Icon*> icons;
    for (int i = 0; i < 7; ++i) icons.push_back(iconAt(V(float(i), 8.0f), 0.5f));
    mark(icons);
    GridArrangeStep grid;
    grid.anchor = V(0.0f, 0.0f);
    // The pointer held at a middle press at (500, 100): the corner at (5, 2).
    MouseRouter& mouse = m_Tarvek.mouse();
    MiddleDragGesture& middle = mouse.gestures().startMiddle(mouse.gestureContext(), false);
    PointerSample press;
    press.pixel = tz2::Vector2Int(500, 100);
    middle.pressAt(press, true, false);
    middle.holdPointer(50, press);
    GridArranged laid = m_Tarvek.selection().arrangeMarkedInRect(grid);
    EXPECT_FLOAT_EQ(laid.cellSize, 1.1f);
    EXPECT_FLOAT_EQ(laid.corner.x, 5.0f);
    EXPECT_FLOAT_EQ(laid.corner.y, 2.0f);
    EXPECT_EQ(icons[6]->getCentre(), V(0.0f, 0.0f)) << "the last marked first";
    EXPECT_FLOAT_EQ(icons[3]->getCentre().x, 5.0f);
    EXPECT_FLOAT_EQ(icons[0]->getCentre().x, 10.0f / 3.0f);
    EXPECT_FLOAT_EQ(icons[0]->getCentre().y, 2.0f);

    m_Tarvek.currentSortOptions().ascending = true;
    m_Tarvek.selection().arrangeMarkedInRect(grid);
    EXPECT_EQ(icons[0]->getCentre(), V(0.0f, 0.0f));

    // A rectangle group being drawn: its four corner markers are marked too.
    tz2::PtrOf<Group> group = m_Tarvek.makeGroup();
    for (Icon* icon : icons) group->addMember(icon);
    const GroupMarker corners[] = {GroupMarker::CornerTopLeft, GroupMarker::CornerTopRight,
                                   GroupMarker::CornerBottomLeft, GroupMarker::CornerBottomRight};
    std::vector<Icon*> marked = icons;
    for (GroupMarker corner : corners) {
        Icon* marker = iconAt(V(0.0f, 0.0f), 0.5f, IconKind::GroupMarker);
        group->setMarker(corner, marker);
        marked.push_back(marker);
    }
    mark(marked);
    grid.group = group.get();
    grid.cornerOffset = V(0.1f, 0.1f); // the corner at (6, 3)
    laid = m_Tarvek.selection().arrangeMarkedInRect(grid);
    EXPECT_FLOAT_EQ(laid.corner.x, 6.0f);
    EXPECT_FLOAT_EQ(group->getCornerTopLeft()->getCentre().x, -0.65f);
    EXPECT_FLOAT_EQ(group->getCornerBottomRight()->getCentre().x, 6.65f);
    EXPECT_FLOAT_EQ(group->getCornerBottomRight()->getCentre().y, 3.65f);
    EXPECT_FLOAT_EQ(icons[3]->getCentre().x, 6.0f) << "seven members in two rows";
    grid.group = nullptr;
    for (Icon* icon : marked) icon->setGroup(nullptr);

    // One icon goes to the middle of the box: the anchor icon, else the
    // first marked one.
    mark({icons[2]});
    grid.anchor = V(2.0f, 2.0f);
    m_Tarvek.selection().arrangeMarkedInRect(grid);
    EXPECT_EQ(icons[2]->getCentre(), V(3.5f, 2.0f));
    grid.anchorIcon = icons[2];
    grid.anchor = V(1.0f, 2.0f);
    m_Tarvek.selection().arrangeMarkedInRect(grid);
    EXPECT_EQ(icons[2]->getCentre(), V(3.0f, 2.0f));

    float cell = 0.0f;
    EXPECT_EQ(m_Tarvek.selection().averageMarkedSize(cell), 1);
    EXPECT_FLOAT_EQ(cell, 1.0f);
    mark({});
    EXPECT_EQ(m_Tarvek.selection().averageMarkedSize(cell), 0) << "nothing marked: nothing divided";
    EXPECT_FLOAT_EQ(cell, 1.0f);
}

} // namespace
