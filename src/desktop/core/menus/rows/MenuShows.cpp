// The shows that fill menus from the other parts (the icon, screen, add, open-with and move/copy/link menus), and the operations of their rows that reach further: rename, the picture and delete questions, the language and theme choice, the add menu's file types.
#include "desktop/core/menus/rows/MenuRows.h"

#include "app/FileDialog.h"
#include "desktop/core/FileTemplates.h"
#include "desktop/core/FileTypeStore.h"
#include "desktop/core/camera/DesktopCamera.h"
#include "desktop/core/files/DesktopFiles.h"
#include "desktop/core/menus/DesktopMenus.h"
#include "desktop/core/gestures/DesktopGestures.h"
#include "desktop/core/selection/DesktopSelection.h"
#include "desktop/core/shell/DesktopShell.h"
#include "desktop/interaction/YesNoQuestion.h"
#include "desktop/core/input/DesktopInput.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/io/file/logger/MessageBoxFunction.h"

#include <windows.h>

// ---- The icon menu ------------------------------------------------------------

// Its rows follow the conditions, evaluated at the show and in every frame.
void MenuRows::showIconPropsMenu()
{
    const MenuRowParts& p = m_Parts;
    PopupMenuFrame& menu = p.menus[PopupMenuId::IconProps];
    if (menu.isOpen() || p.input.mouse().view().iconPropsJustClosed) return;
    // Pointer moves reach it not while the Add Filetype dialog is in front.
    menu.setTrackSuspended([this] { return m_Parts.shell.dialogs().m_bAddFileTypeDialogOpen; });
    menu.setOnClose([this] {
        // A group marker marked alone only for its menu is let go with it.
        if (m_Parts.selection.isSingleMarkedGroupMarker() && !m_Parts.input.mouse().view().shortcutKeyAwaited)
            m_Parts.selection.unmarkAll();
    });
    if (!menu.getState().m_bClosing) {
        MenuContext& context = p.menus.context();
        context.evaluateIconMenuConditions(p.items.m_MarkedIcons, p.items.m_pTrashIcon,
                                           p.camera.spaces().m_bBackSpaceMode);
        // The sorting-group menu edits the desktop's current options.
        if (context.m_IconMenuConditions.holds(IconMenuSortShown) && !p.items.m_MarkedIcons.empty())
            if (Group* group = p.items.m_MarkedIcons.front()->getGroup()) group->exportSortOptions();
    }
    menu.show();
}

void MenuRows::renameFromIconPropsMenu() { m_Parts.shell.openRenameDialog(); }

bool showPictureDialog(std::wstring& path)
{
    tz2::Filename chosen;
    if (!tz2::showLoadFileDialog(chosen, L"Jpg", {{L"Jpg", L"*.jpg"}})) return false;
    path = chosen.getFullPath();
    return true;
}

void MenuRows::choosePicture()
{
    runSlot(m_Calls.setSystemCursorVisible, true);
    std::wstring chosen;
    if (!runSlot(m_Calls.choosePictureFile, chosen)) return;
    if (Icon* icon = m_Parts.menus.context().m_pMenuIcon) icon->loadFullPicture();
}

void MenuRows::askDeleteFiles()
{
    if (!m_Parts.files.canDeleteMarked()) return;
    m_Parts.lang.selectGroup(L"info");
    m_Parts.gestures.showYesNoQuestion(m_Parts.lang.getText(L"deletefilesquest"), int(YesNoDeleteMarked));
}

// ---- The screen menu ----------------------------------------------------------

bool MenuRows::screenMenuCanPaste() const { return m_Parts.files.hasIconsToPaste(); }

void MenuRows::showScreenPropsMenu()
{
    PopupMenuFrame& menu = m_Parts.menus[PopupMenuId::ScreenProps];
    // Not while it opens or is open, nor on the release of the press that
    // closed it; a closing fade turns back (the frame).
    if (menu.isOpen() || m_Parts.input.mouse().view().screenPropsJustClosed) return;
    menu.setOnClose([this] { m_Parts.menus.context().m_pSeedIcon = nullptr; });
    menu.show();
}

void MenuRows::renameFromScreenMenu() { m_Parts.shell.openRenameDialog(); }

// ---- The language and theme rows ------------------------------------------------

// The name stored in [graphics] (`key`) and config.ini saved when the key
// held another, then the restart question unless the name is the one this
// run shows (names of files and folders, alike in any case): a restart
// would change nothing. Yes quits and asks for the restart (the entry
// starts the program again).
void MenuRows::chooseSettingsListRow(const std::vector<std::wstring>& names, int row, const wchar_t* key,
                                     const std::wstring& inUse)
{
    if (row < 0 || size_t(row) >= names.size()) return;
    const std::wstring name = names[size_t(row)];
    // The choice takes effect at the next start; this run keeps its texts
    // and pictures.
    m_Parts.shell.storeGraphicsChoice(key, name);
    if (CompareStringOrdinal(name.c_str(), int(name.size()), inUse.c_str(), int(inUse.size()), TRUE) == CSTR_EQUAL)
        return;
    tz2::Lang& lang = m_Parts.lang;
    lang.selectGroup(L"info");
    const std::wstring caption = lang.getText(L"restart");
    const std::wstring text = lang.getText(L"restarttext");
    if (tz2::messageBoxFunction(caption, text, MB_YESNO) != IDYES) return;
    // Quit saves what waits (the layout among it); the entry starts the
    // program again once this one has ended and let go of its mutex.
    m_Parts.menus[PopupMenuId::OpenWith].close();
    m_Parts.menus[PopupMenuId::IconProps].close();
    m_Parts.menus[PopupMenuId::ScreenProps].close();
    runSlot(m_Calls.quitAndRestart);
}

// ---- The add menu -------------------------------------------------------------

// The file types come from configaddfiles.ini (core/FileTypeStore.h) at
// every show, each with its remove mark. Every click first stores the
// pointer as the files' new-item point and lets the menu's hold go. The
// hold: while the Add Filetype dialog is open, pointer moves neither hover
// nor close the menu; after the dialog opened or closed, the menu stays
// open until the pointer has entered it once.
void MenuRows::showAddMenu()
{
    const MenuRowParts& p = m_Parts;
    PopupMenuFrame& menu = p.menus[PopupMenuId::Add];
    FileTypeStore store;
    if (!store.load()) return;
    std::vector<FileType>& types = p.menus.context().m_AddMenuFileTypes;
    types = store.list();
    std::vector<std::wstring> texts;
    std::vector<std::wstring> extensions;
    for (const FileType& type : types) {
        texts.push_back(L"   " + type.name + L" (*." + type.extension + L")");
        extensions.push_back(type.extension);
    }
    // A new file takes the extension of its row.
    p.files.setFileTypeExtensions(extensions);
    menu.setListTexts(texts);
    DesktopDialogs& dialogs = p.shell.dialogs();
    menu.setTrackSuspended([&dialogs] { return dialogs.m_bAddFileTypeDialogOpen; });
    menu.setTrackHold([&dialogs] { return dialogs.m_bAddMenuHold; });
    menu.setOnPointerEntered([&dialogs] { dialogs.m_bAddMenuHold = false; });
    menu.setOnClick([this, &dialogs] {
        m_Parts.files.setNewItemPoint(runSlot(m_Calls.pointer));
        dialogs.m_bAddMenuHold = false;
    });
    menu.show();
}

// Only where the row's pair still holds the name and extension listed; the
// open menu is refreshed in place by its row.
void MenuRows::removeFileType(int row)
{
    const std::vector<FileType>& types = m_Parts.menus.context().m_AddMenuFileTypes;
    if (row < 0 || size_t(row) >= types.size()) return;
    FileTypeStore store;
    if (store.load()) store.remove(types[size_t(row)]);
}

// Per user; refused above the 50 the menu lists, for an extension that
// cannot end a file name, or a name with a line break (false, nothing
// written); then the test's refresh, or the open add menu refreshed.
bool MenuRows::addNewFileTemplate(const std::wstring& name, const std::wstring& extension)
{
    FileTypeStore store;
    if (!store.load() || !store.add(name, extension)) return false;
    if (!runSlot(m_Calls.reopenAddMenu) && m_Parts.menus.isAddMenuOpen()) showAddMenu();
    return true;
}

// ---- The menus the files fill -----------------------------------------------

void MenuRows::showOpenWithMenu()
{
    DesktopMenus& menus = m_Parts.menus;
    menus.host().keepRunning();
    menus.host().markAnimating();
    std::vector<std::wstring> texts;
    if (!m_Parts.files.listOpenWithPrograms(texts)) return;
    PopupMenuFrame& menu = menus[PopupMenuId::OpenWith];
    menu.setListTexts(texts);
    menu.show();
}

void MenuRows::showMoveCopyPasteMenu()
{
    PopupMenuFrame& menu = m_Parts.menus[PopupMenuId::MoveCopyPaste];
    menu.setOnClose([this] { m_Parts.files.forgetWaitingDrop(); });
    menu.show();
}
