// The marked icons: the plates behind them, the rectangle selection with
// its modifiers and line groups, the select-all family and the search, the
// pick at a point, resizing like the nearest icon, the line and stroke
// arrangements, and the rename dialog's choice and checks.
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/interaction/SelectionPlates.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/File.h"
#include "fund/object/PropertyTags.h"
#include "scene/graphic/Rect.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"
#include "support/CarryStart.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <string>
#include <vector>

namespace {

using tz2test::HeadlessTarvek;
using V = tz2::Vector2Float;

// Drives the desktop's selection in a headless program: icons with known centres and sizes are
// marked, one call is made on the selection, the shell or a menu row, and the marks, positions,
// messages or files are compared with worked values. A marking lives in two places, the flag on
// the icon and the ordered list m_MarkedIcons, and the tests keep both in step, either by writing
// them together or by setting flags and then collecting the list. The fixture gives each test a
// fresh program with a 1000 x 500 client area, so pointer pixels turn into easy fractions. The
// rename tests extend it with real files in a temporary folder and a real dialog window.
const char* const kTexts = "textcenter\tfound\t icons found\n"
                           "textcenter\tnamegiven\tThat name is taken\n"
                           "info\tcantrenameicon\tThis icon keeps its name\n"
                           "info\trenametitle\tRename\n"
                           "info\trenamebutton\tRename\n"
                           "info\tsettextitle\tSet text\n"
                           "info\tsettextbutton\tSet text\n";

::testing::AssertionResult isNear(const V& actual, const V& expected)
{
    // The tolerance is absolute and applies to each axis by itself. A coordinate that is not a
    // number fails both comparisons and so counts as not near.
    if (std::fabs(actual.x - expected.x) <= 1e-4f && std::fabs(actual.y - expected.y) <= 1e-4f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

// Gives the tests two ways in: to the plates the selection holds, and to the mouse router's
// release step, which can then run at the current pointer position without a real button event.
class SelectionTarvek : public HeadlessTarvek {
public:
    SelectionPlates& plates() { return selection().plates(); }
    // The left release's step at the screen edges, or elsewhere (the mouse
    // router's stage).
    void releaseOnScreenEdges() { mouse().releaseOnScreenEdges(mouse().pointerNow()); }
};

// Googletest builds a new fixture for each test, so marks, views and settings changed by one test
// do not reach the next.
class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Tarvek.setUp());
        // The messages the tests compare come from these rows. The found text begins with a space,
        // which is what separates it from the number in "5 icons found".
        ASSERT_TRUE(m_Tarvek.loadTexts(std::string(HeadlessTarvek::kIconTexts) + kTexts));
        // Client area and monitor cover the same 1000 x 500 pixels, so a pointer at (600, 250)
        // stands at about (0.6, 0.5) in normalised coordinates.
        m_Tarvek.setClientArea(0, 0, 1000, 500);
        m_Tarvek.setMonitors({tz2::RectInt(0, 0, 1000, 500)});
        // The node that the plates' frames and sprites are linked under; the first plate test
        // reads its draw links back.
        m_Tarvek.scene().m_pLines = tz2::makePtr<tz2::Node>();
        // Plates need this setting on and a zoom below the point where they have faded out. With
        // the 0.5 set next, a zoom of 1 shows them and a zoom of 4 shows none.
        m_Tarvek.settings().m_bShowSelRect = true;
        m_Tarvek.settings().m_fSelectionRectFadingOut = 0.5f;
        m_Message = tz2::makePtr<tz2::Text>();
        // The overlay writes into the fixture's own text, so message() can read what the user
        // would be told.
        m_Tarvek.overlays().centredMessage().attach(m_Message.get(), nullptr, nullptr);
    }

    // Makes an icon at rest at the centre, given in the icon's own space; the space is therefore
    // chosen before the icon is placed. Icons share one default path, so a test that depends on
    // names or files must pass its own.
    Icon* iconAt(const V& centre, float size, bool screenSpace = false, const std::wstring& path = L"C:/desk/a.txt")
    {
        Icon* icon = m_Tarvek.makeIcon(path, IconKind::File);
        if (screenSpace) icon->setScreenSpace(true);
        icon->setSize(size);
        icon->setCurrentSize(size);
        icon->jumpToCentre(centre);
        return icon;
    }
    // Sets the flags and replaces the list, whose order later decides who comes first in an
    // arrangement or a rename. Icons marked earlier but not named here keep their flag although
    // they leave the list.
    void mark(const std::vector<Icon*>& icons)
    {
        for (Icon* icon : icons) icon->setMarked(true);
        m_Tarvek.items().m_MarkedIcons = icons;
    }
    // Returns a reference, so a test sets the whole view by assignment: the origin's x and y
    // first, then the zoom in x and in y.
    CameraView& desktop() { return m_Tarvek.views().m_DesktopView; }
    InteractionState& input() { return m_Tarvek.input(); }
    std::wstring message() const { return m_Message->getText(); }

    // Counts what is visible rather than the size of the lists, because frames and plates stay in
    // the lists after they are hidden. A mismatch between the two is recorded as a failure but
    // does not end the test.
    int shownPlates()
    {
        int frames = 0, plates = 0;
        for (const auto& frame : m_Tarvek.plates().m_SelectionFrames) frames += frame->isVisible() ? 1 : 0;
        for (const auto& plate : m_Tarvek.plates().m_SelectionPlateSprites) plates += plate->isVisible() ? 1 : 0;
        EXPECT_EQ(frames, plates) << "a frame and a plate for each";
        return frames;
    }

    // Declared before the program, so it is constructed earlier and destroyed later: the program
    // lives entirely inside this scope.
    tz2test::ComScope m_Com;
    SelectionTarvek m_Tarvek; // renderer 1000 x 500
    tz2::PtrOf<tz2::Text> m_Message;
};

// ---- Plates ---------------------------------------------------------------------------

TEST_F(SelectionTest, PlatesGatherNeighboursOfSimilarDepth)
{
    // The two desktop icons are 0.05 in size and 0.06 apart, close enough to share a plate. The
    // third icon is in the screen space, so it adds no plate while the desktop is active and is
    // the only one to get a plate in screen space mode.
    Icon* a = iconAt(V(0.3f, 0.3f), 0.05f);
    Icon* b = iconAt(V(0.36f, 0.3f), 0.05f);
    Icon* top = iconAt(V(0.8f, 0.8f), 0.05f, true);
    mark({a, b, top});
    // Each row changes one thing against the first: b's size, b's place, the zoom, the space mode
    // or the setting. The last number is the count of plates expected for it.
    struct Case {
        const char* name;
        float sizeB;
        V centreB;
        float zoom;
        bool screenSpaceMode;
        bool shown;
        int plates;
    } cases[] = {
        {"equal neighbours", 0.05f, V(0.36f, 0.3f), 1.0f, false, true, 1},
        {"sizes 1 and 2", 0.1f, V(0.36f, 0.3f), 1.0f, false, true, 2},
        {"apart", 0.05f, V(0.8f, 0.3f), 1.0f, false, true, 2},
        {"zoomed in past the fading out", 0.05f, V(0.36f, 0.3f), 4.0f, false, true, 0},
        {"the screen space's own", 0.05f, V(0.36f, 0.3f), 1.0f, true, true, 1},
        {"switched off", 0.05f, V(0.36f, 0.3f), 1.0f, false, false, 0},
    };
    for (const Case& c : cases) {
        // Everything a row can change is written again here, since the same icons and views serve
        // all rows and would otherwise carry the last row's values over.
        SCOPED_TRACE(c.name);
        b->setSize(c.sizeB);
        b->setCurrentSize(c.sizeB);
        b->jumpToCentre(c.centreB);
        desktop() = CameraView{0.0f, 0.0f, c.zoom, c.zoom};
        m_Tarvek.spaces().m_bScreenSpaceMode = c.screenSpaceMode;
        m_Tarvek.settings().m_bShowSelRect = c.shown;
        m_Tarvek.selection().updateSelectionRects();
        // The rectangles are rebuilt by each update, so their number falls back to 0 in the last
        // row, while the frames and sprites remain and are merely hidden.
        EXPECT_EQ(m_Tarvek.plates().m_SelectionRects.size(), size_t(c.plates));
        EXPECT_EQ(shownPlates(), c.plates);
    }
    // No row needed more than two plates at once, so two frames exist even after the rows with 0
    // or 1.
    EXPECT_EQ(m_Tarvek.plates().m_SelectionFrames.size(), 2u) << "made on demand, never removed";
    std::vector<tz2::Ptr> drawn;
    m_Tarvek.scene().m_pLines->getLinks(tz2::tags::PropRenderingOperationDraw(), drawn);
    // Two frames and two sprites make four links. They are still there although the last row shows
    // none, so hiding does not unlink them.
    EXPECT_EQ(drawn.size(), 4u) << "frames and plates are draw operations of \"lines\"";
}

// A plate lies behind its icons on the screen: its space rectangle through
// the active view in renderer pixels, the plate on whole pixels.
TEST_F(SelectionTest, APlateStandsWhereTheViewShowsItsIcons)
{
    // Origin and zoom differ between the axes, so a mix-up of x and y would show. The icon's
    // centre (1.5, 3) maps to x = (1.5 - 1) * 0.5 * 1000 = 250 and y = (3 - 2) * 0.25 * 500 = 125
    // pixels.
    desktop() = CameraView{1.0f, 2.0f, 0.5f, 0.25f};
    Icon* icon = iconAt(V(1.5f, 3.0f), 0.2f);
    mark({icon});
    m_Tarvek.selection().updateSelectionRects();
    ASSERT_EQ(shownPlates(), 1);
    tz2::RectFloat frame;
    icon->getSelectionRect(frame);
    const tz2::RectFloat pixels = m_Tarvek.plates().m_SelectionFrames[0]->getRect();
    EXPECT_NEAR(pixels.left, (frame.left - 1.0f) * 0.5f * 1000.0f, 1e-2f);
    EXPECT_NEAR(pixels.bottom, (frame.bottom - 2.0f) * 0.25f * 500.0f, 1e-2f);
    const tz2::Sprite& plate = *m_Tarvek.plates().m_SelectionPlateSprites[0];
    // The frame keeps fractions of a pixel while the sprite takes integers, so the expected edge
    // is the frame's edge cut down to a whole number.
    EXPECT_EQ(plate.getScreenPosSize().left, int(pixels.left));
    EXPECT_EQ(plate.getScreenPosSize().bottom, int(pixels.bottom));
    EXPECT_EQ(plate.getColor().a, 60) << "translucent before the frame first colours it";
    // Unmarking hides the plate by itself; no further update of the rectangles is called here.
    m_Tarvek.selection().unmarkAll();
    EXPECT_EQ(shownPlates(), 0);
}

// ---- The rectangle selection ------------------------------------------------------------

TEST_F(SelectionTest, TheRectangleMarksUnmarksOrTogglesAndSparesAPartlyCoveredLineGroupsEnds)
{
    // Without a key each icon under the rectangle flips: a goes from unmarked to marked, b from
    // marked to unmarked. With both keys held the result is the same as with Ctrl alone.
    struct Case {
        const char* name;
        bool ctrl, shift;
        bool a, b, member; // afterwards; a and the member start unmarked, b marked
    } cases[] = {
        {"Ctrl adds", true, false, true, true, true},
        {"Shift removes", false, true, false, false, false},
        {"neither toggles", false, false, true, false, true},
        {"Ctrl wins over Shift", true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A program of its own for each row, because the marks left by one row would change what a
        // toggle or a removal does in the next.
        SelectionTarvek tarvek;
        ASSERT_TRUE(tarvek.setUp());
        const auto make = [&tarvek](const V& centre) {
            Icon* icon = tarvek.makeIcon(L"C:/desk/a.txt", IconKind::File);
            icon->setSize(0.05f);
            icon->jumpToCentre(centre);
            return icon;
        };
        Icon* a = make(V(0.1f, 0.1f));
        Icon* b = make(V(0.2f, 0.1f));
        Icon* outside = make(V(0.2f, 0.8f));
        // The centres are chosen so that a right edge at 0.65 falls between the second member at
        // 0.6 and the third at 0.7.
        std::vector<Icon*> members = {make(V(0.5f, 0.1f)), make(V(0.6f, 0.1f)), make(V(0.7f, 0.1f))};
        Group* line = tarvek.makeGroup();
        line->create(members, GroupShape::Line, false);
        // The markers are placed by hand at 0.4 and 0.8. The first rectangle then covers the start
        // marker but not the end marker, which is the case of a partly covered group.
        line->getLineStart()->jumpToCentre(V(0.4f, 0.1f));
        line->getLineEnd()->jumpToCentre(V(0.8f, 0.1f));
        b->setMarked(true);
        outside->setMarked(true);

        // Over a, b, the start marker and two of the three members.
        tarvek.selection().applySelectionRectangle(tz2::RectFloat(0.0f, 0.0f, 0.65f, 0.3f), c.ctrl, c.shift);
        // The rectangle works on the flags; collecting brings the list in line with them, and the
        // count further down relies on it.
        tarvek.selection().collectMarkedIcons();
        EXPECT_EQ(a->isMarked(), c.a);
        EXPECT_EQ(b->isMarked(), c.b);
        EXPECT_TRUE(outside->isMarked()) << "not under the rectangle";
        // The group's own list also holds its markers, so the three icons given to it are at the
        // indices 1 to 3 and index 3 is the one outside the rectangle.
        EXPECT_EQ(line->getMembers()[1]->isMarked(), c.member);
        EXPECT_FALSE(line->getMembers()[3]->isMarked()) << "not under the rectangle";
        EXPECT_FALSE(line->getLineStart()->isMarked()) << "the group is not wholly under the rectangle";
        EXPECT_FALSE(line->getLineEnd()->isMarked());
        // The icon marked beforehand must be in the list exactly once, neither lost nor added
        // twice by the collecting.
        EXPECT_EQ(std::count(tarvek.items().m_MarkedIcons.begin(), tarvek.items().m_MarkedIcons.end(), outside), 1);

        // Over all of the group, with Ctrl: its ends are marked too.
        tarvek.selection().applySelectionRectangle(tz2::RectFloat(0.3f, 0.0f, 0.9f, 0.3f), true, false);
        EXPECT_TRUE(line->isFullyMarked());
        EXPECT_TRUE(line->getLineStart()->isMarked());
        EXPECT_TRUE(line->getLineEnd()->isMarked());
    }
}

// ---- Select all, search, the queries -----------------------------------------------------

TEST_F(SelectionTest, SelectAllTakesTheActiveSpaceAndSameSizeNeedsTheMenuIcon)
{
    // The four icons separate the conditions: another size, the wanted size in view, the wanted
    // size out of view, and the wanted size in the other space.
    Icon* desk = iconAt(V(0.2f, 0.2f), 0.05f);
    Icon* deskSame = iconAt(V(0.4f, 0.2f), 0.1f);
    Icon* distant = iconAt(V(5.0f, 5.0f), 0.1f); // out of view
    Icon* top = iconAt(V(0.5f, 0.5f), 0.1f, true);

    // In screen space mode only the icon of that space is taken; the desktop icons stay unmarked.
    m_Tarvek.spaces().m_bScreenSpaceMode = true;
    m_Tarvek.selection().selectAll();
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons, std::vector<Icon*>{top});
    EXPECT_FALSE(desk->isMarked());

    m_Tarvek.spaces().m_bScreenSpaceMode = false;
    // Selecting replaces the old marking, so the screen space icon loses its mark. The icon at (5,
    // 5) is left out because the view does not reach it.
    m_Tarvek.selection().selectAllInView();
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons, (std::vector<Icon*>{desk, deskSame}));
    EXPECT_FALSE(top->isMarked());

    // Without a menu icon there is no size to compare with, and the marking from the step before
    // stays as it was.
    m_Tarvek.selection().selectAllSameSize();
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons, (std::vector<Icon*>{desk, deskSame})) << "no menu icon: nothing";
    m_Tarvek.menuIcon() = deskSame;
    // Size 0.1 comes from the menu icon. Being out of view does not matter for this call, but the
    // space does: the screen space icon has the same size and is not taken.
    m_Tarvek.selection().selectAllSameSize();
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons, (std::vector<Icon*>{deskSame, distant}));
    m_Tarvek.selection().selectAllSameSizeInView();
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons, std::vector<Icon*>{deskSame});
    EXPECT_FALSE(distant->isMarked());
}

// A switch of the space mode remembers the marking of both spaces; every
// select-all forgets it, so that the next release is a click of its own
// rather than the one that forgets the remembered marking.
TEST_F(SelectionTest, SelectAllForgetsTheMarkingRememberedAtTheSpaceSwitch)
{
    Icon* desk = iconAt(V(0.2f, 0.2f), 0.1f);
    Icon* top = iconAt(V(0.5f, 0.5f), 0.1f, true);
    m_Tarvek.menuIcon() = desk;
    // Pointers to the four member functions let one body check them all, each starting from the
    // same remembered marking.
    const struct {
        const char* name;
        void (DesktopSelection::*select)();
    } rows[] = {{"select all", &DesktopSelection::selectAll},
                {"in view", &DesktopSelection::selectAllInView},
                {"same size", &DesktopSelection::selectAllSameSize},
                {"same size in view", &DesktopSelection::selectAllSameSizeInView}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // One marked icon in each space, so that the switch has something to remember for both;
        // the two assertions after it make sure the row does not start from empty memories.
        m_Tarvek.items().m_MarkedIcons = {desk, top};
        desk->setMarked(true);
        top->setMarked(true);
        m_Tarvek.camera().setScreenSpaceMode(true);
        ASSERT_FALSE(m_Tarvek.spaces().m_DesktopSpaceMarked.empty());
        ASSERT_FALSE(m_Tarvek.spaces().m_ScreenSpaceMarked.empty());
        // Back on the desktop before selecting, where the menu icon is; the memories have to
        // outlast this return for the checks below to mean anything.
        m_Tarvek.camera().setScreenSpaceMode(false);
        (m_Tarvek.selection().*row.select)();
        EXPECT_TRUE(m_Tarvek.spaces().m_DesktopSpaceMarked.empty());
        EXPECT_TRUE(m_Tarvek.spaces().m_ScreenSpaceMarked.empty());
        // Cleared first, so that a true value afterwards could only come from the release step.
        input().m_bSwallowRelease = false;
        m_Tarvek.setPosition(500, 250); // away from the edges
        m_Tarvek.releaseOnScreenEdges();
        EXPECT_FALSE(input().m_bSwallowRelease) << "the next click counts";
    }
}

// The Search dialog's two calls: marking by the name's beginning (case
// counts) and the count of hits.
TEST_F(SelectionTest, SearchMarksByTheNamesBeginningAndShowsTheCount)
{
    // Five names begin with exactly "Rep": Report1, Report2, Rep, Repx and Rep0. The lower-case
    // report3 and Other do not count.
    for (const wchar_t* name :
         {L"Report1.txt", L"Report2.doc", L"report3.txt", L"Rep.txt", L"Other.txt", L"Repx.txt", L"Rep0.txt"})
        iconAt(V(0.5f, 0.5f), 0.05f, false, std::wstring(L"C:/desk/") + name);
    m_Tarvek.shell().calls().selectByName(L"Rep");
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons.size(), 5u);
    m_Tarvek.shell().calls().showFoundCount();
    EXPECT_EQ(message(), L"5 icons found");
    // Every name begins with the empty text, so it needs an answer of its own: the marking is
    // emptied rather than spread over all icons.
    m_Tarvek.shell().calls().selectByName(L"");
    EXPECT_TRUE(m_Tarvek.items().m_MarkedIcons.empty()) << "the empty text marks nothing";
}

TEST_F(SelectionTest, QueriesOnTheMarkedIcons)
{
    // With nothing marked, the questions about all or none of the icons are answered true, while
    // the one that asks for a whole group is false.
    EXPECT_TRUE(m_Tarvek.selection().areMarkedAllInScreenSpace()) << "none marked";
    EXPECT_TRUE(m_Tarvek.selection().noMarkedInBackSpace());
    EXPECT_FALSE(m_Tarvek.selection().isMarkedOneWholeGroup());
    std::vector<Icon*> members = {iconAt(V(0.1f, 0.1f), 0.05f), iconAt(V(0.2f, 0.1f), 0.05f)};
    for (Icon* member : members) member->setMarked(true);
    Group* line = m_Tarvek.makeGroup();
    // Created with true from marked icons, the group counts as wholly marked after the collecting,
    // so its markers must carry the mark as well as its members.
    line->create(members, GroupShape::Line, true);
    m_Tarvek.selection().collectMarkedIcons();
    EXPECT_TRUE(m_Tarvek.selection().isMarkedOneWholeGroup());
    EXPECT_FALSE(m_Tarvek.selection().isSingleMarkedGroupMarker());
    Icon* other = iconAt(V(0.5f, 0.5f), 0.05f);
    other->setMarked(true);
    m_Tarvek.selection().collectMarkedIcons();
    EXPECT_FALSE(m_Tarvek.selection().isMarkedOneWholeGroup()) << "an icon outside the group";
    // Only the list is replaced here; the other icons still carry their flags. The answer is true
    // nevertheless, so this query follows the list.
    mark({line->getLineEnd()});
    EXPECT_TRUE(m_Tarvek.selection().isSingleMarkedGroupMarker());
    EXPECT_EQ(m_Tarvek.selection().largestMarkedBackSpaceIcon(), nullptr);
}

// ---- The pick --------------------------------------------------------------------------

TEST_F(SelectionTest, PickIconTakesTheFrontMostInEitherMode)
{
    // Icons made earlier lie further to the front. The first two overlap at x = 0.51, as does the
    // screen space icon, so the point alone does not decide the pick.
    Icon* front = iconAt(V(0.5f, 0.5f), 0.1f);
    Icon* behind = iconAt(V(0.52f, 0.5f), 0.1f);
    Icon* top = iconAt(V(0.5f, 0.5f), 0.1f, true);
    Icon* topNear = iconAt(V(0.9f, 0.5f), 0.05f, true);
    const V point(0.51f, 0.5f);
    ASSERT_TRUE(front->containsPoint(point) && behind->containsPoint(point) && top->containsPoint(point));
    // The list runs front to back: the first icon under the point wins.
    EXPECT_EQ(m_Tarvek.selection().pickIcon(point, true, false, false), front);
    m_Tarvek.spaces().m_bScreenSpaceMode = true;
    EXPECT_EQ(m_Tarvek.selection().pickIcon(point, true, true, false), top)
        << "the desktop icons are not of the active space";
    top->setMarked(true);
    // With false as the second argument the marked icon under the point is passed over and nothing
    // is returned. The hover state is filled all the same, with the nearest icon that was allowed.
    EXPECT_EQ(m_Tarvek.selection().pickIcon(point, false, true, false), nullptr);
    EXPECT_EQ(m_Tarvek.hover().m_pPickedIcon, topNear) << "the nearest allowed one";
}

TEST_F(SelectionTest, ResizeMarkedLikeNearestTakesTheIconUnderThePointer)
{
    // Three different sizes, so the size the marked icon ends up with tells which icon served as
    // the model.
    Icon* marked = iconAt(V(0.2f, 0.2f), 0.05f);
    Icon* model = iconAt(V(0.6f, 0.5f), 0.12f);
    Icon* other = iconAt(V(0.9f, 0.1f), 0.02f);
    mark({marked});
    tz2test::startCarry(m_Tarvek.mouse(), *marked);
    // Pixel (600, 250) is (0.6, 0.5), the model's centre.
    m_Tarvek.setPosition(600, 250); // over the model
    m_Tarvek.selection().resizeMarkedLikeNearest();
    EXPECT_FLOAT_EQ(marked->getSize(), 0.12f);
    EXPECT_EQ(m_Tarvek.hover().m_pPickedIcon, model);
    EXPECT_TRUE(m_Tarvek.layout().state().m_bLayoutChanged);

    // Pixel (850, 50) is (0.85, 0.1), which is 0.05 away from the icon of size 0.02. No icon is
    // hit, and the nearest one is used instead.
    m_Tarvek.setPosition(850, 50); // near the other one, over none
    ASSERT_FALSE(other->containsPoint(V(0.85f, 0.1f)));
    m_Tarvek.selection().resizeMarkedLikeNearest();
    EXPECT_FLOAT_EQ(marked->getSize(), 0.02f);
}

// Like another icon: its size and space, positions spread about the
// pointer by the factor against the anchor, a wholly marked group's
// rectangle scaled with them once.
TEST_F(SelectionTest, ResizeMarkedLikeScalesAboutThePointerWithTheGroups)
{
    std::vector<Icon*> members = {iconAt(V(0.3f, 0.3f), 0.05f), iconAt(V(0.4f, 0.3f), 0.05f)};
    for (Icon* member : members) member->setMarked(true);
    Group* rectangle = m_Tarvek.makeGroup();
    rectangle->create(members, GroupShape::Rectangle, true);
    // The rectangle is set after the creation so that its edges are known numbers for the check at
    // the end.
    rectangle->setRect(tz2::RectFloat(0.2f, 0.2f, 0.5f, 0.4f));
    m_Tarvek.selection().collectMarkedIcons();
    // The factor is the model's size over the marked icons' size: 0.1 / 0.05 = 2.
    Icon* model = iconAt(V(0.8f, 0.8f), 0.1f, true); // screen-space icon of twice the size
    tz2test::startCarry(m_Tarvek.mouse(), *members[0]);
    m_Tarvek.setPosition(500, 250);
    // Read back instead of written as (0.5, 0.5), so the expected values use the same rounding as
    // the code under test.
    const V pointer(m_Tarvek.getNormalizedX(), m_Tarvek.getNormalizedY()); // the screen-space view is 1:1
    std::vector<V> before;
    for (Icon* icon : m_Tarvek.items().m_MarkedIcons) {
        icon->setScreenSpace(true); // where the resize puts them, so that positions compare
        before.push_back(icon->getPosition());
    }
    m_Tarvek.selection().resizeMarkedLike(model);
    // Compares by index, which relies on the resize keeping the order of the marked list. A
    // coordinate of 0.3 goes to 0.5 + (0.3 - 0.5) * 2 = 0.1.
    for (size_t i = 0; i < before.size(); ++i) {
        const Icon* icon = m_Tarvek.items().m_MarkedIcons[i];
        EXPECT_TRUE(icon->isInScreenSpace());
        EXPECT_FLOAT_EQ(icon->getSize(), 0.1f);
        EXPECT_TRUE(isNear(icon->getPosition(), pointer + (before[i] - pointer) * 2.0f)) << i;
    }
    EXPECT_TRUE(rectangle->isInScreenSpace()) << "the group comes along";
    const tz2::RectFloat& rect = rectangle->getRect();
    // About a pointer at 0.5 the left edge goes from 0.2 to -0.1 and the bottom from 0.4 to 0.3.
    // Scaling once for each of the two members would put the left edge at -0.7.
    EXPECT_NEAR(rect.left, pointer.x + (0.2f - pointer.x) * 2.0f, 1e-5f) << "scaled once";
    EXPECT_NEAR(rect.bottom, pointer.y + (0.4f - pointer.y) * 2.0f, 1e-5f);
    EXPECT_TRUE(m_Tarvek.layout().state().m_bLayoutChanged);
}

// ---- Line and stroke --------------------------------------------------------------------

TEST_F(SelectionTest, TheStrokePlacesTheMarkedIconsAtEqualDistances)
{
    desktop() = CameraView{0.0f, 0.0f, 0.1f, 0.1f};
    m_Tarvek.setPosition(500, 250); // about (5, 5) in the space
    // Dividing by the zoom of 0.1 turns the normalised pointer into a place in the space; the
    // view's origin is 0, so nothing is added.
    const V pointer(m_Tarvek.getNormalizedX() / 0.1f, m_Tarvek.getNormalizedY() / 0.1f);
    // The segments of 4 and 6 make a length of 10, so three icons are 10 / 2 = 5 apart, the middle
    // one 1 past the bend at 4. The icon due at the stroke's end goes to the pointer instead of
    // (10, 0). A single icon goes to half the length, and a stroke without length leaves every
    // icon where it was.
    struct Case {
        const char* name;
        std::vector<V> stroke;
        int icons;
        bool reverse;
        std::vector<V> centres; // of the marked icons in marking order
    } cases[] = {
        {"three on length 10", {V(0, 0), V(4, 0), V(10, 0)}, 3, false, {V(0, 0), V(5, 0), pointer}},
        {"three reversed", {V(0, 0), V(4, 0), V(10, 0)}, 3, true, {pointer, V(5, 0), V(0, 0)}},
        {"one goes to the middle", {V(0, 0), V(4, 0), V(10, 0)}, 1, false, {V(5, 0)}},
        {"length 0 moves nothing", {V(2, 2), V(2, 2)}, 3, false, {V(-1, -1), V(-1, -1), V(-1, -1)}},
        {"one point moves nothing", {V(2, 2)}, 2, false, {V(-1, -1), V(-1, -1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Icon*> icons;
        // All icons start at (-1, -1), away from every target, so an icon that was not moved is
        // easy to tell from one that was.
        for (int i = 0; i < c.icons; ++i) icons.push_back(iconAt(V(-1.0f, -1.0f), 0.1f));
        mark(icons);
        StrokeArrangeStep step;
        // The step only points to the stroke, which must therefore live until the arranging call
        // is done.
        step.stroke = &c.stroke;
        step.reverse = c.reverse;
        m_Tarvek.selection().arrangeAlongStroke(step);
        for (size_t i = 0; i < icons.size(); ++i) EXPECT_TRUE(isNear(icons[i]->getCentre(), c.centres[i])) << i;
    }
}

// A free-hand group being redrawn: its markers on the stroke's ends, the
// members at equal steps between them.
TEST_F(SelectionTest, TheStrokeOfAGroupPutsItsMarkersAtTheEnds)
{
    std::vector<Icon*> members = {iconAt(V(0, 0), 0.1f), iconAt(V(1, 0), 0.1f), iconAt(V(2, 0), 0.1f)};
    for (Icon* member : members) member->setMarked(true);
    Group* path = new Group(m_Tarvek.groupHost(), Group::Path{V(0, 0), V(2, 0)});
    path->create(members, GroupShape::FreePath, true);
    m_Tarvek.selection().collectMarkedIcons();
    // The three members and the two markers, all marked; the markers take part in the arrangement
    // as its first and last icons.
    ASSERT_EQ(m_Tarvek.items().m_MarkedIcons.size(), 5u);
    const std::vector<V> stroke = {V(0, 0), V(10, 0)};
    StrokeArrangeStep step;
    step.stroke = &stroke;
    // With a group set, the last icon goes to the stroke's own end and not to the pointer. Five
    // icons on length 10 are 10 / 4 = 2.5 apart.
    step.group = path;
    m_Tarvek.selection().arrangeAlongStroke(step);
    EXPECT_TRUE(isNear(path->getLineStart()->getCentre(), V(0, 0)));
    EXPECT_TRUE(isNear(path->getLineEnd()->getCentre(), V(10, 0)));
    const std::vector<Icon*>& list = path->getMembers();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_TRUE(isNear(list[1]->getCentre(), V(2.5f, 0)));
    EXPECT_TRUE(isNear(list[2]->getCentre(), V(5.0f, 0)));
    EXPECT_TRUE(isNear(list[3]->getCentre(), V(7.5f, 0)));
}

// The line from the anchor to the pointer, reversed: the last marked icon
// at the anchor (that the order stays reversed over the moves that follow
// is the line gesture's, LineArrange.ReverseHoldsForEveryStep).
TEST_F(SelectionTest, TheLineStepsFromTheAnchorToThePointer)
{
    desktop() = CameraView{0.0f, 0.0f, 0.1f, 0.1f};
    std::vector<Icon*> icons = {iconAt(V(-1, -1), 0.1f), iconAt(V(-1, -1), 0.1f), iconAt(V(-1, -1), 0.1f)};
    mark(icons);
    LineArrangeStep line;
    line.anchor = V(0.0f, 0.0f);
    // Reversed, the first marked icon follows the pointer and the last one stays at the anchor.
    line.reverse = true;
    // The second round starts from the positions of the first, yet its middle icon must be at 8 /
    // 2 = 4: each step is measured from the anchor, not added to the previous one.
    for (int x : {500, 800}) {
        SCOPED_TRACE(x);
        m_Tarvek.setPosition(x, 0); // about (5, 0), then (8, 0)
        // The result is the number of icons placed on the line.
        EXPECT_EQ(m_Tarvek.selection().arrangeMarkedOnLine(line), 3);
        const float end = m_Tarvek.getNormalizedX() / 0.1f;
        EXPECT_TRUE(isNear(icons[2]->getPosition(), V(0, 0)));
        EXPECT_TRUE(isNear(icons[1]->getPosition(), V(end / 2.0f, 0)));
        EXPECT_TRUE(isNear(icons[0]->getPosition(), V(end, 0)));
    }
}

// The running arrangement ends, one per call, the icons left marked or
// unmarked with the flag.
TEST_F(SelectionTest, CancelGroupDrawingEndsOneArrangement)
{
    EXPECT_FALSE(m_Tarvek.selection().cancelGroupDrawing(false)) << "none runs";
    Icon* icon = iconAt(V(0.5f, 0.5f), 0.05f);
    mark({icon});
    MouseRouter& mouse = m_Tarvek.mouse();
    mouse.armGroupDrawing(GroupShape::Line, false);
    ASSERT_TRUE(mouse.isArranging());
    // The argument false ends the arrangement and leaves the marks alone, so the same icon can
    // serve the second half of the test.
    EXPECT_TRUE(m_Tarvek.selection().cancelGroupDrawing(false));
    EXPECT_FALSE(mouse.isArranging());
    EXPECT_TRUE(icon->isMarked());
    EXPECT_FALSE(m_Tarvek.selection().cancelGroupDrawing(false)) << "one per call";

    mouse.armGroupDrawing(GroupShape::Rectangle, false);
    EXPECT_TRUE(m_Tarvek.selection().cancelGroupDrawing(true));
    EXPECT_FALSE(mouse.isArranging());
    EXPECT_FALSE(icon->isMarked()) << "unmarked with the flag";
    EXPECT_TRUE(m_Tarvek.items().m_MarkedIcons.empty());
}

// Sorting the marked icons needs a key; then the arrangement's order is
// the keys' (names here).
TEST_F(SelectionTest, SortMarkedIconsFollowsTheCurrentKeys)
{
    // Marked in the order c, a, b, which is neither sorted nor reversed, so both an unchanged and
    // a sorted list can be recognised.
    Icon* c = iconAt(V(0.1f, 0.1f), 0.05f, false, L"C:/desk/c.txt");
    Icon* a = iconAt(V(0.2f, 0.1f), 0.05f, false, L"C:/desk/a.txt");
    Icon* b = iconAt(V(0.3f, 0.1f), 0.05f, false, L"C:/desk/b.txt");
    mark({c, a, b});
    m_Tarvek.selection().sortMarkedIcons();
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons, (std::vector<Icon*>{c, a, b})) << "no key: as marked";
    m_Tarvek.sortOptions().name = true;
    m_Tarvek.selection().sortMarkedIcons();
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons, (std::vector<Icon*>{a, b, c}));
}

// ---- Renaming --------------------------------------------------------------------------

// The Rename dialog takes the keyboard focus as it opens (its edit becomes
// GetFocus()), so this program runs under the display's focus lock, apart
// from the tests that wait for the focus.

class RenameTest : public SelectionTest {
protected:
    // Adds two real files with an icon each, because a rename is checked on the disk as well as in
    // the dialog's state.
    void SetUp() override
    {
        SelectionTest::SetUp();
        m_Folder = tz2test::makeTempFolder(L"renames");
        for (const wchar_t* name : {L"first.txt", L"second.txt"}) {
            const std::wstring path = m_Folder + L"/" + name;
            ASSERT_TRUE(tz2::writeFile(path, "x", 1));
            m_Icons.push_back(iconAt(V(0.5f, 0.5f), 0.05f, false, path));
        }
    }
    // Runs even when a test stops at a failed assertion, so no dialog window is left open when the
    // program is destroyed.
    void TearDown() override
    {
        m_Tarvek.shell().closeRenameDialog(true);
        m_Tarvek.shell().closeSetTextDialog(true);
    }

    std::wstring m_Folder;
    std::vector<Icon*> m_Icons;
};

TEST_F(RenameTest, ATakenNameIsRefusedAndTheDialogStays)
{
    mark({m_Icons[1]});
    m_Tarvek.shell().openRenameDialog();
    ASSERT_TRUE(m_Tarvek.dialogs().m_bRenameDialogOpen);
    ASSERT_EQ(m_Tarvek.dialogs().m_pRenameIcon, m_Icons[1]);
    std::wstring taken;
    // The name is asked from the first icon rather than written out, so the test does not depend
    // on how a display name is formed from the path.
    m_Icons[0]->getDisplayName(taken);
    m_Tarvek.shell().renameTargetIcon(taken);
    EXPECT_EQ(message(), L"That name is taken");
    EXPECT_TRUE(m_Tarvek.dialogs().m_bRenameDialogOpen);
    EXPECT_TRUE(tz2::fileExists(m_Folder + L"/second.txt"));
    // A refused name must not count as a change of the layout; an accepted one does, as the second
    // half shows even for the icon's own name.
    EXPECT_FALSE(m_Tarvek.layout().state().m_bLayoutChanged);

    // Its own name is no other icon's: taken as given (nothing moves).
    std::wstring own;
    m_Icons[1]->getDisplayName(own);
    m_Tarvek.shell().renameTargetIcon(own);
    EXPECT_FALSE(m_Tarvek.dialogs().m_bRenameDialogOpen);
    EXPECT_TRUE(m_Tarvek.layout().state().m_bLayoutChanged);
}

TEST_F(RenameTest, ANewNameRenamesTheFileAndClosesTheDialog)
{
    mark({m_Icons[0], m_Icons[1]});
    m_Tarvek.shell().openRenameDialog();
    ASSERT_EQ(m_Tarvek.dialogs().m_pRenameIcon, m_Icons[0]) << "the first marked icon";
    // Typed without an extension; the file is still expected as third.txt, so the extension is
    // kept for the user.
    m_Tarvek.shell().renameTargetIcon(L"third");
    EXPECT_FALSE(m_Tarvek.dialogs().m_bRenameDialogOpen);
    EXPECT_EQ(m_Tarvek.dialogs().m_pRenameIcon, nullptr);
    EXPECT_TRUE(tz2::fileExists(m_Folder + L"/third.txt"));
    EXPECT_FALSE(tz2::fileExists(m_Folder + L"/first.txt"));
    EXPECT_TRUE(m_Tarvek.layout().state().m_bLayoutChanged);
}

TEST_F(RenameTest, ANameNoFileMayHaveChangesNothing)
{
    mark({m_Icons[0]});
    m_Tarvek.shell().openRenameDialog();
    // Windows does not allow the character < in a file name. The refusal has its own text,
    // different from the one for a taken name.
    m_Tarvek.shell().renameTargetIcon(L"a<b");
    EXPECT_EQ(message(), L"This icon keeps its name");
    EXPECT_TRUE(m_Tarvek.dialogs().m_bRenameDialogOpen) << "open for another name";
    EXPECT_TRUE(tz2::fileExists(m_Folder + L"/first.txt"));
    EXPECT_FALSE(m_Tarvek.layout().state().m_bLayoutChanged);
}

// The icon menu's rename row and the two menus' forwarders each open the
// dialog for the first marked icon.
TEST_F(RenameTest, TheMenusOpenTheDialogForTheFirstMarkedIcon)
{
    // Looks the row up by its command and runs it with the argument found there, the way a click
    // would.
    const PopupMenuClick row = m_Tarvek.menus()[PopupMenuId::IconProps].findCommand(IconRowRename);
    ASSERT_NE(row.command, nullptr);
    struct Case {
        const char* name;
        std::function<void()> open;
    } cases[] = {
        {"the icon menu's rename row", [&row] { row.command->run(row.argument); }},
        {"the icon menu's forwarder", [this] { m_Tarvek.menuRows().renameFromIconPropsMenu(); }},
        {"the screen menu's forwarder", [this] { m_Tarvek.menuRows().renameFromScreenMenu(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Marked in the opposite order to their making, so the expected icon is the first in the
        // marking and not merely the first that exists.
        mark({m_Icons[1], m_Icons[0]});
        c.open();
        EXPECT_TRUE(m_Tarvek.dialogs().m_bRenameDialogOpen);
        EXPECT_EQ(m_Tarvek.dialogs().m_pRenameIcon, m_Icons[1]);
        m_Tarvek.shell().closeRenameDialog(true);
        // Stops the test if the dialog stays open, since the next row would otherwise pass on the
        // old window.
        ASSERT_FALSE(m_Tarvek.dialogs().m_bRenameDialogOpen);
    }
}

// A refusal is told while the Rename dialog stays open at the centre of the
// work area: the message goes where the dialog does not cover it. The
// client area is the screen, so the message's place maps onto it directly.
TEST_F(RenameTest, ARefusalIsToldWhereTheDialogDoesNotCoverIt)
{
    // The dialog is a real window measured in screen pixels, so the client area takes the real
    // screen's size instead of 1000 x 500.
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    m_Tarvek.setClientArea(0, 0, width, height);
    m_Tarvek.setMonitors({tz2::RectInt(0, 0, width, height)});
    std::wstring taken;
    m_Icons[0]->getDisplayName(taken);
    struct Case {
        const char* name;
        std::wstring typed;
        const wchar_t* told;
    } cases[] = {
        {"a name another icon has", taken, L"That name is taken"},
        {"a name no file may have", L"a<b", L"This icon keeps its name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mark({m_Icons[1]});
        m_Tarvek.shell().openRenameDialog();
        HWND dialog = m_Tarvek.dialogs().m_hRenameDialog;
        ASSERT_TRUE(dialog && IsWindowVisible(dialog));
        RECT covered = {};
        GetWindowRect(dialog, &covered);
        // Makes sure that the case is real: if the dialog did not cover the centre, a message left
        // there would pass the check below.
        ASSERT_TRUE(covered.left < width / 2 && width / 2 < covered.right && covered.top < height / 2 &&
                    height / 2 < covered.bottom)
            << "the dialog covers the centre, where the message would be";

        m_Tarvek.shell().renameTargetIcon(c.typed);
        EXPECT_EQ(message(), c.told);
        EXPECT_TRUE(m_Tarvek.dialogs().m_bRenameDialogOpen);
        // The text's rectangle is in fractions of the client area; times the width or height it
        // gives pixels comparable with the window's rectangle, for example 0.25 of a width of 1920
        // is 480.
        const tz2::RectFloat& place = m_Message->getUVPosSize();
        const float left = place.left * width, right = place.right * width;
        const float top = place.top * height, bottom = place.bottom * height;
        // Two rectangles do not overlap when one lies wholly to the left, right, top or bottom of
        // the other. One pixel is allowed for rounding.
        EXPECT_TRUE(right <= covered.left + 1 || left >= covered.right - 1 || bottom <= covered.top + 1 ||
                    top >= covered.bottom - 1)
            << "message " << left << ", " << top << " - " << right << ", " << bottom;
        // Being clear of the dialog is not enough: the message must also stay on the screen, again
        // within one pixel.
        EXPECT_GE(left, -1.0f);
        EXPECT_LE(right, width + 1.0f);
        EXPECT_GE(top, -1.0f);
        EXPECT_LE(bottom, height + 1.0f);

        // The next case's message shows afresh.
        CentredMessage& shown = m_Tarvek.overlays().centredMessage();
        shown.hide();
        // Hiding can take several updates, so the loop runs them until the message is gone. It
        // ends after 100 rounds at the latest, so a message that stays cannot hang the test.
        for (int i = 0; i < 100 && shown.isShown(); ++i) {
            Sleep(5);
            shown.update();
        }
        m_Tarvek.shell().closeRenameDialog(true);
    }
}

TEST_F(RenameTest, TheSceneIconsKeepTheirNames)
{
    // Holds the addresses of the program's own slots, so that an ordinary file icon can be put
    // into each role in turn.
    struct Case {
        const char* name;
        Icon** place;
    } cases[] = {
        {"the trash icon", &m_Tarvek.items().m_pTrashIcon},
        {"the top bar's move button", &m_Tarvek.topBar().state().m_pMoveButton},
        {"the top bar's zoom button", &m_Tarvek.topBar().state().m_pZoomButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *c.place = m_Icons[0];
        mark({m_Icons[0]});
        m_Tarvek.shell().openRenameDialog();
        // The refusal comes before any dialog is opened, unlike a bad name, which is refused while
        // the dialog stays open.
        EXPECT_FALSE(m_Tarvek.dialogs().m_bRenameDialogOpen);
        EXPECT_EQ(m_Tarvek.dialogs().m_pRenameIcon, nullptr);
        EXPECT_EQ(message(), L"This icon keeps its name");
        *c.place = nullptr;
    }
    // The same icon once the slots are empty again: it was the role that refused the rename, not
    // the icon or its file.
    mark({m_Icons[0]});
    m_Tarvek.shell().openRenameDialog();
    EXPECT_TRUE(m_Tarvek.dialogs().m_bRenameDialogOpen) << "a file's icon takes a new name";
}

} // namespace
