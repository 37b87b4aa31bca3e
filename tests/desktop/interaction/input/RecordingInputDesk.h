// The input desk of the mouse router's and the key handler's tests: a
// renderer of 1000 x 500 pixels with the pointer at `pixel` (normalized:
// pixel / size) and at `scenePointer` in scene units, the gesture overlays
// (open, closing), selection plate, top-bar element, bar buttons, open menus,
// overlays up, hovered group, picked icon, the quit question's answer and
// the keys' hotkey groups the test sets, every operation the handlers ask
// for recorded by name in order (a text shown as "group/key") and the input
// commands recorded apart. It replaces the mouse router tests' recording
// mouse desk and the key handler tests' own desk.
#pragma once

#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/HandlerNesting.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/PopupMenuState.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/MouseRouter.h"
#include "desktop/interaction/input/gestures/ArrangeGesture.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "support/RecordingInputCommands.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace inputtest {

// The menu's name as its operations spell it.
inline std::string menuName(PopupMenuId menu)
{
    switch (menu) {
#define ORVIDE_TEST_MENU_NAME(Name) \
    case PopupMenuId::Name:         \
        return #Name;
        ORVIDE_POPUP_MENUS(ORVIDE_TEST_MENU_NAME)
#undef ORVIDE_TEST_MENU_NAME
    case PopupMenuId::Count:
        break;
    }
    return "?";
}

inline std::string overlayName(MoveOverlay overlay)
{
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

inline std::string gestureName(PressGesture gesture)
{
    switch (gesture) {
    case PressGesture::SelectionMenu:
        return "SelectionMenu";
    case PressGesture::NavigationMenu:
        return "NavigationMenu";
    case PressGesture::SelectGroupMenu:
        return "SelectGroupMenu";
    case PressGesture::Question:
        return "Question";
    }
    return "?";
}

inline std::string narrow(const wchar_t* text)
{
    std::string out;
    for (; text && *text; ++text) out += char(*text);
    return out;
}

inline std::string narrow(const std::wstring& text) { return narrow(text.c_str()); }

class RecordingInputDesk final : public InputDesk {
public:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 500;

    tz2::Vector2Int pixel{500, 250};
    tz2::Vector2Float scenePointer{3.0f, -2.0f};
    std::set<PressGesture> openGestures;
    std::set<PressGesture> closingGestures;
    Icon* plateIcon = nullptr;
    Icon* topBarIcon = nullptr;
    Icon* menuIcon = nullptr;
    bool zoomButtonOn = false;
    bool moveButtonOn = false;
    // A popup menu of the press's test is open: `menuOpen`, or any of
    // `openMenus`.
    bool menuOpen = false;
    bool overlayUp = false;
    // The pointer move's: the open menus, the overlays up, the group under
    // the pointer, what a pick finds (the icon under its point, else the
    // nearest one: stored in the hover state as the desktop's pick stores
    // them, also by the flight to the icon at a point) and the last zoom
    // step with its anchor.
    std::set<PopupMenuId> openMenus;
    std::set<MoveOverlay> overlaysUp;
    Group* hoveredGroup = nullptr;
    Icon* pickUnder = nullptr;
    Icon* pickNearest = nullptr;
    HoverState* hover = nullptr;
    float zoomStep = 0.0f;
    tz2::Vector2Float zoomAnchor{0.0f, 0.0f};
    // The left press and release's: the top bar's buttons, the pointer on
    // its close sprite, the quit question's answer, the run, the option
    // "mouseopensselection"; the open popup menu's row (`menuOpen`) sets the
    // click handled or quits.
    bool deleteGestureActive = false;
    bool sortingCircleShown = false;
    bool textDialogOpen = false;
    std::map<BarButton, Icon*> barButtons;
    bool barCloseHovered = false;
    bool quitAnswer = false;
    bool running = true;
    bool opensSelection = false;
    bool menuRowHandlesClick = false;
    bool menuRowQuits = false;
    // The keys': the shown question's action, whether an assignment takes,
    // the keys bound to icons (only a flight to those is recorded: every key
    // not held may be a shortcut key), the sorting's order.
    int questionActionBound = 4;
    bool assigns = true;
    std::set<int> boundKeys;
    bool ascending = true;
    std::vector<std::string> calls;
    tz2test::RecordingInputCommands recorded;
    // The target of the last `askOpenMarkedWith`.
    Icon* openWithTarget = nullptr;
    // The rectangle the last rectangle selection applied, and the one the
    // last middle drag zoomed into or out of.
    tz2::RectFloat appliedRect;
    tz2::RectFloat zoomedRect;
    // The last step of each arrangement as it was asked for; what the grid
    // answers; the anchors of the last group made.
    LineArrangeStep line;
    GridArrangeStep grid;
    GridArranged gridLaidOut;
    std::vector<tz2::Vector2Float> stroke;
    bool strokeReverse = false;
    Group* strokeGroup = nullptr;
    GroupAnchors groupAnchors;

    tz2::Vector2Float pointer() const override
    {
        return tz2::Vector2Float(float(pixel.x) / float(kWidth), float(pixel.y) / float(kHeight));
    }
    tz2::Vector2Int pointerPixel() const override { return pixel; }
    tz2::Vector2Float pointerInScene() const override { return scenePointer; }
    tz2::Vector2Int rendererSize() const override { return tz2::Vector2Int(kWidth, kHeight); }
    void movePointerTo(const tz2::Vector2Int& to) override
    {
        calls.push_back("movePointerTo " + std::to_string(to.x) + "," + std::to_string(to.y));
        pixel = to;
    }
    bool isPopupMenuOpen() const override { return menuOpen || !openMenus.empty(); }
    bool isMenuOpen(PopupMenuId menu) const override { return openMenus.count(menu) != 0; }
    void closeMenu(PopupMenuId menu) override
    {
        calls.push_back("closeMenu " + menuName(menu));
        openMenus.erase(menu);
    }
    bool isGestureOverlayUp() const override { return overlayUp; }
    bool isDeleteGestureActive() const override { return deleteGestureActive; }
    bool isSortingCircleShown() const override { return sortingCircleShown; }
    bool isTextDialogOpen() const override { return textDialogOpen; }
    bool isZoomButtonOn() const override { return zoomButtonOn; }
    bool isMoveButtonOn() const override { return moveButtonOn; }
    bool isTopBarElement(Icon* icon) const override { return icon && icon == topBarIcon; }
    Icon* selectionPlateUnderPointer() const override { return plateIcon; }

    void hideCentredMessage() override {}
    unsigned closePopupMenus(unsigned pressFlags) override { return pressFlags; }
    void closeDialogsOnScenePress() override {}
    bool closeGesture(PressGesture gesture) override
    {
        if (openGestures.count(gesture) == 0 || closingGestures.count(gesture) != 0) return false;
        calls.push_back("closeGesture " + gestureName(gesture));
        openGestures.erase(gesture);
        return true;
    }
    void hideSortingCircleMenu() override { calls.push_back("hideSortingCircleMenu"); }
    void setWindowActive() override {}
    void releaseZoomButton() override
    {
        calls.push_back("releaseZoomButton");
        zoomButtonOn = false;
    }
    void releaseMoveButton() override
    {
        calls.push_back("releaseMoveButton");
        moveButtonOn = false;
    }
    void releaseBarButtons() override { calls.push_back("releaseBarButtons"); }
    void collectMarkedIcons() override { calls.push_back("collectMarkedIcons"); }
    void sortMarkedIcons() override { calls.push_back("sortMarkedIcons"); }
    void unmarkAll() override { calls.push_back("unmarkAll"); }
    void storeMarkedSizes() override { calls.push_back("storeMarkedSizes"); }
    void averageMarkedSize() override { calls.push_back("averageMarkedSize"); }
    void zoomIntoRectangle(const tz2::RectFloat& rect, bool into) override
    {
        zoomedRect = rect;
        calls.push_back(into ? "zoomInto" : "zoomOutOf");
    }
    void setMenuIcon(Icon* icon) override { menuIcon = icon; }
    InputCommands& commands() override { return recorded; }

    void restartCameraPathStillTimer() override { calls.push_back("restartCameraPathStillTimer"); }
    void arrangeMarkedOnLine(const LineArrangeStep& step) override
    {
        calls.push_back("arrangeMarkedOnLine");
        line = step;
    }
    GridArranged arrangeMarkedInRect(const GridArrangeStep& step) override
    {
        calls.push_back("arrangeMarkedInRect");
        grid = step;
        return gridLaidOut;
    }
    void arrangeAlongStroke(const StrokeArrangeStep& step) override
    {
        calls.push_back("arrangeAlongStroke");
        stroke = step.stroke ? *step.stroke : std::vector<tz2::Vector2Float>();
        strokeReverse = step.reverse;
        strokeGroup = step.group;
    }
    void markLayoutChanged() override { calls.push_back("markLayoutChanged"); }
    void keepRunning() override { calls.push_back("keepRunning"); }

    // Pointer move
    void showArrowCursor() override { calls.push_back("showArrowCursor"); }
    void trackMenu(PopupMenuId menu) override { calls.push_back("trackMenu " + menuName(menu)); }
    void trackTopBar() override { calls.push_back("trackTopBar"); }
    bool trackOverlay(MoveOverlay overlay) override
    {
        if (overlaysUp.count(overlay) == 0) return false;
        calls.push_back("trackOverlay " + overlayName(overlay));
        return true;
    }
    void setScreenSpaceMode(bool on) override { calls.push_back(on ? "enterScreenSpace" : "leaveScreenSpace"); }
    void ungroupMarked(bool wholeGroups) override { calls.push_back(wholeGroups ? "ungroupWhole" : "ungroup"); }
    Group* findHoveredGroup(Group* excluded) const override
    {
        return hoveredGroup != excluded ? hoveredGroup : nullptr;
    }
    void pickIcon(const tz2::Vector2Float&, bool, bool, bool) override
    {
        calls.push_back("pickIcon");
        storePick();
    }
    void storePick()
    {
        if (!hover) return;
        hover->m_pPickedIcon = pickUnder ? pickUnder : pickNearest;
        hover->m_pNearestIcon = pickUnder ? nullptr : pickNearest;
    }
    void zoomViewAtPointer(float step, const tz2::Vector2Float& anchor) override
    {
        calls.push_back("zoomViewAtPointer");
        zoomStep = step;
        zoomAnchor = anchor;
    }

    // Left press and release
    Icon* barButton(BarButton button) const override
    {
        const auto found = barButtons.find(button);
        return found == barButtons.end() ? nullptr : found->second;
    }
    bool isBarCloseHovered() const override { return barCloseHovered; }
    void toggleTopBarPin() override { calls.push_back("toggleTopBarPin"); }
    void openAboutDialog() override { calls.push_back("openAboutDialog"); }
    void undoLayout() override { calls.push_back("undoLayout"); }
    void redoLayout() override { calls.push_back("redoLayout"); }
    bool isGestureOpen(PressGesture gesture) const override { return openGestures.count(gesture) != 0; }
    bool isGestureClosing(PressGesture gesture) const override { return closingGestures.count(gesture) != 0; }
    void pickGesture(PressGesture gesture) override { calls.push_back("pick " + gestureName(gesture)); }
    void showSelectionGestureMenu() override { calls.push_back("showSelectionGestureMenu"); }
    void showSelectGroupGestureMenu() override { calls.push_back("showSelectGroupGestureMenu"); }
    void askOpenMarkedWith(Icon* target, bool copy) override
    {
        openWithTarget = target;
        calls.push_back(std::string("askOpenMarkedWith") + (copy ? " copy" : ""));
    }
    void showYesNoQuestion(const wchar_t* key, int action) override
    {
        calls.push_back("showYesNoQuestion " + narrow(key) + " " + std::to_string(action));
        openGestures.insert(PressGesture::Question);
    }
    void showInfoMessage(const wchar_t* key, float milliseconds) override
    {
        calls.push_back("showInfoMessage " + narrow(key) + " " + std::to_string(int(milliseconds)));
    }
    bool hoverOpenPopupMenu() override
    {
        if (!menuOpen) return false;
        calls.push_back("hoverOpenPopupMenu");
        return true;
    }
    bool releaseOnPopupMenu(bool& clickHandled) override
    {
        if (!menuOpen) return false;
        calls.push_back("releaseOnPopupMenu");
        if (menuRowHandlesClick) clickHandled = true;
        if (menuRowQuits) running = false;
        return true;
    }
    void unzipMenuIcon() override { calls.push_back("unzipMenuIcon"); }
    bool confirmQuit() override
    {
        calls.push_back("confirmQuit");
        return quitAnswer;
    }
    void quit() override
    {
        calls.push_back("quit");
        running = false;
    }
    bool isRunning() const override { return running; }
    bool mouseOpensSelection() const override { return opensSelection; }
    void setBackSpaceMode(bool on) override { calls.push_back(on ? "enterBackSpace" : "leaveBackSpace"); }
    void makeGroupOfMarked(GroupShape shape, const GroupAnchors& anchors,
                           const std::vector<tz2::Vector2Float>& path) override
    {
        groupAnchors = anchors;
        const char* names[] = {"rectangle", "line", "free"};
        calls.push_back(std::string("makeGroupOfMarked ") + names[int(shape)] + " " + std::to_string(path.size()));
    }
    void applySelectionRectangle(const tz2::RectFloat& rect, bool ctrl, bool shift) override
    {
        appliedRect = rect;
        calls.push_back(std::string("applySelectionRectangle") + (ctrl ? " ctrl" : "") + (shift ? " shift" : ""));
    }
    void hideSelectionStroke() override { calls.push_back("hideSelectionStroke"); }
    void refreshGroupMarks() override { calls.push_back("refreshGroupMarks"); }
    void buildSelectionRects() override { calls.push_back("buildSelectionRects"); }

    // Keys
    int questionAction() const override { return questionActionBound; }
    void answerYesNoQuestion(bool yes) override { calls.push_back(yes ? "answerYes" : "answerNo"); }
    void forgetChosenColor() override { calls.push_back("forgetChosenColor"); }
    void pressRightButton() override { calls.push_back("pressRightButton"); }
    void releaseRightButton() override { calls.push_back("releaseRightButton"); }
    void pressMiddleButton() override { calls.push_back("pressMiddleButton"); }
    void releaseMiddleButton() override { calls.push_back("releaseMiddleButton"); }
    bool assignKeyShortcut(int key) override
    {
        calls.push_back("assignKeyShortcut " + std::string(1, char(key)));
        return assigns;
    }
    bool zoomToKeyShortcutIcons(int key) override
    {
        if (boundKeys.count(key) == 0) return false;
        calls.push_back("zoomToKeyShortcutIcons " + std::string(1, char(key)));
        return true;
    }
    bool selectKeyShortcutIcons(int key) override
    {
        calls.push_back("selectKeyShortcutIcons " + std::string(1, char(key)));
        return true;
    }
    bool sortsAscending() const override { return ascending; }
    std::wstring text(const wchar_t* group, const wchar_t* key) override { return std::wstring(group) + L"/" + key; }
    void showCentredMessage(const std::wstring& text) override
    {
        calls.push_back("showCentredMessage " + narrow(text));
    }
    void renewDeviceObjects() override { calls.push_back("renewDeviceObjects"); }

    // Double clicks: whether the flight finds an icon, the recycle bin's
    // folder, what the shell opened and whether the double click's flag was
    // up (in `input`) while it did.
    bool zoomFinds = true;
    std::wstring trash = L"C:\\bin";
    std::vector<std::wstring> opened;
    std::vector<bool> openedWhileFlagged;
    InteractionState* input = nullptr;
    bool zoomToIconAt(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly, bool includeText) override
    {
        calls.push_back("zoomToIconAt " + std::to_string(int(point.x * kWidth)) + "," +
                        std::to_string(int(point.y * kHeight)) + (includeMarked ? " marked" : "") +
                        (sameSpaceOnly ? " sameSpace" : "") + (includeText ? " text" : ""));
        storePick();
        return zoomFinds;
    }
    void shellOpen(const std::wstring& target) override
    {
        opened.push_back(target);
        openedWhileFlagged.push_back(input && input->m_bOpeningByDoubleClick);
    }
    std::wstring trashFolder() const override { return trash; }

    // The calls recorded since the last take, joined by ", "; forgotten then.
    std::string takeCalls()
    {
        std::string out;
        for (const std::string& call : calls) out += (out.empty() ? "" : ", ") + call;
        calls.clear();
        return out;
    }
};

// What a gesture borrows, of its own, with the recording desk and no window;
// the pointer as the desk has it.
struct GestureRig {
    InteractionState input;
    IconLists items;
    HoverState hover;
    ViewState views;
    SpaceState spaces;
    RecordingInputDesk desk;

    GestureRig()
    {
        desk.hover = &hover;
        desk.input = &input;
    }
    GestureContext context() { return GestureContext{items, hover, views, spaces, desk, input}; }
    PointerSample pointer() const { return PointerSample{desk.pointerPixel(), desk.pointer(), desk.pointerInScene()}; }
};

// A mouse router over state of its own and the recording desk, no window.
struct RouterRig : GestureRig {
    HandlerNesting nesting;
    MouseRouter mouse{input, items, hover, views, spaces, nesting, desk};

    // A middle drag of the view that zooms, started through its own
    // interface: pressed at the pointer, then 30 pixels to the right (a
    // rectangle to zoom into); the pointer stays where it is.
    MiddleDragGesture& startMiddleZoom()
    {
        MiddleDragGesture& middle = mouse.gestures().startMiddle(mouse.gestureContext(), false);
        PointerSample at = pointer();
        middle.pressAt(at, true, false);
        at.pixel.x += 30;
        middle.startZoomIfFar(at, false);
        return middle;
    }

    // An arrangement of `shape` for the marked icons, anchored at `at`
    // (scene units) as its key anchors it while they are held, to the last
    // marked icon; the calls it made are forgotten.
    void anchorArrangement(GroupShape shape, tz2::Vector2Float at)
    {
        const tz2::Vector2Float pointer = desk.scenePointer;
        desk.scenePointer = at;
        mouse.armGroupDrawing(shape, false);
        if (ArrangeGesture* armed = mouse.arrangement())
            armed->anchorByKey(PointerSample{desk.pixel, desk.pointer(), at}, false);
        desk.scenePointer = pointer;
        desk.calls.clear();
    }
};

} // namespace inputtest
