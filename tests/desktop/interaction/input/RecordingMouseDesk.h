// The desk of the mouse router's tests: a renderer of 1000 x 500 pixels with
// the pointer at `pixel` (normalized: pixel / size), the gesture overlays,
// selection plate, top-bar element, bar buttons, open menus, overlays up,
// hovered group and picked icon the test sets, every
// operation the handlers ask for recorded by name in order and the input
// commands recorded apart.
#pragma once

#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/HandlerNesting.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/PopupMenuState.h"
#include "desktop/interaction/input/MouseDesk.h"
#include "desktop/interaction/input/MouseRouter.h"
#include "desktop/items/IconLists.h"
#include "support/RecordingInputCommands.h"

#include <set>
#include <string>
#include <vector>

namespace mousetest {

// The menu's name as its operations spell it.
inline std::string menuName(PopupMenuId menu)
{
    switch (menu) {
// Turns one name of the menu list into a case that returns the name's own spelling through the #
// operator, so the strings can't drift from the enumerators.
#define ORVIDE_TEST_MENU_NAME(Name) \
    case PopupMenuId::Name:         \
        return #Name;
        ORVIDE_POPUP_MENUS(ORVIDE_TEST_MENU_NAME)
#undef ORVIDE_TEST_MENU_NAME
    case PopupMenuId::Count:
        break;
    }
    // Reached for Count, which is no menu, and for a value outside the enumeration.
    return "?";
}

inline std::string overlayName(MoveOverlay overlay)
{
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when an overlay is added; until it has a case, its name is "?".
    switch (overlay) {
    case MoveOverlay::SelectGroupMenu:
        return "SelectGroupMenu";
    case MoveOverlay::SortingCircle:
        return "SortingCircle";
    case MoveOverlay::DeleteGesture:
        return "DeleteGesture";
    case MoveOverlay::Question:
        return "Question";
    }
    return "?";
}

// Queries answer from the public fields, which a test sets beforehand; operations append their
// name to `calls`, and some also change a field so that later queries see their effect. A few
// operations do nothing and leave no trace, so a test can't expect them in `calls`.
class RecordingMouseDesk final : public MouseDesk {
public:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 500;

    // The default is the centre of the renderer: 500 / 1000 and 250 / 500 both give 0.5.
    tz2::Vector2Int pixel{500, 250};
    std::set<PressGesture> openGestures;
    Icon* plateIcon = nullptr;
    Icon* topBarIcon = nullptr;
    Icon* menuIcon = nullptr;
    bool zoomButtonOn = false;
    bool moveButtonOn = false;
    // Independent of `openMenus`: isPopupMenuOpen() reads this flag alone, while isMenuOpen()
    // reads only the set. A test that needs both answers sets both.
    bool menuOpen = false;
    bool overlayUp = false;
    // The pointer move's: the open menus, the overlays up, the group under
    // the pointer, the icon the pick finds (made the hover state's picked
    // icon) and the last zoom step.
    std::set<PopupMenuId> openMenus;
    std::set<MoveOverlay> overlaysUp;
    Group* hoveredGroup = nullptr;
    Icon* pickFinds = nullptr;
    // Borrowed, not owned. While it is null, pickIcon() is recorded but stores no pick.
    HoverState* hover = nullptr;
    float zoomStep = 0.0f;
    // Grows in call order and is never cleared by the desk, so a test that checks a later step
    // alone clears it first.
    std::vector<std::string> calls;
    tz2test::RecordingInputCommands recorded;

    tz2::Vector2Float pointer() const override
    {
        // Both sides are cast before the division, as integer division would give 0 for every
        // pixel inside the renderer. Pixel (250, 125) gives (0.25, 0.25).
        return tz2::Vector2Float(float(pixel.x) / float(kWidth), float(pixel.y) / float(kHeight));
    }
    tz2::Vector2Int pointerPixel() const override { return pixel; }
    tz2::Vector2Int rendererSize() const override { return tz2::Vector2Int(kWidth, kHeight); }
    void movePointerTo(const tz2::Vector2Int& to) override
    {
        calls.push_back("movePointerTo " + std::to_string(to.x) + "," + std::to_string(to.y));
        // The pointer really moves, so pointer() and pointerPixel() answer with the new place from
        // here on.
        pixel = to;
    }
    bool isPopupMenuOpen() const override { return menuOpen; }
    bool isGestureOverlayUp() const override { return overlayUp; }
    bool isDeleteGestureActive() const override { return false; }
    bool isSortingCircleShown() const override { return false; }
    // Reads the same set that closeGesture() erases from, so closing the navigation menu's gesture
    // also ends this.
    bool isNavigationMenuOpen() const override { return openGestures.count(PressGesture::NavigationMenu) != 0; }
    bool isTextDialogOpen() const override { return false; }
    bool isZoomButtonOn() const override { return zoomButtonOn; }
    bool isMoveButtonOn() const override { return moveButtonOn; }
    // The null check matters because `topBarIcon` is null by default: without it, no icon at all
    // would count as a top-bar element.
    bool isTopBarElement(Icon* icon) const override { return icon && icon == topBarIcon; }
    Icon* selectionPlateUnderPointer() const override { return plateIcon; }

    void hideCentredMessage() override {}
    void closePopupMenus() override {}
    void closeDialogsOnScenePress() override {}
    // erase() returns how many entries it removed, 0 or 1, so the result is true only if the
    // gesture was open and a second close returns false. The close shows in the set, not in
    // `calls`.
    bool closeGesture(PressGesture gesture) override { return openGestures.erase(gesture) != 0; }
    void hideSortingCircleMenu() override { calls.push_back("hideSortingCircleMenu"); }
    void setWindowActive() override {}
    void releaseZoomButton() override
    {
        calls.push_back("releaseZoomButton");
        // Cleared as well as recorded, so a handler that asks isZoomButtonOn() afterwards finds
        // the button off.
        zoomButtonOn = false;
    }
    void releaseMoveButton() override
    {
        calls.push_back("releaseMoveButton");
        moveButtonOn = false;
    }
    void collectMarkedIcons() override { calls.push_back("collectMarkedIcons"); }
    void sortMarkedIcons() override { calls.push_back("sortMarkedIcons"); }
    void zoomIntoRectangle(bool into) override { calls.push_back(into ? "zoomInto" : "zoomOutOf"); }
    void setMenuIcon(Icon* icon) override { menuIcon = icon; }
    InputCommands& commands() override { return recorded; }

    void restartCameraPathStillTimer() override { calls.push_back("restartCameraPathStillTimer"); }
    void arrangeMarkedOnLine() override { calls.push_back("arrangeMarkedOnLine"); }
    void arrangeMarkedInRect() override { calls.push_back("arrangeMarkedInRect"); }
    void arrangeAlongStroke() override { calls.push_back("arrangeAlongStroke"); }
    void markLayoutChanged() override { calls.push_back("markLayoutChanged"); }
    void keepRunning() override { calls.push_back("keepRunning"); }

    // Pointer move
    void showArrowCursor() override { calls.push_back("showArrowCursor"); }
    bool isMenuOpen(PopupMenuId menu) const override { return openMenus.count(menu) != 0; }
    void closeMenu(PopupMenuId menu) override
    {
        calls.push_back("closeMenu " + menuName(menu));
        // Later isMenuOpen() calls answer false. Closing a menu that isn't open is still recorded,
        // since the call is pushed before the set is touched.
        openMenus.erase(menu);
    }
    void trackMenu(PopupMenuId menu) override { calls.push_back("trackMenu " + menuName(menu)); }
    void trackTopBar() override { calls.push_back("trackTopBar"); }
    bool trackOverlay(MoveOverlay overlay) override
    {
        // An overlay that isn't up is refused without a record, so a "trackOverlay" entry in
        // `calls` also proves that the overlay was up.
        if (overlaysUp.count(overlay) == 0) return false;
        calls.push_back("trackOverlay " + overlayName(overlay));
        return true;
    }
    void setScreenSpaceMode(bool on) override { calls.push_back(on ? "enterScreenSpace" : "leaveScreenSpace"); }
    void storeMarkedSizes() override { calls.push_back("storeMarkedSizes"); }
    void averageMarkedSize() override { calls.push_back("averageMarkedSize"); }
    void ungroupMarked(bool wholeGroups) override { calls.push_back(wholeGroups ? "ungroupWhole" : "ungroup"); }
    Group* findHoveredGroup(Group* excluded) const override
    {
        // The excluded group is never returned, even when it is the one under the pointer; null
        // then stands for no group found.
        return hoveredGroup != excluded ? hoveredGroup : nullptr;
    }
    // The point and the three flags are ignored: the pick always finds `pickFinds`. If that is
    // null, it overwrites an earlier pick with null.
    void pickIcon(const tz2::Vector2Float&, bool, bool, bool) override
    {
        calls.push_back("pickIcon");
        if (hover) hover->m_pPickedIcon = pickFinds;
    }
    void zoomViewAtPointer(float step) override
    {
        calls.push_back("zoomViewAtPointer");
        // Kept apart from the recorded name so a test can compare the number itself; only the last
        // step survives.
        zoomStep = step;
    }
};

// A mouse router over state of its own and the recording desk, no window.
struct RouterRig {
    InteractionState input;
    IconLists items;
    HoverState hover;
    ViewState views;
    SpaceState spaces;
    HandlerNesting nesting;
    RecordingMouseDesk desk;
    // Must stay the last member: members are initialized in the order of their declaration, and
    // the router is built from all of those above. It is also destroyed first, while they still
    // exist.
    MouseRouter mouse{input, items, hover, views, spaces, nesting, desk};

    // Points the desk at the same hover state the router was given, so an icon picked through the
    // desk is the one the router's handlers find there.
    RouterRig() { desk.hover = &hover; }
};

} // namespace mousetest
