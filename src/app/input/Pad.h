// Game-pad input of the window part: an axis and 128 buttons, fired through
// the bound window's event manager like the keyboard. Nothing feeds the pad
// yet; the run loop still calls `update` once per turn. Button numbers
// outside 0 to 127 are ignored.
//
// Every firing clears the event's handled flag first and does nothing until a
// window is bound. Main thread only.
#pragma once

#include "fund/math/Vector3Float.h"

#include <memory>

namespace tz2 {
namespace events {
class Manager;
}
namespace input {

class PadEvent;

class Pad {
public:
    static constexpr int ButtonCount = 128;

    Pad();
    virtual ~Pad();
    Pad(const Pad&) = delete;
    Pad& operator=(const Pad&) = delete;

    void bindWindow(events::Manager* window);

    // Fires EventId::PadAxisStart when a component leaves zero and
    // EventId::PadAxisEnd when one returns to zero (each at most once per
    // call), then stores the axis.
    virtual void setAxis(const Vector3Float& axis);
    virtual void onAxisStart();
    virtual void onAxisHeld();
    virtual void onAxisEnd();
    // Only when the button was up: sets it and fires EventId::MouseLeftDown
    // for button 1, EventId::MouseRightDown for button 2, else
    // EventId::PadButtonDown.
    virtual void onButtonDown(int button);
    virtual void onButtonHeld(int button);
    // Only when the button was down: mirrors onButtonDown with
    // EventId::MouseLeftUp, EventId::MouseRightUp and EventId::PadButtonUp.
    virtual void onButtonUp(int button);
    virtual void activate();
    // Releases every button that is down.
    virtual void deactivate();

    // Once per loop turn: onAxisHeld when the axis is not zero, then
    // onButtonHeld for every button that is down.
    void update();

    bool isActive() const { return m_bActive; }
    const Vector3Float& getAxis() const { return m_Axis; }
    bool isButtonDown(int button) const;

private:
    static bool isValidButton(int button) { return button >= 0 && button < ButtonCount; }
    void fire(int id, int button);

    events::Manager* m_pWindow = nullptr;
    std::unique_ptr<PadEvent> m_pEvent;
    bool m_bActive = false;
    Vector3Float m_Axis{0.0f, 0.0f, 0.0f};
    bool m_bButtonDown[ButtonCount] = {};
};

} // namespace input
} // namespace tz2
