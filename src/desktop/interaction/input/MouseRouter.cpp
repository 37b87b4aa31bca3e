// The mouse router's shared pieces: what its gestures borrow, the pointer of an event, the view of the input it hands out and the arming of the arrangements.
#include "desktop/interaction/input/MouseRouter.h"

#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/PopupMenuClosing.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/gestures/GridArrangeGesture.h"
#include "desktop/interaction/input/gestures/LineArrangeGesture.h"
#include "desktop/interaction/input/gestures/StrokeArrangeGesture.h"
#include "desktop/items/Group.h"
#include "desktop/items/IconLists.h"

// Builds the values the mouse handlers work from and arms, anchors or ends the arrangements of
// marked icons. The button and drag flags live in the shared interaction state, while what runs is
// kept by the running gestures; `view()` merges both into one snapshot, which the queries and the
// arming read. Arming by key goes through `armGroupDrawing` and then anchors what it started. The
// remaining methods change single flags of the shared state on behalf of menus and gestures.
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
    // A held middle button counts only once its drag zooms, whereas the left and right buttons
    // count from the press.
    return in.m_bLeftDown || (middle && middle->isZooming()) || in.m_bRightDown || m_Gestures.get() || m_Gestures.pan();
}

void MouseRouter::dropPendingSelection() { m_PendingSelection.reset(); }

InputView MouseRouter::view() const
{
    const InteractionState& in = m_Input;
    InputView view;
    view.leftDown = in.m_bLeftDown;
    view.middleDown = in.m_bMiddleDown;
    view.rightDown = in.m_bRightDown;
    view.leftDragged = in.m_bLeftDragged;
    view.middleDragged = in.m_bMiddleDragged;
    view.rightDragged = in.m_bRightDragged;
    view.ctrlHeld = in.m_bCtrlHeld;
    view.shiftHeld = in.m_bShiftHeld;
    view.leftPressPixel = in.m_LeftPressPixel;
    view.iconPropsJustClosed = in.m_bIconPropsJustClosed;
    view.screenPropsJustClosed = in.m_bScreenPropsJustClosed;
    // The gestures add their part last, such as `arranging` and `markedHeld`. The result is a
    // copy, so take a new one after starting or ending a gesture.
    m_Gestures.describe(view);
    return view;
}

bool MouseRouter::areMarkedDragged() const
{
    return m_Input.m_bLeftDown && m_Input.m_bLeftDragged && view().markedHeld;
}

bool MouseRouter::isArranging() const { return view().arranging; }

// Null also while a gesture of another kind runs, since the cast fails for it.
ArrangeGesture* MouseRouter::arrangement() const { return dynamic_cast<ArrangeGesture*>(m_Gestures.get()); }

void MouseRouter::armGroupDrawing(GroupShape shape, bool reverse)
{
    // Only the same shape is turned away here; a different one goes on to `start` even while an
    // arrangement runs.
    if (m_Items.m_MarkedIcons.empty() || view().isArranging(shape)) return;
    const GestureContext context = gestureContext();
    switch (shape) {
    case GroupShape::Line:
        m_Gestures.start(std::make_unique<LineArrangeGesture>(context, reverse));
        break;
    case GroupShape::Rectangle:
        m_Gestures.start(std::make_unique<GridArrangeGesture>(context));
        break;
    case GroupShape::FreePath:
        m_Gestures.start(std::make_unique<StrokeArrangeGesture>(context, reverse));
        break;
    }
}

void MouseRouter::arrangeByKey(GroupShape shape)
{
    if (m_Items.m_MarkedIcons.empty()) return;
    // Carried icons, or held by an arrangement that took its fixed point:
    // the key's arrangement takes them over from the carry.
    const InputView running = view();
    // With no arrangement running, the key sorts, arms and, if icons were held, anchors with
    // `again` false. With its own shape running, it skips to the anchoring with `again` true. With
    // another shape running, only the layout mark below happens.
    if (!running.arranging || running.arrangementShape == shape) {
        const bool again = running.arranging;
        if (!again) {
            m_Desk.sortMarkedIcons();
            // The key's line keeps the marked order; its stroke follows the
            // sorting.
            armGroupDrawing(shape, shape == GroupShape::FreePath && !m_Desk.sortsAscending());
        }
        // `running` dates from before the arming, so `markedHeld` still tells whether the icons
        // were being carried when the key came.
        if (ArrangeGesture* armed = arrangement(); armed && running.markedHeld) armed->anchorByKey(pointerNow(), again);
    }
    m_Desk.markLayoutChanged();
}

bool MouseRouter::endGroupDrawing()
{
    // `letGo` acts on the running gestures in general, so without this test a plain carry would be
    // let go too.
    if (!arrangement()) return false;
    m_Gestures.letGo();
    return true;
}

void MouseRouter::closePopupMenusOnPress()
{
    InteractionState& in = m_Input;
    const auto bit = [](bool on, unsigned flag) { return on ? flag : 0u; };
    const unsigned before = bit(in.m_bMiddleDragged, PressMiddleDragged) | bit(in.m_bRightDragged, PressRightDragged) |
                            bit(in.m_bIconPropsJustClosed, PressIconPropsJustClosed) |
                            bit(in.m_bScreenPropsJustClosed, PressScreenPropsJustClosed);
    const unsigned after = m_Desk.closePopupMenus(before);
    // All four flags are overwritten from the answer: a bit passed in `before` but absent from
    // `after` clears its flag.
    in.m_bMiddleDragged = (after & PressMiddleDragged) != 0;
    in.m_bRightDragged = (after & PressRightDragged) != 0;
    in.m_bIconPropsJustClosed = (after & PressIconPropsJustClosed) != 0;
    in.m_bScreenPropsJustClosed = (after & PressScreenPropsJustClosed) != 0;
}

void MouseRouter::measureStrokesFrom(const tz2::Vector2Int& pixel) { m_Input.m_LeftPressPixel = pixel; }

void MouseRouter::notePressClosedGesture() { m_Input.m_bGestureClosedByPress = true; }

void MouseRouter::letGoOfLeftButton() { m_Input.m_bLeftDown = false; }

void MouseRouter::letGoOfButtons()
{
    InteractionState& in = m_Input;
    // The dragged flags and the running gestures stay as they are, so `isGestureRunning` can still
    // be true afterwards.
    in.m_bLeftDown = in.m_bMiddleDown = in.m_bRightDown = false;
}
