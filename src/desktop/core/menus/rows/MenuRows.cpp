// Each popup menu's table by its id: the menu groups' tables, handed the parts and calls their rows use.
#include "desktop/core/menus/rows/MenuRows.h"

#include "desktop/core/menus/DesktopMenus.h"
#include "desktop/core/shell/DesktopShell.h"

PopupMenus::Tables menuRowTables(const MenuRowParts& parts, MenuRowCalls calls)
{
    const MenuRowCallsRef shared = std::make_shared<const MenuRowCalls>(std::move(calls));
    return [parts, shared](PopupMenuId id) -> PopupMenuDescription {
        const MenuRowParts& p = parts;
        const MenuRowCallsRef& c = shared;
        switch (id) {
        case PopupMenuId::IconProps:
            return iconPropsMenuRows(p, c);
        case PopupMenuId::Size:
            return sizeMenuRows(p.menus);
        case PopupMenuId::SortingGroup:
            return sortingGroupMenuRows(p.sortOptions, [c] { return runSlot(c->sortMarkedGroup); });
        case PopupMenuId::Arrange:
            return arrangeMenuRows(p, c);
        case PopupMenuId::MoveCopyPaste:
            return moveCopyPasteMenuRows(p.files);
        case PopupMenuId::ScreenProps:
            return screenPropsMenuRows(p, c);
        case PopupMenuId::ChangeColor:
            return changeColorMenuRows(p.menus, p.colors);
        case PopupMenuId::Options:
            return optionsMenuRows(p, c);
        case PopupMenuId::Language:
            return settingsListMenuRows([menus = &p.menus, c](int row) {
                runSlot(c->chooseSettingsListRow, menus->context().m_SettingsMenus.m_LanguageNames, row, L"language",
                        runSlot(c->languageInUse));
            });
        case PopupMenuId::Theme:
            return settingsListMenuRows([menus = &p.menus, shell = &p.shell, c](int row) {
                runSlot(c->chooseSettingsListRow, menus->context().m_SettingsMenus.m_ThemeNames, row, L"themedirectory",
                        shell->settings().m_ThemeDirectory);
            });
        case PopupMenuId::Add:
            return addMenuRows(p, c);
        case PopupMenuId::OpenWith:
            return openWithMenuRows(p.menus, p.files, [c] { runSlot(c->showOpenWithMenu); });
        case PopupMenuId::Count:
            break;
        }
        return PopupMenuDescription();
    };
}
