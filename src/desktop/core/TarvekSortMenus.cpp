// The size and sorting menus: what their rows do, and the sorting of the first marked icon's group.
#include "desktop/core/Tarvek.h"

#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"

std::vector<PopupMenuEntry> Tarvek::sizeMenuEntries()
{
    // Both rows act on the icon the icon menu was opened for (only a picture
    // in the back space changes) and close the size menu with the icon menu.
    const std::vector<PopupMenuId> closes = {PopupMenuId::Size, PopupMenuId::IconProps};
    std::vector<PopupMenuEntry> entries;
    entries.push_back({SizeRowToScreen, SizeRowToScreen,
                       [this](int) {
                           if (m_pMenuIcon) m_pMenuIcon->stretchToScreen();
                       },
                       closes, true});
    entries.push_back({SizeRowToImage, SizeRowToImage,
                       [this](int) {
                           if (m_pMenuIcon) m_pMenuIcon->restoreImageAspect();
                       },
                       closes, true});
    return entries;
}

void Tarvek::showSortingGroupMenu()
{
    PopupMenuFrame& menu = m_Menus[PopupMenuId::SortingGroup];
    menu.setRowCondition([this](int row) { return isSortOptionOn(row); });
    menu.show();
}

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

std::vector<PopupMenuEntry> Tarvek::sortingGroupMenuEntries()
{
    // Every row switches the current keys and leaves the menu open.
    std::vector<PopupMenuEntry> entries;
    entries.push_back({SortByName, SortAscending, [this](int row) {
                           setSortOption(row);
                           sortMarkedGroup();
                       }});
    return entries;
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
