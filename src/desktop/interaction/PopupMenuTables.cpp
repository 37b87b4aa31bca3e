// The descriptions of the twelve popup menus: language group, rows and where each departs from the frame.
//
// A menu's rows, conditions and departures come with the menu itself; until
// then its table is empty and the menu never opens.
#include "desktop/interaction/PopupMenus.h"

#include "desktop/interaction/ArrangeMenu.h"
#include "desktop/interaction/ChangeColorMenu.h"
#include "desktop/interaction/IconMenuConditions.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/interaction/SettingsMenus.h"
#include "desktop/interaction/ScreenPropsMenu.h"

#include <array>

namespace {

using Id = PopupMenuId;

// The icon context menu: lines of cells, their conditions (IconMenuConditions.h).
PopupMenuDescription iconPropsMenu()
{
    PopupMenuDescription d;
    d.languageGroup = L"iconprops";
    using W = PopupMenuCellWidth;
    auto row = [&d](int id, const wchar_t* key, int condition, W width = W::Span, bool joins = false) -> PopupMenuRow& {
        PopupMenuRow made{id, key, condition};
        made.width = width;
        made.joinsLine = joins;
        d.rows.push_back(made);
        return d.rows.back();
    };
    row(IconRowOpen, L"open", IconMenuNormal, W::Own);
    row(IconRowOpenWith, L"with", IconMenuWith, W::Rest, true).partnerId = IconRowOpen;
    row(IconRowRename, L"rename", IconMenuNormal);
    row(IconRowCut, L"cut", IconMenuNormal, W::Own);
    row(IconRowCopy, L"copy", IconMenuNormal, W::Own, true);
    row(IconRowDelete, L"delete", IconMenuNormal, W::Rest, true);
    row(IconRowKeyShortcut, L"keyshortcut", PopupMenuRow::Always, W::Rest);
    PopupMenuRow& remove = row(IconRowRemoveKeyShortcuts, L"delkeyshortcut", IconMenuKeys, W::Multiple, true);
    remove.factor = 2.0f;
    remove.widerCondition = IconMenuMarker;
    remove.widerFactor = 3.0f;
    row(IconRowUnzip, L"unzip", IconMenuZip);
    row(IconRowJumpLocation, L"setjumploc", IconMenuJumper);
    row(IconRowColor, L"color", IconMenuNormal);
    row(IconRowSize, L"size", IconMenuPictureTools, W::Own).keepOwnAlone = true;
    row(IconRowFadeIn, L"fadein", IconMenuPictureTools, W::Own);
    row(IconRowNoFadeIn, L"fadeindelete", IconMenuFadeInDelete, W::Rest, true);
    row(IconRowSameSize, L"tosamesize", IconMenuSeveral);
    row(IconRowSelectSameSize, L"selectallsamesize", PopupMenuRow::Always, W::Own);
    row(IconRowSelectSameSizeInView, L"inscreen", PopupMenuRow::Always, W::Rest, true).partnerId =
        IconRowSelectSameSize;
    row(IconRowArrange, L"arrange", IconMenuNormal);
    row(IconRowSort, L"sort", IconMenuSortShown);
    row(IconRowRefresh, L"refresh", IconMenuPictureTools).placeCondition = IconMenuSingleBackSpace;
    row(IconRowEmptyTrash, L"emptytrash", IconMenuTrash);
    row(IconRowProperties, L"properties", IconMenuNormal);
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
    d.locks = {{PopupMenuId::ChangeColor, IconRowColor},
               {PopupMenuId::OpenWith, IconRowOpenWith},
               {PopupMenuId::Arrange, -1},
               {PopupMenuId::SortingGroup, -1}};
    return d;
}

// The size menu of a back-space picture: two rows, no conditions.
PopupMenuDescription sizeMenu()
{
    PopupMenuDescription d;
    d.languageGroup = L"size";
    d.rows = {{SizeRowToScreen, L"toscreensize"}, {SizeRowToImage, L"toimagesize"}};
    d.referenceRowId = SizeRowToScreen;
    d.anchorOffset = 26;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.reshow = PopupMenuReshow::Ignore;
    return d;
}

// The sorting menu of a group: the five keys, then the direction.
PopupMenuDescription sortingGroupMenu()
{
    PopupMenuDescription d;
    d.languageGroup = L"sortinggroup";
    // Each row's check marker shows while its key is on; the direction's
    // lies over "ascended" or "descended", whichever holds. The marker
    // conditions are the rows' ids (`Tarvek::isSortOptionOn`).
    auto row = [&d](int id, const wchar_t* key) {
        PopupMenuRow made{id, key};
        made.markerCondition = id;
        d.rows.push_back(made);
    };
    row(SortByName, L"name");
    row(SortByDate, L"date");
    row(SortByType, L"type");
    row(SortBySize, L"size");
    row(SortByDepth, L"depth");
    row(SortAscending, L"ascended");
    row(SortDescending, L"descended");
    d.hitOrder = {SortByName, SortByType, SortByDate, SortBySize, SortByDepth, SortAscending, SortDescending};
    d.referenceRowId = SortByName;
    d.anchorOffset = 27;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.reshow = PopupMenuReshow::Ignore;
    return d;
}

// The move, copy or link menu after a right-button drop: three rows, hit
// tested only while it animates (and on pointer moves), opened once and not
// refreshed while open.
PopupMenuDescription moveCopyPasteMenu()
{
    PopupMenuDescription d;
    d.languageGroup = L"movecopypaste";
    d.rows = {{DropRowMove, L"move"}, {DropRowCopy, L"copy"}, {DropRowLink, L"link"}};
    d.hitOrder = {DropRowLink, DropRowMove, DropRowCopy};
    d.referenceRowId = DropRowLink;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.reshow = PopupMenuReshow::Ignore;
    return d;
}

// The open-with menu: the programs stored for the marked file's extension
// (`OpenWithRowPrograms` + i), each with its remove mark (laid out and
// measured at three times its width), then the row choosing another program.
PopupMenuDescription openWithMenu()
{
    PopupMenuDescription d;
    d.languageGroup = L"openwith";
    d.rows.push_back({OpenWithRowOther, L"otherprogram"});
    d.list.firstId = OpenWithRowPrograms;
    d.list.beforeRow = 0;
    d.list.removeFirstId = OpenWithRowRemoveProgram;
    d.list.removeText = L"x ";
    d.list.removeFactor = 3.0f;
    d.referenceRowId = OpenWithRowOther;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    return d;
}

// The add menu: four rows, the file types (each with its remove mark at
// twice its width), "other"; hit tested in every frame.
PopupMenuDescription addMenu()
{
    PopupMenuDescription d;
    d.languageGroup = L"add";
    d.rows = {{AddRowDirectory, L"directory"},
              {AddRowLink, L"link"},
              {AddRowJumper, L"jumper"},
              {AddRowNote, L"note"},
              {AddRowOther, L"other"}};
    d.hitOrder = {AddRowJumper, AddRowNote, AddRowOther, AddRowDirectory, AddRowLink};
    d.referenceRowId = AddRowNote;
    d.list.firstId = AddRowFileTypes;
    d.list.beforeRow = 4;
    d.list.removeFirstId = AddRowRemoveFileType;
    d.list.removeText = L" x ";
    d.list.removeFactor = 2.0f;
    d.anchorOffset = 27;
    d.shadowAlpha = 180;
    return d;
}

std::array<PopupMenuDescription, kPopupMenuCount> makeDescriptions()
{
    std::array<PopupMenuDescription, kPopupMenuCount> made;
    auto menu = [&made](Id id) -> PopupMenuDescription& { return made[static_cast<size_t>(id)]; };

    menu(Id::IconProps) = iconPropsMenu();
    menu(Id::Size) = sizeMenu();
    menu(Id::Arrange) = arrangeMenuDescription();
    menu(Id::MoveCopyPaste) = moveCopyPasteMenu();
    menu(Id::SortingGroup) = sortingGroupMenu();
    menu(Id::ScreenProps) = screenPropsMenu();
    menu(Id::ChangeColor) = changeColorMenuDescription();
    menu(Id::Options) = optionsMenuDescription();
    menu(Id::Add) = addMenu();
    menu(Id::OpenWith) = openWithMenu();
    // The language and theme menus list names, not language texts.
    menu(Id::Language) = settingsListMenuDescription();
    menu(Id::Theme) = settingsListMenuDescription();
    return made;
}

} // namespace

const PopupMenuDescription& popupMenuDescription(PopupMenuId id)
{
    static const std::array<PopupMenuDescription, kPopupMenuCount> descriptions = makeDescriptions();
    return descriptions[static_cast<size_t>(id)];
}
