// The desktop's input: its construction.
#include "desktop/core/input/DesktopInput.h"

#include "desktop/items/IconLists.h"

DesktopInput::DesktopInput(const InputParts& parts, std::unique_ptr<InputCommands> commands,
                           std::unique_ptr<InputDesk> desk)
    : m_pOwnCommands(std::move(commands)), m_Commands(*m_pOwnCommands), m_pDesk(std::move(desk)),
      m_Mouse(m_State, parts.items, m_Hover, parts.views, parts.spaces, m_Nesting, *m_pDesk),
      m_Keys({m_State, m_Nesting, parts.items.m_MarkedIcons, parts.spaces, m_WindowsKeyRelay, *m_pDesk, m_Mouse,
              m_Mouse.gestures(), m_Mouse.selectionTools()})
{}
