// The add menu: its file types from configaddfiles.ini, its show with the Add Filetype dialog's hold, and adding and removing file types.
#include "desktop/core/Tarvek.h"

#include "desktop/core/FileTemplates.h"

void Tarvek::showAddMenu()
{
    PopupMenuFrame& menu = m_Menus[PopupMenuId::Add];
    FileTypeStore store;
    if (!store.load()) return;
    m_AddMenuFileTypes = store.list();
    std::vector<std::wstring> texts;
    std::vector<std::wstring> extensions;
    for (const FileType& type : m_AddMenuFileTypes) {
        texts.push_back(L"   " + type.name + L" (*." + type.extension + L")");
        extensions.push_back(type.extension);
    }
    // A new file takes the extension of its row.
    m_FileCommands.m_FileTypeExtensions = extensions;
    menu.setListTexts(texts);
    // The Add Filetype dialog holds the menu: no move reaches it while the
    // dialog is open, and after it opened or closed the menu stays until
    // the pointer has entered it once.
    menu.setTrackSuspended([this] { return m_Dialogs.m_bAddFileTypeDialogOpen; });
    menu.setTrackHold([this] { return m_Dialogs.m_bAddMenuHold; });
    menu.setOnPointerEntered([this] { m_Dialogs.m_bAddMenuHold = false; });
    menu.setOnClick([this] {
        m_FileCommands.m_NewItemPoint = getPointerPosition();
        m_Dialogs.m_bAddMenuHold = false;
    });
    menu.show();
}

void Tarvek::removeFileType(int row)
{
    if (row < 0 || size_t(row) >= m_AddMenuFileTypes.size()) return;
    FileTypeStore store;
    if (store.load()) store.remove(m_AddMenuFileTypes[size_t(row)]);
}

bool Tarvek::addNewFileTemplate(const std::wstring& name, const std::wstring& extension)
{
    FileTypeStore store;
    if (!store.load() || !store.add(name, extension)) return false;
    if (m_ReopenAddMenu)
        m_ReopenAddMenu();
    else if (isAddMenuOpen())
        showAddMenu();
    return true;
}
