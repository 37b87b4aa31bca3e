// The change-colour menu's table: a grid of colour labels and their variant
// cells, in the settings' (general) or the marked icons' (icon) mode.
//
// Each line begins with a label ("icon" for the icon colour) followed by
// its "over" and "marked" cells, every cell as wide as its text; a line that
// refines another begins where that line's label ends. Top to bottom (G:
// general mode only): background, disabled (G); menu, over, marked (G);
// text, over, marked under "menu" (G); icon, over, marked; highlight, over,
// marked under "icon"; text, over, marked under "icon"; highlight, over,
// marked under that text; group, over, marked under "icon" (G); selection,
// marked (G); reset. A hit lights the cell and its ancestors (the labels it
// refines, nearest first) with up to four bars. The ids are those of the
// colour table's change-colour column (ColorScheme.h), and 4 for the reset.
// Never refreshed in place; hit test and animation flag in animated frames
// only; 27 px from the pointer.
#pragma once

#include "desktop/interaction/PopupMenuFrame.h"
#include "desktop/interaction/PopupMenuRows.h"

// The one condition: rows shown in general mode only.
enum ChangeColorMenuCondition : int { ChangeColorGeneralMode = 1 };

PopupMenuDescription changeColorMenuDescription();
