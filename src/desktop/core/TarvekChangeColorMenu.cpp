// Tarvek's change-colour menu: its mode, and what a click leaves open.
#include "desktop/core/Tarvek.h"

// The change-colour menu for the settings
// or (icon mode) the marked icons; nothing while it is open, so an open
// menu keeps its mode. Every close saves the colours.
void Tarvek::showChangeColorMenu(bool iconMode)
{
    PopupMenuFrame& menu = m_Menus[PopupMenuId::ChangeColor];
    if (menu.isOpen()) return;
    m_MenuContext.m_bColorChosen = false;
    m_Colors.setIconMode(iconMode);
    // After a chosen colour the menu waits for a click outside.
    menu.setTrackHold([this] { return m_MenuContext.m_bColorChosen; });
    menu.setOnClose([this] { m_Shell.saveColors(); });
    menu.show();
}

// The release's step after the menu's row: once a colour was chosen a
// click outside closes it with the menus it came from; a chosen cell
// saves the colours and keeps it open.
void Tarvek::afterChangeColorRelease(int row)
{
    PopupMenuFrame& menu = m_Menus[PopupMenuId::ChangeColor];
    const tz2::Vector2Float pointer = getNormalizedPosition();
    if (m_MenuContext.m_bColorChosen && !menu.getRect().contains(pointer)) {
        // Done: the menu closes (saving the colours) with the menus it was
        // opened from; in icon mode that is the icon menu.
        closeChangeColorMenu();
        closeScreenPropsMenu();
        closeOptionsMenu();
        if (m_Colors.isIconMode()) closeIconPropsMenu();
        markLayoutChanged();
        m_MenuContext.m_bColorChosen = false;
    }
    if (!menu.findCommand(row).command) return;
    m_MenuContext.m_bColorChosen = true;
    updateScreenPropsMenu();
    hoverScreenPropsMenu();
    m_Shell.saveColors();
    markLayoutChanged();
}
