// The middle button: its press (closings, the zoom's start, the carry of marked icons) and release (the zoom rectangle's move, the click's navigation menu or focal depth, the pointer put back).
#include "desktop/interaction/input/MouseRouter.h"

#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/DragGeometry.h"
#include "desktop/interaction/HandlerNesting.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/input/HeldInput.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/gestures/CarryGesture.h"
#include "desktop/interaction/input/gestures/MiddleDragGesture.h"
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

void MouseRouter::pressMiddle(bool byLeftButton)
{
    beginGestureOnFirstButton();
    InteractionState& in = m_Input;
    const PointerSample sample = pointerNow();
    m_Desk.hideCentredMessage();
    m_Desk.setWindowActive();
    m_Gestures.assignment().disarm();
    in.m_bGestureClosedByPress = false;
    if (m_Desk.isDeleteGestureActive()) return;
    MiddleDragGesture* middle = m_Gestures.middle();
    // The zoom button's own press keeps it.
    const bool zoomButtonPress = byLeftButton || (middle && middle->isByLeftButton());
    if (!zoomButtonPress && m_Desk.isZoomButtonOn()) m_Desk.releaseZoomButton();
    if (m_Desk.isTextDialogOpen()) in.m_bSwallowRelease = true;
    m_Desk.closeDialogsOnScenePress();
    const bool fresh = !in.m_bMiddleDown;
    if (fresh) {
        if (!middle) middle = &m_Gestures.startMiddle(gestureContext(), byLeftButton);
        in.m_bMiddleDown = true;
        in.m_bMiddleDragged = false;
    }
    closePopupMenusOnPress();

    // Closing the selection or group-shape menu or the question makes the
    // press no click; the navigation menu's close does not.
    if (m_Desk.closeGesture(PressGesture::SelectionMenu)) in.m_bMiddleDragged = true;
    m_Desk.closeGesture(PressGesture::NavigationMenu);
    if (m_Desk.closeGesture(PressGesture::SelectGroupMenu)) in.m_bMiddleDragged = true;
    if (m_Desk.closeGesture(PressGesture::Question)) in.m_bMiddleDragged = true;

    if (middle) middle->pressAt(sample, fresh, byLeftButton);
    const tz2::Vector2Float pointer = sample.normalized;

    // A running carry takes the press (the middle button joins it); else a
    // marked icon or a shown selection plate starts one.
    // (An anchored arrangement takes a press on a marked icon: anchored to
    // it from now on.)
    if (m_Gestures.press(MouseButton::Middle, sample) || m_Gestures.get()) return;
    if (Icon* hovered = m_Hover.m_pHoveredIcon) {
        if (!hovered->isMarked()) return;
        m_Gestures.start(CarryGesture::pressMiddleOnMarked(gestureContext(), *hovered, sample));
        return;
    }
    const float band = m_Spaces.m_fEdgeBand;
    if (isAtLeftEdge(pointer.x, band) || isAtRightEdge(pointer.x, band)) return;
    if (Icon* first = m_Desk.selectionPlateUnderPointer())
        m_Gestures.start(CarryGesture::pressOnPlate(gestureContext(), *first, MouseButton::Middle, sample));
}

void MouseRouter::releaseMiddle()
{
    InteractionState& in = m_Input;
    releaseHeldButton(in, MouseButton::Middle);
    const PointerSample pointer = pointerNow();
    const bool navigationWasOpen = m_Desk.isGestureOpen(PressGesture::NavigationMenu);
    if (m_Desk.isSortingCircleShown()) {
        m_Desk.hideSortingCircleMenu();
        return;
    }
    if (m_Desk.isDeleteGestureActive()) return;

    // The pointer goes back to the press point after a zoom or a depth
    // scaling of carried icons.
    MiddleDragGesture* middle = m_Gestures.middle();
    const bool putPointerBack = middle && (middle->isZooming() || view().markedHeld);
    if (middle) middle->release(MouseButton::Middle, pointer);

    if (!in.m_bMiddleDragged && m_Desk.isZoomButtonOn()) {
        m_Desk.releaseZoomButton();
        in.m_bSwallowRelease = true;
    }

    const bool selecting = view().selecting;
    if (!in.m_bMiddleDragged && !navigationWasOpen && !in.m_bGestureClosedByPress && !selecting &&
        !in.m_bSwallowRelease) {
        const float x = pointer.normalized.x;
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
    m_Gestures.release(MouseButton::Middle, pointer);
    if (!in.m_bLeftDown) in.m_bSwallowRelease = false;
    if (putPointerBack) {
        tz2::Vector2Float press;
        if (middle->putPointerBack(press))
            if (PanGesture* pan = m_Gestures.pan()) pan->moveFrom(press);
    }
    in.m_bMiddleDragged = false;
    m_Gestures.endMiddle();
}
