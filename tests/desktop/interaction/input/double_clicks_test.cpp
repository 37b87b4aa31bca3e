// The mouse router's double clicks and X buttons, driven with a recording
// desk and no window: what keeps the left double click from opening, what it
// opens and that the opening flag is up only while it does, the spaces it
// leaves, the middle double click's two branches and the navigation menu it
// closes, the X buttons' steps, and nothing inside another handler's modal
// loop. The kinds of icon the left double click opens, and the posted
// messages' path, stay covered by bindings_test.cpp and the Buttons tests of
// buttons_keys_test.cpp.
#include "desktop/interaction/input/MouseRouter.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "support/CarryStart.h"
#include "support/RecordingInputCommands.h"
#include "RecordingInputDesk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using C = InputCommand;
using tz2test::commandNames;

// Adds icon set-up to the router rig. The icons go into the rig's own lists, so a case builds its
// scene before it calls a handler on the mouse router.
struct Router : inputtest::RouterRig {
    Icon* icon(bool marked)
    {
        // The list keeps the owning pointer and the caller gets a plain one, which stays good only
        // while the icon remains in the list.
        items.m_Icons.push_back(tz2::makePtr<Icon>());
        Icon* made = items.m_Icons.back().get();
        made->setMarked(marked);
        // A mark is kept twice, as the icon's flag and as an entry in the marked list. Both are
        // set here so that code reading either one finds the same marks.
        if (marked) items.m_MarkedIcons.push_back(made);
        return made;
    }
    // The recorded commands as one text; it is empty when none was recorded, which is how the
    // tests below state that nothing was asked for.
    std::string commands() const { return commandNames(desk.recorded.commands); }
};

TEST(DoubleClicks, LeftDoubleClickOpensTheHoveredIconUnlessSomethingHoldsIt)
{
    // The lambdas capture nothing, so they fit a plain function pointer and can change only the
    // Router they are handed.
    const struct {
        const char* name;
        void (*arrange)(Router&);
        bool opens;
    } cases[] = {
        {"nothing up", [](Router&) {}, true},
        {"a popup menu of the press's test", [](Router& r) { r.desk.menuOpen = true; }, false},
        {"the sorting circle", [](Router& r) { r.desk.sortingCircleShown = true; }, false},
        {"the delete gesture", [](Router& r) { r.desk.deleteGestureActive = true; }, false},
        {"the select-group menu with two marked",
         [](Router& r) {
             r.desk.openGestures = {PressGesture::SelectGroupMenu};
             r.icon(true);
             r.icon(true);
         },
         false},
        {"the select-group menu with one marked",
         [](Router& r) {
             // One marked icon is the boundary: the same open menu that holds the double click
             // back with two marked lets it through here.
             r.desk.openGestures = {PressGesture::SelectGroupMenu};
             r.icon(true);
         },
         true},
        {"the navigation menu", [](Router& r) { r.desk.openGestures = {PressGesture::NavigationMenu}; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Router r;
        // The hovered icon is unmarked, so it does not add to the marked icons a case arranges:
        // two stay two and one stays one.
        r.hover.m_pHoveredIcon = r.icon(false);
        c.arrange(r);
        r.mouse.onLeftDoubleClick();
        EXPECT_EQ(r.desk.opened.size(), c.opens ? 1u : 0u);
        // One flag is expected per opening, read while it ran: an opening case gives {true}, a
        // held one an empty list. The next check wants the flag down again in both.
        EXPECT_EQ(r.desk.openedWhileFlagged, std::vector<bool>(c.opens ? 1 : 0, true));
        EXPECT_FALSE(r.input.m_bOpeningByDoubleClick);
    }
}

TEST(DoubleClicks, LeftDoubleClickOnTheTrashOrComputerOpensTheirFolders)
{
    Router trash;
    // One icon is both the trash and the hovered icon, because the bin is told by which icon it
    // is; no path is set on it.
    trash.items.m_pTrashIcon = trash.hover.m_pHoveredIcon = trash.icon(false);
    trash.mouse.onLeftDoubleClick();
    EXPECT_EQ(trash.desk.opened, std::vector<std::wstring>{L"C:\\bin"});

    Router noBin;
    noBin.desk.trash.clear();
    noBin.items.m_pTrashIcon = noBin.hover.m_pHoveredIcon = noBin.icon(false);
    noBin.mouse.onLeftDoubleClick();
    EXPECT_TRUE(noBin.desk.opened.empty()) << "no folder known for the bin: nothing opens";

    Router computer;
    computer.items.m_pComputerIcon = computer.hover.m_pHoveredIcon = computer.icon(false);
    computer.mouse.onLeftDoubleClick();
    EXPECT_EQ(computer.desk.opened, std::vector<std::wstring>{L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}"});
}

TEST(DoubleClicks, LeftDoubleClickLeavesTheSpaceModes)
{
    // Where both modes are on, only the back space is left, so one double click takes one step
    // out. Over an icon the two modes differ: the back space is left and nothing opens, while the
    // screen space stays and the icon opens.
    const struct {
        const char* name;
        bool backSpace, screenSpace, overIcon;
        std::vector<std::string> calls;
        bool opens;
    } cases[] = {
        {"back space over an icon", true, false, true, {"leaveBackSpace"}, false},
        {"back space on empty space", true, true, false, {"leaveBackSpace"}, false},
        {"screen space on empty space", false, true, false, {"leaveScreenSpace"}, false},
        {"screen space over an icon: it opens, the mode stays", false, true, true, {}, true},
        {"the desktop on empty space", false, false, false, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Router r;
        r.spaces.m_bBackSpaceMode = c.backSpace;
        r.spaces.m_bScreenSpaceMode = c.screenSpace;
        if (c.overIcon) r.hover.m_pHoveredIcon = r.icon(false);
        r.mouse.onLeftDoubleClick();
        // The whole call list is compared, so an extra leave call would fail the row as well as a
        // missing one.
        EXPECT_EQ(r.desk.calls, c.calls);
        EXPECT_EQ(r.desk.opened.size(), c.opens ? 1u : 0u);
    }
}

TEST(DoubleClicks, MiddleDoubleClickSizesTheCarriedLikeTheNearestOrFliesAndClosesTheNavigationMenu)
{
    // Resizing needs the left button down, a running carry, no middle drag, and an anchor or a
    // hovered group. The failing rows each lack something from that list; the last has both anchor
    // and group, yet flies because nothing is held.
    const struct {
        const char* name;
        bool leftDown, middleMode, dragging, anchor, group;
        bool resizes;
    } cases[] = {
        {"carried by the left button at an anchor", true, false, true, true, false, true},
        {"carried by the left button over a group", true, false, true, false, true, true},
        {"carried with neither anchor nor group", true, false, true, false, false, false},
        {"carried while a middle drag runs", true, true, true, true, false, false},
        {"the left button held without a carry", true, false, false, true, false, false},
        {"no button held", false, false, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Router r;
        Group group;
        r.input.m_bLeftDown = c.leftDown;
        if (c.middleMode) {
            ASSERT_TRUE(r.startMiddleZoom().isZooming());
        }
        Icon* anchor = r.icon(true);
        if (c.dragging) {
            tz2test::startCarry(r.mouse, *anchor);
            // Without an anchor: its icon went.
            if (!c.anchor) r.mouse.forgetIcon(anchor);
        } else if (c.anchor) {
            r.mouse.armGroupDrawing(GroupShape::Rectangle, false); // an arrangement's, not held
        }
        if (c.group) r.hover.m_pHoveredGroup = &group;
        r.desk.openGestures = {PressGesture::NavigationMenu};
        // An unusual pixel, so that the 300,100 in the expected flight shows the pointer's
        // position was passed on.
        r.desk.pixel = tz2::Vector2Int(300, 100);
        r.mouse.onMiddleDoubleClick();
        EXPECT_EQ(r.commands(), c.resizes ? commandNames({C::ResizeMarkedLikeNearest}) : "");
        std::vector<std::string> calls;
        // The list is compared in order: the flight comes first, then the closing of the menu.
        if (!c.resizes) calls.push_back("zoomToIconAt 300,100 marked sameSpace");
        calls.push_back("closeGesture NavigationMenu"); // in both branches
        EXPECT_EQ(r.desk.calls, calls);
        EXPECT_TRUE(r.desk.openGestures.empty());
    }
}

TEST(DoubleClicks, XButtonsStepTheCameraPath)
{
    // Buttons 0 and 3 lie just outside the two known ones and must record no command.
    const struct {
        int button;
        std::string commands;
    } cases[] = {
        {1, commandNames({C::StepCameraPathBack})},
        {2, commandNames({C::StepCameraPathForward})},
        {0, ""},
        {3, ""},
    };
    for (const auto& c : cases) {
        Router r;
        r.mouse.onXButtonDown(c.button);
        EXPECT_EQ(r.commands(), c.commands) << "button " << c.button;
    }
}

TEST(DoubleClicks, NothingInsideAnotherHandlersModalLoop)
{
    Router r;
    r.hover.m_pHoveredIcon = r.icon(false);
    // The set-up gives the handlers something to do: outside a modal loop the left double click
    // would leave this mode, the middle one would close the menu below, and X button 1 would step
    // the camera path. Without it the empty lists would prove nothing.
    r.spaces.m_bBackSpaceMode = true;
    r.desk.openGestures = {PressGesture::NavigationMenu};
    {
        // Stands for a handler already under way. It lasts to the end of this block, so the three
        // calls must stay inside it.
        const HandlerNesting::Entry outer(r.nesting);
        r.mouse.onLeftDoubleClick();
        r.mouse.onMiddleDoubleClick();
        r.mouse.onXButtonDown(1);
    }
    EXPECT_TRUE(r.desk.calls.empty());
    EXPECT_TRUE(r.desk.opened.empty());
    EXPECT_EQ(r.commands(), "");
    EXPECT_EQ(r.desk.openGestures.size(), 1u);
    EXPECT_TRUE(r.spaces.m_bBackSpaceMode);
}

} // namespace
