// What the rest of the desktop reads of the input in one turn: the buttons'
// facts and what the running gestures say of themselves. A value made anew by
// `MouseRouter::view` whenever it is asked, so that no reader sees the
// gestures' state or writes into it. Main thread only.
#pragma once

#include "desktop/base/SelectionTool.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"

#include <vector>

class Group;
class Icon;
enum class GroupShape : int;

struct InputView {
    // The marked icons follow a button: they are carried, or an arrangement
    // has taken its fixed point and lays them out from it.
    bool markedHeld = false;
    // They are carried (not arranged): the carry runs.
    bool carrying = false;
    // The icon they are anchored to (the one the press took, or the
    // arrangement's); borrowed for the turn.
    Icon* heldAnchor = nullptr;
    // The group under the carried icons that takes them on release.
    Group* dropGroup = nullptr;

    // A back-space picture is resized by one of its corner handles.
    bool resizing = false;

    // A rectangle, brush or free-hand selection runs, with that tool.
    bool selecting = false;
    SelectionTool selectionTool = SelectionToolRect;
    // The rectangle selection: its fixed corner and the rectangle it spans
    // so far, scene units of the active space.
    tz2::Vector2Float selectionStart{0.0f, 0.0f};
    tz2::RectFloat selectionRect;
    // The free-hand selection's outline so far, scene units; borrowed from
    // the gesture for the turn (null while none runs).
    const std::vector<tz2::Vector2Float>* selectionStroke = nullptr;

    // The middle button zooms the view, by a vertical drag or a rectangle.
    bool middleDrag = false;
    // A rectangle to zoom into (`zoomDirection` 0) or out of (2) is drawn:
    // normalized left, top, right, bottom.
    bool zoomRect = false;
    int zoomDirection = 0;
    tz2::RectFloat zoomRectangle;
    // The pointer is held at the middle press point, renderer pixels: the
    // frame draws it there.
    bool pointerHeld = false;
    tz2::Vector2Int heldPointer{0, 0};

    // The buttons and modifiers: held; moved (no click) since their press;
    // the pixel of the last left press that reached the scene; the icon or
    // screen properties menu closed by the current press (its release does
    // not open it again).
    bool leftDown = false;
    bool middleDown = false;
    bool rightDown = false;
    bool leftDragged = false;
    bool middleDragged = false;
    bool rightDragged = false;
    bool ctrlHeld = false;
    bool shiftHeld = false;
    tz2::Vector2Int leftPressPixel{0, 0};
    bool iconPropsJustClosed = false;
    bool screenPropsJustClosed = false;

    // The next left press unpacks the menu icon's archive; places a jump
    // location's view. The next key is assigned to the marked icons.
    bool unzipPending = false;
    bool jumpPlacementPending = false;
    bool shortcutKeyAwaited = false;

    bool isSelecting(SelectionTool tool) const { return selecting && selectionTool == tool; }

    // A line, grid or stroke arrangement is armed or runs (a group drawing),
    // laying the icons out as a group of `arrangementShape` would; once its
    // fixed point is set it is anchored. `drawsNewGroup`: armed by a key or
    // a gesture menu row to make a new group, not re-arranging one.
    bool arranging = false;
    GroupShape arrangementShape{};
    bool arrangementAnchored = false;
    bool drawsNewGroup = false;

    bool isArranging(GroupShape shape) const { return arranging && arrangementShape == shape; }
};
