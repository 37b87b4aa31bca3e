// The desktop's mouse input: the handlers of the buttons, the pointer's
// moves and the wheel, one source file each, over the interaction state.
// They read and change the state and the icons they are given and ask the
// rest of the desktop for everything else through the input desk
// (`InputDesk`, the key handler's too); the input part's bound handlers forward
// here. Each event asks the desk for the pointer once and hands that
// value (`PointerSample`) to its steps and to the gestures.
// Main thread only.
#pragma once

#include "desktop/interaction/input/SelectionTools.h"
#include "desktop/interaction/input/gestures/RunningGestures.h"
#include "desktop/interaction/input/gestures/SelectionPress.h"
#include "desktop/items/Selection.h"
#include "fund/math/Vector2.h"

#include <optional>

class ArrangeGesture;
enum class GroupShape : int;
struct HoverState;
struct IconLists;
struct InputView;
struct InteractionState;
struct SpaceState;
struct ViewState;
class Group;
class HandlerNesting;
class Icon;
class InputDesk;

class MouseRouter {
public:
    // Everything is borrowed and outlives the router.
    MouseRouter(InteractionState& input, IconLists& items, HoverState& hover, ViewState& views, SpaceState& spaces,
                HandlerNesting& nesting, InputDesk& desk)
        : m_Input(input), m_Items(items), m_Hover(hover), m_Views(views), m_Spaces(spaces), m_Nesting(nesting),
          m_Desk(desk), m_Selection(items)
    {}

    // The bound entry points of the middle and right buttons: a press
    // reached inside another handler's modal loop does nothing, a release
    // only lets go of its button.
    void onMiddleDown();
    void onMiddleUp();
    void onRightDown();
    void onRightUp();
    // Their steps without the nesting count, for the keys and the top bar's
    // buttons that act as the middle and right buttons (MiddleButton.cpp,
    // RightButton.cpp). `byLeftButton`: the left press stands in for the
    // button (the top bar's zoom or move button is on); the left release
    // then releases it.
    void pressMiddle(bool byLeftButton = false);
    void releaseMiddle();
    void pressRight(bool byLeftButton = false);
    void releaseRight();

    // A turn of the wheel by `step` notches (+1 away from the user, -1
    // towards; 0 does nothing): scales carried or arranged icons, sizes the
    // brush or zooms the active view at the pointer (MouseWheel.cpp).
    void turnWheel(int step);

    // The running gestures, and what the rest of the desktop reads of them.
    const RunningGestures& gestures() const { return m_Gestures; }
    // The key handler's Escape cancels the running gesture through it.
    RunningGestures& gestures() { return m_Gestures; }
    InputView view() const;
    // The selection tools' choice (the key handler and the gesture menus
    // change it through this).
    SelectionTools& selectionTools() { return m_SelectionTools; }
    const SelectionTools& selectionTools() const { return m_SelectionTools; }
    // A gesture runs: a button is held (the middle one for a drag of the
    // view) or a gesture has not ended yet. The layout's save waits for it.
    bool isGestureRunning() const;
    // A line, grid or stroke arrangement is armed or runs (a group drawing).
    bool isArranging() const;
    // The arrangements armed for the marked icons (none marked: nothing):
    // by a gesture menu's shape row, the last marked first with `reverse`
    // (nothing while that shape's arrangement runs); by its key (D grid, F
    // stroke, G line), which while the marked icons are carried also puts
    // the fixed point at the pointer, and re-anchors the key's arrangement
    // when it runs already (nothing while another one runs). The end of the
    // running arrangement as it stands, the icons left where they are
    // (false: none ran).
    void armGroupDrawing(GroupShape shape, bool reverse);
    // The running arrangement (null while none runs).
    ArrangeGesture* arrangement() const;
    void arrangeByKey(GroupShape shape);
    bool endGroupDrawing();
    // Once per frame: the running gesture takes the frame's pointer.
    void frame() { m_Gestures.frame(pointerNow()); }
    // An icon or group goes: the running gestures let go of it (a null
    // group: of every group they keep; a layout applied gives up the group
    // under re-arrangement).
    void forgetIcon(const Icon* icon) { m_Gestures.forgetIcon(icon); }
    void forgetGroup(const Group* group) { m_Gestures.forgetGroup(group); }
    // What the gestures borrow (tests start one with it).
    GestureContext gestureContext() const;
    // The marked icons follow the left button and have moved.
    bool areMarkedDragged() const;
    // The marked icons are let go where they are: the carry ends without
    // its drop (a drag out of the window ended).
    void letGoOfMarked();
    // A left press on empty space waits for its first move no more: that
    // move starts no selection (a gesture menu or the question closed by
    // the press).
    void dropPendingSelection();
    // The icon menu's rows: the next left press unpacks the menu icon's
    // archive, or stores the current view in the jump location `jumper`.
    void armUnzip() { m_Gestures.armUnzip(m_Desk); }
    void armJumpPlacement(Icon& jumper) { m_Gestures.armJumpPlacement(m_Desk, jumper); }
    // The buttons went up where the desktop did not see it (OLE's drag
    // loop): none counts as held.
    void letGoOfButtons();
    // What the gesture menus and the question tell of the press: strokes
    // are measured from `pixel` (one opened there); the press closed one
    // (its middle or right release does no click); the left button's press
    // was the gesture's and is let go with its end.
    void measureStrokesFrom(const tz2::Vector2Int& pixel);
    void notePressClosedGesture();
    void letGoOfLeftButton();
    // The pointer now, asked of the desk: the one value an event takes and
    // hands to its steps and the gestures.
    PointerSample pointerNow() const;

private:
    InteractionState& m_Input;
    IconLists& m_Items;
    HoverState& m_Hover;
    ViewState& m_Views;
    SpaceState& m_Spaces;
    HandlerNesting& m_Nesting;
    InputDesk& m_Desk;
    Selection m_Selection;
    SelectionTools m_SelectionTools;
    RunningGestures m_Gestures;
    // The left press on empty space whose first move starts a selection.
    std::optional<SelectionPress> m_PendingSelection;

    // Pointer move
public:
    // The bound entry point of the pointer's moves: menus follow the
    // pointer, marked icons are carried and scaled in depth, arrangements
    // follow, the right button pans, the middle button zooms, the selection
    // tools start and grow, pictures are resized by their handles. Nothing
    // inside another handler's modal loop or for a move to the pixel of the
    // last one (PointerMove.cpp).
    void onMove();

private:
    // The move's steps in their order: menus close while the right or
    // middle button is held; the first open menu follows the pointer (true:
    // the move ends there); a carry of a group's marker hands the carried
    // icons over to its re-arrangement (ArrangeGesture.h); the depth scaling
    // of held icons by the middle button (sizes only while an arrangement
    // holds them, before it follows; else sizes and places about the middle
    // press) and the pointer's warp back to the middle press beyond
    // `limitPixels`; the running gesture's move; the middle drag of the view
    // starts or follows.
    void closeMenusWhileDragging();
    bool trackOpenMenu();
    void startGroupRearrangement(const PointerSample& pointer);
    void scaleMarkedInDepth(bool sizesOnly, const PointerSample& pointer);
    void warpPointerBack(int limitPixels, const PointerSample& pointer);
    void stepMiddleDrag(const PointerSample& pointer);
    // The normalized point `normalized` in scene units of the space active
    // now (a step that switched the space takes the point of the new one).
    tz2::Vector2Float sceneAt(const tz2::Vector2Float& normalized) const;
    // The marked icons' sizes and their places times `factor` about the
    // normalized point `about`, seen through the view of each icon's space;
    // a wholly marked group scaled once (the carry's depth scaling and the
    // wheel's).
    void scaleMarkedAbout(const tz2::Vector2Float& about, float factor);

    // Left press and release
public:
    // The bound entry points of the left button. The press decides what the
    // drag and the release do: feed an open menu, toggle a top-bar button,
    // carry the marked icons, fix an arrangement's anchor, take a picture's
    // resize handle or prepare a selection (LeftPress.cpp). The release is
    // the click of the menus, the top bar, the gesture menus and the icons,
    // the drop of carried icons and the end of arrangements and selections
    // (LeftRelease.cpp). Reached inside another handler's modal loop the
    // press does nothing, the release only lets go of its button.
    void onLeftDown();
    void onLeftUp();
    // Stages of the release that also run alone: the click at a screen edge
    // switches a space mode, elsewhere the marking remembered for the space
    // modes is forgotten; the running arrangements end (a new group of the
    // marked icons where one was being drawn). `pointer`: the release's.
    void releaseOnScreenEdges(const PointerSample& pointer);
    void endArrangementsOnRelease(const PointerSample& pointer);

private:
    // A press with no button held begins a new gesture: the nearest icon an
    // earlier gesture's pick found lay near a pointer that has moved on, so
    // it is forgotten (the left, middle and right presses run it first).
    void beginGestureOnFirstButton();
    // A middle or right press closes a level of the popup menus: the
    // press's flags go to the desk and come back with what it closed.
    void closePopupMenusOnPress();
    // The press's part on icons and empty space: an icon marked, or the
    // marked ones carried; empty space unmarks (without Ctrl and Shift) and
    // prepares a selection, a shown selection plate carries the marked ones.
    void pressOnIconOrSpace(bool ctrlOrShift, const PointerSample& pointer);
    // An armed arrangement takes its fixed point at the press; a back-space
    // picture's corner handle starts its resize.
    void anchorArrangementOnPress(const PointerSample& pointer);
    void pressOnResizeHandle(const PointerSample& pointer);
    // The release's stages after the popup menus, in their order: the top
    // bar's about, undo and redo buttons; the quit question (true:
    // quitting); the gesture menus and the question (true: the release ends
    // there, `toEnd`: go on with the end of the press); the clicks
    // (`selecting`: a selection ran until this release, `markedHeld`: the
    // press held the marked icons, whose click is the carry's); the end of
    // the press, and in it the carry's unless the middle button holds it.
    void releaseOnTopBarButtons();
    bool askQuitOnRelease();
    bool releaseOnGestures(bool clickHandled, bool& toEnd);
    void clickOnRelease(bool selecting, bool markedHeld, const PointerSample& pointer);
    void endPressOnRelease();
    void endCarryWithPress();

    // Double clicks and the X buttons
public:
    // The bound entry points (DoubleClicks.cpp): the left double click opens
    // the icon under the pointer (a jump location flies to its view, the
    // trash and the computer open their folders, the scene's other icons
    // open nothing) or leaves the back-space mode, on empty space the
    // screen-space mode; nothing while a popup menu of the press's test or
    // a sorting or delete gesture is up, or the select-group menu with more
    // than one icon marked. The middle double click gives icons carried by
    // the left button the nearest icon's size, else flies to the icon under
    // the pointer, and closes the navigation menu. X button 1 steps the
    // camera path back, 2 forward. Nothing inside another handler's modal
    // loop.
    void onLeftDoubleClick();
    void onMiddleDoubleClick();
    void onXButtonDown(int button);
};
