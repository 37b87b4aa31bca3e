// The right button: its press (closings, the pan's start, a middle zoom or depth scaling suspended) and release (the suspended drag resumed, the click's icon or screen properties menu).
#include "desktop/interaction/input/MouseRouter.h"

#include "desktop/base/SpaceState.h"
#include "desktop/interaction/DragGeometry.h"
#include "desktop/interaction/HandlerNesting.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/input/HeldInput.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/gestures/MiddleDragGesture.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"

void MouseRouter::onRightDown()
{
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested()) return;
    pressRight();
}

void MouseRouter::onRightUp()
{
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested()) {
        releaseHeldButton(m_Input, MouseButton::Right);
        m_Gestures.endPan();
        return;
    }
    releaseRight();
}

void MouseRouter::pressRight(bool byLeftButton)
{
    beginGestureOnFirstButton();
    InteractionState& in = m_Input;
    const PointerSample pointer = pointerNow();
    m_Desk.hideCentredMessage();
    m_Desk.setWindowActive();
    in.m_bGestureClosedByPress = false;
    m_Gestures.assignment().disarm();
    closePopupMenusOnPress();
    if (m_Desk.isDeleteGestureActive()) return;
    in.m_bRightDragged = false;

    for (PressGesture gesture : {PressGesture::SelectionMenu, PressGesture::NavigationMenu,
                                 PressGesture::SelectGroupMenu, PressGesture::Question})
        if (m_Desk.closeGesture(gesture)) in.m_bGestureClosedByPress = true;
    MiddleDragGesture* middle = m_Gestures.middle();
    if (middle && middle->isZooming()) in.m_bRightDragged = true;
    // The move (zoom) button's own press as the right (middle) button keeps
    // it; a press of the real button releases it.
    const PanGesture* pan = m_Gestures.pan();
    const bool moveButtonPress = byLeftButton || (pan && pan->isByLeftButton());
    const bool zoomButtonPress = middle && middle->isByLeftButton();
    if (!moveButtonPress && m_Desk.isMoveButtonOn()) {
        in.m_bRightDragged = true;
        m_Desk.releaseMoveButton();
    }
    if (!zoomButtonPress && m_Desk.isZoomButtonOn()) {
        in.m_bRightDragged = true;
        m_Desk.releaseZoomButton();
    }
    if (m_Desk.isTextDialogOpen()) in.m_bSwallowRelease = true;
    m_Desk.closeDialogsOnScenePress();

    // A vertical zoom or a depth scaling waits, the pointer back at its press
    // point, until the right release resumes it; the pan starts there.
    tz2::Vector2Float panFrom = pointer.normalized;
    if (middle) middle->suspend(in.m_bMiddleDown, view().markedHeld, panFrom);
    in.m_bRightDown = true;
    m_Gestures.startPan(gestureContext(), panFrom, moveButtonPress);
    in.m_bMiddleDown = false;
}

void MouseRouter::releaseRight()
{
    InteractionState& in = m_Input;
    releaseHeldButton(in, MouseButton::Right);
    // The move button's own click opens no menu.
    const bool moveButtonClick = m_Gestures.pan() && m_Gestures.pan()->isByLeftButton();
    m_Gestures.endPan();
    if (m_Desk.isSortingCircleShown()) {
        m_Desk.hideSortingCircleMenu();
        return;
    }
    if (m_Desk.isDeleteGestureActive()) return;
    if (!in.m_bRightDragged && m_Desk.isMoveButtonOn()) {
        m_Desk.releaseMoveButton();
        in.m_bSwallowRelease = true;
    }
    const PointerSample sample = pointerNow();
    const tz2::Vector2Float pointer = sample.normalized;
    if (MiddleDragGesture* middle = m_Gestures.middle(); middle && middle->resume(sample)) in.m_bMiddleDown = true;

    // A click opens a context menu; a pan, a wheel step, a press that
    // closed a menu, gesture or dialog, or a consumed press opens none.
    const bool click = !in.m_bRightDragged && !in.m_bGestureClosedByPress && !in.m_bSwallowRelease;
    const float band = m_Spaces.m_fEdgeBand;
    const bool atEdge = isAtLeftEdge(pointer.x, band) || isAtRightEdge(pointer.x, band);
    Icon* hovered = m_Hover.m_pHoveredIcon;
    bool plateMenu = false;
    if (click && !hovered && !in.m_bIconPropsJustClosed && !in.m_bLeftDown && !atEdge) {
        // On a selection plate: the menu of the marked icons. The icons are
        // not carried: no button holds them.
        if (Icon* first = m_Desk.selectionPlateUnderPointer()) {
            m_Hover.m_pHoveredIcon = first;
            m_Desk.setMenuIcon(first);
            m_Desk.commands().showIconPropsMenu();
            plateMenu = true;
        }
    }
    if (!plateMenu && click && !moveButtonClick && !in.m_bIconPropsJustClosed && !in.m_bLeftDown) {
        if (hovered && !atEdge && !m_Desk.isTopBarElement(hovered)) {
            if (!hovered->isMarked()) {
                m_Selection.unmarkAll();
                hovered->setMarked(true);
                m_Items.m_MarkedIcons.push_back(hovered);
            }
            m_Desk.setMenuIcon(hovered);
            m_Desk.commands().cancelGroupDrawing();
            m_Desk.commands().showIconPropsMenu();
        } else if (!hovered && !in.m_bScreenPropsJustClosed) {
            m_Desk.commands().cancelGroupDrawing();
            m_Desk.commands().showScreenPropsMenu();
        }
    }
    // A carry goes on from the pointer the pan left it at.
    m_Gestures.release(MouseButton::Right, sample);
    in.m_bRightDragged = false;
    in.m_bGestureClosedByPress = false;
    if (!in.m_bLeftDown) in.m_bSwallowRelease = false;
}
