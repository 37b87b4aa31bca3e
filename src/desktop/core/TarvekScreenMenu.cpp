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
        {ScreenRowNew, ScreenRowNew, [this](int) { showAddMenu(); }, {}},
        {ScreenRowOptions, ScreenRowOptions, [this](int) { showOptionsMenu(); }, {}},
        {ScreenRowPaste, ScreenRowPaste, [this](int) { pasteIcons(false); }, closes},
        {ScreenRowSelectionTool, ScreenRowSelectionTool, [this](int) { showSelectionGestureMenu(); }, closes},
        {ScreenRowSearch, ScreenRowSearch, [this](int) { openSearchDialog(); }, closes},
        {ScreenRowSelectAll, ScreenRowSelectAll, [this](int) { selectAll(); }, closes},
        {ScreenRowSelectAllInView, ScreenRowSelectAllInView, [this](int) { selectAllInView(); }, closes},
    };
}
