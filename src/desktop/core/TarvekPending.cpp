// Operations that built concerns call but whose own concerns are not built yet; each does nothing here.
//
// Each moves to the file its section of Tarvek.h names when its concern is
// built (the definition there replaces the one here; the link reports a
// duplicate until this one goes).
#include "desktop/core/Tarvek.h"

// Gesture overlays (TarvekGestures.cpp).
void Tarvek::trackSortingCircleMenu() {}
void Tarvek::trackDeleteGesture() {}

// The middle and right buttons (TarvekInput.cpp).
void Tarvek::onRightButtonDown(int, tz2::events::Event*) {}
void Tarvek::onMiddleButtonDown(int, tz2::events::Event*) {}
