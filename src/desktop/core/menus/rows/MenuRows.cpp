// Each popup menu's table by its id: the menu groups' tables, on the parts and calls the rows were given.
#include "desktop/core/menus/rows/MenuRows.h"

#include "desktop/core/menus/DesktopMenus.h"
#include "desktop/core/selection/DesktopSelection.h"
#include "desktop/core/shell/DesktopShell.h"

// Picks the builder for a menu id and hands it either single parts or this whole object, so the
// returned rows act on live parts when clicked. Several rows hold `this`, so the object must stay
// at its address as long as the tables are used.
MenuRows::MenuRows(const MenuRowParts& parts, MenuRowCalls calls) : m_Parts(parts), m_Calls(std::move(calls)) {}

PopupMenuDescription MenuRows::table(PopupMenuId id)
{
    const MenuRowParts& p = m_Parts;
    switch (id) {
    case PopupMenuId::IconProps:
        return iconPropsMenuRows(*this);
    case PopupMenuId::Size:
        return sizeMenuRows(p.menus);
    case PopupMenuId::SortingGroup:
        // Capturing `p` by value copies the struct of references, so the callback outlives this
        // call; it runs after a row has switched the sort keys.
        return sortingGroupMenuRows(p.sortOptions, [p] { return p.selection.sortMarkedGroup(); });
    case PopupMenuId::Arrange:
        return arrangeMenuRows(*this);
    case PopupMenuId::MoveCopyPaste:
        return moveCopyPasteMenuRows(p.files);
    case PopupMenuId::ScreenProps:
        return screenPropsMenuRows(*this);
    case PopupMenuId::ChangeColor:
        return changeColorMenuRows(p.menus, p.colors);
    case PopupMenuId::Options:
        return optionsMenuRows(*this);
    case PopupMenuId::Language:
        return settingsListMenuRows([this](int row) {
            // Names and the language in use are read at the click, not when the table is built.
            // With an empty slot the latter is an empty string, so any non-empty name leads to the
            // restart question.
            chooseSettingsListRow(m_Parts.menus.context().m_SettingsMenus.m_LanguageNames, row, L"language",
                                  runSlot(m_Calls.languageInUse));
        });
    case PopupMenuId::Theme:
        return settingsListMenuRows([this](int row) {
            chooseSettingsListRow(m_Parts.menus.context().m_SettingsMenus.m_ThemeNames, row, L"themedirectory",
                                  m_Parts.shell.settings().m_ThemeDirectory);
        });
    case PopupMenuId::Add:
        return addMenuRows(*this);
    case PopupMenuId::OpenWith:
        // After a remove mark's click this lists the programs again, so the row indexes match the
        // shortened list.
        return openWithMenuRows(p.menus, p.files, [this] { showOpenWithMenu(); });
    case PopupMenuId::Count:
        break;
    }
    return PopupMenuDescription();
}
