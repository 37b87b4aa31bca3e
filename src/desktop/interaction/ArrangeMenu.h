// The arrange menu's table: the moves of the marked icons between the three
// spaces, each row shown only while it would change something.
//
// Rows top to bottom: "bringtofront" (2) while not every marked icon is in
// the screen space, "movetomiddle" (3) while some marked icon is outside the
// desktop space, "sendtoback" (1) while not every marked icon is in the back
// space; the hit test tries 1, 2, 3. The menu is as wide as the widest shown
// row, with room for "bringtofront" even while that row is hidden. It is
// never refreshed in place, hit-tests in animated frames only and hangs 26 px
// from the pointer. The application answers the conditions from the marked
// icons, anew in every frame.
#pragma once

#include "desktop/interaction/PopupMenuFrame.h"
#include "desktop/interaction/PopupMenuRows.h"

enum ArrangeMenuCondition : int {
    ArrangeNotAllInScreenSpace = 1,
    ArrangeNotAllInDesktopSpace,
    ArrangeNotAllInBackSpace,
};

PopupMenuDescription arrangeMenuDescription();
