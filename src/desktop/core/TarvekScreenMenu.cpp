// Tarvek's screen menu of the empty desktop: opening it and what its rows run.
#include "desktop/core/Tarvek.h"

#include "desktop/interaction/ScreenPropsMenu.h"

bool Tarvek::screenMenuCanPaste() const { return !m_DragDrop.m_IconClipboard.empty(); }

void Tarvek::showScreenPropsMenu()
{
    PopupMenuFrame& menu = m_Menus[PopupMenuId::ScreenProps];
    // Not while it opens or is open, nor on the release of the press that
    // closed it; a closing fade turns back (the frame).
    if (menu.isOpen() || m_Input.m_bScreenPropsJustClosed) return;
    // Asked at the show (the menu's height) and in every frame (the rows
    // shown).
    menu.setRowCondition(
        [this](int condition) { return condition == ScreenMenuClipboardHolds && screenMenuCanPaste(); });
    menu.show();
}

std::vector<PopupMenuEntry> Tarvek::screenPropsMenuEntries()
{
    using Id = PopupMenuId;
    const std::vector<Id> closes = {Id::ScreenProps};
    // The rows that open a sub-menu leave this menu open beneath it.
    return {
        {ScreenMenuNew, ScreenMenuNew, [this](int) { showAddMenu(); }, {}},
        {ScreenMenuOptions, ScreenMenuOptions, [this](int) { showOptionsMenu(); }, {}},
        {ScreenMenuPaste, ScreenMenuPaste, [this](int) { pasteIcons(false); }, closes},
        {ScreenMenuSelectionTool, ScreenMenuSelectionTool, [this](int) { showSelectionGestureMenu(); }, closes},
        {ScreenMenuSearch, ScreenMenuSearch, [this](int) { openSearchDialog(); }, closes},
        {ScreenMenuSelectAll, ScreenMenuSelectAll, [this](int) { selectAll(); }, closes},
        {ScreenMenuSelectAllInView, ScreenMenuSelectAllInView, [this](int) { selectAllInView(); }, closes},
    };
}
