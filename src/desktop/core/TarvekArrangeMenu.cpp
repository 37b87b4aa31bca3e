// Tarvek's arrange menu: its show.
#include "desktop/core/Tarvek.h"

#include "desktop/interaction/PopupMenuRows.h"

// The arrange menu: its rows follow the marked
// icons' spaces in every frame; nothing while it is open.
void Tarvek::showArrangeMenu() { m_Menus[PopupMenuId::Arrange].show(); }
