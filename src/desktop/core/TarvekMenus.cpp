// Tarvek's side of the popup menus (core/menus/DesktopMenus.h): the calls the menus make into the desktop, and the icon menu's show with the rows that reach other parts.
#include "desktop/core/Tarvek.h"

#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "fund/math/Vector2.h"

MenuCalls Tarvek::menuCalls()
{
    MenuCalls calls;
    calls.pointer = [this] { return getNormalizedPosition(); };
    calls.isLeftDown = [this] { return m_Input.mouse().view().leftDown; };
    calls.taskbar = [this] {
        MenuTaskbar taskbar;
        taskbar.edge = getTaskbarEdge();
        taskbar.width = getTaskbarWidth();
        taskbar.height = getTaskbarHeight();
        return taskbar;
    };
    calls.markAnimating = [this] { m_FrameFlags.m_bAnimating = true; };
    calls.keepRunning = [this] { setKeepRunning(true); };
    calls.markLayoutChanged = [this] { m_Layout.markLayoutChanged(); };
    // The release on a menu does no click: the router swallows it when the
    // release lands on a menu (`swallowRelease` stays unset).
    calls.saveColors = [this] { m_Shell.saveColors(); };
    return calls;
}

// ---- The icon context menu --------------------------------------------------

// Opens the icon menu for the marked icons and the menu icon (nothing
// while it is open or just closed); its rows follow the conditions,
// evaluated at the show and in every frame.
void Tarvek::showIconPropsMenu()
{
    PopupMenuFrame& menu = m_Menus[PopupMenuId::IconProps];
    if (menu.isOpen() || m_Input.mouse().view().iconPropsJustClosed) return;
    // Pointer moves reach it not while the Add Filetype dialog is in front.
    menu.setTrackSuspended([this] { return m_Shell.dialogs().m_bAddFileTypeDialogOpen; });
    menu.setOnClose([this] {
        // A group marker marked alone only for its menu is let go with it.
        if (m_Selection.isSingleMarkedGroupMarker() && !m_Input.mouse().view().shortcutKeyAwaited)
            m_Selection.unmarkAll();
    });
    if (!menu.getState().m_bClosing) {
        MenuContext& context = m_Menus.context();
        context.evaluateIconMenuConditions(m_Items.m_MarkedIcons, m_Items.m_pTrashIcon,
                                           m_Camera.spaces().m_bBackSpaceMode);
        // The sorting-group menu edits the application's current options.
        if (context.m_IconMenuConditions.holds(IconMenuSortShown) && !m_Items.m_MarkedIcons.empty())
            if (Group* group = m_Items.m_MarkedIcons.front()->getGroup()) group->exportSortOptions();
    }
    menu.show();
}

void Tarvek::renameFromIconPropsMenu() { m_Shell.openRenameDialog(); }

// The open dialog for a picture; once one is chosen the menu icon loads
// its own picture at full size.
void Tarvek::choosePicture()
{
    setSystemCursorVisible(true);
    std::wstring chosen;
    if (!m_Seams.m_ChoosePicture || !m_Seams.m_ChoosePicture(chosen)) return;
    if (Icon* icon = m_Menus.context().m_pMenuIcon) icon->loadFullPicture();
}

// The delete question for the marked icons' files (nothing when none
// may be deleted).
void Tarvek::askDeleteFiles()
{
    if (!m_Files.canDeleteMarked()) return;
    m_Lang.selectGroup(L"info");
    showYesNoQuestion(m_Lang.getText(L"deletefilesquest"), YesNoDeleteMarked);
}

// What the rows ask that is still the desktop's.
MenuRowCalls Tarvek::menuRowCalls()
{
    MenuRowCalls calls;
    calls.showMessage = [this](const wchar_t* group, const wchar_t* key, float milliseconds) {
        m_Frame.overlays().showCentredMessage(group, key, milliseconds);
    };
    calls.askQuestion = [this](const std::wstring& text, int action) { showYesNoQuestion(text, action); };
    calls.showSelectionGestureMenu = [this] { showSelectionGestureMenu(); };
    calls.resizeMarkedLike = [this](Icon* icon) { resizeMarkedLike(icon); };
    calls.removeFromKeyShortcutGroups = [this](const std::vector<Icon*>& icons) { removeFromKeyShortcutGroups(icons); };
    calls.sortMarkedGroup = [this] { return sortMarkedGroup(); };
    calls.createJumpIcon = [this] { createJumpIcon(); };
    calls.createTextIcon = [this] { createTextIcon(); };
    calls.refreshAllLabels = [this] { refreshAllLabels(); };
    calls.loadAllPreviews = [this] { loadAllPreviews(); };
    calls.unloadAllPreviews = [this] { unloadAllPreviews(); };
    calls.showOpenWithMenu = [this] { showOpenWithMenu(); };
    calls.showAddMenu = [this] { showAddMenu(); };
    calls.askDeleteFiles = [this] { askDeleteFiles(); };
    calls.renameFromIconPropsMenu = [this] { renameFromIconPropsMenu(); };
    calls.screenMenuCanPaste = [this] { return screenMenuCanPaste(); };
    calls.removeFileType = [this](int row) { removeFileType(row); };
    calls.chooseSettingsListRow = [this](const std::vector<std::wstring>& names, int row, const wchar_t* key,
                                         const std::wstring& inUse) { chooseSettingsListRow(names, row, key, inUse); };
    calls.languageInUse = [this] { return getLanguageName(); };
    return calls;
}
