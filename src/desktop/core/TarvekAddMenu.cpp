// The add menu: its file types from configaddfiles.ini, its show with the Add Filetype dialog's hold, and adding and removing file types.
#include "desktop/core/Tarvek.h"

#include "desktop/core/FileTemplates.h"

// The add menu's file types come from configaddfiles.ini
// (core/FileTypeStore.h) at every show, between "note" and "other",
// each with its remove mark; the file fails to load: the menu does not
// open. Its rows (stage D of the release): every click first
// stores the pointer as `newItemPoint` and lets the menu's hold go;
// "directory", "link", "jumper", "note" and a file type close it with
// the screen menu (a layout change); "other" opens the Add Filetype
// dialog and a remove mark removes its type, both leaving it open. The
// hold: while the Add Filetype dialog is open, pointer moves neither
// hover nor close the menu; after the dialog opened or closed, the
// menu stays open until the pointer has entered it once.
void Tarvek::showAddMenu()
{
    PopupMenuFrame& menu = m_Menus[PopupMenuId::Add];
    FileTypeStore store;
    if (!store.load()) return;
    m_Menus.context().m_AddMenuFileTypes = store.list();
    std::vector<std::wstring> texts;
    std::vector<std::wstring> extensions;
    for (const FileType& type : m_Menus.context().m_AddMenuFileTypes) {
        texts.push_back(L"   " + type.name + L" (*." + type.extension + L")");
        extensions.push_back(type.extension);
    }
    // A new file takes the extension of its row.
    m_Files.setFileTypeExtensions(extensions);
    menu.setListTexts(texts);
    // The Add Filetype dialog holds the menu: no move reaches it while the
    // dialog is open, and after it opened or closed the menu stays until
    // the pointer has entered it once.
    menu.setTrackSuspended([this] { return m_Shell.dialogs().m_bAddFileTypeDialogOpen; });
    menu.setTrackHold([this] { return m_Shell.dialogs().m_bAddMenuHold; });
    menu.setOnPointerEntered([this] { m_Shell.dialogs().m_bAddMenuHold = false; });
    menu.setOnClick([this] {
        m_Files.setNewItemPoint(getPointerPosition());
        m_Shell.dialogs().m_bAddMenuHold = false;
    });
    menu.show();
}

// Removes the file type of file-type row `row` from configaddfiles.ini,
// only where its pair still holds the name and extension listed; then
// the open menu is refreshed in place.
void Tarvek::removeFileType(int row)
{
    if (row < 0 || size_t(row) >= m_Menus.context().m_AddMenuFileTypes.size()) return;
    FileTypeStore store;
    if (store.load()) store.remove(m_Menus.context().m_AddMenuFileTypes[size_t(row)]);
}

// Adds a file type to configaddfiles.ini (per user; refused above the
// 50 the menu lists, for an extension that cannot end a file name, or
// a name with a line break: false, nothing written); then
// `m_Seams.m_ReopenAddMenu`, or without one the open add menu refreshed.
bool Tarvek::addNewFileTemplate(const std::wstring& name, const std::wstring& extension)
{
    FileTypeStore store;
    if (!store.load() || !store.add(name, extension)) return false;
    if (m_Seams.m_ReopenAddMenu)
        m_Seams.m_ReopenAddMenu();
    else if (m_Menus.isAddMenuOpen())
        showAddMenu();
    return true;
}
