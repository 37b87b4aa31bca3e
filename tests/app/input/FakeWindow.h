// A small stand-in for the window part in input tests: it derives from the
// event manager and the three input parts as the window does, answers the
// geometry queries from plain fields, records every event it fires, and
// records the mouse's system calls instead of making them.
#pragma once

#include "app/events/InputEvents.h"
#include "app/events/Manager.h"
#include "app/input/Keyboard.h"
#include "app/input/Mouse.h"
#include "app/input/MouseSystem.h"
#include "app/input/Pad.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace tz2test {

// One fired event as the listener saw it: the id and the values of its record
// (renderer x, y and extra value for the mouse; the key for the keyboard; the
// button for the pad).
struct Fired {
    int id;
    int a;
    int b = 0;
    int c = 0;
    bool operator==(const Fired& o) const { return id == o.id && a == o.a && b == o.b && c == o.c; }
};

inline std::ostream& operator<<(std::ostream& out, const Fired& f)
{
    return out << "{" << f.id << ", " << f.a << ", " << f.b << ", " << f.c << "}";
}

class RecordingMouseSystem : public tz2::input::MouseSystem {
public:
    std::vector<std::string> calls;
    int displayCount = 0;

    void setCapture(void* window) override
    {
        calls.push_back("capture " + std::to_string(reinterpret_cast<uintptr_t>(window)));
    }
    void releaseCapture() override
    {
        calls.push_back("release");
        // As Windows does, the window hears of the change at once.
        if (onReleaseCapture) onReleaseCapture();
    }
    std::function<void()> onReleaseCapture;
    int showCursor(bool show) override
    {
        displayCount += show ? 1 : -1;
        calls.push_back(show ? "show" : "hide");
        return displayCount;
    }
    void* loadSystemCursor(int id) override
    {
        calls.push_back("load " + std::to_string(id));
        return reinterpret_cast<void*>(static_cast<uintptr_t>(id) * 16);
    }
    void setCursor(void* cursor) override
    {
        calls.push_back("cursor " + std::to_string(reinterpret_cast<uintptr_t>(cursor) / 16));
    }
    void setCursorPosition(int x, int y) override
    {
        calls.push_back("pos " + std::to_string(x) + " " + std::to_string(y));
    }
};

class FakeWindow : public tz2::events::Manager,
                   public tz2::input::Mouse,
                   public tz2::input::Keyboard,
                   public tz2::input::Pad {
public:
    int clientX = 100;
    int clientY = 50;
    int clientWidth = 1024;
    int clientHeight = 768;
    bool hasRenderer = true;
    int rendererWidth = 800;
    int rendererHeight = 600;
    std::vector<Fired> fired;

    static constexpr uintptr_t kHelperWindow = 4242;

    explicit FakeWindow(RecordingMouseSystem& system, bool bind = true) : Mouse(system)
    {
        addChannel(0, "test");
        for (int id = 1; id <= 32; ++id)
            addListener("test", id, tz2::events::ListenerPtr(new Recorder(this, &FakeWindow::record)));
        if (!bind) return;
        Mouse::bindWindow(this);
        Keyboard::bindWindow(this);
        Pad::bindWindow(this);
    }

    int getClientX() const override { return clientX; }
    int getClientY() const override { return clientY; }
    int getClientWidth() const override { return clientWidth; }
    int getClientHeight() const override { return clientHeight; }
    bool getRendererSize(int& width, int& height) const override
    {
        if (!hasRenderer) return false;
        width = rendererWidth;
        height = rendererHeight;
        return true;
    }
    void* getCaptureWindow() const override { return reinterpret_cast<void*>(kHelperWindow); }

    std::vector<Fired> takeFired()
    {
        std::vector<Fired> out;
        out.swap(fired);
        return out;
    }

private:
    using Recorder = tz2::MethodCallback2Param<FakeWindow, void, int, tz2::events::Event*>;

    void record(int id, tz2::events::Event* event)
    {
        using namespace tz2::input;
        if (event->getWindow() != this) {
            fired.push_back({-1, id}); // fired with a foreign owner
            return;
        }
        if (event->isExactly(MouseEvent::classRtti())) {
            const auto* e = static_cast<MouseEvent*>(event);
            fired.push_back({id, e->getRendererX(), e->getRendererY(), e->getWheelStep()});
        } else if (event->isExactly(KeyboardEvent::classRtti())) {
            fired.push_back({id, static_cast<KeyboardEvent*>(event)->getKey()});
        } else if (event->isExactly(PadEvent::classRtti())) {
            fired.push_back({id, static_cast<PadEvent*>(event)->getButton()});
        }
    }
};

} // namespace tz2test
