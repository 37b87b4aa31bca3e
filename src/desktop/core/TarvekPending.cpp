// Operations that built concerns call but whose own concerns are not built yet; each does nothing here.
//
// Each moves to the file its section of Tarvek.h names when its concern is
// built (the definition there replaces the one here; the link reports a
// duplicate until this one goes).
#include "desktop/core/Tarvek.h"

#include "desktop/items/Icon.h"

// Marking and selection (TarvekSelection.cpp): no marked group.
bool Tarvek::isSingleMarkedGroupMarker() const { return false; }
bool Tarvek::isMarkedOneWholeGroup() const { return false; }
// Selection rectangles (TarvekSelection.cpp).
void Tarvek::buildSelectionRects() {}
// Marking and selection (TarvekSelection.cpp): every mark goes.
void Tarvek::unmarkAll()
{
    m_Items.m_MarkedIcons.clear();
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) icon->setMarked(false);
    buildSelectionRects();
}

// Marking and selection (TarvekSelection.cpp).
void Tarvek::applySelectionRectangle() {}
void Tarvek::refreshGroupMarks() {}

// Spaces and arrangement (TarvekSpaces.cpp).
void Tarvek::sortMarkedIcons() {}
void Tarvek::storeMarkedSizes() {}
void Tarvek::arrangeMarkedOnLine() {}
void Tarvek::arrangeAlongStroke() {}

// Gesture overlays (TarvekGestures.cpp).
void Tarvek::trackSortingCircleMenu() {}
void Tarvek::trackDeleteGesture() {}

// The middle and right buttons (TarvekInput.cpp).
void Tarvek::onRightButtonDown(int, tz2::events::Event*) {}
void Tarvek::onMiddleButtonDown(int, tz2::events::Event*) {}
