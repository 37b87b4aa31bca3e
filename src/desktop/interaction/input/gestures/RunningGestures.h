// The gestures that run: the pointer's one (at most one at a time: a press
// started it, or a key or a menu row's command armed it for the next press)
// and, beside it, the right button's pan, the middle button's drag, the
// modes a menu row arms for the next left press (the unpacking of an
// archive, the placement of a jump location's view) and the keys' shortcut
// assignment and flight. The mouse router owns it and hands it every event,
// the key handler the keys'; what the rest of the desktop reads of it is one
// `InputView`. Main thread only.
#pragma once

#include "desktop/interaction/input/gestures/Gesture.h"
#include "desktop/interaction/input/gestures/JumpPlacementGesture.h"
#include "desktop/interaction/input/gestures/MiddleDragGesture.h"
#include "desktop/interaction/input/gestures/PanGesture.h"
#include "desktop/interaction/input/gestures/ShortcutAssignGesture.h"
#include "desktop/interaction/input/gestures/ShortcutFlightGesture.h"
#include "desktop/interaction/input/gestures/UnzipGesture.h"

#include <memory>

class RunningGestures {
public:
    // The pointer's gesture; null while none runs (one that ended during
    // the event being handed out counts as gone).
    Gesture* get() const { return m_pGesture && !m_pGesture->isOver() ? m_pGesture.get() : nullptr; }
    // `gesture` runs from now on; one still running is let go unasked (no
    // cancel: the press that starts the new one ended it).
    void start(std::unique_ptr<Gesture> gesture);
    // After an event: a gesture that ended is let go and the one it handed
    // over to runs. A gesture that hands over while it takes a move hands
    // that move on (`move`). Nothing while an event is being handed out
    // (the gesture may be in one of its calls): its end settles it.
    void settle();
    // The pointer's gesture is let go as it stands, without its cancel:
    // another took over what it held (an arrangement the carried icons) or
    // it ended outside it (a drag out of the window). Also while it is in
    // one of its calls: it goes once the event is over.
    void letGo();

    // The events, to the pointer's gesture (nothing without one).
    bool press(MouseButton button, const PointerSample& pointer);
    void move(const PointerSample& pointer);
    ReleaseOutcome release(MouseButton button, const PointerSample& pointer);
    void click(const PointerSample& pointer);
    void endRelease(MouseButton button, const PointerSample& pointer);
    bool turnWheel(int step, const PointerSample& pointer);
    void frame(const PointerSample& pointer);
    // Escape: the pointer's gesture undoes what it did and ends; false when
    // none ran.
    bool cancel();

    // The right button's pan (`byLeftButton`: the left button stands in
    // for the right one).
    PanGesture* pan() const { return m_pPan.get(); }
    void startPan(const GestureContext& context, const tz2::Vector2Float& from, bool byLeftButton);
    void endPan() { m_pPan.reset(); }

    // The middle button's drag (`byLeftButton`: the left button stands in
    // for the middle one).
    MiddleDragGesture* middle() const { return m_pMiddle.get(); }
    MiddleDragGesture& startMiddle(const GestureContext& context, bool byLeftButton);
    void endMiddle() { m_pMiddle.reset(); }
    // The modes armed for the next left press, each on its own (arming one
    // again starts it afresh): the unpacking of the menu icon's archive and
    // the placement of `jumper`'s view. The left press hands itself to
    // each at its own step; true when the mode took it (and ended).
    void armUnzip(InputDesk& desk) { m_pUnzip = std::make_unique<UnzipGesture>(desk); }
    void armJumpPlacement(InputDesk& desk, Icon& jumper)
    {
        m_pJumpPlacement = std::make_unique<JumpPlacementGesture>(desk, jumper);
    }
    bool pressUnzip(const PointerSample& pointer) { return pressArmed(m_pUnzip, pointer); }
    bool pressJumpPlacement(const PointerSample& pointer) { return pressArmed(m_pJumpPlacement, pointer); }

    // The keys' gestures.
    ShortcutAssignGesture& assignment() { return m_Assignment; }
    ShortcutFlightGesture& flight() { return m_Flight; }

    // An icon or group goes: every running gesture lets go of it. Also
    // while the gesture is in one of its calls (a drop deletes icons).
    void forgetIcon(const Icon* icon);
    void forgetGroup(const Group* group);
    // What the running gestures say of themselves.
    void describe(InputView& view) const;

private:
    template <class Armed>
    static bool pressArmed(std::unique_ptr<Armed>& armed, const PointerSample& pointer)
    {
        if (!armed) return false;
        const bool took = armed->press(MouseButton::Left, pointer);
        if (armed->isOver()) armed.reset();
        return took;
    }

    // One event being handed out to the pointer's gesture, from its start
    // to its end.
    class Dispatch {
    public:
        explicit Dispatch(RunningGestures& running) : m_Running(running) { ++running.m_iDispatching; }
        ~Dispatch()
        {
            --m_Running.m_iDispatching;
            m_Running.settle();
        }
        Dispatch(const Dispatch&) = delete;
        Dispatch& operator=(const Dispatch&) = delete;

    private:
        RunningGestures& m_Running;
    };

    std::unique_ptr<Gesture> m_pGesture;
    // One let go while an event was being handed out to it.
    std::unique_ptr<Gesture> m_pLetGo;
    int m_iDispatching = 0;
    std::unique_ptr<PanGesture> m_pPan;
    std::unique_ptr<MiddleDragGesture> m_pMiddle;
    std::unique_ptr<UnzipGesture> m_pUnzip;
    std::unique_ptr<JumpPlacementGesture> m_pJumpPlacement;
    ShortcutAssignGesture m_Assignment;
    ShortcutFlightGesture m_Flight;
};
