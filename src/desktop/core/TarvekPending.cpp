// Operations the gesture menus and the question call whose concerns are not built yet; each does nothing here.
//
// Each moves to the file its section of Tarvek.h names when its concern is
// built (the definition there replaces the one here; the link reports a
// duplicate until this one goes).
#include "desktop/core/Tarvek.h"

// Icons and groups (TarvekIcons.cpp).
void Tarvek::ungroupMarked(bool) {}
