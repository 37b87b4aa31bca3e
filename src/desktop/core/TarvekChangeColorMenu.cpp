// Tarvek's change-colour menu: its mode, the cells' colour commands from the colour table, and what a click leaves open.
#include "desktop/core/Tarvek.h"

#include "desktop/interaction/ChangeColorMenu.h"

void Tarvek::showChangeColorMenu(bool iconMode)
{
    PopupMenuFrame& menu = m_Menus[PopupMenuId::ChangeColor];
    if (menu.isOpen()) return;
    m_bColorChosen = false;
    m_bColorMenuIconMode = iconMode;
    menu.setRowCondition(
        [this](int condition) { return condition == ChangeColorGeneralMode && !m_bColorMenuIconMode; });
    // After a chosen colour the menu waits for a click outside.
    menu.setTrackHold([this] { return m_bColorChosen; });
    menu.setOnClose([this] { saveColors(); });
    menu.show();
}

std::vector<PopupMenuEntry> Tarvek::changeColorMenuEntries()
{
    std::vector<PopupMenuEntry> entries;
    auto cell = [this](int id) {
        m_bColorChosen = true;
        runColorCommand(id);
    };
    for (const ColorSlotRow& row : colorSlotRows())
        if (row.menuId >= 0) entries.push_back({row.menuId, row.menuId, cell});
    entries.push_back({ColorRowReset, ColorRowReset, cell});
    return entries;
}

void Tarvek::afterChangeColorRelease(int row)
{
    PopupMenuFrame& menu = m_Menus[PopupMenuId::ChangeColor];
    const tz2::Vector2Float pointer(getNormalizedX(), getNormalizedY());
    if (m_bColorChosen && !menu.getRect().contains(pointer)) {
        // Done: the menu closes (saving the colours) with the menus it was
        // opened from; in icon mode that is the icon menu.
        closeChangeColorMenu();
        closeScreenPropsMenu();
        closeOptionsMenu();
        if (m_bColorMenuIconMode) closeIconPropsMenu();
        markLayoutChanged();
        m_bColorChosen = false;
    }
    if (!menu.findEntry(row)) return;
    m_bColorChosen = true;
    updateScreenPropsMenu();
    hoverScreenPropsMenu();
    saveColors();
    markLayoutChanged();
}
