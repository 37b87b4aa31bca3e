// Tarvek's arrange menu: its show, and its moves of the marked icons that keep them apart from the icons they land on.
#include "desktop/core/Tarvek.h"

#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/items/Icon.h"

#include <utility>
#include <vector>

// The arrange menu: its rows follow the marked
// icons' spaces in every frame; nothing while it is open.
void Tarvek::showArrangeMenu() { m_Menus[PopupMenuId::Arrange].show(); }

// Runs the arrange menu's move of the marked icons into another space;
// those that changed space and belong to no group are then moved off
// the icons they landed on.
void Tarvek::moveMarkedKeepingThemApart(const std::function<void()>& move)
{
    std::vector<std::pair<Icon*, IconSpace>> before;
    for (Icon* icon : m_Items.m_MarkedIcons) before.emplace_back(icon, icon->getSpace());
    move();
    // An icon keeps its place on the screen as it changes space; one that
    // lands on an icon of its new space goes beside it. Grouped icons keep
    // the places of their group.
    std::vector<Icon*> arrived;
    for (const auto& [icon, space] : before)
        if (icon->getSpace() != space && !icon->getGroup()) arrived.push_back(icon);
    m_Placement.moveAllOffOthers(arrived);
}
