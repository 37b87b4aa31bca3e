// The descriptions of the twelve popup menus: language group, rows and where each departs from the frame.
//
// A menu's rows, conditions and departures come with the menu itself; until
// then its table is empty and the menu never opens.
#include "desktop/interaction/PopupMenus.h"

#include "desktop/interaction/ArrangeMenu.h"
#include "desktop/interaction/ChangeColorMenu.h"
#include "desktop/interaction/IconMenuConditions.h"
#include "desktop/interaction/SortingMenuRows.h"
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
    row(9, L"open", IconMenuNormal, W::Own);
    row(50, L"with", IconMenuWith, W::Rest, true).partnerId = 9;
    row(5, L"rename", IconMenuNormal);
    row(7, L"cut", IconMenuNormal, W::Own);
    row(8, L"copy", IconMenuNormal, W::Own, true);
    row(6, L"delete", IconMenuNormal, W::Rest, true);
    row(11, L"keyshortcut", PopupMenuRow::Always, W::Rest);
    PopupMenuRow& remove = row(13, L"delkeyshortcut", IconMenuKeys, W::Multiple, true);
    remove.factor = 2.0f;
    remove.widerCondition = IconMenuMarker;
    remove.widerFactor = 3.0f;
    row(888, L"unzip", IconMenuZip);
    row(15, L"setjumploc", IconMenuJumper);
    row(1, L"color", IconMenuNormal);
    row(21, L"size", IconMenuPictureTools, W::Own).keepOwnAlone = true;
    row(901, L"fadein", IconMenuPictureTools, W::Own);
    row(902, L"fadeindelete", IconMenuFadeInDelete, W::Rest, true);
    row(14, L"tosamesize", IconMenuSeveral);
    row(30, L"selectallsamesize", PopupMenuRow::Always, W::Own);
    row(31, L"inscreen", PopupMenuRow::Always, W::Rest, true).partnerId = 30;
    row(32, L"arrange", IconMenuNormal);
    row(42, L"sort", IconMenuSortShown);
    row(18, L"refresh", IconMenuPictureTools).placeCondition = IconMenuSingleBackSpace;
    row(181, L"emptytrash", IconMenuTrash);
    row(12, L"properties", IconMenuNormal);
    d.hitOrder = {1, 5, 6, 7, 8, 9, 50, 11, 13, 14, 30, 31, 32, 42, 12, 15, 18, 181, 21, 888, 901, 902};
    d.referenceRowId = 1;
    d.anchorOffset = 27;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.locks = {{PopupMenuId::ChangeColor, 1},
               {PopupMenuId::OpenWith, 50},
               {PopupMenuId::Arrange, -1},
               {PopupMenuId::SortingGroup, -1}};
    return d;
}

// The size menu of a back-space picture: two rows, no conditions.
PopupMenuDescription sizeMenu()
{
    PopupMenuDescription d;
    d.languageGroup = L"size";
    d.rows = {{1, L"toscreensize"}, {2, L"toimagesize"}};
    d.referenceRowId = 1;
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
    d.rows = {{2, L"move"}, {3, L"copy"}, {1, L"link"}};
    d.hitOrder = {1, 2, 3};
    d.referenceRowId = 1;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    d.reshow = PopupMenuReshow::Ignore;
    return d;
}

// The open-with menu: the programs stored for the marked file's extension
// (ids 10 + i), each with its remove mark (100 + i, laid out and measured at
// three times its width), then the row choosing another program (id 1).
PopupMenuDescription openWithMenu()
{
    PopupMenuDescription d;
    d.languageGroup = L"openwith";
    d.rows.push_back({1, L"otherprogram"});
    d.list.firstId = 10;
    d.list.beforeRow = 0;
    d.list.removeFirstId = 100;
    d.list.removeText = L"x ";
    d.list.removeFactor = 3.0f;
    d.referenceRowId = 1;
    d.hitTest = PopupMenuFrames::AnimatedOnly;
    return d;
}

// The add menu: four rows, the file types (each with its remove mark at
// twice its width), "other"; hit tested in every frame.
PopupMenuDescription addMenu()
{
    PopupMenuDescription d;
    d.languageGroup = L"add";
    d.rows = {{6, L"directory"}, {7, L"link"}, {1, L"jumper"}, {2, L"note"}, {5, L"other"}};
    d.hitOrder = {1, 2, 5, 6, 7};
    d.referenceRowId = 2;
    d.list.firstId = 8;
    d.list.beforeRow = 4;
    d.list.removeFirstId = 100;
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
