// The desktop's input: the buttons' and keys' facts, the handler nesting,
// what lies under the pointer, the mouse router and the key handler, the
// input commands' route and the left Windows key's relay.
//
// One instance, `Tarvek::m_Input`, made after the icon lists and the camera
// whose views and spaces the router and the key handler borrow. The other
// parts borrow what they read of it: the router (its view, the running
// gestures, the selection tools), the key handler, the hover state, the
// nesting (the frame's update counts as an entry point too). What the
// handlers ask of the rest of the desktop goes through the input desk it is
// given (`InputDesk`), and the commands they run through the route
// (`commands()`), which leads to the commands it is given until a test sets
// its own.
//
// Main thread only.
#pragma once

#include "app/events/Manager.h"
#include "desktop/core/input/InputBindings.h"
#include "desktop/interaction/HandlerNesting.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/input/InputCommands.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/KeyHandler.h"
#include "desktop/interaction/input/MouseRouter.h"
#include "desktop/interaction/input/WindowsKeyRelay.h"

#include <memory>

struct IconLists;

struct SpaceState;
struct ViewState;

// The parts the input borrows for its life.
struct InputParts {
    IconLists& items;
    ViewState& views;
    SpaceState& spaces;
};

class DesktopInput {
public:
    // `commands` and `desk` become the input's; the desk may ask for
    // `commands()` and `mouse()` only once the input is made.
    DesktopInput(const InputParts& parts, std::unique_ptr<InputCommands> commands, std::unique_ptr<InputDesk> desk);
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    // The buttons' and the current press's facts.
    InteractionState& state() { return m_State; }
    const InteractionState& state() const { return m_State; }
    HandlerNesting& nesting() { return m_Nesting; }
    HoverState& hover() { return m_Hover; }
    const HoverState& hover() const { return m_Hover; }
    WindowsKeyRelay& windowsKeyRelay() { return m_WindowsKeyRelay; }
    // The commands the handlers run: the given ones, or a test's while it
    // redirects the route.
    InputCommandRoute& commands() { return m_Commands; }
    InputDesk& desk() { return *m_pDesk; }
    MouseRouter& mouse() { return m_Mouse; }
    const MouseRouter& mouse() const { return m_Mouse; }
    KeyHandler& keys() { return m_Keys; }

    // ---- The bound handlers (InputBindings.cpp) -------------------------
    // The 25 handlers of InputBindings.h bound in the event channel
    // "normal" of `events` at priority 5 (the channel made when missing);
    // false when one could not be bound.
    bool bindHandlers(tz2::events::Manager& events);
    // The handler of the list bound to `eventId` (null for an id the list
    // does not bind), for a listener of its own (a test binds a few).
    tz2::events::ListenerPtr listenerOf(int eventId);
    // Each hands its event to the mouse router or the key handler, or does
    // nothing; the input outlives its listeners.
#define ORVIDE_INPUT_HANDLER(EventName, handler, kind) void handler(int eventId, tz2::events::Event* event);
    ORVIDE_INPUT_BINDINGS(ORVIDE_INPUT_HANDLER)
#undef ORVIDE_INPUT_HANDLER

private:
    InteractionState m_State;
    // The input handlers and the frame update that are running; one reached
    // inside another's modal loop only lets go of held flags and latches.
    HandlerNesting m_Nesting;
    HoverState m_Hover;
    WindowsKeyRelay m_WindowsKeyRelay;
    std::unique_ptr<InputCommands> m_pOwnCommands;
    InputCommandRoute m_Commands;
    std::unique_ptr<InputDesk> m_pDesk;
    MouseRouter m_Mouse;
    // Escape cancels the router's running gesture; D, F and G arm its
    // arrangements.
    KeyHandler m_Keys;
};
