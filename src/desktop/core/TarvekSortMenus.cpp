// The sorting menu: its show, the sort keys its rows switch, and the sorting of the first marked icon's group.
#include "desktop/core/Tarvek.h"

#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"

void Tarvek::showSortingGroupMenu() { m_Menus[PopupMenuId::SortingGroup].show(); }

bool Tarvek::isSortOptionOn(int row) const
{
    const SortOptions& keys = m_SortOptions;
    switch (row) {
    case SortByName:
        return keys.name;
    case SortByType:
        return keys.type;
    case SortByDate:
        return keys.date;
    case SortBySize:
        return keys.size;
    case SortByDepth:
        return keys.depth;
    case SortDescending:
        return !keys.ascending;
    case SortAscending:
        return keys.ascending;
    default:
        return false;
    }
}

void Tarvek::setSortOption(int row)
{
    SortOptions& keys = m_SortOptions;
    switch (row) {
    case SortByName:
        keys.name = !keys.name;
        break;
    case SortByType:
        keys.type = !keys.type;
        break;
    case SortByDate:
        keys.date = !keys.date;
        break;
    case SortBySize:
        keys.size = !keys.size;
        break;
    case SortByDepth:
        keys.depth = !keys.depth;
        break;
    case SortDescending:
        keys.ascending = false;
        break;
    case SortAscending:
        keys.ascending = true;
        break;
    default:
        break;
    }
}

bool Tarvek::sortMarkedGroup()
{
    if (m_Items.m_MarkedIcons.empty() || !m_Items.m_MarkedIcons.front()) return false;
    Group* group = m_Items.m_MarkedIcons.front()->getGroup();
    if (!group) return false;
    group->importSortOptions();
    group->arrange();
    markLayoutChanged();
    return true;
}
