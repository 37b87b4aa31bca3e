// Tarvek's screen menu of the empty desktop: opening it, and whether its paste row shows.
#include "desktop/core/Tarvek.h"

bool Tarvek::screenMenuCanPaste() const { return !m_DragDrop.m_IconClipboard.empty(); }

void Tarvek::showScreenPropsMenu()
{
    PopupMenuFrame& menu = m_Menus[PopupMenuId::ScreenProps];
    // Not while it opens or is open, nor on the release of the press that
    // closed it; a closing fade turns back (the frame).
    if (menu.isOpen() || m_Input.m_bScreenPropsJustClosed) return;
    menu.show();
}
