// The flight to the icons bound to a key.
#include "desktop/interaction/input/gestures/ShortcutFlightGesture.h"

#include "desktop/interaction/input/InputDesk.h"

// Turns a key press into a camera flight or, when the same key comes again in mid-flight, into
// marking its icons. While the flown key is held, other keys are turned away too, and a failed
// zoom leaves the state unchanged.
bool ShortcutFlightGesture::press(int key, InputDesk& desk)
{
    if (m_bHeld) return false;
    if (m_bFlying && key == m_iKey) {
        desk.selectKeyShortcutIcons(key);
        m_bFlying = false;
        return true;
    }
    if (!desk.zoomToKeyShortcutIcons(key)) return false;
    m_iKey = key;
    m_bHeld = m_bFlying = true;
    return true;
}
