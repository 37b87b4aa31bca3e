/*
 * Forwards each mouse call straight to the matching Windows function, keeping no state and
 * dropping the results of the calls that return nothing here.
 */
#include "app/input/MouseSystem.h"

#include <windows.h>

namespace tz2 {
namespace input {
namespace {

class WindowsMouseSystem final : public MouseSystem {
public:
    void setCapture(void* window) override { SetCapture(static_cast<HWND>(window)); }
    void releaseCapture() override { ReleaseCapture(); }
    int showCursor(bool show) override { return ShowCursor(show ? TRUE : FALSE); }
    void* loadSystemCursor(int systemCursorId) override
    {
        // The null module handle makes LoadCursorW look for a predefined system cursor instead of
        // a program resource.
        return LoadCursorW(nullptr, MAKEINTRESOURCEW(systemCursorId));
    }
    void setCursor(void* cursor) override { SetCursor(static_cast<HCURSOR>(cursor)); }
    void setCursorPosition(int x, int y) override { SetCursorPos(x, y); }
};

} // namespace

MouseSystem& standardMouseSystem()
{
    static WindowsMouseSystem system;
    return system;
}

} // namespace input
} // namespace tz2
