// The popup menus' rows and the shows that fill menus from the other parts:
// each menu's table (its rows with their ids, texts, conditions and what a
// click runs, and where the menu departs from the frame), built from the
// parts its rows act on.
//
// The menus part (core/menus/DesktopMenus.h) owns the rows and asks `table`
// once per menu at its construction; the rows keep references to the parts
// (all of them outlive the menus) and use them only when a row is clicked,
// a condition asked or a menu shown. Files by menu group: IconMenuRows.cpp
// (the icon menu and the size, sorting and arrange menus over it),
// ScreenMenuRows.cpp (the screen menu, the add menu, the options menu with
// the language and theme lists), ColorMenuRows.cpp, FileMenuRows.cpp
// (open-with, move/copy/link); the shows in MenuShows.cpp. A new command is
// one row in its menu's table (its id in interaction/PopupMenuRows.h, its
// text in the language file). Main thread only.
#pragma once

#include "desktop/interaction/PopupMenus.h"
#include "fund/math/Vector2.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

class DesktopCamera;
class DesktopColors;
class DesktopFiles;
class DesktopGestures;
class DesktopIcons;
class DesktopInput;
class DesktopLayout;
class DesktopMenus;
class DesktopScene;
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
    // The questions (delete, empty the bin) and the selection gesture menu.
    DesktopGestures& gestures;
    // The options' switches that redraw the icons' labels and previews.
    DesktopIcons& icons;
    // The add menu's own items (a jump location, a note).
    DesktopScene& scene;
};

// What the rows and shows ask that no part above owns, one slot each,
// filled by the desktop; an empty slot does nothing (a question answers
// false).
// The standard open dialog for a picture ("Jpg"): true with the chosen
// path (MenuShows.cpp).
bool showPictureDialog(std::wstring& path);

struct MenuRowCalls {
    // A centred message of the language (`group`, `key`), for that long.
    std::function<void(const wchar_t* group, const wchar_t* key, float milliseconds)> showMessage;
    // The pointer (normalized) new items go by; the system cursor shown.
    std::function<tz2::Vector2Float()> pointer;
    std::function<void(bool visible)> setSystemCursorVisible;
    // The open dialog for a picture ("Jpg"), the standard one until a test
    // puts its own in: true with `path` when one was chosen.
    std::function<bool(std::wstring& path)> choosePictureFile = &showPictureDialog;
    // A test's own refresh of the add menu after a file type was added,
    // true when it ran (else the open add menu is refreshed).
    std::function<bool()> reopenAddMenu;
    // The language this run shows; the program ended and started again.
    std::function<std::wstring()> languageInUse;
    std::function<void()> quitAndRestart;
};

// The menus' rows and the shows that fill menus from the other parts, on
// those parts and the calls; owned by the menus part, which asks `table`
// once per menu.
class MenuRows {
public:
    MenuRows(const MenuRowParts& parts, MenuRowCalls calls);
    MenuRows(const MenuRows&) = delete;
    MenuRows& operator=(const MenuRows&) = delete;

    const MenuRowParts& parts() const { return m_Parts; }
    const MenuRowCalls& calls() const { return m_Calls; }
    MenuRowCalls& calls() { return m_Calls; }
    // Each menu's table (MenuRows.cpp, the groups' files).
    PopupMenuDescription table(PopupMenuId id);

    // ---- The shows (MenuShows.cpp) ---------------------------------------
    // The icon menu for the marked icons and the menu icon (nothing while
    // it is open or just closed by the press).
    void showIconPropsMenu();
    // The screen menu of the empty desktop (nothing while it is open or
    // just closed by the press).
    void showScreenPropsMenu();
    // The add menu with the file types of configaddfiles.ini between
    // "note" and "other"; nothing when the file fails to load.
    void showAddMenu();
    // The programs stored for the one marked icon's extension, refreshing
    // an open menu in place; nothing with no or several marked icons.
    void showOpenWithMenu();
    // After a right-button drop; however it closes, the drop is let go.
    void showMoveCopyPasteMenu();
    // The rename dialog for the first marked icon.
    void renameFromIconPropsMenu();
    void renameFromScreenMenu();
    // The open dialog for a picture; once one is chosen the menu icon
    // shows its own picture at full size.
    void choosePicture();
    // The delete question for the marked icons' files (nothing when none
    // may be deleted).
    void askDeleteFiles();
    // The screen menu's paste row shows: the icon clipboard holds an icon.
    bool screenMenuCanPaste() const;
    // A language or theme row: `names` the menu's rows, `key` the setting
    // of [graphics], `inUse` the name this run shows.
    void chooseSettingsListRow(const std::vector<std::wstring>& names, int row, const wchar_t* key,
                               const std::wstring& inUse);
    // The add menu's file types removed (row `row`) and added.
    void removeFileType(int row);
    bool addNewFileTemplate(const std::wstring& name, const std::wstring& extension);

private:
    MenuRowParts m_Parts;
    MenuRowCalls m_Calls;
};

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
PopupMenuDescription iconPropsMenuRows(MenuRows& rows);
PopupMenuDescription sizeMenuRows(DesktopMenus& menus);
PopupMenuDescription sortingGroupMenuRows(SortOptions& sortOptions, std::function<bool()> sortMarkedGroup);
PopupMenuDescription arrangeMenuRows(MenuRows& rows);
// ScreenMenuRows.cpp
PopupMenuDescription screenPropsMenuRows(MenuRows& rows);
PopupMenuDescription optionsMenuRows(MenuRows& rows);
// The language and theme menus: list rows only, row i runs `choose(i)`.
PopupMenuDescription settingsListMenuRows(std::function<void(int row)> choose);
PopupMenuDescription addMenuRows(MenuRows& rows);
// ColorMenuRows.cpp
PopupMenuDescription changeColorMenuRows(DesktopMenus& menus, DesktopColors& colors);
// FileMenuRows.cpp
PopupMenuDescription moveCopyPasteMenuRows(DesktopFiles& files);
PopupMenuDescription openWithMenuRows(DesktopMenus& menus, DesktopFiles& files, std::function<void()> refill);
