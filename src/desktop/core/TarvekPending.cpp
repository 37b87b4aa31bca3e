// Operations that built concerns call but whose own concerns are not built yet; each does nothing here.
//
// Each moves to the file its section of Tarvek.h names when its concern is
// built (the definition there replaces the one here; the link reports a
// duplicate until this one goes).
#include "desktop/core/Tarvek.h"

// Gesture overlays (TarvekGestures.cpp).
void Tarvek::trackSortingCircleMenu() {}

// Nothing shows the sorting circle yet (TarvekGestures.cpp).
void Tarvek::hideSortingCircleMenu() { m_Gestures.m_bSortingCircleShown = false; }
