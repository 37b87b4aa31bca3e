// Tarvek's input bindings: the event channel "normal" with its 25 handlers, the handlers that do nothing and the left double click's forward.
#include "desktop/core/Tarvek.h"

#include "app/events/EventId.h"
#include "fund/object/Callback.h"

#include <shellapi.h>

namespace {

using Handler = void (Tarvek::*)(int, tz2::events::Event*);

struct Binding {
    int eventId;
    Handler handler;
};

// In the order they are bound. KeyChar and the other pad events are not.
const Binding kBindings[] = {
    {tz2::EventId::Command, &Tarvek::onCommand},
    {tz2::EventId::MouseMove, &Tarvek::onMouseMove},
    {tz2::EventId::MouseLeave, &Tarvek::onMouseLeave},
    {tz2::EventId::MouseDelta, &Tarvek::onMouseDelta},
    {tz2::EventId::MouseLeftDown, &Tarvek::onLeftButtonDown},
    {tz2::EventId::MouseMiddleDown, &Tarvek::onMiddleButtonDown},
    {tz2::EventId::MouseRightDown, &Tarvek::onRightButtonDown},
    {tz2::EventId::MouseXDown, &Tarvek::onXButtonDown},
    {tz2::EventId::MouseLeftDoubleClick, &Tarvek::onLeftButtonDoubleClick},
    {tz2::EventId::MouseMiddleDoubleClick, &Tarvek::onMiddleButtonDoubleClick},
    {tz2::EventId::MouseRightDoubleClick, &Tarvek::onRightButtonDoubleClick},
    {tz2::EventId::MouseXDoubleClick, &Tarvek::onXButtonDoubleClick},
    {tz2::EventId::MouseLeftUp, &Tarvek::onLeftButtonUp},
    {tz2::EventId::MouseMiddleUp, &Tarvek::onMiddleButtonUp},
    {tz2::EventId::MouseRightUp, &Tarvek::onRightButtonUp},
    {tz2::EventId::MouseXUp, &Tarvek::onXButtonUp},
    {tz2::EventId::MouseWheel, &Tarvek::onMouseWheel},
    {tz2::EventId::KeyDown, &Tarvek::onKeyDown},
    {tz2::EventId::KeyHeld, &Tarvek::onKeyHeld},
    {tz2::EventId::KeyStroke, &Tarvek::onKeyStroke},
    {tz2::EventId::KeyUp, &Tarvek::onKeyUp},
    {tz2::EventId::PadAxisHeld, &Tarvek::onPadAxisHeld},
    {tz2::EventId::PadButtonDown, &Tarvek::onPadButtonDown},
    {tz2::EventId::PadButtonHeld, &Tarvek::onPadButtonHeld},
    {tz2::EventId::PadButtonUp, &Tarvek::onPadButtonUp},
};

// The channel the handlers are bound in, at priority 5.
const char* const kInputChannel = "normal";

// The default verb on a path or shell name; false when the shell refused.
bool openWithShell(const std::wstring& target)
{
    return reinterpret_cast<INT_PTR>(
               ShellExecuteW(nullptr, nullptr, target.c_str(), nullptr, nullptr, SW_SHOWDEFAULT)) > 32;
}

} // namespace

bool Tarvek::bindInputHandlers()
{
    using Listener = tz2::MethodCallback2Param<Tarvek, void, int, tz2::events::Event*>;
    addChannel(5, kInputChannel);
    bool bound = true;
    for (const Binding& binding : kBindings)
        bound = addListener(kInputChannel, binding.eventId,
                            tz2::events::ListenerPtr(new Listener(this, binding.handler))) &&
                bound;
    return bound;
}

// ---- Opening through the shell -----------------------------------------------------------

void Tarvek::shellOpen(const std::wstring& target)
{
    std::wstring path = target;
    // The shell wants the platform's separators.
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    if (m_ShellOpen)
        m_ShellOpen(path);
    else
        openWithShell(path);
}

// ---- Handlers that do nothing --------------------------------------------------------------

void Tarvek::onCommand(int, tz2::events::Event*) {}
void Tarvek::onMouseLeave(int, tz2::events::Event*) {}
void Tarvek::onMouseDelta(int, tz2::events::Event*) {}
void Tarvek::onRightButtonDoubleClick(int, tz2::events::Event*) {}
void Tarvek::onXButtonDoubleClick(int, tz2::events::Event*) {}
void Tarvek::onXButtonUp(int, tz2::events::Event*) {}
void Tarvek::onKeyHeld(int, tz2::events::Event*) {}
void Tarvek::onKeyStroke(int, tz2::events::Event*) {}
void Tarvek::onPadAxisHeld(int, tz2::events::Event*) {}
void Tarvek::onPadButtonDown(int, tz2::events::Event*) {}
void Tarvek::onPadButtonHeld(int, tz2::events::Event*) {}
void Tarvek::onPadButtonUp(int, tz2::events::Event*) {}

bool Tarvek::filterHookKeyDown(int) { return false; }
bool Tarvek::filterHookKeyUp(int) { return false; }

// ---- The application core's handlers ---------------------------------------------------------

void Tarvek::onLeftButtonDoubleClick(int, tz2::events::Event*) { m_Mouse.onLeftDoubleClick(); }
