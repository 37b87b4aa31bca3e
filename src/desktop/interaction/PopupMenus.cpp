// The twelve popup menus' frames, made from their descriptions, and the walks over all of them.
#include "desktop/interaction/PopupMenus.h"

PopupMenus::PopupMenus(PopupMenuHost& host, const EntryTable& entries) : m_Host(host)
{
    for (int i = 0; i < kPopupMenuCount; ++i) {
        const Id id = static_cast<Id>(i);
        m_Frames[i] = std::make_unique<PopupMenuFrame>(popupMenuDescription(id), host);
        m_Frames[i]->setEntries(entries ? entries(id) : std::vector<PopupMenuEntry>());
    }
}

void PopupMenus::replace(Id id, const PopupMenuDescription& description, std::vector<PopupMenuEntry> entries)
{
    std::unique_ptr<PopupMenuFrame>& frame = m_Frames[static_cast<int>(id)];
    frame = std::make_unique<PopupMenuFrame>(description, m_Host);
    frame->setEntries(std::move(entries));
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
