// The screen menu's rows and those of the add and options menus that open over it, with the options' language and theme lists.
#include "desktop/core/menus/rows/MenuRows.h"

#include "desktop/base/DesktopSettings.h"
#include "desktop/core/FileTemplates.h"
#include "desktop/core/files/DesktopFiles.h"
#include "desktop/core/menus/DesktopMenus.h"
#include "desktop/core/gestures/DesktopGestures.h"
#include "desktop/core/icons/DesktopIcons.h"
#include "desktop/core/scene/DesktopScene.h"
#include "desktop/core/selection/DesktopSelection.h"
#include "desktop/core/shell/DesktopShell.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/interaction/PopupMenuTable.h"

#include <limits>

namespace {

using Id = PopupMenuId;
using W = PopupMenuCellWidth;

} // namespace

// ---- The screen menu of the empty desktop -----------------------------------

// New, paste (only while the icon clipboard holds an icon), options, the
// selection tool, search, and one line of two cells, select all and, beside
// it, select all in view (a hit on the latter lights both). New and options
// open their sub-menus and keep it open, lit while the sub-menu is; while
// the change-colour menu is open nothing else reacts. Refused while it opens
// or is open: no refresh in place.
PopupMenuDescription screenPropsMenuRows(MenuRows& rows)
{
    const MenuRowParts& p = rows.parts();
    MenuRows* const r = &rows;
    PopupMenuTable t(L"screenprops");
    const std::vector<Id> closes = {Id::ScreenProps};
    t.row(ScreenRowNew, L"new").runs([r] { r->showAddMenu(); });
    // Asked at the show (the menu's height) and in every frame (the rows
    // shown).
    t.row(ScreenRowPaste, L"paste")
        .when([r] { return r->screenMenuCanPaste(); })
        .runs([p] { p.files.pasteIcons(false); })
        .closes(closes);
    t.row(ScreenRowOptions, L"options").runs([p] { p.menus.showOptionsMenu(); });
    t.row(ScreenRowSelectionTool, L"selectionmode").runs([p] { p.gestures.showSelectionGestureMenu(); }).closes(closes);
    t.row(ScreenRowSearch, L"search").runs([p] { p.shell.openSearchDialog(); }).closes(closes);
    t.row(ScreenRowSelectAll, L"selectall").width(W::Own).runs([p] { p.selection.selectAll(); }).closes(closes);
    t.cell(ScreenRowSelectAllInView, L"inscreen")
        .width(W::Rest)
        .partner(ScreenRowSelectAll)
        .runs([p] { p.selection.selectAllInView(); })
        .closes(closes);
    PopupMenuDescription& d = t.description();
    d.hitOrder = {ScreenRowNew,    ScreenRowOptions,   ScreenRowPaste,          ScreenRowSelectionTool,
                  ScreenRowSearch, ScreenRowSelectAll, ScreenRowSelectAllInView};
    d.referenceRowId = ScreenRowNew;
    d.anchorOffset = 27;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.reshow = PopupMenuReshow::Ignore;
    d.locks = {{Id::Add, ScreenRowNew}, {Id::Options, ScreenRowOptions}, {Id::ChangeColor, -1}};
    return t.take();
}

// ---- The options, language and theme menus ----------------------------------

// The program's settings: four switches of [graphics] with a check marker
// each, the start-up shortcut with its marker, and rows that open the
// colour, language and theme menus, the font dialog and the update check.
// The markers follow their conditions at every hit test and hide while their
// row is hovered; while a sub-menu is open the row that opened it stays lit.
PopupMenuDescription optionsMenuRows(MenuRows& rows)
{
    const MenuRowParts& p = rows.parts();
    PopupMenuTable t(L"options");
    const std::vector<Id> closing = {Id::Options, Id::ScreenProps};
    DesktopShell& shell = p.shell;
    DesktopMenus& menus = p.menus;
    // A switch row: its marker shows the switch, a click inverts it, writes
    // its key and saves config.ini, then runs `after`.
    auto graphicsSwitch = [&shell, &t](int id, const wchar_t* text, bool DesktopSettings::*member,
                                       std::function<void()> after) {
        t.row(id, text).marker([&shell, member] { return shell.settings().*member; }).runs([&shell, member, after] {
            shell.toggleGraphicsSwitch(member);
            if (after) after();
        });
    };
    t.row(OptionsRowColor, L"color").runs([&menus] { menus.showChangeColorMenu(false); });
    t.row(OptionsRowFont, L"font").runs([&shell] { shell.chooseFont(); }).closes(closing);
    t.row(OptionsRowLanguage, L"language").runs([&menus] { menus.showLanguageMenu(); });
    t.row(OptionsRowTheme, L"theme").runs([&menus] { menus.showThemeMenu(); });
    // Asked of the file system at every hit test: a shortcut deleted outside
    // loses its marker while the menu is open.
    t.row(OptionsRowStartup, L"startatstartup").marker([&shell] { return shell.hasStartupShortcut(); }).runs([&shell] {
        shell.setStartupShortcut(!shell.hasStartupShortcut());
    });
    graphicsSwitch(OptionsRowFileExt, L"showfileext", &DesktopSettings::m_bShowExt,
                   [p] { p.icons.refreshAllLabels(); });
    graphicsSwitch(OptionsRowPicPreview, L"showpicprev", &DesktopSettings::m_bShowPicPreview, [&shell, p] {
        if (shell.settings().m_bShowPicPreview)
            p.icons.loadAllPreviews();
        else
            p.icons.unloadAllPreviews();
    });
    graphicsSwitch(OptionsRowSelRect, L"showselrect", &DesktopSettings::m_bShowSelRect, nullptr);
    graphicsSwitch(OptionsRowHelp, L"showhelp", &DesktopSettings::m_bShowHelp, nullptr);
    t.row(OptionsRowCheckUpdates, L"checkupdates").runs([&shell] { shell.checkForUpdatesFromMenu(); }).closes(closing);
    PopupMenuDescription& d = t.description();
    d.referenceRowId = OptionsRowColor;
    d.anchorOffset = 27;
    d.reshow = PopupMenuReshow::Ignore;
    d.locks = {{Id::Language, OptionsRowLanguage}, {Id::ChangeColor, OptionsRowColor}, {Id::Theme, OptionsRowTheme}};
    d.markersHideWhileHovered = true;
    return t.take();
}

// List rows only, ids from `SettingsRowFirst`, their texts the names
// themselves.
PopupMenuDescription settingsListMenuRows(std::function<void(int row)> choose)
{
    PopupMenuTable t(nullptr);
    t.list(SettingsRowFirst, std::numeric_limits<int>::max()).runs(std::move(choose));
    PopupMenuDescription& d = t.description();
    d.anchorOffset = 27;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    return t.take();
}

// ---- The add menu -----------------------------------------------------------

// Four rows, the file types (each with its remove mark at twice its width),
// "other"; hit tested in every frame. "directory", "link", "jumper", "note"
// and a file type close it with the screen menu (a layout change); "other"
// opens the Add Filetype dialog and a remove mark removes its type, both
// leaving it open.
PopupMenuDescription addMenuRows(MenuRows& rows)
{
    const MenuRowParts& p = rows.parts();
    MenuRows* const r = &rows;
    PopupMenuTable t(L"add");
    const std::vector<Id> closes = {Id::Add, Id::ScreenProps};
    DesktopFiles& files = p.files;
    t.row(AddRowDirectory, L"directory").runs([&files] { files.newFolder(); }).closes(closes).changesLayout();
    t.row(AddRowLink, L"link").runs([&files] { files.newLink(); }).closes(closes).changesLayout();
    t.row(AddRowJumper, L"jumper").runs([p] { p.scene.createJumpIcon(); }).closes(closes).changesLayout();
    t.row(AddRowNote, L"note").runs([p] { p.scene.createTextIcon(); }).closes(closes).changesLayout();
    t.row(AddRowOther, L"other").runs([p] { p.shell.openAddFileTypeDialog(); });
    // A row past the list (the file changed under the menu) makes nothing
    // but closes the menu like the others.
    t.list(AddRowFileTypes, AddRowLastFileType)
        .before(AddRowOther)
        .runs([&files](int index) { files.newFile(index); })
        .closes(closes)
        .changesLayout();
    t.removeMarks(AddRowRemoveFileType, AddRowRemoveFileType + kFileTemplateSlots - 1, L" x ", 2.0f)
        .runs([r](int index) {
            r->removeFileType(index);
            r->showAddMenu();
        });
    PopupMenuDescription& d = t.description();
    d.hitOrder = {AddRowJumper, AddRowNote, AddRowOther, AddRowDirectory, AddRowLink};
    d.referenceRowId = AddRowNote;
    d.anchorOffset = 27;
    d.shadowAlpha = 180;
    return t.take();
}
