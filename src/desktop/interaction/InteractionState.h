// The state the desktop's input handlers share: buttons, drags, carries,
// arrangements, selections, middle and right modes, key shortcuts and the
// key latches. One instance, `Tarvek::m_Input`; main thread only.
//
// Coordinates: renderer pixels (ints), normalized pointer positions (0 to 1
// across the client area) and scene units of the active space (offset +
// normalized / zoom of the active `CameraView`). Everything starts false,
// zero or null unless a value is given. The icons and groups are borrowed:
// whoever removes an icon or group clears it here first.
#pragma once

#include "desktop/base/SelectionTool.h"
#include "desktop/interaction/DragGeometry.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"

#include <vector>

class Group;
class Icon;

struct InteractionState {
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
    tz2::Vector2Float m_PressPoint{0.0f, 0.0f}; // normalized; follows the pointer while carrying
    tz2::Vector2Int m_MiddlePressPixel{0, 0};
    float m_fLastMiddleY = 0.0f;
    tz2::Vector2Float m_LastPanPoint{0.0f, 0.0f};
    // A left double click is opening an icon (read by the button handlers).
    bool m_bOpeningByDoubleClick = false;
    bool m_bSwallowRelease = false; // the press was consumed: the release does no click action
    // A gesture menu or the question was closed by the current press (read by
    // the middle and right releases).
    bool m_bGestureClosedByPress = false;
    // The press closed the icon (screen) properties menu: its release does
    // not open it again (`Tarvek::closePopupMenus`).
    bool m_bIconPropsJustClosed = false;
    bool m_bScreenPropsJustClosed = false;
    // The renderer pixel of the last pointer move handled.
    MotionFilter m_MoveFilter;

    // The left press and the carry of marked icons.
    bool m_bIconMarkedByPress = false;
    bool m_bPressOnMarked = false;
    bool m_bPressOnWholeGroupMarker = false;
    bool m_bPressOnSelectionFrame = false;
    bool m_bDraggingMarked = false;
    Icon* m_pAnchorIcon = nullptr;
    bool m_bFirstDragMove = false;
    bool m_bUngroupWholeGroups = false;
    Group* m_pDropGroup = nullptr;
    Icon* m_pQuestionTarget = nullptr;
    bool m_bTempScreenSpace = false;

    // Arrangements along a line, in a grid and along a free-hand stroke.
    bool m_bLineArrange = false;
    bool m_bGridArrange = false;
    bool m_bStrokeArrange = false;
    bool m_bLineAnchorSet = false;
    bool m_bGridAnchorSet = false;
    bool m_bStrokeAnchorSet = false;
    bool m_bLineGroupPending = false;
    bool m_bGridGroupPending = false;
    bool m_bStrokeGroupPending = false;
    tz2::Vector2Float m_LineAnchor{0.0f, 0.0f};
    tz2::Vector2Float m_GridAnchor{0.0f, 0.0f};
    tz2::Vector2Float m_StrokeAnchor{0.0f, 0.0f};
    tz2::Vector2Float m_GridCorner{0.0f, 0.0f}; // the grid's corner at the pointer, active space
    bool m_bLineReverse = false;
    bool m_bStrokeReverse = false;
    bool m_bStrokeAtFront = false;
    std::vector<tz2::Vector2Float> m_Stroke;
    Icon* m_LineEndMarkers[2] = {nullptr, nullptr}; // dragged, fixed
    tz2::Vector2Float m_GridCornerOffset{0.0f, 0.0f};
    Group* m_pGridGroup = nullptr;
    Group* m_pStrokeGroup = nullptr;
    int m_iArrangeSortMode = 0;                        // 0 grid, 1 line, 2 stroke
    float m_fArrangeCellSize = 0.0f;                   // grid cell, scene units
    tz2::Vector2Float m_GridPointerOffset{0.0f, 0.0f}; // added to the pointer while a group is drawn

    // Selections: the tool a left drag on empty space uses and whether it
    // takes icons at every depth (false: plane selection, only icons at the
    // depth of the icon where the selection starts); the selection gesture
    // menu chooses both.
    SelectionTool m_SelectionTool = SelectionToolRect;
    bool m_bSelectAllDepths = true;
    bool m_bSelectionPending = false;
    tz2::Vector2Float m_SelectionStart{0.0f, 0.0f};
    tz2::RectFloat m_SelectionRect; // the running rectangle selection, scene units of the active space
    bool m_bRectSelecting = false;
    bool m_bBrushSelecting = false;
    bool m_bStrokeSelecting = false;
    std::vector<tz2::Vector2Float> m_SelectionStroke;
    float m_fBrushRadius = 100.0f;
    bool m_bBrushSizing = false;
    float m_fBrushSizingLastY = 0.0f;

    // Middle and right modes.
    bool m_bMiddleMode = false;
    int m_iMiddleModeKind = 0; // 0 zoom into a rectangle, 1 zoom by vertical drag, 2 zoom out of a rectangle
    float m_ZoomRect[4] = {0.0f, 0.0f, 0.0f, 0.0f}; // normalized left, top, right, bottom
    tz2::Vector2Float m_ZoomAnchor{0.0f, 0.0f};
    bool m_bMiddleZoomActive = false;
    bool m_bResumeMiddleScale = false;
    bool m_bPanning = false;
    bool m_bPointerWarped = false;
    tz2::Vector2Int m_WarpPoint{0, 0};
    // A zoom rectangle is drawn (middle modes 0 and 2).
    bool isZoomRectActive() const { return m_bMiddleMode && (m_iMiddleModeKind == 0 || m_iMiddleModeKind == 2); }

    // Resizing a back-space picture by a corner handle.
    bool m_bResizing = false;
    Icon* m_pResizePicture = nullptr; // the picture whose handle the press took
    tz2::Vector2Float m_ResizeFixedCorner{0.0f, 0.0f};
    tz2::Vector2Float m_ResizeDraggedCorner{0.0f, 0.0f};
    tz2::Vector2Float m_ResizePressPoint{0.0f, 0.0f};
    tz2::Vector2Float m_ResizeStartScale{0.0f, 0.0f};

    // The top bar's move and zoom buttons at the left press.
    bool m_bMoveButtonAtPress = false;
    bool m_bZoomButtonAtPress = false;
    bool m_bMoveButtonWasMarked = false;
    bool m_bZoomButtonWasMarked = false;

    // Key shortcuts, jump locations and the pending unzip.
    bool m_bShortcutAssignArmed = false;
    bool m_bShortcutAssignDone = false;
    int m_iLastAssignedKey = -1;
    bool m_bShortcutKeyHeld = false;
    int m_iShortcutHeldKey = 0;
    bool m_bShortcutFlightPending = false;
    int m_iShortcutFlightKey = 0;
    bool m_bJumpIconAwaitingView = false;
    Icon* m_pJumpIconForView = nullptr;
    bool m_bUnzipPending = false;

    // One latch per key, set on the first handling of a press, cleared on
    // its release.
    enum KeyLatch : int {
        LatchA,
        LatchEscape,
        LatchEnter,
        LatchDelete,
        LatchSpace,
        LatchTab,
        LatchF2,
        LatchCtrlC,
        LatchX,
        LatchV,
        LatchLeft,
        LatchRight,
        LatchUp,
        LatchDown,
        LatchO,
        LatchR,
        LatchC,
        KeyLatchCount
    };
    bool m_KeyLatches[KeyLatchCount] = {};
};
