// The input's bindings: the event channel "normal" with its 25 handlers, each handing its event to the mouse router or the key handler, or doing nothing.
#include "desktop/core/input/DesktopInput.h"

#include "app/events/EventId.h"
#include "app/events/InputEvents.h"
#include "app/events/Manager.h"
#include "fund/object/Callback.h"

namespace {

using Handler = void (DesktopInput::*)(int, tz2::events::Event*);
using Listener = tz2::MethodCallback2Param<DesktopInput, void, int, tz2::events::Event*>;

struct Binding {
    int eventId;
    Handler handler;
};

// In the order they are bound (InputBindings.h).
const Binding kBindings[] = {
#define ORVIDE_INPUT_BINDING(EventName, handler, kind) {tz2::EventId::EventName, &DesktopInput::handler},
    ORVIDE_INPUT_BINDINGS(ORVIDE_INPUT_BINDING)
#undef ORVIDE_INPUT_BINDING
};

// The channel the handlers are bound in, at priority 5.
const char* const kInputChannel = "normal";
constexpr int kInputChannelPriority = 5;

// The key of a keyboard event; -1 for any other event.
int keyOf(tz2::events::Event* event)
{
    if (!event || !event->isKindOf(tz2::input::KeyboardEvent::classRtti())) return -1;
    return static_cast<tz2::input::KeyboardEvent*>(event)->getKey();
}

// The wheel's notches of a mouse event; 0 for any other event.
int wheelStepOf(tz2::events::Event* event)
{
    if (!event || !event->isKindOf(tz2::input::MouseEvent::classRtti())) return 0;
    return static_cast<tz2::input::MouseEvent*>(event)->getWheelStep();
}

// The X button of a mouse event (1 or 2); 0 for any other event.
int xButtonOf(tz2::events::Event* event)
{
    if (!event || !event->isKindOf(tz2::input::MouseEvent::classRtti())) return 0;
    return static_cast<tz2::input::MouseEvent*>(event)->getXButton();
}

} // namespace

bool DesktopInput::bindHandlers(tz2::events::Manager& events)
{
    events.addChannel(kInputChannelPriority, kInputChannel);
    bool bound = true;
    for (const Binding& binding : kBindings)
        bound = events.addListener(kInputChannel, binding.eventId, listenerOf(binding.eventId)) && bound;
    return bound;
}

tz2::events::ListenerPtr DesktopInput::listenerOf(int eventId)
{
    for (const Binding& binding : kBindings)
        if (binding.eventId == eventId) return tz2::events::ListenerPtr(new Listener(this, binding.handler));
    return tz2::events::ListenerPtr();
}

// ---- The mouse ---------------------------------------------------------------------------

void DesktopInput::onMouseMove(int, tz2::events::Event*) { m_Mouse.onMove(); }
void DesktopInput::onLeftButtonDown(int, tz2::events::Event*) { m_Mouse.onLeftDown(); }
void DesktopInput::onLeftButtonUp(int, tz2::events::Event*) { m_Mouse.onLeftUp(); }
void DesktopInput::onLeftButtonDoubleClick(int, tz2::events::Event*) { m_Mouse.onLeftDoubleClick(); }
void DesktopInput::onMiddleButtonDown(int, tz2::events::Event*) { m_Mouse.onMiddleDown(); }
void DesktopInput::onMiddleButtonUp(int, tz2::events::Event*) { m_Mouse.onMiddleUp(); }
void DesktopInput::onMiddleButtonDoubleClick(int, tz2::events::Event*) { m_Mouse.onMiddleDoubleClick(); }
void DesktopInput::onRightButtonDown(int, tz2::events::Event*) { m_Mouse.onRightDown(); }
void DesktopInput::onRightButtonUp(int, tz2::events::Event*) { m_Mouse.onRightUp(); }
void DesktopInput::onXButtonDown(int, tz2::events::Event* event) { m_Mouse.onXButtonDown(xButtonOf(event)); }
void DesktopInput::onMouseWheel(int, tz2::events::Event* event) { m_Mouse.turnWheel(wheelStepOf(event)); }

// ---- The keyboard ------------------------------------------------------------------------

void DesktopInput::onKeyDown(int, tz2::events::Event* event) { m_Keys.onKeyDown(keyOf(event)); }
void DesktopInput::onKeyUp(int, tz2::events::Event* event) { m_Keys.onKeyUp(keyOf(event)); }

// ---- Handlers that do nothing --------------------------------------------------------------

#define ORVIDE_HANDLER_BODY_Nothing(handler) \
    void DesktopInput::handler(int, tz2::events::Event*) {}
#define ORVIDE_HANDLER_BODY_Forward(handler)
#define ORVIDE_HANDLER_BODY(EventName, handler, kind) ORVIDE_HANDLER_BODY_##kind(handler)
ORVIDE_INPUT_BINDINGS(ORVIDE_HANDLER_BODY)
#undef ORVIDE_HANDLER_BODY
#undef ORVIDE_HANDLER_BODY_Forward
#undef ORVIDE_HANDLER_BODY_Nothing
