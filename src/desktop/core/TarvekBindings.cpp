// Tarvek's input bindings: the event channel "normal" with its 25 handlers, the handlers that do nothing and the left double click's forward.
#include "desktop/core/Tarvek.h"

#include "app/events/EventId.h"
#include "desktop/core/InputBindings.h"
#include "fund/object/Callback.h"

#include <shellapi.h>

namespace {

using Handler = void (Tarvek::*)(int, tz2::events::Event*);

struct Binding {
    int eventId;
    Handler handler;
};

// In the order they are bound (core/InputBindings.h).
const Binding kBindings[] = {
#define TARVEK_BINDING(EventName, handler, kind) {tz2::EventId::EventName, &Tarvek::handler},
    ORVIDE_INPUT_BINDINGS(TARVEK_BINDING)
#undef TARVEK_BINDING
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
    const bool opened = m_Seams.m_ShellOpen ? m_Seams.m_ShellOpen(path) : openWithShell(path);
    // As the other ways of opening: a refusal is told, never swallowed.
    if (!opened) m_Frame.overlays().showCentredMessage(L"info", L"openfailed", 2000.0f);
}

// ---- Handlers that do nothing --------------------------------------------------------------

#define TARVEK_HANDLER_BODY_Nothing(handler) \
    void Tarvek::handler(int, tz2::events::Event*) {}
#define TARVEK_HANDLER_BODY_Forward(handler)
#define TARVEK_HANDLER_BODY(EventName, handler, kind) TARVEK_HANDLER_BODY_##kind(handler)
ORVIDE_INPUT_BINDINGS(TARVEK_HANDLER_BODY)
#undef TARVEK_HANDLER_BODY
#undef TARVEK_HANDLER_BODY_Forward
#undef TARVEK_HANDLER_BODY_Nothing

bool Tarvek::filterHookKeyDown(int) { return false; }
bool Tarvek::filterHookKeyUp(int) { return false; }

// ---- The application core's handlers ---------------------------------------------------------

void Tarvek::onLeftButtonDoubleClick(int, tz2::events::Event*) { m_Input.mouse().onLeftDoubleClick(); }
