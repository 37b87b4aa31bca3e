// What the input handlers (the key handler and the mouse router) read of
// the rest of the desktop and ask of it: the pointer, the open menus and
// overlays, the top bar, the operations their steps run on the marked icons
// and the layout, the keys' hotkey groups and messages, and the input
// commands. Each question and each operation is declared once, whichever
// handler asks it. The desktop gives its own (core/input/DesktopInputDesk.h); a test gives one
// that records the calls.
//
// The input commands stay a list and an interface of their own
// (InputCommands.h) that the desk hands out through `commands()` rather than
// operations of the desk itself: the key table names them, the desktop hands
// out its `InputCommandRoute`, so that a test's recording commands put on
// that route (a test desktop's `setInputCommands`) reach every handler, and
// a recording desk keeps the commands asked for apart from its other calls.
// Main thread only.
#pragma once

#include "desktop/interaction/ArrangementSteps.h"
#include "desktop/interaction/input/InputCommands.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"

#include <string>
#include <vector>

class Group;
class Icon;
enum class GroupShape : int;
struct GroupAnchors;
enum class PopupMenuId : int;

// The gesture overlays: a middle or right press closes them in the order
// listed; Escape closes the first of Question, SelectGroupMenu,
// NavigationMenu and SelectionMenu that is open; the left press and release
// and Enter ask for them too.
enum class PressGesture { SelectionMenu, NavigationMenu, SelectGroupMenu, Question };

// The overlays a pointer move goes to instead of the carry and the
// arrangements, in the order the move asks them.
enum class MoveOverlay { SelectGroupMenu, SortingCircle, DeleteGesture, Question };

// The top bar's buttons a left press or release acts on.
enum class BarButton { Move, Zoom, Pin, About, Undo, Redo };

class InputDesk {
public:
    virtual ~InputDesk() = default;

    // The pointer, normalized (0 to 1 across the client area), in renderer
    // pixels and in scene units of the active space; the renderer's size
    // (0 x 0 without one).
    virtual tz2::Vector2Float pointer() const = 0;
    virtual tz2::Vector2Int pointerPixel() const = 0;
    virtual tz2::Vector2Float pointerInScene() const = 0;
    virtual tz2::Vector2Int rendererSize() const = 0;
    // The system pointer goes to a renderer pixel.
    virtual void movePointerTo(const tz2::Vector2Int& pixel) = 0;
    // A popup menu of the press's test is open or opening (the move-copy-paste
    // menu is none of them).
    virtual bool isPopupMenuOpen() const = 0;
    // A popup menu is opening or open; it starts closing (nothing when it
    // is closed).
    virtual bool isMenuOpen(PopupMenuId menu) const = 0;
    virtual void closeMenu(PopupMenuId menu) = 0;
    // The selection or select-group gesture menu is open, the sorting circle
    // is shown or the delete gesture runs.
    virtual bool isGestureOverlayUp() const = 0;
    virtual bool isDeleteGestureActive() const = 0;
    virtual bool isSortingCircleShown() const = 0;
    // A Rename, Set text or Search dialog is open.
    virtual bool isTextDialogOpen() const = 0;
    // The top bar's zoom (move) button is on and no real middle (right)
    // press holds it.
    virtual bool isZoomButtonOn() const = 0;
    virtual bool isMoveButtonOn() const = 0;
    // One of the top bar's buttons, its close sprite or its pin.
    virtual bool isTopBarElement(Icon* icon) const = 0;
    // The first marked icon that is no group marker (else the first) when
    // the pointer lies in a visible selection plate; null otherwise.
    virtual Icon* selectionPlateUnderPointer() const = 0;

    // The press's closings: the centred message, the popup menus (one
    // level; the press's flags as PopupMenuClosing.h's bits in, as the
    // closing left them out), the dialogs a press on the scene
    // closes, the gesture overlay when open and not closing already (true
    // when it was closed).
    virtual void hideCentredMessage() = 0;
    virtual unsigned closePopupMenus(unsigned pressFlags) = 0;
    virtual void closeDialogsOnScenePress() = 0;
    virtual bool closeGesture(PressGesture gesture) = 0;
    virtual void hideSortingCircleMenu() = 0;
    // The window takes the input.
    virtual void setWindowActive() = 0;
    // The top bar's buttons let go: the zoom one, the move one; the move,
    // zoom, about, undo and redo buttons (unmarked).
    virtual void releaseZoomButton() = 0;
    virtual void releaseMoveButton() = 0;
    virtual void releaseBarButtons() = 0;
    // The marked list rebuilt from the icons' flags, and sorted; all icons
    // unmarked.
    virtual void collectMarkedIcons() = 0;
    virtual void sortMarkedIcons() = 0;
    virtual void unmarkAll() = 0;
    // The line arrangement keeps the marked icons' sizes; the grid's cell
    // is measured: twice their average size.
    virtual void storeMarkedSizes() = 0;
    virtual void averageMarkedSize() = 0;
    // The camera move into (`into`) or out of `rect`, the middle drag's
    // rectangle (normalized left, top, right, bottom).
    virtual void zoomIntoRectangle(const tz2::RectFloat& rect, bool into) = 0;
    // The icon the icon properties menu opens for.
    virtual void setMenuIcon(Icon* icon) = 0;
    // The desktop's input commands (the ones of its list the handlers' steps
    // and the key table ask for).
    virtual InputCommands& commands() = 0;

    // The wheel's timer of the camera path recorder starts again.
    virtual void restartCameraPathStillTimer() = 0;
    // The marked icons laid out by one step of the running arrangement
    // (ArrangementSteps.h); the grid's answers its corner at the pointer.
    virtual void arrangeMarkedOnLine(const LineArrangeStep& line) = 0;
    virtual GridArranged arrangeMarkedInRect(const GridArrangeStep& grid) = 0;
    virtual void arrangeAlongStroke(const StrokeArrangeStep& stroke) = 0;
    // The layout changed: it is saved after the buttons are up.
    virtual void markLayoutChanged() = 0;
    // The run loop renders the next frames (something animates).
    virtual void keepRunning() = 0;

    // Pointer move
    // The system cursor becomes the arrow.
    virtual void showArrowCursor() = 0;
    // A popup menu follows the pointer (hover inside, close outside).
    virtual void trackMenu(PopupMenuId menu) = 0;
    // The top bar's buttons follow the pointer.
    virtual void trackTopBar() = 0;
    // The overlay follows the pointer when it is up (true then).
    virtual bool trackOverlay(MoveOverlay overlay) = 0;
    // The active space becomes the screen space (`on`) or the desktop.
    virtual void setScreenSpaceMode(bool on) = 0;
    // The marked icons leave their groups (wholly marked groups too when
    // `wholeGroups`).
    virtual void ungroupMarked(bool wholeGroups) = 0;
    // The group whose area lies under the pointer, other than `excluded`;
    // null when none does.
    virtual Group* findHoveredGroup(Group* excluded) const = 0;
    // The pick at a normalized point; its nearest icon is the hover state's
    // picked icon.
    virtual void pickIcon(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly, bool includeText) = 0;
    // The active view zooms by `step` about `anchor` (normalized), the
    // point where the middle drag's vertical zoom began.
    virtual void zoomViewAtPointer(float step, const tz2::Vector2Float& anchor) = 0;

    // Left press and release
    // The top bar's button (null while the bar has none); the pointer lies
    // on the bar's close sprite.
    virtual Icon* barButton(BarButton button) const = 0;
    virtual bool isBarCloseHovered() const = 0;
    // The pin button's option inverted, saved and shown, the bar closing
    // when no longer pinned.
    virtual void toggleTopBarPin() = 0;
    // The about dialog; a step back or forth in the layout history.
    virtual void openAboutDialog() = 0;
    virtual void undoLayout() = 0;
    virtual void redoLayout() = 0;
    // The gesture overlay is open or shown (closing included), and is
    // closing; a release picks the row or answer under the pointer; the
    // selection and the select-group gesture menus open at the pointer.
    virtual bool isGestureOpen(PressGesture gesture) const = 0;
    virtual bool isGestureClosing(PressGesture gesture) const = 0;
    virtual void pickGesture(PressGesture gesture) = 0;
    virtual void showSelectionGestureMenu() = 0;
    virtual void showSelectGroupGestureMenu() = 0;
    // The yes/no question with the text of `key` in the language group
    // "info" and its action (`YesNoAction`); the centred message likewise.
    virtual void showYesNoQuestion(const wchar_t* key, int action) = 0;
    // The question whether the marked files open with the program `target`
    // they were dropped on ("openprogramwithfiles"); its answer gets the
    // target and `copy` (Ctrl at the drop: a shortcut's folder takes
    // copies).
    virtual void askOpenMarkedWith(Icon* target, bool copy) = 0;
    virtual void showInfoMessage(const wchar_t* key, float milliseconds) = 0;
    // The first open popup menu of the press's order follows the pointer
    // (false when none is open); the release's click on the first open one
    // (false when none was open; `clickHandled` set by the rows whose
    // question the same release must not answer; the release does no click
    // of its own then).
    virtual bool hoverOpenPopupMenu() = 0;
    virtual bool releaseOnPopupMenu(bool& clickHandled) = 0;
    // The zip archive of the icon menu's icon is unpacked next to it.
    virtual void unzipMenuIcon() = 0;
    // The quit question in a message box (true: yes); the application
    // quits; it runs still (a menu row may have quit it).
    virtual bool confirmQuit() = 0;
    virtual void quit() = 0;
    virtual bool isRunning() const = 0;
    // The option "mouseopensselection": a click on empty space opens the
    // selection gesture menu.
    virtual bool mouseOpensSelection() const = 0;
    // The back space is shown in front (`on`) or behind.
    virtual void setBackSpaceMode(bool on) = 0;
    // A new group with an id of its own is made of the marked icons in
    // `shape`, its markers placed by the arrangement's `anchors` (a
    // free-hand one along `path`).
    virtual void makeGroupOfMarked(GroupShape shape, const GroupAnchors& anchors,
                                   const std::vector<tz2::Vector2Float>& path) = 0;
    // The ends of the selections: the rectangle (scene units of the active
    // space) marks what it meets with `ctrl`, unmarks it with `shift`, else
    // toggles it; the free-hand outline is hidden; the groups' markers
    // follow whether all their members are marked; the plates behind the
    // marked icons are rebuilt.
    virtual void applySelectionRectangle(const tz2::RectFloat& rect, bool ctrl, bool shift) = 0;
    virtual void hideSelectionStroke() = 0;
    virtual void refreshGroupMarks() = 0;
    virtual void buildSelectionRects() = 0;

    // Keys
    // The action the shown question answers (negative: none bound); the
    // answer.
    virtual int questionAction() const = 0;
    virtual void answerYesNoQuestion(bool yes) = 0;
    // The change-colour menu forgets its chosen colour.
    virtual void forgetChosenColor() = 0;
    // The right and middle buttons' steps, as if the button went down or up
    // (the keys M and Z).
    virtual void pressRightButton() = 0;
    virtual void releaseRightButton() = 0;
    virtual void pressMiddleButton() = 0;
    virtual void releaseMiddleButton() = 0;
    // The hotkey groups: the key assigned to the marked icons, the flight to
    // a key's icons, their marking; each answers whether it acted.
    virtual bool assignKeyShortcut(int key) = 0;
    virtual bool zoomToKeyShortcutIcons(int key) = 0;
    virtual bool selectKeyShortcutIcons(int key) = 0;
    // The sorting options' order is ascending (a stroke arrangement runs
    // reversed otherwise).
    virtual bool sortsAscending() const = 0;
    // A text of the language, and the centred message for 1.5 seconds.
    virtual std::wstring text(const wchar_t* group, const wchar_t* key) = 0;
    virtual void showCentredMessage(const std::wstring& text) = 0;
    // The labels and previews made anew at once (Q).
    virtual void renewDeviceObjects() = 0;

    // Double clicks
    // The camera flies to the icon the pick at a normalized point finds
    // (false: none, or a move runs); the shell opens a path or shell name
    // with its default verb; the recycle bin's folder (empty: none known).
    virtual bool zoomToIconAt(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly,
                              bool includeText) = 0;
    virtual void shellOpen(const std::wstring& target) = 0;
    virtual std::wstring trashFolder() const = 0;
};
