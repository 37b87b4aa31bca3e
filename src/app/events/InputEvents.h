// The events of the mouse, the keyboard and the pad. Each input part owns one
// of these and reuses it for every event it fires, so a listener reads the
// values during its call and keeps no pointer to the event.
#pragma once

#include "app/events/Event.h"
#include "fund/math/Vector3Float.h"

namespace tz2 {
namespace input {

class Mouse;
class Keyboard;
class Pad;

class MouseEvent final : public events::Event {
public:
    static const Rtti& classRtti();

    MouseEvent(events::Manager* window, Mouse* mouse) : Event(window), m_pMouse(mouse) {}
    const Rtti* getRtti() const override;

    Mouse* getMouse() const { return m_pMouse; }
    // The pointer in renderer pixels when the event was fired.
    int getRendererX() const { return m_iRendererX; }
    int getRendererY() const { return m_iRendererY; }
    // EventId::MouseWheel: +1 forward, -1 backward.
    int getWheelStep() const { return m_iExtra; }
    // The X-button events: the extra button's number.
    int getXButton() const { return m_iExtra; }

    void set(int rendererX, int rendererY, int extra)
    {
        m_iRendererX = rendererX;
        m_iRendererY = rendererY;
        m_iExtra = extra;
    }

private:
    Mouse* m_pMouse;
    int m_iRendererX = 0;
    int m_iRendererY = 0;
    int m_iExtra = 0; // wheel step or X-button number
};

class KeyboardEvent final : public events::Event {
public:
    static const Rtti& classRtti();

    KeyboardEvent(events::Manager* window, Keyboard* keyboard) : Event(window), m_pKeyboard(keyboard) {}
    const Rtti* getRtti() const override;

    Keyboard* getKeyboard() const { return m_pKeyboard; }
    // The Windows virtual-key code; for EventId::KeyChar the character code.
    int getKey() const { return m_iKey; }
    void setKey(int key) { m_iKey = key; }

private:
    Keyboard* m_pKeyboard;
    int m_iKey = 0;
};

class PadEvent final : public events::Event {
public:
    static const Rtti& classRtti();

    PadEvent(events::Manager* window, Pad* pad) : Event(window), m_pPad(pad) {}
    const Rtti* getRtti() const override;

    Pad* getPad() const { return m_pPad; }
    const Vector3Float& getAxis() const { return m_Axis; }
    int getButton() const { return m_iButton; }

    void set(const Vector3Float& axis, int button)
    {
        m_Axis = axis;
        m_iButton = button;
    }

private:
    Pad* m_pPad;
    Vector3Float m_Axis{0.0f, 0.0f, 0.0f};
    int m_iButton = 0;
};

} // namespace input
} // namespace tz2
