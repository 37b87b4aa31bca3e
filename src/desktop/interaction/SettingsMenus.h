// The settings menus: the options menu's rows, the language and theme menus
// that list what the program folder holds, and what they keep between
// showings.
//
// The options menu's rows are the program's settings: four switches of
// [graphics] with a check marker each, the start-up shortcut with its
// marker, and rows that open the colour, language and theme menus, the font
// dialog and the update check. Its markers follow their conditions at every
// hit test and hide while their row is hovered. The language and theme
// menus list names, not language texts: the language files
// (<program>/data/lang/*.txt, the extension in any case, files only) and the
// themes (the folders of <program>/data/textures/themes whose names do not
// begin with "."), in the order the folder lists them, read anew at every
// showing. Main thread only.
#pragma once

#include "desktop/interaction/PopupMenuFrame.h"
#include "desktop/interaction/PopupMenuRows.h"

#include <string>
#include <vector>

// The options menu's conditions (the markers'), as the menu asks them.
enum OptionsMenuCondition : int {
    OptionsStartupShortcut = 1, // the start-up shortcut exists
    OptionsShowExt,             // file extensions shown
    OptionsShowPicPreview,      // picture previews shown
    OptionsShowSelRect,         // selection plates shown
    OptionsShowHelp,            // help shown
};

PopupMenuDescription optionsMenuDescription();
// The language and theme menus: list rows only, ids from 0.
PopupMenuDescription settingsListMenuDescription();

// The names the language menu lists: the files of `programFolder` +
// "/data/lang/" whose extension is "txt" in any case, without folder and
// extension; none when the folder cannot be listed.
std::vector<std::wstring> listLanguages(const std::wstring& programFolder);
// The names the theme menu lists: the folders in `programFolder` +
// "/data/textures/themes" not beginning with "."; none without the folder.
std::vector<std::wstring> listThemes(const std::wstring& programFolder);

// Each list row's text: two blanks and the name.
std::vector<std::wstring> settingsListTexts(const std::vector<std::wstring>& names);

// What the language and theme menus keep between showings.
struct SettingsMenuState {
    // The folder the listers look in; empty: the program's own folder (a
    // test gives a fixture).
    std::wstring m_ProgramFolder;
    // The names of the rows as last shown, row i = name i.
    std::vector<std::wstring> m_LanguageNames;
    std::vector<std::wstring> m_ThemeNames;
};
