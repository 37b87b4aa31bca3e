// Keyboard input of the window part.
//
// Keeps one down flag per Windows virtual-key code (0 to 255) and turns the
// window procedure's key calls into keyboard events fired through the bound
// window's event manager. Once per run-loop turn `update` repeats a "held"
// event for every key that is down. Key codes outside 0 to 255 (any program
// can post such a message) are ignored entirely: no flag, no event.
//
// Every firing clears the event's handled flag first and does nothing until a
// window is bound. Main thread only.
#pragma once

#include <memory>

namespace tz2 {
namespace events {
class Manager;
}
namespace input {

class KeyboardEvent;

class Keyboard {
public:
    static constexpr int KeyCount = 256;

    Keyboard();
    virtual ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Sets the window whose event manager fires the events and creates the
    // reusable event object (replacing a previous one).
    void bindWindow(events::Manager* window);

    // WM_KEYDOWN without auto-repeat: flag down, then EventId::KeyDown.
    virtual void onKeyDown(int key);
    // EventId::KeyHeld.
    virtual void onKeyHeld(int key);
    // Every WM_KEYDOWN, auto-repeat included: EventId::KeyStroke.
    virtual void onKeyStroke(int key);
    // Flag up, then EventId::KeyUp.
    virtual void onKeyUp(int key);
    // WM_CHAR: EventId::KeyChar with the character code; no flag changes.
    virtual void onChar(int character);
    // WM_SETFOCUS.
    virtual void activate();
    // WM_KILLFOCUS: unfocused, then onKeyUp for every held key in ascending
    // code order, so no key stays down while another window has the focus.
    virtual void deactivate();
    // Hooks for a subclass that filters keys; the base answers false.
    virtual bool filterHookKeyDown(int key);
    virtual bool filterHookKeyUp(int key);

    // Once per loop turn: onKeyHeld for every held key, ascending.
    void update();

    // False for codes outside 0 to 255.
    bool isKeyDown(int key) const;
    bool isFocused() const { return m_bFocused; }

private:
    static bool isValidKey(int key) { return key >= 0 && key < KeyCount; }
    void fire(int id, int key);

    events::Manager* m_pWindow = nullptr;
    std::unique_ptr<KeyboardEvent> m_pEvent;
    bool m_bFocused = false;
    bool m_bKeyDown[KeyCount] = {};
};

} // namespace input
} // namespace tz2
