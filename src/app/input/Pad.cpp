/*
 * Changes to the axis and the buttons become events that carry the stored axis and a button
 * number, 0 for axis events. `setAxis` and the button handlers compare new input with the stored
 * state, so only real changes fire start, end, down and up events. `update` reads the same state
 * to repeat the held events.
 */
#include "app/input/Pad.h"

#include "app/events/EventId.h"
#include "app/events/InputEvents.h"
#include "app/events/Manager.h"

namespace tz2 {
namespace input {

Pad::Pad() = default;
Pad::~Pad() = default;

void Pad::bindWindow(events::Manager* window)
{
    m_pWindow = window;
    m_pEvent = std::make_unique<PadEvent>(window, this);
}

void Pad::fire(int id, int button)
{
    if (!m_pEvent || !m_pWindow) return;
    m_pEvent->setHandled(false);
    m_pEvent->set(m_Axis, button);
    m_pWindow->fire(id, *m_pEvent);
}

void Pad::setAxis(const Vector3Float& axis)
{
    const float before[3] = {m_Axis.x, m_Axis.y, m_Axis.z};
    const float after[3] = {axis.x, axis.y, axis.z};
    bool started = false;
    bool ended = false;
    for (int i = 0; i < 3; ++i) {
        if (before[i] == 0.0f && after[i] != 0.0f) started = true;
        if (before[i] != 0.0f && after[i] == 0.0f) ended = true;
    }
    // Both can fire in one call, start first: going from (1, 0, 0) to (0, 1, 0) starts y and ends
    // x. The axis is stored afterwards, so these events still carry the old one.
    if (started) onAxisStart();
    if (ended) onAxisEnd();
    m_Axis = axis;
}

void Pad::onAxisStart() { fire(EventId::PadAxisStart, 0); }

void Pad::onAxisHeld() { fire(EventId::PadAxisHeld, 0); }

void Pad::onAxisEnd() { fire(EventId::PadAxisEnd, 0); }

void Pad::onButtonDown(int button)
{
    // A repeated down is dropped, so each button-up event answers exactly one button-down event.
    if (!isValidButton(button) || m_bButtonDown[button]) return;
    m_bButtonDown[button] = true;
    // Buttons 1 and 2 borrow the mouse ids, but the object fired is still a `PadEvent`, so
    // listeners to those ids must not assume a `MouseEvent`.
    const int id = button == 1   ? EventId::MouseLeftDown
                   : button == 2 ? EventId::MouseRightDown
                                 : EventId::PadButtonDown;
    fire(id, button);
}

void Pad::onButtonHeld(int button)
{
    if (!isValidButton(button)) return;
    fire(EventId::PadButtonHeld, button);
}

void Pad::onButtonUp(int button)
{
    if (!isValidButton(button) || !m_bButtonDown[button]) return;
    m_bButtonDown[button] = false;
    const int id = button == 1 ? EventId::MouseLeftUp : button == 2 ? EventId::MouseRightUp : EventId::PadButtonUp;
    fire(id, button);
}

void Pad::activate() { m_bActive = true; }

void Pad::deactivate()
{
    m_bActive = false;
    for (int button = 0; button < ButtonCount; ++button)
        if (m_bButtonDown[button]) onButtonUp(button);
}

void Pad::update()
{
    if (m_Axis.x != 0.0f || m_Axis.y != 0.0f || m_Axis.z != 0.0f) onAxisHeld();
    for (int button = 0; button < ButtonCount; ++button)
        if (m_bButtonDown[button]) onButtonHeld(button);
}

bool Pad::isButtonDown(int button) const { return isValidButton(button) && m_bButtonDown[button]; }

} // namespace input
} // namespace tz2
