// The twelve popup menus' frames, made from their descriptions, and the walks over all of them.
#include "desktop/interaction/PopupMenus.h"

PopupMenus::PopupMenus(PopupMenuHost& host)
{
    for (int i = 0; i < kPopupMenuCount; ++i)
        m_Frames[i] = std::make_unique<PopupMenuFrame>(popupMenuDescription(static_cast<Id>(i)), host);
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
