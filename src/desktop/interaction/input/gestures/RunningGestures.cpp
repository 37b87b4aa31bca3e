// The running gestures: the pointer's one and the pan, and the events handed to them.
#include "desktop/interaction/input/gestures/RunningGestures.h"

#include "desktop/interaction/input/InputView.h"

// Hands events to the pointer's current gesture and keeps that gesture alive until the call into
// it has returned. A handler takes the gesture from `get`, which passes over an ended one, and
// holds a `Dispatch` around the call; when the outermost `Dispatch` goes, `settle` frees what has
// ended and puts its successor in place. A gesture's own call may lead back in here, for instance
// to forget an icon, so `m_iDispatching` counts the nesting.
void RunningGestures::start(std::unique_ptr<Gesture> gesture) { m_pGesture = std::move(gesture); }

void RunningGestures::settle()
{
    if (m_iDispatching > 0) return;
    // Reached only outside every dispatch, so no gesture freed here is still running its own code.
    // A successor that is already over is replaced in turn, until one runs or none is left.
    m_pLetGo.reset();
    while (m_pGesture && m_pGesture->isOver()) m_pGesture = m_pGesture->takeSuccessor();
}

void RunningGestures::letGo()
{
    // Moving it out leaves `m_pGesture` null, so `get` finds nothing for the rest of the event,
    // while the object itself lives on until `settle`.
    if (m_iDispatching > 0)
        m_pLetGo = std::move(m_pGesture);
    else
        m_pGesture.reset();
}

bool RunningGestures::press(MouseButton button, const PointerSample& pointer)
{
    Gesture* gesture = get();
    if (!gesture) return false;
    // The return value is computed before `dispatch` is destroyed, so the gesture exists for the
    // whole of its call.
    const Dispatch dispatch(*this);
    return gesture->press(button, pointer);
}

void RunningGestures::move(const PointerSample& pointer)
{
    for (Gesture* gesture = get(); gesture;) {
        {
            // The inner scope ends the dispatch, and with it settles, before `get` is asked again
            // below.
            const Dispatch dispatch(*this);
            gesture->move(pointer);
        }
        // Settled: the one it handed over to takes the same move.
        Gesture* next = get();
        // The same gesture again means there was no handover. Inside another event nothing has
        // settled yet, so the loop stops there too.
        if (next == gesture || m_iDispatching > 0) break;
        gesture = next;
    }
}

ReleaseOutcome RunningGestures::release(MouseButton button, const PointerSample& pointer)
{
    Gesture* gesture = get();
    if (!gesture) return {};
    const Dispatch dispatch(*this);
    return gesture->release(button, pointer);
}

void RunningGestures::click(const PointerSample& pointer)
{
    Gesture* gesture = get();
    if (!gesture) return;
    const Dispatch dispatch(*this);
    gesture->click(pointer);
}

void RunningGestures::endRelease(MouseButton button, const PointerSample& pointer)
{
    Gesture* gesture = get();
    if (!gesture) return;
    const Dispatch dispatch(*this);
    gesture->endRelease(button, pointer);
}

bool RunningGestures::turnWheel(int step, const PointerSample& pointer)
{
    Gesture* gesture = get();
    if (!gesture) return false;
    const Dispatch dispatch(*this);
    return gesture->turnWheel(step, pointer);
}

void RunningGestures::frame(const PointerSample& pointer)
{
    Gesture* gesture = get();
    if (!gesture) return;
    const Dispatch dispatch(*this);
    gesture->frame(pointer);
}

bool RunningGestures::cancel()
{
    Gesture* gesture = get();
    if (!gesture) return false;
    {
        // Leaving this scope settles, which may put a successor in place; the reset below drops
        // it. The scope also brings the count back to 0 in time for that check.
        const Dispatch dispatch(*this);
        gesture->cancel();
    }
    // Undone: nothing it handed over to starts.
    if (m_iDispatching == 0) m_pGesture.reset();
    return true;
}

void RunningGestures::startPan(const GestureContext& context, const tz2::Vector2Float& from, bool byLeftButton)
{
    m_pPan = std::make_unique<PanGesture>(context, from, byLeftButton);
}

MiddleDragGesture& RunningGestures::startMiddle(const GestureContext& context, bool byLeftButton)
{
    m_pMiddle = std::make_unique<MiddleDragGesture>(context, byLeftButton);
    // The reference holds until `endMiddle` or the next `startMiddle`, either of which destroys
    // this drag.
    return *m_pMiddle;
}

void RunningGestures::forgetIcon(const Icon* icon)
{
    if (m_pJumpPlacement) {
        m_pJumpPlacement->forgetIcon(icon);
        // This mode runs beside the pointer's gesture, where `settle` does not reach, so it is
        // freed here once the icon's going has ended it.
        if (m_pJumpPlacement->isOver()) m_pJumpPlacement.reset();
    }
    Gesture* gesture = get();
    if (!gesture) return;
    const Dispatch dispatch(*this);
    gesture->forgetIcon(icon);
}

void RunningGestures::forgetGroup(const Group* group)
{
    Gesture* gesture = get();
    if (!gesture) return;
    const Dispatch dispatch(*this);
    gesture->forgetGroup(group);
}

void RunningGestures::describe(InputView& view) const
{
    if (const Gesture* gesture = get()) gesture->describe(view);
    if (m_pMiddle) m_pMiddle->describe(view);
    if (m_pUnzip) m_pUnzip->describe(view);
    if (m_pJumpPlacement) m_pJumpPlacement->describe(view);
    view.shortcutKeyAwaited = m_Assignment.isArmed();
}
