// The twelve popup menus' tables: each row's id, text, condition and what a click on it runs, and where each menu departs from the frame.
//
// This is the glue between the generic menu frame (interaction/PopupMenuFrame.h)
// and the application: every row calls back into `Tarvek` from here, so the
// frame knows nothing of what a row does. The row ids are named in
// interaction/PopupMenuRows.h. `PopupMenus` asks each table once, when the
// application is constructed; the conditions are asked whenever the frame
// asks them (at a show and in every frame of a visible menu).
#include "desktop/core/Tarvek.h"

#include "desktop/core/FileTemplates.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/interaction/PopupMenuTable.h"
#include "desktop/interaction/SortingRows.h"
#include "desktop/items/Icon.h"

#include <limits>

namespace {

using Id = PopupMenuId;
using W = PopupMenuCellWidth;
using Condition = PopupMenuTable::Condition;

// The language and theme menus: list rows only, ids from
// `SettingsRowFirst`, their texts the names themselves; a row runs `choose`
// with its index.
PopupMenuDescription settingsListTable(std::function<void(int index)> choose)
{
    PopupMenuTable t(nullptr);
    t.list(SettingsRowFirst, std::numeric_limits<int>::max()).runs(std::move(choose));
    PopupMenuDescription& d = t.description();
    d.anchorOffset = 27;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    return t.take();
}

} // namespace

// Each menu's table (TarvekMenuRows.cpp): its rows, each with its id,
// text, condition and what a click on it runs, and the menu's departures
// from the frame; asked once per menu by `m_Menus`.
PopupMenuDescription Tarvek::menuTable(PopupMenuId id)
{
    switch (id) {
#define TARVEK_POPUP_MENU_TABLE(Name) \
    case Id::Name:                    \
        return tableOf##Name##Menu();
        ORVIDE_POPUP_MENUS(TARVEK_POPUP_MENU_TABLE)
#undef TARVEK_POPUP_MENU_TABLE
    case Id::Count:
        break;
    }
    return PopupMenuDescription();
}

// ---- The icon context menu --------------------------------------------------

// Lines of cells; which rows show comes from the conditions evaluated from
// the marked icons (IconMenuConditions.h) at the show and in every frame. A
// row that opens a further menu keeps this one open; rename, delete, cut,
// copy and open are the release's handled click.
PopupMenuDescription Tarvek::tableOfIconPropsMenu()
{
    PopupMenuTable t(L"iconprops");
    auto holds = [this](IconMenuCondition condition) -> Condition {
        return [this, condition] { return m_Menus.context().m_IconMenuConditions.holds(condition); };
    };
    const Condition normal = holds(IconMenuNormal);
    const Condition pictureTools = holds(IconMenuPictureTools);
    const std::vector<Id> closes = {Id::IconProps};

    t.row(IconRowOpen, L"open")
        .when(normal)
        .width(W::Own)
        .runs([this] { m_Files.openMarkedFiles(false); })
        .closes(closes)
        .handlesClick();
    // The open-with menu opens beside this one, which stays open.
    t.cell(IconRowOpenWith, L"with").when(holds(IconMenuWith)).width(W::Rest).partner(IconRowOpen).runs([this] {
        showOpenWithMenu();
    });
    t.row(IconRowRename, L"rename")
        .when(normal)
        .runs([this] { renameFromIconPropsMenu(); })
        .closes(closes)
        .handlesClick();
    t.row(IconRowCut, L"cut")
        .when(normal)
        .width(W::Own)
        .runs([this] { m_Files.cutIcons(); })
        .closes(closes)
        .handlesClick();
    t.cell(IconRowCopy, L"copy")
        .when(normal)
        .width(W::Own)
        .runs([this] { m_Files.copyIcons(); })
        .closes(closes)
        .handlesClick();
    t.cell(IconRowDelete, L"delete")
        .when(normal)
        .width(W::Rest)
        .runs([this] { askDeleteFiles(); })
        .closes(closes)
        .handlesClick();
    t.row(IconRowKeyShortcut, L"keyshortcut")
        .width(W::Rest)
        .runs([this] { m_Input.keys().armShortcutAssignment(); })
        .closes(closes);
    t.cell(IconRowRemoveKeyShortcuts, L"delkeyshortcut")
        .when(holds(IconMenuKeys))
        .width(W::Multiple, 2.0f)
        .widerWhile(holds(IconMenuMarker), 3.0f)
        .runs([this] {
            for (Icon* icon : m_Items.m_MarkedIcons)
                if (icon) icon->clearKeyShortcuts();
            removeFromKeyShortcutGroups(m_Items.m_MarkedIcons);
        })
        .closes(closes)
        .changesLayout();
    t.row(IconRowUnzip, L"unzip")
        .when(holds(IconMenuZip))
        .runs([this] {
            if (m_Menus.context().m_pMenuIcon) m_Input.mouse().armUnzip();
        })
        .closes(closes);
    t.row(IconRowJumpLocation, L"setjumploc")
        .when(holds(IconMenuJumper))
        .runs([this] {
            if (m_Menus.context().m_pMenuIcon) m_Input.mouse().armJumpPlacement(*m_Menus.context().m_pMenuIcon);
        })
        .closes(closes);
    t.row(IconRowColor, L"color").when(normal).runs([this] { m_Menus.showChangeColorMenu(true); });
    // The size and sorting menus open over this one, which stays open.
    t.row(IconRowSize, L"size").when(pictureTools).width(W::Own).keepOwnAlone().runs([this] {
        m_Menus.showSizeMenu();
    });
    t.row(IconRowFadeIn, L"fadein")
        .when(pictureTools)
        .width(W::Own)
        .runs([this] {
            if (m_Menus.context().m_pMenuIcon) m_Menus.context().m_pMenuIcon->setFadeInWidthToCurrent();
        })
        .closes(closes)
        .changesLayout();
    t.cell(IconRowNoFadeIn, L"fadeindelete")
        .when(holds(IconMenuFadeInDelete))
        .width(W::Rest)
        .runs([this] {
            if (m_Menus.context().m_pMenuIcon) m_Menus.context().m_pMenuIcon->clearFadeInWidth();
        })
        .closes(closes)
        .changesLayout();
    t.row(IconRowSameSize, L"tosamesize")
        .when(holds(IconMenuSeveral))
        .runs([this] {
            if (m_Menus.context().m_pMenuIcon) resizeMarkedLike(m_Menus.context().m_pMenuIcon);
        })
        .closes(closes)
        .changesLayout();
    t.row(IconRowSelectSameSize, L"selectallsamesize")
        .width(W::Own)
        .runs([this] { m_Selection.selectAllSameSize(); })
        .closes(closes);
    t.cell(IconRowSelectSameSizeInView, L"inscreen")
        .width(W::Rest)
        .partner(IconRowSelectSameSize)
        .runs([this] { m_Selection.selectAllSameSizeInView(); })
        .closes(closes);
    t.row(IconRowArrange, L"arrange").when(normal).runs([this] { m_Menus.showArrangeMenu(); });
    t.row(IconRowSort, L"sort").when(holds(IconMenuSortShown)).runs([this] { m_Menus.showSortingGroupMenu(); });
    // Refresh does nothing; its click only closes the menu.
    t.row(IconRowRefresh, L"refresh")
        .when(pictureTools)
        .placeWhile(holds(IconMenuSingleBackSpace))
        .runs([] {})
        .closes(closes);
    // Emptying the bin loses its files for good: it asks first.
    t.row(IconRowEmptyTrash, L"emptytrash")
        .when(holds(IconMenuTrash))
        .runs([this] {
            m_Lang.selectGroup(L"info");
            showYesNoQuestion(m_Lang.getText(L"emptybinquest"), YesNoEmptyRecycleBin);
        })
        .closes(closes)
        .handlesClick();
    t.row(IconRowProperties, L"properties").when(normal).runs([this] { m_Files.showFileProperties(); }).closes(closes);

    PopupMenuDescription& d = t.description();
    d.hitOrder = {IconRowColor,        IconRowRename,         IconRowDelete,
                  IconRowCut,          IconRowCopy,           IconRowOpen,
                  IconRowOpenWith,     IconRowKeyShortcut,    IconRowRemoveKeyShortcuts,
                  IconRowSameSize,     IconRowSelectSameSize, IconRowSelectSameSizeInView,
                  IconRowArrange,      IconRowSort,           IconRowProperties,
                  IconRowJumpLocation, IconRowRefresh,        IconRowEmptyTrash,
                  IconRowSize,         IconRowUnzip,          IconRowFadeIn,
                  IconRowNoFadeIn};
    d.referenceRowId = IconRowColor;
    d.anchorOffset = 27;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.locks = {
        {Id::ChangeColor, IconRowColor}, {Id::OpenWith, IconRowOpenWith}, {Id::Arrange, -1}, {Id::SortingGroup, -1}};
    d.refreshConditions = [this] {
        m_Menus.context().evaluateIconMenuConditions(m_Items.m_MarkedIcons, m_Items.m_pTrashIcon,
                                                     m_Camera.spaces().m_bBackSpaceMode);
    };
    return t.take();
}

// ---- The size and sorting menus ---------------------------------------------

// The size menu of a back-space picture: both rows act on the icon the icon
// menu was opened for (only a picture in the back space changes) and close
// the size menu with the icon menu.
PopupMenuDescription Tarvek::tableOfSizeMenu()
{
    PopupMenuTable t(L"size");
    const std::vector<Id> closes = {Id::Size, Id::IconProps};
    t.row(SizeRowToScreen, L"toscreensize")
        .runs([this] {
            if (m_Menus.context().m_pMenuIcon) m_Menus.context().m_pMenuIcon->stretchToScreen();
        })
        .closes(closes)
        .changesLayout();
    t.row(SizeRowToImage, L"toimagesize")
        .runs([this] {
            if (m_Menus.context().m_pMenuIcon) m_Menus.context().m_pMenuIcon->restoreImageAspect();
        })
        .closes(closes)
        .changesLayout();
    PopupMenuDescription& d = t.description();
    d.referenceRowId = SizeRowToScreen;
    d.anchorOffset = 26;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.reshow = PopupMenuReshow::Ignore;
    return t.take();
}

// The sorting menu of a group: the five keys, then the direction. Each
// row's check marker shows while its key is on; the direction's lies over
// "ascended" or "descended", whichever holds. Every row switches the current
// keys, the first marked icon's group takes them, and the menu stays open.
PopupMenuDescription Tarvek::tableOfSortingGroupMenu()
{
    PopupMenuTable t(L"sortinggroup");
    auto row = [this, &t](SortingMenuRow id, const wchar_t* key) {
        t.row(id, key).marker([this, id] { return isSortRowOn(m_SortOptions, id); }).runs([this, id] {
            switchSortRow(m_SortOptions, id);
            sortMarkedGroup();
        });
    };
    row(SortByName, L"name");
    row(SortByDate, L"date");
    row(SortByType, L"type");
    row(SortBySize, L"size");
    row(SortByDepth, L"depth");
    row(SortAscending, L"ascended");
    row(SortDescending, L"descended");
    PopupMenuDescription& d = t.description();
    d.hitOrder = {SortByName, SortByType, SortByDate, SortBySize, SortByDepth, SortAscending, SortDescending};
    d.referenceRowId = SortByName;
    d.anchorOffset = 27;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.reshow = PopupMenuReshow::Ignore;
    return t.take();
}

// ---- The arrange menu -------------------------------------------------------

// The moves of the marked icons between the three spaces, each row shown
// only while it would change something (asked anew in every frame: a move
// shows at once, also while the menu fades out). The menu is as wide as the
// widest shown row, with room for "bringtofront" even while that row is
// hidden. A move closes the menu with the icon menu it came from; the
// refusal leaves both open.
PopupMenuDescription Tarvek::tableOfArrangeMenu()
{
    PopupMenuTable t(L"arrange");
    auto moved = [this] {
        m_Menus.closeArrangeMenu();
        m_Menus.closeIconPropsMenu();
        m_Layout.markLayoutChanged();
    };
    t.row(ArrangeRowBringToFront, L"bringtofront")
        .when([this] { return !m_Selection.areMarkedAllInScreenSpace(); })
        .measuredWhenHidden()
        .runs([this, moved] {
            m_Camera.moveMarkedKeepingThemApart([this] { m_Camera.setMarkedInScreenSpace(true); });
            moved();
        });
    t.row(ArrangeRowMoveToMiddle, L"movetomiddle")
        .when([this] { return !m_Selection.areMarkedInDesktopSpace(); })
        .runs([this, moved] {
            m_Camera.moveMarkedKeepingThemApart([this] { m_Camera.moveMarkedToDesktopSpace(); });
            moved();
        });
    t.row(ArrangeRowSendToBack, L"sendtoback")
        .when([this] { return !m_Selection.areMarkedAllInBackSpace(); })
        .runs([this, moved] {
            if (m_Items.m_MarkedIcons.empty()) return;
            // Only pictures and notes stand in the back space.
            if (!m_Selection.areMarkedAllPictures()) {
                m_Frame.overlays().showCentredMessage(L"textcenter", L"onlybmps", 2000.0f);
                return;
            }
            m_Camera.setMarkedInBackSpace(true);
            moved();
        });
    PopupMenuDescription& d = t.description();
    d.hitOrder = {ArrangeRowSendToBack, ArrangeRowBringToFront, ArrangeRowMoveToMiddle};
    d.referenceRowId = ArrangeRowSendToBack;
    d.anchorOffset = 26;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.reshow = PopupMenuReshow::Ignore;
    return t.take();
}

// ---- The move, copy or link menu --------------------------------------------

// After a right-button drop: three rows, hit tested only while it animates
// (and on pointer moves), opened once and not refreshed while open. Each row
// closes the menu and changes the layout; the new icons come at the drop
// point (the links around the pointer).
PopupMenuDescription Tarvek::tableOfMoveCopyPasteMenu()
{
    PopupMenuTable t(L"movecopypaste");
    const std::vector<Id> closes = {Id::MoveCopyPaste};
    t.row(DropRowMove, L"move").runs([this] { m_Files.importDroppedFiles(false); }).closes(closes).changesLayout();
    t.row(DropRowCopy, L"copy").runs([this] { m_Files.importDroppedFiles(true); }).closes(closes).changesLayout();
    t.row(DropRowLink, L"link").runs([this] { m_Files.linkDroppedFiles(); }).closes(closes).changesLayout();
    PopupMenuDescription& d = t.description();
    d.hitOrder = {DropRowLink, DropRowMove, DropRowCopy};
    d.referenceRowId = DropRowLink;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.reshow = PopupMenuReshow::Ignore;
    return t.take();
}

// ---- The screen menu of the empty desktop -----------------------------------

// New, paste (only while the icon clipboard holds an icon), options, the
// selection tool, search, and one line of two cells, select all and, beside
// it, select all in view (a hit on the latter lights both). New and options
// open their sub-menus and keep it open, lit while the sub-menu is; while
// the change-colour menu is open nothing else reacts. Refused while it opens
// or is open: no refresh in place.
PopupMenuDescription Tarvek::tableOfScreenPropsMenu()
{
    PopupMenuTable t(L"screenprops");
    const std::vector<Id> closes = {Id::ScreenProps};
    t.row(ScreenRowNew, L"new").runs([this] { showAddMenu(); });
    // Asked at the show (the menu's height) and in every frame (the rows
    // shown).
    t.row(ScreenRowPaste, L"paste")
        .when([this] { return screenMenuCanPaste(); })
        .runs([this] { m_Files.pasteIcons(false); })
        .closes(closes);
    t.row(ScreenRowOptions, L"options").runs([this] { m_Menus.showOptionsMenu(); });
    t.row(ScreenRowSelectionTool, L"selectionmode").runs([this] { showSelectionGestureMenu(); }).closes(closes);
    t.row(ScreenRowSearch, L"search").runs([this] { m_Shell.openSearchDialog(); }).closes(closes);
    t.row(ScreenRowSelectAll, L"selectall").width(W::Own).runs([this] { m_Selection.selectAll(); }).closes(closes);
    t.cell(ScreenRowSelectAllInView, L"inscreen")
        .width(W::Rest)
        .partner(ScreenRowSelectAll)
        .runs([this] { m_Selection.selectAllInView(); })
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

// ---- The change-colour menu -------------------------------------------------

// A grid of colour labels and their variant cells, in the settings'
// (general) or the marked icons' (icon) mode. Each line begins with a label
// ("icon" for the icon colour) followed by its "over" and "marked" cells,
// every cell as wide as its text; a line that refines another begins where
// that line's label ends. A hit lights the cell and its ancestors (the
// labels it refines, nearest first) with up to four bars. The cells' ids are
// the colour table's change-colour column (ColorScheme.h). Every cell runs
// its colour command and keeps the menu open; never refreshed in place.
PopupMenuDescription Tarvek::tableOfChangeColorMenu()
{
    PopupMenuTable t(L"changecolor");
    using S = ColorSlot;
    const int none = -1;
    const Condition generalMode = [this] { return !m_Colors.isIconMode(); };
    auto chosen = [this](int id) {
        return [this, id] {
            m_Menus.context().m_bColorChosen = true;
            m_Colors.runColorCommand(id);
        };
    };
    // A line: its label (starting after the label `after`, lit with the
    // label `parent`), then its variant cells, each lit with the label.
    auto line = [&](bool generalOnly, int after, int parent, int id, const wchar_t* key,
                    std::initializer_list<std::pair<S, const wchar_t*>> cells) {
        PopupMenuTable::Row label = t.row(id, key);
        label.width(W::Own).keepOwnAlone().startsAfter(after).partner(parent).runs(chosen(id));
        if (generalOnly) label.when(generalMode);
        for (const auto& [slot, text] : cells) {
            PopupMenuTable::Row made = t.cell(changeColorCell(slot), text);
            made.width(W::Own).partner(id).runs(chosen(changeColorCell(slot)));
            if (generalOnly) made.when(generalMode);
        }
    };
    auto cell = [](S slot) { return changeColorCell(slot); };
    const int icon = cell(S::Icon), menu = cell(S::Menu), iconText = cell(S::IconText);
    const bool G = true;
    line(G, none, none, cell(S::Background), L"background", {{S::Disabled, L"disabled"}});
    line(G, none, none, menu, L"menu", {{S::MenuOver, L"over"}, {S::MenuMarked, L"marked"}});
    line(G, menu, menu, cell(S::MenuText), L"text", {{S::MenuTextOver, L"over"}, {S::MenuTextMarked, L"marked"}});
    line(!G, none, none, icon, L"icon", {{S::IconOver, L"over"}, {S::IconMarked, L"marked"}});
    line(!G, icon, icon, cell(S::IconHighlight), L"highlight",
         {{S::IconHighlightOver, L"over"}, {S::IconHighlightMarked, L"marked"}});
    line(!G, icon, icon, iconText, L"text", {{S::IconTextOver, L"over"}, {S::IconTextMarked, L"marked"}});
    line(!G, iconText, iconText, cell(S::IconTextHighlight), L"highlight",
         {{S::IconTextHighlightOver, L"over"}, {S::IconTextHighlightMarked, L"marked"}});
    // The group's line stands under its ancestor, "icon".
    line(G, icon, icon, cell(S::Group), L"group", {{S::GroupOver, L"over"}, {S::GroupMarked, L"marked"}});
    line(G, none, none, cell(S::Selection), L"selcolor", {{S::SelectionMarked, L"markeds"}});
    line(!G, none, none, ColorRowReset, L"reset", {});

    PopupMenuDescription& d = t.description();
    d.hitOrder = {icon,
                  cell(S::IconOver),
                  cell(S::IconMarked),
                  ColorRowReset,
                  cell(S::Background),
                  cell(S::Disabled),
                  iconText,
                  cell(S::IconTextOver),
                  cell(S::IconTextMarked),
                  cell(S::Group),
                  cell(S::GroupOver),
                  cell(S::GroupMarked),
                  cell(S::Selection),
                  cell(S::SelectionMarked),
                  menu,
                  cell(S::MenuOver),
                  cell(S::MenuMarked),
                  cell(S::MenuText),
                  cell(S::MenuTextOver),
                  cell(S::MenuTextMarked),
                  cell(S::IconHighlight),
                  cell(S::IconHighlightOver),
                  cell(S::IconHighlightMarked),
                  cell(S::IconTextHighlight),
                  cell(S::IconTextHighlightOver),
                  cell(S::IconTextHighlightMarked)};
    d.referenceRowId = icon;
    d.anchorOffset = 27;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.reshow = PopupMenuReshow::Ignore;
    return t.take();
}

// ---- The options, language and theme menus ----------------------------------

// The program's settings: four switches of [graphics] with a check marker
// each, the start-up shortcut with its marker, and rows that open the
// colour, language and theme menus, the font dialog and the update check.
// The markers follow their conditions at every hit test and hide while their
// row is hovered; while a sub-menu is open the row that opened it stays lit.
PopupMenuDescription Tarvek::tableOfOptionsMenu()
{
    PopupMenuTable t(L"options");
    const std::vector<Id> closing = {Id::Options, Id::ScreenProps};
    // A switch row: its marker shows the switch, a click inverts it, writes
    // its key and saves config.ini, then runs `after`.
    auto graphicsSwitch = [this, &t](int id, const wchar_t* text, bool DesktopSettings::*member,
                                     std::function<void()> after) {
        t.row(id, text).marker([this, member] { return m_Shell.settings().*member; }).runs([this, member, after] {
            m_Shell.toggleGraphicsSwitch(member);
            if (after) after();
        });
    };
    t.row(OptionsRowColor, L"color").runs([this] { m_Menus.showChangeColorMenu(false); });
    t.row(OptionsRowFont, L"font").runs([this] { m_Shell.chooseFont(); }).closes(closing);
    t.row(OptionsRowLanguage, L"language").runs([this] { m_Menus.showLanguageMenu(); });
    t.row(OptionsRowTheme, L"theme").runs([this] { m_Menus.showThemeMenu(); });
    // Asked of the file system at every hit test: a shortcut deleted outside
    // loses its marker while the menu is open.
    t.row(OptionsRowStartup, L"startatstartup").marker([this] { return m_Shell.hasStartupShortcut(); }).runs([this] {
        m_Shell.setStartupShortcut(!m_Shell.hasStartupShortcut());
    });
    graphicsSwitch(OptionsRowFileExt, L"showfileext", &DesktopSettings::m_bShowExt, [this] { refreshAllLabels(); });
    graphicsSwitch(OptionsRowPicPreview, L"showpicprev", &DesktopSettings::m_bShowPicPreview, [this] {
        if (m_Shell.settings().m_bShowPicPreview)
            loadAllPreviews();
        else
            unloadAllPreviews();
    });
    graphicsSwitch(OptionsRowSelRect, L"showselrect", &DesktopSettings::m_bShowSelRect, nullptr);
    graphicsSwitch(OptionsRowHelp, L"showhelp", &DesktopSettings::m_bShowHelp, nullptr);
    t.row(OptionsRowCheckUpdates, L"checkupdates").runs([this] { m_Shell.checkForUpdatesFromMenu(); }).closes(closing);
    PopupMenuDescription& d = t.description();
    d.referenceRowId = OptionsRowColor;
    d.anchorOffset = 27;
    d.reshow = PopupMenuReshow::Ignore;
    d.locks = {{Id::Language, OptionsRowLanguage}, {Id::ChangeColor, OptionsRowColor}, {Id::Theme, OptionsRowTheme}};
    d.markersHideWhileHovered = true;
    return t.take();
}

PopupMenuDescription Tarvek::tableOfLanguageMenu()
{
    return settingsListTable([this](int row) {
        chooseSettingsListRow(m_Menus.context().m_SettingsMenus.m_LanguageNames, row, L"language", getLanguageName());
    });
}

PopupMenuDescription Tarvek::tableOfThemeMenu()
{
    return settingsListTable([this](int row) {
        chooseSettingsListRow(m_Menus.context().m_SettingsMenus.m_ThemeNames, row, L"themedirectory",
                              m_Shell.settings().m_ThemeDirectory);
    });
}

// ---- The add menu -----------------------------------------------------------

// Four rows, the file types (each with its remove mark at twice its width),
// "other"; hit tested in every frame. "directory", "link", "jumper", "note"
// and a file type close it with the screen menu (a layout change); "other"
// opens the Add Filetype dialog and a remove mark removes its type, both
// leaving it open.
PopupMenuDescription Tarvek::tableOfAddMenu()
{
    PopupMenuTable t(L"add");
    const std::vector<Id> closes = {Id::Add, Id::ScreenProps};
    t.row(AddRowDirectory, L"directory").runs([this] { m_Files.newFolder(); }).closes(closes).changesLayout();
    t.row(AddRowLink, L"link").runs([this] { m_Files.newLink(); }).closes(closes).changesLayout();
    t.row(AddRowJumper, L"jumper").runs([this] { createJumpIcon(); }).closes(closes).changesLayout();
    t.row(AddRowNote, L"note").runs([this] { createTextIcon(); }).closes(closes).changesLayout();
    t.row(AddRowOther, L"other").runs([this] { m_Shell.openAddFileTypeDialog(); });
    // A row past the list (the file changed under the menu) makes nothing
    // but closes the menu like the others.
    t.list(AddRowFileTypes, AddRowLastFileType)
        .before(AddRowOther)
        .runs([this](int index) { m_Files.newFile(index); })
        .closes(closes)
        .changesLayout();
    t.removeMarks(AddRowRemoveFileType, AddRowRemoveFileType + kFileTemplateSlots - 1, L" x ", 2.0f)
        .runs([this](int index) {
            removeFileType(index);
            showAddMenu();
        });
    PopupMenuDescription& d = t.description();
    d.hitOrder = {AddRowJumper, AddRowNote, AddRowOther, AddRowDirectory, AddRowLink};
    d.referenceRowId = AddRowNote;
    d.anchorOffset = 27;
    d.shadowAlpha = 180;
    return t.take();
}

// ---- The open-with menu -----------------------------------------------------

// The programs stored for the marked file's extension, each with its remove
// mark (laid out and measured at three times its width), then the row
// choosing another program. A chosen program opens the file and closes both
// menus; a cancelled choice leaves them open; a remove mark refills the
// menu in place, one row shorter.
PopupMenuDescription Tarvek::tableOfOpenWithMenu()
{
    PopupMenuTable t(L"openwith");
    t.row(OpenWithRowOther, L"otherprogram").runs([this] {
        if (!m_Files.chooseOtherProgram()) return;
        m_Menus.closeOpenWithMenu();
        m_Menus.closeIconPropsMenu();
    });
    t.list(OpenWithRowPrograms, OpenWithRowLastProgram)
        .before(OpenWithRowOther)
        .runs([this](int index) { m_Files.openMarkedWithProgram(index); })
        .closes({Id::OpenWith, Id::IconProps});
    t.removeMarks(OpenWithRowRemoveProgram, OpenWithRowRemoveProgram + ProgramStore::kSlots - 1, L"x ", 3.0f)
        .runs([this](int index) {
            m_Files.removeProgram(index);
            showOpenWithMenu();
        });
    PopupMenuDescription& d = t.description();
    d.referenceRowId = OpenWithRowOther;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    return t.take();
}
