// The descriptions of the twelve popup menus: language group, rows and where each departs from the frame.
//
// A menu's rows, conditions and departures come with the menu itself; until
// then its table is empty and the menu never opens.
#include "desktop/interaction/PopupMenus.h"

#include <array>

namespace {

using Id = PopupMenuId;

std::array<PopupMenuDescription, kPopupMenuCount> makeDescriptions()
{
    std::array<PopupMenuDescription, kPopupMenuCount> made;
    auto menu = [&made](Id id) -> PopupMenuDescription& { return made[static_cast<size_t>(id)]; };

    menu(Id::IconProps).languageGroup = L"iconprops";
    menu(Id::Size).languageGroup = L"size";
    menu(Id::Arrange).languageGroup = L"arrange";
    menu(Id::MoveCopyPaste).languageGroup = L"movecopypaste";
    menu(Id::SortingGroup).languageGroup = L"sortinggroup";
    menu(Id::ScreenProps).languageGroup = L"screenprops";
    menu(Id::ChangeColor).languageGroup = L"changecolor";
    menu(Id::Options).languageGroup = L"options";
    menu(Id::Add).languageGroup = L"add";
    menu(Id::Add).shadowAlpha = 180;
    menu(Id::OpenWith).languageGroup = L"openwith";
    // The language and theme menus list names, not language texts.
    return made;
}

} // namespace

const PopupMenuDescription& popupMenuDescription(PopupMenuId id)
{
    static const std::array<PopupMenuDescription, kPopupMenuCount> descriptions = makeDescriptions();
    return descriptions[static_cast<size_t>(id)];
}
