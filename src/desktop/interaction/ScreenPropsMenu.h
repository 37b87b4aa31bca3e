// The screen menu of the empty desktop (language group "screenprops"): its
// row ids, its one row condition and its description for the popup menu
// frame (PopupMenuFrame.h).
//
// Rows top to bottom: new, paste (only while the icon clipboard holds an
// icon), options, selection tool, search, and one line of two cells, select
// all and, beside it, select all in view; a hit on the latter lights both.
// "new" and "options" stay lit while their sub-menu is open; while the
// change-colour menu is open nothing else reacts.
#pragma once

#include "desktop/interaction/PopupMenuFrame.h"
#include "desktop/interaction/PopupMenuRows.h"

// The menu's one row condition: the icon clipboard holds at least one icon.
constexpr int ScreenMenuClipboardHolds = 1;

PopupMenuDescription screenPropsMenu();
