// The table of what a middle or right press closes of the popup menus, and its walk.
#include "desktop/interaction/PopupMenuClosing.h"

#include "desktop/interaction/PopupMenus.h"

namespace {

using Id = PopupMenuId;

constexpr unsigned after(int step) { return 1u << step; }

constexpr unsigned kMiddle = PressMiddleDragged;
constexpr unsigned kRight = PressRightDragged;
constexpr unsigned kIconMenu = PressIconPropsJustClosed;
constexpr unsigned kScreenMenu = PressScreenPropsJustClosed;

} // namespace

const std::vector<PopupMenuCloseStep>& popupMenuCloseSteps()
{
    static const std::vector<PopupMenuCloseStep> steps = {
        // 1. The change-colour menu, whichever menu opened it.
        {{{Id::ChangeColor, kMiddle | kRight | kIconMenu}}, kIconMenu, 0},
        // 2. The settings family, sub-menus before the options menu.
        {{{Id::Language, kMiddle}, {Id::Theme, kMiddle}, {Id::Options, kMiddle | kIconMenu}, {Id::Add, kMiddle}},
         0,
         after(0)},
        // 3. The screen menu, the settings family's parent.
        {{{Id::ScreenProps, kScreenMenu | kIconMenu | kMiddle}}, kScreenMenu, after(0) | after(1)},
        // 4. The icon family.
        {{{Id::Size, kRight | kScreenMenu | kMiddle},
          {Id::Arrange, kRight | kScreenMenu | kMiddle},
          {Id::MoveCopyPaste, kRight | kScreenMenu | kMiddle},
          {Id::SortingGroup, kRight | kScreenMenu | kMiddle},
          {Id::OpenWith, kRight | kScreenMenu | kMiddle}},
         0,
         after(0)},
        // 5. The icon menu, the icon family's parent.
        {{{Id::IconProps, kIconMenu | kScreenMenu | kRight | kMiddle}}, 0, after(0) | after(3)},
    };
    return steps;
}

PopupMenuPress closePopupMenuLevel(PopupMenus& menus, unsigned flags)
{
    PopupMenuPress press;
    press.flags = flags;
    unsigned closedSteps = 0;
    const std::vector<PopupMenuCloseStep>& steps = popupMenuCloseSteps();
    for (size_t step = 0; step < steps.size(); ++step) {
        press.flags &= ~steps[step].clears;
        if (steps[step].skippedAfter & closedSteps) continue;
        for (const PopupMenuCloseChoice& choice : steps[step].menus) {
            if (!menus[choice.menu].isOpen()) continue;
            menus[choice.menu].close();
            press.flags |= choice.sets;
            press.closed.push_back(choice.menu);
            closedSteps |= after(int(step));
            break;
        }
    }
    return press;
}
