// The three radial gesture menus on a recording host: sectors at and beside
// every boundary, firing by stroke and by click (once per opening), the
// selection tool and plane, the group shapes, the timing of the closing,
// the colours, a missing sprite; then the menus inside the application and
// what the desktop answers the handlers for each gesture.
#include "desktop/interaction/GestureMenu.h"

#include "desktop/base/SceneElements.h"
#include "desktop/interaction/GestureTestHost.h"
#include "desktop/interaction/input/InputDesk.h"
#include "support/TarvekFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using gesturetest::fakeTicks;
using gesturetest::halfWidthOf;
using tz2::ColorRGBAUChar;
using Calls = std::vector<std::string>;

// Holds one menu at a time on a host and sprites that outlive it. Calls, chosen tool, depth switch
// and button state therefore carry over from one opening to the next, and tests that open several
// menus clear or set what they depend on.
class GestureMenuTest : public gesturetest::GestureTest {
protected:
    // A new menu with all its sprites, on the fake ticks.
    GestureMenu& menu(const GestureMenuDescription& description)
    {
        // Replacing the pointer destroys the menu made before, so references returned earlier must
        // not be used after this. The fake ticks run at 1000 a second: one tick is one
        // millisecond.
        m_pMenu = std::make_unique<GestureMenu>(description, m_Host, &fakeTicks, 1000.0);
        EXPECT_TRUE(m_pMenu->attach(m_Sprites.lookup()));
        return *m_pMenu;
    }
    // A new menu opened at the centre, its opening over.
    GestureMenu& opened(const GestureMenuDescription& description)
    {
        GestureMenu& made = menu(description);
        // Offsets are counted from the fixed centre, not from the last position, so (0, 0) puts
        // the pointer back there. This comes before show(), which takes the menu's centre from the
        // pointer.
        m_Host.moveBy(0, 0);
        made.show();
        // The opening lasts 130 ms. The update after it lets the menu reach its full size before a
        // test moves the pointer.
        advance(130);
        made.update();
        return made;
    }
    // Frames of 13 ms with the pointer where it is, until `milliseconds`
    // have passed.
    void frames(GestureMenu& menu, int milliseconds)
    {
        // Rounds up to whole frames: 65 ms is 5 frames, 80 ms is 7 frames or 91 ms, and 140 ms is
        // 11 frames or 143 ms, which is enough for a closing of 130 ms.
        for (int t = 0; t < milliseconds; t += 13) {
            advance(13);
            menu.update();
        }
    }

    std::unique_ptr<GestureMenu> m_pMenu;
};

// The hovered item by the pointer's offset in pixels: at every boundary (the
// axes and diagonals, where atan2 is exact) and a degree or two beside it.
TEST_F(GestureMenuTest, EachAngleHoversTheItemOfItsSectorAndTheInnerRadiusNone)
{
    // y grows downwards, so the angles run clockwise on the screen: 90 is straight down and 270
    // straight up. The last three numbers are the item each menu has to hover, -1 for none.
    struct Row {
        const char* name;
        int dx, dy;
        int navigation, group, selection;
    };
    // The boundaries are not shared out alike. In the navigation menu 45 belongs to item 2, 135 to
    // item 1, and both 225 and 315 to item 0. In the group menu 45 still belongs to item 2, 135 to
    // item 1 and 270 to item 2 again. A distance of exactly 10 hovers nothing, 11 does.
    const Row rows[] = {
        {"0", 40, 0, 3, 2, 1},
        {"358.6", 40, -1, 3, 2, 1},
        {"1.4", 40, 1, 3, 2, 1},
        {"44.0", 30, 29, 3, 2, 1},
        {"45", 30, 30, 2, 2, 3},
        {"46.0", 29, 30, 2, 1, 3},
        {"88.6", 1, 40, 2, 1, 3},
        {"90", 0, 40, 2, 1, 3},
        {"91.4", -1, 40, 2, 1, 3},
        {"134.0", -29, 30, 2, 1, 3},
        {"135", -30, 30, 1, 1, 0},
        {"136.0", -30, 29, 1, 0, 0},
        {"178.6", -40, 1, 1, 0, 0},
        {"180", -40, 0, 1, 0, 0},
        {"181.4", -40, -1, 1, 0, 0},
        {"224.0", -30, -29, 1, 0, 0},
        {"225", -30, -30, 0, 0, 2},
        {"226.0", -29, -30, 0, 0, 2},
        {"268.6", -1, -40, 0, 0, 2},
        {"270", 0, -40, 0, 2, 2},
        {"271.4", 1, -40, 0, 2, 2},
        {"314.0", 29, -30, 0, 2, 2},
        {"315", 30, -30, 0, 2, 2},
        {"316.0", 30, -29, 3, 2, 1},
        {"on the inner radius", 10, 0, -1, -1, -1},
        {"inside", 0, -7, -1, -1, -1},
        {"just past the inner radius", 0, -11, 0, 2, 2},
    };
    // The member pointer picks the column of a row that holds for this menu, so one table serves
    // all three.
    struct Menu {
        const GestureMenuDescription& description;
        int Row::*expected;
    };
    const Menu menus[] = {{navigationGestureMenu(), &Row::navigation},
                          {selectGroupGestureMenu(), &Row::group},
                          {selectionGestureMenu(), &Row::selection}};
    for (const Menu& each : menus) {
        // One opening serves all the rows. That works because the farthest row, (30, 30), is 42.4
        // pixels out, short of the outer radius of 50 where a stroke would fire and start the
        // closing.
        GestureMenu& gesture = opened(each.description);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(each.description.name) + " at " + row.name);
            m_Host.moveBy(row.dx, row.dy);
            gesture.update();
            const int expected = row.*each.expected;
            EXPECT_EQ(gesture.getHovered(), expected);
            if (expected >= 0) {
                const GestureMenuItem& item = each.description.items[size_t(expected)];
                EXPECT_EQ(item.index, expected) << "items in index order";
                EXPECT_TRUE(m_Sprites[item.highlight].isVisible());
                EXPECT_EQ(gesture.getHelpKey(), std::wstring(item.key));
            }
            EXPECT_TRUE(gesture.isOpen() && !gesture.isClosing()) << "nothing fires inside the outer radius";
        }
        EXPECT_TRUE(m_Host.calls.empty());
    }
}

TEST_F(GestureMenuTest, AStrokeUpPastTheOuterRadiusFliesToTheIconUnderTheCentreOnce)
{
    for (const bool leftDown : {false, true}) {
        SCOPED_TRACE(leftDown ? "left button held" : "left button up");
        // The host keeps its record across both rounds; without clearing it the second round would
        // also hold the first one's call.
        m_Host.calls.clear();
        m_Host.leftDown = leftDown;
        GestureMenu& navigation = opened(navigationGestureMenu());
        // Read while the pointer is still on the centre. The flight has to aim at this point, not
        // at the place where the stroke crossed the outer radius.
        const tz2::Vector2Float centre = m_Host.getPointer();
        m_Host.moveBy(0, -50);
        navigation.update();
        EXPECT_TRUE(m_Host.calls.empty()) << "on the outer radius";

        // Firing needs a distance greater than the outer radius: 50 does nothing, 51 fires. The
        // button decides the variant, marked when it is up and unmarked when it is held.
        m_Host.moveBy(0, -51);
        navigation.update();
        EXPECT_EQ(m_Host.calls,
                  Calls{leftDown ? "zoomToIconAt unmarked space no text" : "zoomToIconAt marked space no text"});
        EXPECT_EQ(m_Host.zoomPoint, centre);
        EXPECT_TRUE(navigation.isClosing());

        // Out there through the closing, and sideways into another item.
        m_Host.moveBy(0, -90);
        frames(navigation, 65);
        m_Host.moveBy(-90, 0);
        // The pointer is now in the sector of item 1, which would step the camera back. The two
        // runs of frames last 65 + 91 = 156 ms, past the end of the closing.
        frames(navigation, 80);
        EXPECT_FALSE(navigation.isOpen());
        EXPECT_EQ(m_Host.calls.size(), 1u) << "fired once per opening";
    }
}

TEST_F(GestureMenuTest, AClickStepsBackOnceAndTheMenuStaysUntilThePointerLeavesWithoutFiringAgain)
{
    GestureMenu& navigation = opened(navigationGestureMenu());
    // 30 pixels to the left lies between the radii in item 1's sector, so nothing fires until the
    // pick.
    m_Host.moveBy(-30, 0);
    navigation.update();
    navigation.pick();
    EXPECT_EQ(m_Host.calls, Calls{"stepCameraPathBack"});
    EXPECT_TRUE(navigation.isOpen() && !navigation.isClosing());
    EXPECT_TRUE(navigation.hasFired());

    m_Host.moveBy(-35, 0); // half-way: a blend would differ from the hover colour
    navigation.update();
    EXPECT_EQ(m_Sprites[L"navigationbackback"].getColor(), m_Host.colors.m_ColorMenuOver) << "frozen after the click";
    navigation.pick();
    EXPECT_EQ(m_Host.calls.size(), 1u) << "a second click fires nothing";

    // Past the outer radius a menu would normally fire. After a click it has fired already, so
    // crossing the radius only starts the closing.
    m_Host.moveBy(-60, 0);
    navigation.update();
    EXPECT_TRUE(navigation.isClosing());
    frames(navigation, 140);
    EXPECT_EQ(m_Host.calls.size(), 1u) << "leaving the radius fires nothing";

    // A click within the inner radius only closes.
    GestureMenu& again = opened(navigationGestureMenu());
    // (6, -6) is about 8.5 pixels from the centre, inside the inner radius of 10.
    m_Host.moveBy(6, -6);
    again.update();
    again.pick();
    EXPECT_TRUE(again.isClosing());
    EXPECT_EQ(m_Host.calls.size(), 1u);
}

// A stroke rests outside the outer radius through the whole closing: the
// plane flag changes once, and the closing is not started anew each frame.
TEST_F(GestureMenuTest, PlaneSelectionTogglesOncePerFiringAlsoWhenThePointerRestsOutside)
{
    // The order of the two values matters: the host starts with all depths taken, the first
    // opening switches to the plane and the second one back, on the same tools.
    for (const bool expectedAllDepths : {false, true}) {
        GestureMenu& selection = opened(selectionGestureMenu());
        m_Host.moveBy(0, 60);
        selection.update();
        EXPECT_EQ(m_Host.tools.takesAllDepths(), expectedAllDepths);
        // At 129 ms the closing has 1 ms left and the menu is still open; the next millisecond
        // completes it. The pointer rests at 60 pixels the whole time, so each update sees a
        // position that could fire.
        advance(129);
        selection.update();
        EXPECT_TRUE(selection.isOpen()) << "the closing runs its 130 ms";
        EXPECT_EQ(m_Host.tools.takesAllDepths(), expectedAllDepths);
        advance(1);
        selection.update();
        EXPECT_FALSE(selection.isOpen());
        // The plane item changes the depth switch alone; the tool stays the rectangle it was at
        // the start.
        EXPECT_EQ(m_Host.tools.tool(), SelectionToolRect);
    }
}

TEST_F(GestureMenuTest, SelectionItemsChooseTheToolOrTogglePlaneByStrokeOrByClickFromThePress)
{
    struct Row {
        const char* name;
        bool click;
        int dx, dy; // a stroke from the centre, a click from the press
        SelectionTool tool;
        bool allDepths;
        bool staysOpen;
    };
    const Row rows[] = {
        {"stroke right: brush", false, 60, 0, SelectionToolBrush, true, false},
        {"stroke left: rectangle", false, -60, 0, SelectionToolRect, true, false},
        {"stroke up: free line", false, 0, -60, SelectionToolFreeLine, true, false},
        {"stroke down: plane", false, 0, 60, SelectionToolBrush, false, false},
        {"click up: free line", true, 0, -20, SelectionToolFreeLine, true, true},
        {"click down: plane", true, 0, 20, SelectionToolBrush, false, true},
        {"click within the inner radius: closes", true, 5, 5, SelectionToolBrush, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row starts from the brush and all depths, since the tools keep what the row before
        // chose.
        m_Host.tools.choose(SelectionToolBrush);
        if (!m_Host.tools.takesAllDepths()) m_Host.tools.toggleAllDepths();
        GestureMenu& selection = opened(selectionGestureMenu());
        if (row.click) {
            // Pressed away from the centre: the click is measured from there.
            m_Host.pressPixel = tz2::Vector2Int(gesturetest::kCentreX + 100, gesturetest::kCentreY);
            // The pointer is over 100 pixels from the menu's centre, and from there (100, -20)
            // would be the brush's sector; measured from the press, (0, -20) is the free line. No
            // update runs before the pick, as at this distance it would count as a stroke.
            m_Host.moveBy(100 + row.dx, row.dy);
            selection.pick();
        } else {
            m_Host.moveBy(row.dx, row.dy);
            selection.update();
        }
        EXPECT_EQ(m_Host.tools.tool(), row.tool);
        EXPECT_EQ(m_Host.tools.takesAllDepths(), row.allDepths);
        // A stroke always starts the closing. A click leaves the menu open if it chose an item and
        // closes it if it fell within the inner radius, as (5, 5) does at 7.1 pixels.
        EXPECT_EQ(selection.isOpen() && !selection.isClosing(), row.staysOpen);
    }
}

// A group shape arms its arrangement through the mouse router, the last
// marked icon first unless the sorting is ascending (a rectangle keeps the
// order); nothing without marked icons. That a shape whose arrangement
// runs already is not armed again, and what an armed arrangement does, is
// the router's and the gestures' (ArrangeGesture, arrange_gestures_test).
TEST_F(GestureMenuTest, AGroupShapeArmsItsArrangementOnceAndNothingWithoutMarkedIcons)
{
    // The last field is the one call the host has to record, or null for none.
    struct Row {
        const char* name;
        bool marked;
        bool ascending;
        int dx, dy;
        const char* armed;
    };
    // Down is the line, left the rectangle, right and up both the free line: that item reaches
    // from 270 through 0 to 45 degrees. The rectangle is armed without "reversed" although its row
    // is descending.
    const Row rows[] = {
        {"line, descending", true, false, 0, 60, "armGroupDrawing line reversed"},
        {"line, ascending", true, true, 0, 60, "armGroupDrawing line"},
        {"rectangle", true, false, -60, 0, "armGroupDrawing rectangle"},
        {"free line, descending", true, false, 60, 0, "armGroupDrawing free reversed"},
        {"free line, ascending", true, true, 0, -60, "armGroupDrawing free"},
        {"nothing marked", false, false, 0, 60, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_Host.resetPress();
        m_Host.calls.clear();
        m_Host.marked = row.marked;
        m_Host.ascending = row.ascending;
        // The menu opens, and the stroke closes it, even in the row with nothing marked; only the
        // arming is left out.
        GestureMenu& group = opened(selectGroupGestureMenu());
        m_Host.moveBy(row.dx, row.dy);
        group.update();
        EXPECT_TRUE(group.isClosing());
        // Through the closing the pointer passes the other shapes outside.
        m_Host.moveBy(-row.dy, row.dx);
        frames(group, 65);
        // The two moves turn the offset by a quarter and then by a half. For the line, (0, 60)
        // becomes (-60, 0) in the rectangle's sector and then (0, -60) in the free line's; neither
        // may arm another shape.
        m_Host.moveBy(-row.dx, -row.dy);
        frames(group, 80);

        const std::vector<std::string> armed =
            row.armed ? std::vector<std::string>{row.armed} : std::vector<std::string>{};
        EXPECT_EQ(m_Host.calls, armed) << "once, that shape only";
        EXPECT_FALSE(group.isOpen());
        EXPECT_TRUE(m_Host.closedByPress);
    }

    // A click outside the inner radius fires and closes; inside it only
    // closes.
    m_Host.resetPress();
    m_Host.calls.clear();
    m_Host.marked = true;
    GestureMenu& clicked = opened(selectGroupGestureMenu());
    m_Host.moveBy(-30, 0);
    clicked.update();
    // In this menu a click that chooses an item also starts the closing at once, whereas the
    // navigation and selection menus stay open after one.
    clicked.pick();
    EXPECT_TRUE(clicked.isClosing());
    EXPECT_EQ(m_Host.calls, std::vector<std::string>{"armGroupDrawing rectangle"});
    // 60 pixels down is where a stroke would arm the line; the click has used up this opening's
    // one firing.
    m_Host.moveBy(0, 60);
    frames(clicked, 140);
    EXPECT_EQ(m_Host.calls.size(), 1u) << "fired once";

    m_Host.resetPress();
    m_Host.calls.clear();
    // Icons are still marked here, so the empty record comes from the click at 8 pixels and not
    // from a lack of icons.
    GestureMenu& inside = opened(selectGroupGestureMenu());
    m_Host.moveBy(0, 8);
    inside.update();
    inside.pick();
    EXPECT_TRUE(inside.isClosing());
    EXPECT_TRUE(m_Host.calls.empty());
}

// Full size is (10 + 50) pixels either side of the centre.
TEST_F(GestureMenuTest, ClosingFiftyMillisecondsAfterOpeningShrinksFromThereAndHidesFiftyLater)
{
    // Made but not opened by the helper, because that one waits out the opening, and this test has
    // to stop it part-way.
    GestureMenu& navigation = menu(navigationGestureMenu());
    navigation.show();
    advance(50);
    navigation.update();
    const tz2::Sprite& disc = m_Sprites[L"navigation"];
    // The size grows evenly with time: after 50 of the 130 ms the half-width is 60 x 50 / 130,
    // about 23.1 pixels.
    EXPECT_NEAR(halfWidthOf(disc), 60.0f * 50.0f / 130.0f, 1e-3f);

    const int dropped = m_Host.pendingSelectionsDropped;
    navigation.close();
    EXPECT_TRUE(m_Host.closedByPress);
    EXPECT_EQ(m_Host.pendingSelectionsDropped, dropped + 1) << "the press that closed it starts no selection";
    // No time has passed since the close, so the size must not jump to full or to nothing.
    navigation.update();
    EXPECT_NEAR(halfWidthOf(disc), 60.0f * 50.0f / 130.0f, 1e-3f) << "from the size reached";
    // The closing runs at the opening's pace: 25 ms later 50 - 25 = 25 ms of growth remain, about
    // 11.5 pixels. A menu closed after 50 ms is therefore gone 50 ms later, not 130.
    advance(25);
    // A restart here would move the end of the closing, and the two steps of 24 and 1 ms below
    // would no longer meet it.
    navigation.close(); // no restart while closing
    navigation.update();
    EXPECT_NEAR(halfWidthOf(disc), 60.0f * 25.0f / 130.0f, 1e-3f);
    advance(24);
    navigation.update();
    EXPECT_TRUE(disc.isVisible());
    // Counted just before the last frame, so that the rise can only come from the update that
    // hides the menu.
    const int animating = m_Host.animatingCalls;
    advance(1);
    navigation.update();
    EXPECT_FALSE(navigation.isOpen());
    EXPECT_FALSE(disc.isVisible());
    EXPECT_FALSE(m_Sprites[L"navigationto"].isVisible());
    EXPECT_GT(m_Host.animatingCalls, animating) << "the frame that hides it is drawn";

    // At rest, open, the menu asks for no frames.
    GestureMenu& rest = opened(navigationGestureMenu());
    const int before = m_Host.animatingCalls;
    advance(500);
    rest.update();
    EXPECT_EQ(m_Host.animatingCalls, before);

    // The selection menu's end lets the left button go; the others' do not.
    for (const GestureMenuDescription* description : {&navigationGestureMenu(), &selectionGestureMenu()}) {
        GestureMenu& gesture = opened(*description);
        // Set after the opening, so it is the closing that decides: once the selection menu has
        // finished, the host's button reads as up, and after the navigation menu it is still down.
        m_Host.leftDown = true;
        gesture.close();
        advance(130);
        gesture.update();
        EXPECT_FALSE(gesture.isOpen());
        EXPECT_EQ(m_Host.leftDown, description == &navigationGestureMenu()) << description->name;
        m_Host.leftDown = false;
    }
}

// Half-way between the radii (35 pixels: f = 0.5) the hovered item's
// highlight and symbol are the blends of their hover and pressed colours.
TEST_F(GestureMenuTest, HoverColoursBlendWithTheDistanceAndTheChosenToolAndPlaneStayMarked)
{
    const ColorScheme& colors = m_Host.colors;
    GestureMenu& navigation = opened(navigationGestureMenu());
    // Straight up hovers item 0, whose highlight and symbol are the two sprites that blend; the
    // symbol of item 1 keeps the plain text colour.
    m_Host.moveBy(0, -35);
    navigation.update();
    EXPECT_EQ(m_Sprites[L"navigation"].getColor(), ColorRGBAUChar(10, 20, 30, 230));
    EXPECT_EQ(m_Sprites[L"navigationtoback"].getColor(), ColorRGBAUChar(150, 50, 100, 255));
    EXPECT_EQ(m_Sprites[L"navigationto"].getColor(), ColorRGBAUChar(125, 100, 150, 255));
    EXPECT_EQ(m_Sprites[L"navigationback"].getColor(), colors.m_ColorMenuText);
    // With the button held the distance no longer counts: at the same 35 pixels both sprites take
    // the full pressed colours.
    m_Host.leftDown = true;
    navigation.update();
    EXPECT_EQ(m_Sprites[L"navigationtoback"].getColor(), colors.m_ColorMenuMarked);
    EXPECT_EQ(m_Sprites[L"navigationto"].getColor(), colors.m_ColorMenuTextMarked);
    m_Host.leftDown = false;

    m_Host.tools.choose(SelectionToolRect);
    // Plane selection is the state in which not all depths are taken, so the switch is turned off
    // to have the plane item marked.
    if (m_Host.tools.takesAllDepths()) m_Host.tools.toggleAllDepths();
    GestureMenu& selection = opened(selectionGestureMenu());
    EXPECT_EQ(m_Sprites[L"sel"].getColor(), ColorRGBAUChar(10, 20, 30, 239));
    EXPECT_FALSE(m_Sprites[L"sellines"].isVisible());
    EXPECT_TRUE(m_Sprites[L"selrectback"].isVisible()) << "the chosen tool, not hovered";
    EXPECT_EQ(m_Sprites[L"selrectback"].getColor(), colors.m_ColorMenuMarked);
    EXPECT_EQ(m_Sprites[L"selrect"].getColor(), colors.m_ColorMenuTextMarked);
    EXPECT_TRUE(m_Sprites[L"selplaneback"].isVisible()) << "plane selection on";
    EXPECT_EQ(m_Sprites[L"selplane"].getColor(), colors.m_ColorMenuTextMarked);
    EXPECT_FALSE(m_Sprites[L"selbrushback"].isVisible());
    // 35 pixels down hovers the plane item while it is marked as chosen. As it already wears the
    // pressed colour, its blend starts there instead of at the hover colour.
    m_Host.moveBy(0, 35);
    selection.update();
    EXPECT_EQ(m_Sprites[L"selplane"].getColor(), ColorRGBAUChar(105, 60, 15, 255)) << "from pressed towards menu";

    // With all depths taken the plane item is no longer chosen, so its highlight now shows by the
    // hover alone. Closing ends the hover, and the next update hides it.
    if (!m_Host.tools.takesAllDepths()) m_Host.tools.toggleAllDepths();
    selection.update();
    EXPECT_TRUE(m_Sprites[L"selplaneback"].isVisible()) << "hovered";
    selection.close();
    selection.update();
    EXPECT_FALSE(m_Sprites[L"selplaneback"].isVisible()) << "closing with every depth";
}

TEST_F(GestureMenuTest, TheSelectionMenuIgnoresAShowWhileOpenAndMeasuresFromItsOpening)
{
    GestureMenu& selection = opened(selectionGestureMenu());
    // A copy, so it can still be compared after the selection menu has been replaced below.
    const tz2::Vector2Float centre = selection.getCentre();
    EXPECT_EQ(m_Host.pressPixel, tz2::Vector2Int(gesturetest::kCentreX, gesturetest::kCentreY));
    // The pointer leaves the centre before the second show(); had that one taken effect, both the
    // centre and the press pixel would have moved 40 pixels to the right.
    m_Host.moveBy(40, 0);
    selection.show();
    EXPECT_EQ(selection.getCentre(), centre);
    EXPECT_EQ(m_Host.pressPixel, tz2::Vector2Int(gesturetest::kCentreX, gesturetest::kCentreY));
    selection.update();
    EXPECT_EQ(selection.getHelpKey(), std::wstring(L"brush"));
    // Back on the centre no item is hovered, and this menu then answers with a help key of its own
    // for that state.
    m_Host.moveBy(0, 0);
    selection.update();
    EXPECT_EQ(selection.getHelpKey(), std::wstring(L"nothingsel"));

    // The navigation menu opens anew where the pointer is; it has no help
    // of its own for no item.
    GestureMenu& navigation = opened(navigationGestureMenu());
    EXPECT_EQ(navigation.getHelpKey(), nullptr);
    m_Host.moveBy(40, 0);
    navigation.show();
    EXPECT_NE(navigation.getCentre(), centre);
}

TEST_F(GestureMenuTest, AMenuMissingASpriteStaysClosedAndSaysSoOnce)
{
    m_Sprites.missing = {L"navigationbackback", L"navigationshadow"};
    // Built by hand because the helper expects attach() to succeed.
    GestureMenu navigation(navigationGestureMenu(), m_Host, &fakeTicks, 1000.0);
    EXPECT_FALSE(navigation.attach(m_Sprites.lookup()));
    ASSERT_EQ(m_Host.logLines.size(), 1u);
    // Both missing names stand in one line, the shadow before the highlight, which is not the
    // order they were given in above.
    EXPECT_NE(m_Host.logLines[0].find("\"navigationshadow\" \"navigationbackback\""), std::string::npos)
        << m_Host.logLines[0];

    // Every call has to do nothing on a menu that is not attached: no sprite shown, no request to
    // keep running, and no second log line.
    navigation.show();
    navigation.update();
    navigation.pick();
    navigation.close();
    EXPECT_FALSE(navigation.isOpen());
    EXPECT_EQ(m_Host.keepRunningCalls, 0);
    EXPECT_EQ(m_Host.logLines.size(), 1u);
    EXPECT_FALSE(m_Sprites[L"navigation"].isVisible());
}

// ---- Inside the application ----------------------------------------------------

// Every sprite element of the scene list made, as the scene build finds them.
void fillSprite(tz2::PtrOf<tz2::Sprite>& element) { element = tz2::makePtr<tz2::Sprite>(); }
// Takes the elements that are not sprites and leaves them as they are. For a sprite pointer both
// overloads fit equally well, and C++ then prefers the one that is no template.
template <class Other>
void fillSprite(tz2::PtrOf<Other>&)
{}

// The list macro expands FILL_SPRITE once for each scene element, and the member's type picks the
// overload. The name and type arguments are not used, so a new sprite in the list is filled
// without a change here.
void fillSprites(SceneElements& scene)
{
#define FILL_SPRITE(member, name, Type) fillSprite(scene.member);
    ORVIDE_SCENE_ELEMENTS(FILL_SPRITE)
#undef FILL_SPRITE
}

TEST_F(GestureMenuTest, TheApplicationsMenusReadItsPointerRadiiAndInputState)
{
    tz2test::TestTarvek tarvek;
    tarvek.setScreenSize(gesturetest::kWidth, gesturetest::kHeight);
    // The sprites have to exist before attach(), which looks them up by name; an empty element
    // would leave its menu unattached and closed.
    fillSprites(tarvek.scene());
    GestureState& gestures = tarvek.gestures();
    gestures.attach(tarvek.scene());
    EXPECT_TRUE(gestures.m_NavigationGestureMenu.isAttached()) << "every name of the tables is a scene element";
    EXPECT_TRUE(gestures.m_SelectGroupGestureMenu.isAttached());
    EXPECT_TRUE(gestures.m_SelectionGestureMenu.isAttached());
    EXPECT_TRUE(gestures.m_YesNoQuestion.isAttached());
    gestures.setTickSource(&fakeTicks, 1000.0);

    tarvek.setPosition(500, 350);
    // Cleared first, so that the true found after the opening can only come from show().
    tarvek.setKeepRunning(false);
    tarvek.desktopGestures().showNavigationGestureMenu();
    EXPECT_TRUE(gestures.m_NavigationGestureMenu.isOpen());
    EXPECT_TRUE(tarvek.isKeepRunning());
    EXPECT_TRUE(tarvek.isAnimating());
    EXPECT_TRUE(tarvek.scene().m_pNavigation->isVisible());

    // Changed while the menu is open: the next update has to use the new radius. The pointer at y
    // = 280 is 350 - 280 = 70 pixels up and still inside, at 240 it is 110 pixels up and fires.
    tarvek.settings().m_fMaxRadius = 100.0f;
    advance(130);
    tarvek.setPosition(500, 280);
    tarvek.desktopGestures().updateNavigationGestureMenu();
    EXPECT_FALSE(gestures.m_NavigationGestureMenu.isClosing()) << "70 pixels: inside the outer radius of 100";
    EXPECT_EQ(gestures.m_NavigationGestureMenu.getHovered(), 0);
    tarvek.setPosition(500, 240);
    tarvek.desktopGestures().updateNavigationGestureMenu();
    EXPECT_TRUE(gestures.m_NavigationGestureMenu.isClosing());
    EXPECT_TRUE(tarvek.input().m_bGestureClosedByPress);

    tarvek.desktopGestures().closeNavigationGestureMenuIfOpen(); // closing already: no restart
    advance(130);
    tarvek.desktopGestures().updateNavigationGestureMenu();
    EXPECT_FALSE(gestures.m_NavigationGestureMenu.isOpen());

    tarvek.desktopGestures().showSelectionGestureMenu();
    // Opening sets the press pixel to the pointer, so a click is measured from the opening until
    // another press replaces it.
    EXPECT_EQ(tarvek.input().m_LeftPressPixel, tz2::Vector2Int(500, 240));
    tarvek.setPosition(500, 350);
    tarvek.input().m_LeftPressPixel = tz2::Vector2Int(500, 330);
    // The pointer is 20 pixels below the press, past the inner radius of 10. No time has passed
    // since the opening began, so a click is taken while the menu is still growing.
    tarvek.desktopGestures().pickSelectionGestureMenu();
    EXPECT_FALSE(tarvek.mouse().selectionTools().takesAllDepths()) << "a click from the press down: plane";
}

// The handlers ask the desktop about a press's gesture by its name: each
// of the three menus and the question answers for itself, and asking,
// picking or closing another gesture leaves it as it is.
TEST_F(GestureMenuTest, TheDesktopAnswersForEachGestureWithThatGesturesOwnMenu)
{
    using G = PressGesture;
    // The functions reach each gesture directly, without the desk under test, so the desk's
    // answers are checked against the gesture's own state. The lambdas capture nothing and so
    // convert to plain function pointers.
    struct Row {
        const char* name;
        G gesture;
        void (*show)(tz2test::TestTarvek&);
        bool (*isOpen)(const GestureState&);
        bool (*isClosing)(const GestureState&);
    } rows[] = {
        {"the selection menu", G::SelectionMenu,
         [](tz2test::TestTarvek& t) { t.desktopGestures().showSelectionGestureMenu(); },
         [](const GestureState& g) { return g.m_SelectionGestureMenu.isOpen(); },
         [](const GestureState& g) { return g.m_SelectionGestureMenu.isClosing(); }},
        {"the navigation menu", G::NavigationMenu,
         [](tz2test::TestTarvek& t) { t.desktopGestures().showNavigationGestureMenu(); },
         [](const GestureState& g) { return g.m_NavigationGestureMenu.isOpen(); },
         [](const GestureState& g) { return g.m_NavigationGestureMenu.isClosing(); }},
        {"the group-shape menu", G::SelectGroupMenu,
         [](tz2test::TestTarvek& t) { t.desktopGestures().showSelectGroupGestureMenu(); },
         [](const GestureState& g) { return g.m_SelectGroupGestureMenu.isOpen(); },
         [](const GestureState& g) { return g.m_SelectGroupGestureMenu.isClosing(); }},
        {"the question", G::Question,
         [](tz2test::TestTarvek& t) { t.desktopGestures().showYesNoQuestion(L"Delete?", 0); },
         [](const GestureState& g) { return g.m_YesNoQuestion.isShown(); },
         [](const GestureState& g) { return g.m_YesNoQuestion.isClosing(); }},
    };
    const G all[] = {G::SelectionMenu, G::NavigationMenu, G::SelectGroupMenu, G::Question};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new application for each row: a gesture left open or closing by the row before would
        // change the answers.
        tz2test::TestTarvek tarvek;
        tarvek.setScreenSize(gesturetest::kWidth, gesturetest::kHeight);
        fillSprites(tarvek.scene());
        GestureState& gestures = tarvek.gestures();
        gestures.attach(tarvek.scene());
        gestures.setTickSource(&fakeTicks, 1000.0);
        // Pressed and shown at the same pixel: a pick there closes a menu
        // and answers the question.
        tarvek.setPosition(500, 350);
        tarvek.input().m_LeftPressPixel = tz2::Vector2Int(500, 350);
        row.show(tarvek);
        advance(130);
        ASSERT_TRUE(row.isOpen(gestures));

        InputDesk& desk = tarvek.inputDesk();
        // Exactly one of the four may answer that it is open, and none that it is closing.
        for (G asked : all) {
            EXPECT_EQ(desk.isGestureOpen(asked), asked == row.gesture) << "asked for gesture " << int(asked);
            EXPECT_FALSE(desk.isGestureClosing(asked)) << "asked for gesture " << int(asked);
        }
        for (G other : all) {
            if (other == row.gesture) continue;
            // Picking a gesture that is not open has to be harmless, and closing it returns false.
            // The row's own gesture is skipped, since a pick at the press pixel would act on it.
            desk.pickGesture(other);
            EXPECT_FALSE(desk.closeGesture(other)) << "gesture " << int(other) << " is not open";
        }
        EXPECT_TRUE(row.isOpen(gestures));
        EXPECT_FALSE(row.isClosing(gestures)) << "another gesture's pick or close reached it";

        // True means that this call started the closing. No update follows, so the gesture is
        // still closing when the second call asks, and that one returns false.
        EXPECT_TRUE(desk.closeGesture(row.gesture));
        EXPECT_TRUE(row.isClosing(gestures));
        EXPECT_TRUE(desk.isGestureClosing(row.gesture));
        EXPECT_FALSE(desk.closeGesture(row.gesture)) << "closing already";
    }
}

} // namespace
