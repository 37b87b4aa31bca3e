// The flight to the icons bound to a key: the key's press flies the camera
// to them and holds the key, so that its repeats do nothing; a second press
// of the same key while the camera is still on its way marks them. The
// flight is over when the camera lands (or that second press came), the
// hold when the key goes up. It runs beside the pointer's gesture. Main
// thread only.
#pragma once

class InputDesk;

class ShortcutFlightGesture {
public:
    // A key's press (no arrow or modifier key, nothing open that takes the
    // keys): true when it flew to the key's icons or marked them; the key
    // does nothing else then. False for a key bound to nothing, and while
    // the key that flew is still held.
    bool press(int key, InputDesk& desk);
    // A key's release: the key that flew is no longer held.
    void release(int key)
    {
        if (key == m_iKey) m_bHeld = false;
    }
    // The camera landed: a second press flies again.
    void land() { m_bFlying = false; }
    bool isFlying() const { return m_bFlying; }

private:
    // The key that flew last; held down still; its flight not landed yet.
    int m_iKey = 0;
    bool m_bHeld = false;
    bool m_bFlying = false;
};
