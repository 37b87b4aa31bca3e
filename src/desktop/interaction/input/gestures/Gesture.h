// What a gesture of the mouse is: one object that a press (or a key, or a
// menu row's command) starts, that alone receives the events it has until
// it ends, and that keeps its state to itself. Also the pointer value each
// event and frame hands over, and what a gesture borrows of the desktop.
//
// The router (`MouseRouter`) holds the running gesture in `RunningGestures`
// and hands it, in the order of the router's own steps, the presses of any
// button while it runs (the middle button joins a carry, a left press
// anchors an armed arrangement), the moves, the releases, the wheel, the
// frame and the cancel of Escape. A gesture ends itself (`end`) or hands
// over to the one that follows it (`handOver`: a carried group marker
// becomes the group's re-arrangement); the router lets it go once the event
// is over, so that no gesture is deleted while one of its calls runs.
//
// Everything a gesture is given is borrowed and outlives it; the icons and
// groups a gesture keeps are forgotten through `forgetIcon` and
// `forgetGroup` before they go. Main thread only.
#pragma once

#include "desktop/interaction/HandlerNesting.h"
#include "fund/math/Vector2.h"

#include <memory>

class Group;
class Icon;
class InputDesk;
struct HoverState;
struct IconLists;
struct InputView;
struct InteractionState;
struct SpaceState;
struct ViewState;

// The pointer of one event or one frame, asked of the desk once: renderer
// pixels, normalized (0 to 1 across the client area) and scene units of the
// space that was active when it was taken.
struct PointerSample {
    tz2::Vector2Int pixel{0, 0};
    tz2::Vector2Float normalized{0.0f, 0.0f};
    tz2::Vector2Float scene{0.0f, 0.0f};
};

// What a gesture borrows: the icon lists, what lies under the pointer, the
// views and spaces, the desk it asks the rest of the desktop through, the
// buttons' facts (read only: the router keeps them).
struct GestureContext {
    IconLists& items;
    HoverState& hover;
    ViewState& views;
    SpaceState& spaces;
    InputDesk& desk;
    const InteractionState& buttons;
};

// What a release did that the router's own steps go on with.
struct ReleaseOutcome {
    // Left: the carried icons were dropped onto an icon; the question the
    // drop asks is not answered by the same release.
    bool droppedOnIcon = false;
    // Right: a middle drag the right press suspended goes on; the middle
    // button counts as held again, and with `middleFromHere` its press
    // pixel becomes the pointer's.
    bool holdsMiddleAgain = false;
    bool middleFromHere = false;
};

class Gesture {
public:
    virtual ~Gesture() = default;
    Gesture(const Gesture&) = delete;
    Gesture& operator=(const Gesture&) = delete;

    // A press of `button` while the gesture runs, where the router's press
    // reaches the scene; true when the gesture took it (the router's press
    // starts nothing then).
    virtual bool press(MouseButton, const PointerSample&) { return false; }
    virtual void move(const PointerSample&) {}
    virtual ReleaseOutcome release(MouseButton, const PointerSample&) { return {}; }
    // A left release that did not drag, once the menus and the gesture
    // menus took theirs: the click on what the press took.
    virtual void click(const PointerSample&) {}
    // The release's last stage, once the menus, the top bar and the drop of
    // carried icons have had it.
    virtual void endRelease(MouseButton, const PointerSample&) {}
    // A turn of the wheel by `step` notches; true when the gesture took it.
    virtual bool turnWheel(int, const PointerSample&) { return false; }
    // Once per frame, before the frame draws what the gesture shows.
    virtual void frame(const PointerSample&) {}
    // Escape: the gesture undoes what it did so far and ends.
    virtual void cancel() { end(); }
    // An icon or group goes: the gesture lets go of it (and may end); a
    // null group stands for every group it keeps.
    virtual void forgetIcon(const Icon*) {}
    virtual void forgetGroup(const Group*) {}
    // What the rest of the desktop reads of the gesture this turn.
    virtual void describe(InputView&) const {}

    // The gesture has ended; the router lets it go (and starts the one it
    // handed over to).
    bool isOver() const { return m_bOver; }
    std::unique_ptr<Gesture> takeSuccessor() { return std::move(m_pSuccessor); }

protected:
    Gesture() = default;
    void end() { m_bOver = true; }
    void handOver(std::unique_ptr<Gesture> next)
    {
        m_pSuccessor = std::move(next);
        m_bOver = true;
    }

private:
    bool m_bOver = false;
    std::unique_ptr<Gesture> m_pSuccessor;
};
