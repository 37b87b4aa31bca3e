// What a middle or right press closes of the popup menus: one level of each
// family, as one table of steps over the menu registry (PopupMenuState.h),
// and the press flags each closing sets.
//
// The steps run in order. Each closes the first of its menus that is
// opening or open (its closing fade starts) and then sets that menu's
// flags; a step is skipped when one of the earlier steps it names closed a
// menu; a step's own cleared flags are cleared as it comes, whether it
// closes, finds nothing or is skipped. So a sub-menu closes before its
// parent, one press closes one level, and the flags tell the press's
// release that it is no click and must not open again the menu it closed.
//
// The table:
// 1. the change-colour menu, a level of its own;
// 2. unless 1 closed: the first open of the language, theme, options and
//    add menus;
// 3. unless 1 or 2 closed: the screen menu;
// 4. unless 1 closed: the first open of the size, arrange, move-copy-link,
//    sorting and open-with menus;
// 5. unless 1 or 4 closed: the icon menu.
// Main thread only.
#pragma once

#include "desktop/interaction/PopupMenuState.h"

#include <vector>

class PopupMenus;

// The press's flags (`InteractionState`'s members of the same names), as
// bits.
enum PopupMenuPressFlag : unsigned {
    PressMiddleDragged = 1u << 0,         // the middle press is no click
    PressRightDragged = 1u << 1,          // the right press is no click
    PressIconPropsJustClosed = 1u << 2,   // the release must not open the icon menu
    PressScreenPropsJustClosed = 1u << 3, // nor the screen menu
};

struct PopupMenuCloseChoice {
    PopupMenuId menu;
    unsigned sets; // flags set when this menu is the one closed
};

struct PopupMenuCloseStep {
    // Tried in order: the first opening or open one closes.
    std::vector<PopupMenuCloseChoice> menus;
    // Cleared as the step comes, before it closes anything.
    unsigned clears = 0;
    // Bit i: skipped when step i closed a menu.
    unsigned skippedAfter = 0;
};

// The five steps, in order.
const std::vector<PopupMenuCloseStep>& popupMenuCloseSteps();

struct PopupMenuPress {
    unsigned flags = 0;              // the press flags after the steps
    std::vector<PopupMenuId> closed; // the menus closed, in step order
};

// Runs the steps on the menus, starting from the press flags `flags`.
PopupMenuPress closePopupMenuLevel(PopupMenus& menus, unsigned flags);
