// The assignment of a key to the marked icons: Ctrl's press or the icon
// menu's row arms it; the next key that may be assigned (no modifier, none
// of the desktop's own chords) takes the marked icons, and more keys do
// while Ctrl stays held; the assigned key's release then does nothing else.
// Ctrl's release, a press of any mouse button, Escape and Delete's release
// disarm it. It runs beside the pointer's gesture (Ctrl held during a carry
// arms it too). Main thread only.
#pragma once

class InputDesk;

class ShortcutAssignGesture {
public:
    // Armed afresh: no key taken yet.
    void arm();
    void disarm() { m_bArmed = false; }
    bool isArmed() const { return m_bArmed; }

    // A key's press (the question is not up): true when the armed
    // assignment took it, whether the desk assigned it or refused; the key
    // does nothing else then. An assignment with Ctrl up is the last one.
    bool press(int key, bool ctrlHeld, InputDesk& desk);
    // A key's release: true when it is the release of the key taken last
    // and does nothing else.
    bool release(int key, bool ctrlHeld);

private:
    bool m_bArmed = false;
    // The last assignment was made with Ctrl up: its key's release ends it.
    bool m_bDone = false;
    int m_iLastKey = -1;
};
