// The language and theme menus' rows: what the program folder holds, and
// what the menus keep between showings (their tables are the menus' rows,
// core/menus/rows/ScreenMenuRows.cpp).
//
// The language and theme menus list names, not language texts: the language files
// (<program>/data/lang/*.txt, the extension in any case, files only) and the
// themes (the folders of <program>/data/textures/themes whose names do not
// begin with "."), in the order the folder lists them, read anew at every
// showing. Main thread only.
#pragma once

#include <string>
#include <vector>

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
    // The folder the listers look in: `m_ProgramFolder`, or the program's.
    std::wstring programFolder() const;
    // The names of the rows as last shown, row i = name i.
    std::vector<std::wstring> m_LanguageNames;
    std::vector<std::wstring> m_ThemeNames;
};
