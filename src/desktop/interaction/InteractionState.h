// The state the desktop's input handlers share: buttons, drags and the key
// latches. One instance, the input part's (`DesktopInput::state()`);
// main thread only.
//
// Coordinates: renderer pixels (ints), normalized pointer positions (0 to 1
// across the client area) and scene units of the active space (offset +
// normalized / zoom of the active `CameraView`). Everything starts false,
// zero or null unless a value is given. The icons and groups are borrowed:
// whoever removes an icon or group clears it here first.
#pragma once

#include "desktop/interaction/DragGeometry.h"
#include "desktop/interaction/input/GestureRecords.h"
#include "fund/math/Vector2.h"

// The gestures' records (`GestureRecords.h`) under one roof, with the
// buttons' facts of the current press; the members keep their names, so a
// handler reads `in.m_KeyLatches` whichever record holds it. The carry,
// the middle drag and the line, grid and stroke arrangements are gestures
// of their own (input/gestures/).
struct InteractionState : KeyLatches {
    // Buttons and modifiers.
    bool m_bLeftDown = false;
    bool m_bMiddleDown = false;
    bool m_bRightDown = false;
    bool m_bLeftDragged = false;   // moved a renderer pixel or more while the left button was held
    bool m_bMiddleDragged = false; // the middle press is no click
    bool m_bRightDragged = false;  // the right press is no click
    bool m_bCtrlHeld = false;
    bool m_bShiftHeld = false;
    tz2::Vector2Int m_LeftPressPixel{0, 0};
    // The left press's first move, which takes carried icons out of their
    // groups, is still to come (set by the press, cleared by the release).
    bool m_bFirstDragMove = false;
    // A left double click is opening an icon (read by the button handlers).
    bool m_bOpeningByDoubleClick = false;
    bool m_bSwallowRelease = false; // the press was consumed: the release does no click action
    // A gesture menu or the question was closed by the current press (read by
    // the middle and right releases).
    bool m_bGestureClosedByPress = false;
    // The press closed the icon (screen) properties menu: its release does
    // not open it again (`MouseRouter::closePopupMenusOnPress`).
    bool m_bIconPropsJustClosed = false;
    bool m_bScreenPropsJustClosed = false;
    // The renderer pixel of the last pointer move handled.
    MotionFilter m_MoveFilter;
};
