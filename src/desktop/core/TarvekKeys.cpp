// Tarvek's keyboard: the bound key handlers and Escape and Enter as forwards to the key handler (what it asks of the desktop is the input desk's, TarvekButtons.cpp).
#include "desktop/core/Tarvek.h"

#include "app/events/InputEvents.h"

namespace {

int keyOf(tz2::events::Event* event)
{
    if (!event || !event->isKindOf(tz2::input::KeyboardEvent::classRtti())) return -1;
    return static_cast<tz2::input::KeyboardEvent*>(event)->getKey();
}

} // namespace

void Tarvek::onKeyDown(int, tz2::events::Event* event) { m_Input.keys().onKeyDown(keyOf(event)); }
void Tarvek::onKeyUp(int, tz2::events::Event* event) { m_Input.keys().onKeyUp(keyOf(event)); }
void Tarvek::onEscape() { m_Input.keys().onEscape(); }
void Tarvek::onEnter() { m_Input.keys().onEnter(); }
