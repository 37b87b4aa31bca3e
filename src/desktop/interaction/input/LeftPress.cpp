// The left button's press: an open menu's hover, the top bar's toggles and pin, the move and zoom buttons as right and middle presses, arrangement anchors, the press on icons or empty space, the resize handles.
#include "desktop/interaction/input/MouseRouter.h"

#include "desktop/base/SpaceState.h"
#include "desktop/interaction/DragGeometry.h"
#include "desktop/interaction/HandlerNesting.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/gestures/ArrangeGesture.h"
#include "desktop/interaction/input/gestures/CarryGesture.h"
#include "desktop/interaction/input/gestures/MiddleDragGesture.h"
#include "desktop/interaction/input/gestures/PictureResizeGesture.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"

#include <algorithm>
#include <vector>

void MouseRouter::beginGestureOnFirstButton()
{
    const InteractionState& in = m_Input;
    if (!in.m_bLeftDown && !in.m_bMiddleDown && !in.m_bRightDown) m_Hover.m_pNearestIcon = nullptr;
}

void MouseRouter::onLeftDown()
{
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested()) return;
    beginGestureOnFirstButton();
    InteractionState& in = m_Input;
    const PointerSample pointer = pointerNow();
    if (m_Gestures.pressUnzip(pointer)) return;
    m_Gestures.assignment().disarm();
    // A carry the middle button holds ends with it.
    m_Gestures.press(MouseButton::Left, pointer);
    m_Desk.setWindowActive();
    if (!m_Desk.isMoveButtonOn()) in.m_bLeftDown = true;

    // An open menu only hovers: it acts on the release.
    if (m_Desk.hoverOpenPopupMenu()) {
        in.m_bSwallowRelease = true;
        return;
    }

    // The top bar.
    Icon* moveButton = m_Desk.barButton(BarButton::Move);
    Icon* zoomButton = m_Desk.barButton(BarButton::Zoom);
    Icon* hovered = m_Hover.m_pHoveredIcon;
    if (hovered && (hovered == moveButton || hovered == zoomButton)) {
        const bool wasMarked = hovered->isMarked();
        m_Desk.releaseBarButtons();
        in.m_bSwallowRelease = true;
        hovered->setMarked(!wasMarked);
        return;
    }
    if (hovered && hovered == m_Desk.barButton(BarButton::Pin)) {
        m_Desk.toggleTopBarPin();
        in.m_bSwallowRelease = true;
        return;
    }
    if (hovered && (hovered == m_Desk.barButton(BarButton::About) || hovered == m_Desk.barButton(BarButton::Undo) ||
                    hovered == m_Desk.barButton(BarButton::Redo))) {
        in.m_bLeftDragged = false;
        return;
    }
    // The move button turns the left button into the right one, the zoom
    // button into the middle one, until the left release.
    if (m_Desk.isMoveButtonOn()) {
        pressRight(true);
        return;
    }
    if (m_Desk.isZoomButtonOn()) {
        pressMiddle(true);
        return;
    }

    if (MiddleDragGesture* middle = m_Gestures.middle()) middle->press(MouseButton::Left, pointer);
    in.m_bFirstDragMove = true;
    if (m_Desk.isGestureOverlayUp() || m_Desk.isGestureOpen(PressGesture::Question)) return;
    in.m_LeftPressPixel = pointer.pixel;
    in.m_bLeftDragged = false;

    if (m_Gestures.pressJumpPlacement(pointer)) in.m_bSwallowRelease = true;
    if (m_Desk.isTextDialogOpen()) in.m_bSwallowRelease = true;
    m_Desk.closeDialogsOnScenePress();

    anchorArrangementOnPress(pointer);
    const bool onMoveOrZoom = hovered && (hovered == moveButton || hovered == zoomButton);
    if (!m_Hover.m_bOverResizeHandle) {
        if (!onMoveOrZoom && !view().arranging) pressOnIconOrSpace(in.m_bCtrlHeld || in.m_bShiftHeld, pointer);
        return;
    }
    if (!onMoveOrZoom) pressOnResizeHandle(pointer);
}

void MouseRouter::anchorArrangementOnPress(const PointerSample& pointer)
{
    // An armed arrangement without its fixed point takes it here, anchored
    // to the last marked icon.
    ArrangeGesture* armed = arrangement();
    const std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    if (!armed || view().arrangementAnchored || marked.empty()) return;
    PointerSample atPress = pointer;
    if (!m_Spaces.m_bScreenSpaceMode && marked.back()->isInScreenSpace()) {
        m_Desk.setScreenSpaceMode(true);
        // The scene point in the space switched to.
        atPress.scene = sceneAt(pointer.normalized);
    }
    armed->anchorAtPress(atPress);
}

void MouseRouter::pressOnResizeHandle(const PointerSample& pointer)
{
    // A corner handle of a back-space picture.
    if (!m_Spaces.m_bBackSpaceMode || view().arranging) return;
    if (!m_Hover.m_pHandlePicture) return;
    int corner = 0;
    while (corner < 4 && !m_Hover.m_pHoveredHandleIcons[corner]) ++corner;
    if (corner == 4) return;
    m_Gestures.start(std::make_unique<PictureResizeGesture>(gestureContext(), *m_Hover.m_pHoveredHandleIcons[corner],
                                                            corner, pointer.scene));
}

void MouseRouter::pressOnIconOrSpace(bool ctrlOrShift, const PointerSample& pointer)
{
    InteractionState& in = m_Input;
    std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    Icon* hovered = m_Hover.m_pHoveredIcon;
    const bool hoveredInActiveSpace = hovered && (!m_Spaces.m_bScreenSpaceMode || hovered->isInScreenSpace());
    if (hoveredInActiveSpace) {
        m_Gestures.start(CarryGesture::pressOnIcon(gestureContext(), *hovered, ctrlOrShift, pointer));
        return;
    }

    // Empty space (or an icon of the other space): a shown selection plate
    // carries the marked icons without changing the marks.
    const float x = pointer.normalized.x;
    const float band = m_Spaces.m_fEdgeBand;
    if (!marked.empty() && !m_Desk.isTextDialogOpen() && !isAtLeftEdge(x, band) && !isAtRightEdge(x, band) &&
        !view().arranging) {
        if (Icon* first = m_Desk.selectionPlateUnderPointer()) {
            m_Gestures.start(CarryGesture::pressOnPlate(gestureContext(), *first, MouseButton::Left, pointer));
            return;
        }
    }
    if (!ctrlOrShift) {
        if (m_Selection.unmarkAll()) in.m_bSwallowRelease = true;
        m_Desk.buildSelectionRects();
    }
    if (!m_PendingSelection) {
        const tz2::Vector2Float start = sceneAt(pointer.normalized);
        m_PendingSelection.emplace(start);
        m_SelectionTools.placeBrush(start);
    }
}
