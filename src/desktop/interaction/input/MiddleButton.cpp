// The middle button: its press (closings, the zoom's start, the carry of marked icons) and release (the zoom rectangle's move, the click's navigation menu or focal depth, the pointer put back).
#include "desktop/interaction/input/MouseRouter.h"

#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/DragGeometry.h"
#include "desktop/interaction/HandlerNesting.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/gestures/CarryGesture.h"
#include "desktop/items/Icon.h"

void MouseRouter::onMiddleDown()
{
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested()) return;
    pressMiddle();
}

void MouseRouter::onMiddleUp()
{
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested()) {
        releaseHeldButton(m_Input, MouseButton::Middle);
        return;
    }
    releaseMiddle();
}

void MouseRouter::pressMiddle()
{
    beginGestureOnFirstButton();
    InteractionState& in = m_Input;
    m_Desk.hideCentredMessage();
    m_Desk.setWindowActive();
    in.m_bShortcutAssignArmed = false;
    in.m_bGestureClosedByPress = false;
    if (m_Desk.isDeleteGestureActive()) return;
    if (!in.m_bZoomButtonAtPress && m_Desk.isZoomButtonOn()) m_Desk.releaseZoomButton();
    if (m_Desk.isTextDialogOpen()) in.m_bSwallowRelease = true;
    m_Desk.closeDialogsOnScenePress();
    if (!in.m_bMiddleDown) {
        in.m_MiddlePressPixel = m_Desk.pointerPixel();
        in.m_fLastMiddleY = m_Desk.pointer().y;
        in.m_bMiddleDown = true;
        in.m_bMiddleDragged = false;
    }
    m_Desk.closePopupMenus();

    // Closing the selection or group-shape menu or the question makes the
    // press no click; the navigation menu's close does not.
    if (m_Desk.closeGesture(PressGesture::SelectionMenu)) in.m_bMiddleDragged = true;
    m_Desk.closeGesture(PressGesture::NavigationMenu);
    if (m_Desk.closeGesture(PressGesture::SelectGroupMenu)) in.m_bMiddleDragged = true;
    if (m_Desk.closeGesture(PressGesture::Question)) in.m_bMiddleDragged = true;

    const tz2::Vector2Float pointer = m_Desk.pointer();
    if (!in.m_bMiddleMode) {
        in.m_fLastMiddleY = pointer.y;
        in.m_ZoomAnchor = pointer;
        if (in.m_iMiddleModeKind != 1) {
            in.m_ZoomRect[0] = in.m_ZoomRect[2] = pointer.x;
            in.m_ZoomRect[1] = in.m_ZoomRect[3] = pointer.y;
        }
    }

    // A running carry takes the press (the middle button joins it); else a
    // marked icon or a shown selection plate starts one.
    const PointerSample sample = pointerNow();
    if (m_Gestures.press(MouseButton::Middle, sample) || m_Gestures.get()) return;
    const bool arrangementHolds = in.m_bLineAnchorSet || in.m_bGridAnchorSet || in.m_bStrokeAnchorSet;
    if (Icon* hovered = m_Hover.m_pHoveredIcon) {
        if (!hovered->isMarked()) return;
        if (!arrangementHolds) {
            m_Gestures.start(CarryGesture::pressMiddleOnMarked(gestureContext(), *hovered, sample));
            return;
        }
        // The arrangement that holds them is anchored to it from now on.
        m_Desk.collectMarkedIcons();
        m_Desk.sortMarkedIcons();
        in.m_pAnchorIcon = hovered;
        return;
    }
    if (arrangementHolds) return;
    const float band = m_Spaces.m_fEdgeBand;
    if (isAtLeftEdge(pointer.x, band) || isAtRightEdge(pointer.x, band)) return;
    if (Icon* first = m_Desk.selectionPlateUnderPointer())
        m_Gestures.start(CarryGesture::pressOnPlate(gestureContext(), *first, MouseButton::Middle, sample));
}

void MouseRouter::releaseMiddle()
{
    InteractionState& in = m_Input;
    releaseHeldButton(in, MouseButton::Middle);
    const bool navigationWasOpen = m_Desk.isGestureOpen(PressGesture::NavigationMenu);
    if (m_Desk.isSortingCircleShown()) {
        m_Desk.hideSortingCircleMenu();
        return;
    }
    if (m_Desk.isDeleteGestureActive()) return;

    in.m_bPointerWarped = false;
    const bool putPointerBack = in.m_bMiddleMode || view().markedHeld;
    in.m_bMiddleZoomActive = false;
    in.m_bResumeMiddleScale = false;

    if (in.m_bMiddleMode) {
        const int kind = in.m_iMiddleModeKind;
        in.m_bMiddleMode = false;
        if (kind == 0 || kind == 2) m_Desk.zoomIntoRectangle(kind == 0);
    }

    if (!in.m_bMiddleDragged && m_Desk.isZoomButtonOn()) {
        m_Desk.releaseZoomButton();
        in.m_bSwallowRelease = true;
    }

    const bool selecting = view().selecting;
    if (!in.m_bMiddleDragged && !navigationWasOpen && !in.m_bGestureClosedByPress && !selecting &&
        !in.m_bSwallowRelease) {
        const float x = m_Desk.pointer().x;
        const float band = m_Spaces.m_fEdgeBand;
        Icon* nearest = m_Hover.m_pNearestIcon;
        if (!nearest && !isAtLeftEdge(x, band) && !isAtRightEdge(x, band)) {
            m_Desk.commands().cancelGroupDrawing();
            m_Desk.commands().showNavigationGestureMenu();
        } else if (Icon* focus = nearest ? nearest : m_Hover.m_pHoveredIcon) {
            m_Views.m_fFocalDepth = focus->getSize();
        }
    }

    // A carry ends with it unless the left button holds it.
    m_Gestures.release(MouseButton::Middle, pointerNow());
    if (!in.m_bLeftDown) {
        in.m_pAnchorIcon = nullptr;
        in.m_bSwallowRelease = false;
    }
    if (putPointerBack) {
        const tz2::Vector2Int size = m_Desk.rendererSize();
        if (size.x > 0 && size.y > 0) {
            const tz2::Vector2Float press = pixelToNormalized(in.m_MiddlePressPixel, size.x, size.y);
            in.m_fLastMiddleY = press.y;
            if (PanGesture* pan = m_Gestures.pan()) pan->moveFrom(press);
        }
        m_Desk.movePointerTo(in.m_MiddlePressPixel);
    }
    in.m_bMiddleDragged = false;
}
