// Tarvek's screen menu of the empty desktop: opening it, whether its paste row shows, and the rename it forwards.
//
// Its rows (core/menus/rows/ScreenMenuRows.cpp): new and options open their sub-menus and
// keep it open; paste, the selection tool, search, select all and select
// all in view close it.
#include "desktop/core/Tarvek.h"

// The icon clipboard holds an icon: the paste row is shown.
bool Tarvek::screenMenuCanPaste() const { return m_Files.hasIconsToPaste(); }

void Tarvek::showScreenPropsMenu()
{
    PopupMenuFrame& menu = m_Menus[PopupMenuId::ScreenProps];
    // Not while it opens or is open, nor on the release of the press that
    // closed it; a closing fade turns back (the frame).
    if (menu.isOpen() || m_Input.mouse().view().screenPropsJustClosed) return;
    menu.setOnClose([this] { m_Menus.context().m_pSeedIcon = nullptr; });
    menu.show();
}

// The rename dialog for the first marked icon.
void Tarvek::renameFromScreenMenu() { m_Shell.openRenameDialog(); }
