// The right button: its press (closings, the pan's start, a middle zoom or depth scaling suspended) and release (the suspended drag resumed, the click's icon or screen properties menu).
#include "desktop/interaction/input/MouseRouter.h"

#include "desktop/base/SpaceState.h"
#include "desktop/interaction/DragGeometry.h"
#include "desktop/interaction/HandlerNesting.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/InputView.h"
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

void MouseRouter::pressRight()
{
    beginGestureOnFirstButton();
    InteractionState& in = m_Input;
    m_Desk.hideCentredMessage();
    m_Desk.setWindowActive();
    in.m_bGestureClosedByPress = false;
    in.m_bShortcutAssignArmed = false;
    m_Desk.closePopupMenus();
    if (m_Desk.isDeleteGestureActive()) return;
    in.m_bRightDragged = false;

    for (PressGesture gesture : {PressGesture::SelectionMenu, PressGesture::NavigationMenu,
                                 PressGesture::SelectGroupMenu, PressGesture::Question})
        if (m_Desk.closeGesture(gesture)) in.m_bGestureClosedByPress = true;
    if (in.m_bMiddleMode) in.m_bRightDragged = true;
    if (!in.m_bMoveButtonAtPress && m_Desk.isMoveButtonOn()) {
        in.m_bRightDragged = true;
        m_Desk.releaseMoveButton();
    }
    if (!in.m_bZoomButtonAtPress && m_Desk.isZoomButtonOn()) {
        in.m_bRightDragged = true;
        m_Desk.releaseZoomButton();
    }
    if (m_Desk.isTextDialogOpen()) in.m_bSwallowRelease = true;
    m_Desk.closeDialogsOnScenePress();

    // The middle drag waits, the pointer back at its press point, until the
    // right release resumes it; the pan starts there.
    tz2::Vector2Float panFrom = m_Desk.pointer();
    const auto suspendMiddle = [this, &in, &panFrom] {
        in.m_bPointerWarped = false;
        in.m_bMiddleDown = false;
        in.m_bMiddleMode = false;
        m_Desk.movePointerTo(in.m_MiddlePressPixel);
        const tz2::Vector2Int size = m_Desk.rendererSize();
        if (size.x > 0 && size.y > 0) {
            const tz2::Vector2Float press = pixelToNormalized(in.m_MiddlePressPixel, size.x, size.y);
            in.m_fLastMiddleY = press.y;
            panFrom = press;
        }
    };
    if (in.m_iMiddleModeKind == 1 && in.m_bMiddleDown && in.m_bMiddleMode) {
        in.m_bMiddleZoomActive = true;
        suspendMiddle();
    }
    if (view().markedHeld && in.m_bMiddleDown && !in.m_bMiddleMode) {
        in.m_bResumeMiddleScale = true;
        suspendMiddle();
    }
    in.m_bRightDown = true;
    m_Gestures.startPan(gestureContext(), panFrom);
    in.m_bMiddleDown = false;
    in.m_bMiddleMode = false;
}

void MouseRouter::releaseRight()
{
    InteractionState& in = m_Input;
    releaseHeldButton(in, MouseButton::Right);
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
    const tz2::Vector2Float pointer = m_Desk.pointer();
    if (in.m_bMiddleZoomActive) {
        in.m_bMiddleDown = true;
        in.m_iMiddleModeKind = 1;
        in.m_ZoomAnchor = pointer;
        in.m_fLastMiddleY = pointer.y;
        in.m_bMiddleMode = true;
        in.m_bPointerWarped = true;
    }
    if (in.m_bResumeMiddleScale) {
        in.m_bMiddleDown = true;
        in.m_bPointerWarped = true;
        in.m_MiddlePressPixel = m_Desk.pointerPixel();
        in.m_fLastMiddleY = pointer.y;
    }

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
    if (!plateMenu && click && !in.m_bMoveButtonAtPress && !in.m_bIconPropsJustClosed && !in.m_bLeftDown) {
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
    m_Gestures.release(MouseButton::Right, pointerNow());
    in.m_bRightDragged = false;
    in.m_bGestureClosedByPress = false;
    if (!in.m_bLeftDown) in.m_bSwallowRelease = false;
}
