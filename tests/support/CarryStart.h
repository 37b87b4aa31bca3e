// Tests' start of a carry of the marked icons without a press: the carry
// the mouse router runs from `anchor` with `button` (the left one unless
// told), as a press on a shown selection plate starts it, the marks and the
// icon under the pointer left as they are. `MouseRouter::letGoOfMarked`
// ends it.
#pragma once

#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/MouseRouter.h"
#include "desktop/interaction/input/gestures/CarryGesture.h"

namespace tz2test {

inline void startCarry(MouseRouter& mouse, Icon& anchor, MouseButton button = MouseButton::Left)
{
    const GestureContext context = mouse.gestureContext();
    Icon* const hovered = context.hover.m_pHoveredIcon;
    const PointerSample pointer{context.desk.pointerPixel(), context.desk.pointer(), context.desk.pointerInScene()};
    mouse.gestures().start(CarryGesture::pressOnPlate(context, anchor, button, pointer));
    context.hover.m_pHoveredIcon = hovered;
}

} // namespace tz2test
