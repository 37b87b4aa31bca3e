// The sorting menu: its show and the sorting of the first marked icon's group.
//
// The size menu's rows fit the menu icon's back-space picture to the view or
// give it its own aspect again, and close the menu with the icon menu. The
// sorting menu's rows switch the current sort keys (interaction/SortingRows.h)
// and stay open; after each the first marked icon's group takes the keys.
#include "desktop/core/Tarvek.h"

#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"

// The current keys go to the first marked icon's group, which is arranged
// again (a layout change); false without marked icons or when the first is
// in no group.
bool Tarvek::sortMarkedGroup()
{
    if (m_Items.m_MarkedIcons.empty() || !m_Items.m_MarkedIcons.front()) return false;
    Group* group = m_Items.m_MarkedIcons.front()->getGroup();
    if (!group) return false;
    group->importSortOptions();
    group->arrange();
    m_Layout.markLayoutChanged();
    return true;
}
