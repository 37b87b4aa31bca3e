// The mouse router's shared pieces: what its gestures borrow, the pointer of an event and the view of the input it hands out.
#include "desktop/interaction/input/MouseRouter.h"

#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/InputView.h"

GestureContext MouseRouter::gestureContext() const
{
    return GestureContext{m_Items, m_Hover, m_Views, m_Spaces, m_Desk, m_Input};
}

PointerSample MouseRouter::pointerNow() const
{
    return PointerSample{m_Desk.pointerPixel(), m_Desk.pointer(), m_Desk.pointerInScene()};
}

bool MouseRouter::isGestureRunning() const
{
    const InteractionState& in = m_Input;
    const MiddleDragGesture* middle = m_Gestures.middle();
    return in.m_bLeftDown || (middle && middle->isZooming()) || in.m_bRightDown || m_Gestures.get() || m_Gestures.pan();
}

void MouseRouter::dropPendingSelection() { m_PendingSelection.reset(); }

InputView MouseRouter::view() const
{
    InputView view;
    m_Gestures.describe(view);
    // An arrangement that took its fixed point holds the marked icons.
    const InteractionState& in = m_Input;
    if (!view.markedHeld && (in.m_bLineAnchorSet || in.m_bGridAnchorSet || in.m_bStrokeAnchorSet)) {
        view.markedHeld = true;
        view.heldAnchor = in.m_pAnchorIcon;
    }
    return view;
}

bool MouseRouter::areMarkedDragged() const
{
    return m_Input.m_bLeftDown && m_Input.m_bLeftDragged && view().markedHeld;
}
