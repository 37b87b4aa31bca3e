// Tarvek's language and theme rows: the choice stored, and the restart question after a language or theme was chosen.
//
// The options menu's rows run the switches; the language and theme menus'
// rows are read from the program folder at every showing (core/menus/).
#include "desktop/core/Tarvek.h"

#include "fund/io/file/SpecialFolder.h"
#include "fund/io/file/logger/MessageBoxFunction.h"

#include <windows.h>

// ---- The language and theme rows --------------------------------------------

// A language or theme row: its name stored in [graphics] (`key`) and
// config.ini saved when the key held another, then the restart question
// unless the name is the one this run shows (`inUse`; names of files and
// folders, alike in any case): a restart would change nothing. Yes quits
// and asks for the restart (the entry starts the program again).
void Tarvek::chooseSettingsListRow(const std::vector<std::wstring>& names, int row, const wchar_t* key,
                                   const std::wstring& inUse)
{
    if (row < 0 || size_t(row) >= names.size()) return;
    const std::wstring name = names[size_t(row)];
    // The choice takes effect at the next start; this run keeps its texts
    // and pictures.
    m_Shell.storeGraphicsChoice(key, name);
    if (CompareStringOrdinal(name.c_str(), int(name.size()), inUse.c_str(), int(inUse.size()), TRUE) == CSTR_EQUAL)
        return;
    m_Lang.selectGroup(L"info");
    const std::wstring caption = m_Lang.getText(L"restart");
    const std::wstring text = m_Lang.getText(L"restarttext");
    if (tz2::messageBoxFunction(caption, text, MB_YESNO) != IDYES) return;
    // Quit saves what waits (the layout among it); the entry starts the
    // program again once this one has ended and let go of its mutex.
    m_Menus[PopupMenuId::OpenWith].close();
    m_Menus[PopupMenuId::IconProps].close();
    m_Menus[PopupMenuId::ScreenProps].close();
    quit();
    restart();
}
