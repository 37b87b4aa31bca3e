// The twelve popup menus' frames, made from their tables, and the walks over all of them.
#include "desktop/interaction/PopupMenus.h"

PopupMenus::PopupMenus(PopupMenuHost& host, const Tables& tables) : m_Host(host)
{
    for (int i = 0; i < kPopupMenuCount; ++i) {
        if (tables) m_Tables[i] = tables(static_cast<Id>(i));
        m_Frames[i] = std::make_unique<PopupMenuFrame>(m_Tables[i], host);
    }
}

void PopupMenus::replace(Id id, PopupMenuDescription table)
{
    const int i = static_cast<int>(id);
    // The old frame goes before its table changes under it.
    m_Frames[i].reset();
    m_Tables[i] = std::move(table);
    m_Frames[i] = std::make_unique<PopupMenuFrame>(m_Tables[i], m_Host);
}

PopupMenus::~PopupMenus() = default;

bool PopupMenus::isAnyOpen() const
{
    for (const std::unique_ptr<PopupMenuFrame>& frame : m_Frames)
        if (frame->isOpen()) return true;
    return false;
}

void PopupMenus::buildAll()
{
    for (const std::unique_ptr<PopupMenuFrame>& frame : m_Frames) frame->build();
}
