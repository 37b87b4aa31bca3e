// Tarvek's change-colour menu: its mode, and what a click leaves open.
#include "desktop/core/Tarvek.h"

void Tarvek::showChangeColorMenu(bool iconMode)
{
    PopupMenuFrame& menu = m_Menus[PopupMenuId::ChangeColor];
    if (menu.isOpen()) return;
    m_bColorChosen = false;
    m_bColorMenuIconMode = iconMode;
    // After a chosen colour the menu waits for a click outside.
    menu.setTrackHold([this] { return m_bColorChosen; });
    menu.setOnClose([this] { saveColors(); });
    menu.show();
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
    if (!menu.findCommand(row).command) return;
    m_bColorChosen = true;
    updateScreenPropsMenu();
    hoverScreenPropsMenu();
    saveColors();
    markLayoutChanged();
}
