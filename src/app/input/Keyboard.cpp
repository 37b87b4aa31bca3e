/*
 * Key calls pass a range check, change the down flag where needed and leave through `fire`, which
 * refills one shared event object. `update` and `deactivate` scan the flags and go back through
 * the virtual handlers, so a subclass override also sees held and forced-up keys. A flag changes
 * before its event fires, so a listener that asks `isKeyDown` gets the new state.
 */
#include "app/input/Keyboard.h"

#include "app/events/EventId.h"
#include "app/events/InputEvents.h"
#include "app/events/Manager.h"

namespace tz2 {
namespace input {

Keyboard::Keyboard() = default;
Keyboard::~Keyboard() = default;

void Keyboard::bindWindow(events::Manager* window)
{
    m_pWindow = window;
    m_pEvent = std::make_unique<KeyboardEvent>(window, this);
}

void Keyboard::fire(int id, int key)
{
    if (!m_pEvent || !m_pWindow) return;
    m_pEvent->setHandled(false);
    // A firing nested inside another reuses this object and overwrites its key.
    m_pEvent->setKey(key);
    m_pWindow->fire(id, *m_pEvent);
}

void Keyboard::onKeyDown(int key)
{
    if (!isValidKey(key)) return;
    m_bKeyDown[key] = true;
    fire(EventId::KeyDown, key);
}

void Keyboard::onKeyHeld(int key)
{
    if (!isValidKey(key)) return;
    fire(EventId::KeyHeld, key);
}

void Keyboard::onKeyStroke(int key)
{
    if (!isValidKey(key)) return;
    fire(EventId::KeyStroke, key);
}

void Keyboard::onKeyUp(int key)
{
    if (!isValidKey(key)) return;
    m_bKeyDown[key] = false;
    fire(EventId::KeyUp, key);
}

// No range check: a character code indexes no flag and may lie above 255.
void Keyboard::onChar(int character) { fire(EventId::KeyChar, character); }

void Keyboard::activate() { m_bFocused = true; }

void Keyboard::deactivate()
{
    m_bFocused = false;
    for (int key = 0; key < KeyCount; ++key)
        if (m_bKeyDown[key]) onKeyUp(key);
}

bool Keyboard::filterHookKeyDown(int) { return false; }

bool Keyboard::filterHookKeyUp(int) { return false; }

void Keyboard::update()
{
    for (int key = 0; key < KeyCount; ++key)
        if (m_bKeyDown[key]) onKeyHeld(key);
}

bool Keyboard::isKeyDown(int key) const { return isValidKey(key) && m_bKeyDown[key]; }

} // namespace input
} // namespace tz2
