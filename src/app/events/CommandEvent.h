// The event of a window command (WM_COMMAND), fired with EventId::Command.
// `Window::onCommand` builds one on its stack for each command.
#pragma once

#include "app/events/Event.h"

#include <cstdint>

namespace tz2 {

class CommandEvent final : public events::Event {
public:
    static const Rtti& classRtti();

    CommandEvent(events::Manager* window, std::uintptr_t command) : Event(window), m_Command(command) {}

    const Rtti* getRtti() const override;

    // The command's wParam: notification code in the high word, id in the low word.
    std::uintptr_t getCommand() const { return m_Command; }

private:
    std::uintptr_t m_Command;
};

} // namespace tz2
