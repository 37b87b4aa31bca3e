// Operations that built concerns call but whose own concerns are not built yet; each does nothing here.
//
// Each moves to the file its section of Tarvek.h names when its concern is
// built (the definition there replaces the one here; the link reports a
// duplicate until this one goes).
#include "desktop/core/Tarvek.h"

// The top bar (TarvekMenus.cpp): neither button is on.
bool Tarvek::isMoveButtonOn() const { return false; }
bool Tarvek::isZoomButtonOn() const { return false; }
// The back-space edge (TarvekSpaces.cpp).
void Tarvek::updateBackSpaceEdge() {}
// Pictures and labels (TarvekIcons.cpp): the system cursor stays as it is.
void Tarvek::setSystemCursorVisible(bool) {}
// Marking and selection (TarvekSelection.cpp): no marked group.
bool Tarvek::isSingleMarkedGroupMarker() const { return false; }
bool Tarvek::isMarkedOneWholeGroup() const { return false; }
// Selection rectangles (TarvekSelection.cpp).
void Tarvek::buildSelectionRects() {}
