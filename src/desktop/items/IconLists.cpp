// The desktop's icons and groups: taking every one of them off.
#include "desktop/items/IconLists.h"

#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"

void IconLists::removeAll()
{
    m_MarkedIcons.clear();
    for (std::vector<tz2::PtrOf<Icon>>* list : {&m_Icons, &m_GuiIcons, &m_RemovedIcons}) {
        for (const tz2::PtrOf<Icon>& icon : *list) icon->removeFromScene();
        list->clear();
    }
    m_Groups.clear();
    m_pOriginIcon = m_pTrashIcon = m_pComputerIcon = m_pJumpIcon = nullptr;
}
