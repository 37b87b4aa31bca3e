// What the popup menus keep beside their frames: the clock and the fade time
// they share with the top bar, the icon whose menu is open, the icon menu's
// conditions (which it evaluates), the language, theme and add menus' rows
// as last shown, and whether a colour was chosen in the change-colour menu.
// One instance, the menus part's (core/menus/DesktopMenus.h); main thread
// only.
#pragma once

#include "desktop/core/AppClock.h"
#include "desktop/core/FileTypeStore.h"
#include "desktop/interaction/IconMenuConditions.h"
#include "desktop/interaction/SettingsMenus.h"

#include <vector>

class Icon;

struct MenuContext {
    // The icon menu's conditions evaluated for the marked icons, the menu
    // icon, the trash icon and whether the back space is the active space.
    void evaluateIconMenuConditions(const std::vector<Icon*>& markedIcons, const Icon* trashIcon, bool backSpaceMode);

    // The animation clock of the popup menus and the top bar; tests drive
    // it. The gesture menus and the question time their 130 ms with timers
    // (`GestureState::setTickSource`).
    AppClock m_Clock;
    float m_fMenuFadeTime = 0.25f; // seconds; every popup menu and the top bar
    Icon* m_pMenuIcon = nullptr;   // the icon whose context menu is open
    // The icon the marked icons' colour choice from the screen menu starts
    // from; forgotten when that menu starts closing.
    Icon* m_pSeedIcon = nullptr;
    // The icon menu's conditions, evaluated once per frame while it shows.
    IconMenuConditions m_IconMenuConditions;
    // The language and theme menus' names and the folder they list.
    SettingsMenuState m_SettingsMenus;
    // The add menu's file types as last shown, row for row.
    std::vector<FileType> m_AddMenuFileTypes;
    // Whether a cell of the change-colour menu was clicked since it opened
    // (pointer moves no longer close it); its mode is the colours part's.
    bool m_bColorChosen = false;
};
