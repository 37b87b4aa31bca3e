// The assignment of a key to the marked icons.
#include "desktop/interaction/input/gestures/ShortcutAssignGesture.h"

#include "desktop/interaction/KeyTable.h"
#include "desktop/interaction/input/InputDesk.h"

// Moves through armed, done and idle: arm starts afresh, press offers keys to the desk until one
// is assigned with Ctrl up, and release claims the key-up of the last key taken. A refused key
// leaves it armed.
void ShortcutAssignGesture::arm()
{
    m_bArmed = true;
    m_bDone = false;
    m_iLastKey = -1;
}

bool ShortcutAssignGesture::press(int key, bool ctrlHeld, InputDesk& desk)
{
    if (!m_bArmed || isUnassignableKey(key)) return false;
    if (desk.assignKeyShortcut(key)) {
        desk.markLayoutChanged();
        if (!ctrlHeld) {
            m_bArmed = false;
            m_bDone = true;
        }
    }
    // Remembered for a refused key too, so that its release is claimed while the assignment is
    // still armed.
    m_iLastKey = key;
    return true;
}

bool ShortcutAssignGesture::release(int key, bool ctrlHeld)
{
    if (key != m_iLastKey) return false;
    if (m_bArmed && !m_bDone) return true;
    if (!m_bDone) return false;
    if (!ctrlHeld) m_bDone = false;
    return true;
}
