// The system calls of the mouse: capture, cursor display count, cursor shape
// and cursor position. `Mouse` makes them through this interface so that tests
// can observe them without a real window or pointer; the standard one calls
// Windows. Handles are Windows handles carried as plain pointers.
#pragma once

namespace tz2 {
namespace input {

class MouseSystem {
public:
    // SetCapture on `window`.
    virtual void setCapture(void* window) = 0;
    virtual void releaseCapture() = 0;
    // ShowCursor: answers the new display count.
    virtual int showCursor(bool show) = 0;
    // LoadCursorW of a standard system cursor (IDC_ARROW = 32512, ...). The
    // handle is shared by the system and is never destroyed; null on failure.
    virtual void* loadSystemCursor(int systemCursorId) = 0;
    virtual void setCursor(void* cursor) = 0;
    // SetCursorPos, in screen pixels.
    virtual void setCursorPosition(int x, int y) = 0;

protected:
    ~MouseSystem() = default;
};

// The Windows implementation; lives until the process ends.
MouseSystem& standardMouseSystem();

} // namespace input
} // namespace tz2
