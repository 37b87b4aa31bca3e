// The popup menus' rows: each menu's table (its rows with their ids, texts,
// conditions and what a click runs, and where the menu departs from the
// frame), built from the parts its rows act on.
//
// The menus part (core/menus/DesktopMenus.h) asks `menuRowTables` once per
// menu at its construction; the rows keep references to the parts (all of
// them outlive the menus) and a shared copy of the calls, and use them only
// when a row is clicked or a condition asked. Files by menu group:
// IconMenuRows.cpp (the icon menu and the size, sorting and arrange menus
// over it), ScreenMenuRows.cpp (the screen menu, the add menu, the options
// menu with the language and theme lists), ColorMenuRows.cpp,
// FileMenuRows.cpp (open-with, move/copy/link). A new command is one row in
// its menu's table (its id in interaction/PopupMenuRows.h, its text in the
// language file). Main thread only.
#pragma once

#include "desktop/interaction/PopupMenus.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DesktopCamera;
class DesktopColors;
class DesktopFiles;
class DesktopInput;
class DesktopLayout;
class DesktopMenus;
class DesktopSelection;
class DesktopShell;
class Icon;
struct IconLists;
struct SortOptions;

namespace tz2 {
class Lang;
}

// The parts the rows act on, borrowed for the menus' life (bound, not
// used, while the desktop is being constructed).
struct MenuRowParts {
    DesktopMenus& menus;
    DesktopFiles& files;
    DesktopShell& shell;
    DesktopColors& colors;
    DesktopCamera& camera;
    DesktopLayout& layout;
    // The icon list (the marked icons, the trash icon); the marking with
    // its select-all family and the queries on the marked icons.
    IconLists& items;
    DesktopSelection& selection;
    // The current sort keys the sorting menu switches.
    SortOptions& sortOptions;
    // The key shortcut's assignment, the unzip and jump placements armed.
    DesktopInput& input;
    tz2::Lang& lang;
};

// What the rows ask that no part above owns, one slot each, filled by the
// desktop; an empty slot does nothing (a question answers false).
struct MenuRowCalls {
    // A centred message of the language (`group`, `key`), for that long.
    std::function<void(const wchar_t* group, const wchar_t* key, float milliseconds)> showMessage;
    // The yes/no question at the pointer; `action` is a `YesNoAction`.
    std::function<void(const std::wstring& text, int action)> askQuestion;
    std::function<void()> showSelectionGestureMenu;
    // The marked icons take that icon's size.
    std::function<void(Icon* icon)> resizeMarkedLike;
    std::function<void(const std::vector<Icon*>& icons)> removeFromKeyShortcutGroups;
    // The current sort keys to the first marked icon's group.
    std::function<bool()> sortMarkedGroup;
    // The add menu's own items.
    std::function<void()> createJumpIcon;
    std::function<void()> createTextIcon;
    // The options' switches that redraw the icons.
    std::function<void()> refreshAllLabels;
    std::function<void()> loadAllPreviews;
    std::function<void()> unloadAllPreviews;
    // The menus filled from the other parts.
    std::function<void()> showOpenWithMenu;
    std::function<void()> showAddMenu;
    std::function<void()> askDeleteFiles;
    std::function<void()> renameFromIconPropsMenu;
    std::function<bool()> screenMenuCanPaste;
    std::function<void(int row)> removeFileType;
    // A language or theme row: `names` the menu's rows, `key` the setting,
    // `inUse` the name this run shows.
    std::function<void(const std::vector<std::wstring>& names, int row, const wchar_t* key, const std::wstring& inUse)>
        chooseSettingsListRow;
    // The language this run shows.
    std::function<std::wstring()> languageInUse;
};

// The rows' shared calls, kept alive by the rows that use them.
using MenuRowCallsRef = std::shared_ptr<const MenuRowCalls>;

// Each menu's table, by its id, for the menus part.
PopupMenus::Tables menuRowTables(const MenuRowParts& parts, MenuRowCalls calls);

// An empty slot does nothing; a question in an empty slot answers false
// (for the tables' files).
template <class Slot, class... Args>
auto runSlot(const Slot& slot, Args&&... args)
{
    using Result = decltype(slot(std::forward<Args>(args)...));
    if (!slot) return Result();
    return slot(std::forward<Args>(args)...);
}

// ---- The tables, by menu group -------------------------------------------
// IconMenuRows.cpp
PopupMenuDescription iconPropsMenuRows(const MenuRowParts& parts, const MenuRowCallsRef& calls);
PopupMenuDescription sizeMenuRows(DesktopMenus& menus);
PopupMenuDescription sortingGroupMenuRows(SortOptions& sortOptions, std::function<bool()> sortMarkedGroup);
PopupMenuDescription arrangeMenuRows(const MenuRowParts& parts, const MenuRowCallsRef& calls);
// ScreenMenuRows.cpp
PopupMenuDescription screenPropsMenuRows(const MenuRowParts& parts, const MenuRowCallsRef& calls);
PopupMenuDescription optionsMenuRows(const MenuRowParts& parts, const MenuRowCallsRef& calls);
// The language and theme menus: list rows only, row i runs `choose(i)`.
PopupMenuDescription settingsListMenuRows(std::function<void(int row)> choose);
PopupMenuDescription addMenuRows(const MenuRowParts& parts, const MenuRowCallsRef& calls);
// ColorMenuRows.cpp
PopupMenuDescription changeColorMenuRows(DesktopMenus& menus, DesktopColors& colors);
// FileMenuRows.cpp
PopupMenuDescription moveCopyPasteMenuRows(DesktopFiles& files);
PopupMenuDescription openWithMenuRows(DesktopMenus& menus, DesktopFiles& files, std::function<void()> refill);
