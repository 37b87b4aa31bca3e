// The shell part's native dialogs: opening and closing each, and the calls into other concerns they make.
//
// The native dialogs (interaction/DesktopDialogWindows.h); handles and
// open flags are `m_Dialogs`', cleared as each window is destroyed.
// Closing with `end` destroys the window; without, only the members are
// cleared. Each opener brings an open one of its kind to the front.
#include "desktop/core/shell/DesktopShell.h"

#include "desktop/core/FileTemplates.h"
#include "desktop/interaction/DesktopDialogWindows.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "fund/io/file/lang/Lang.h"

namespace {

// Ends the window when asked to and there is one.
void endDialog(bool end, HWND dialog)
{
    if (end && dialog) DestroyWindow(dialog);
}

} // namespace

HWND DesktopShell::dialogOwner() const
{
    const HWND helper = m_Calls.helperWindow ? m_Calls.helperWindow() : nullptr;
    if (helper) return helper;
    return m_Calls.sceneWindow ? m_Calls.sceneWindow() : nullptr;
}

DialogPlace DesktopShell::dialogPlace() const
{
    // Owned by the helper window, a dialog stays in front of it through
    // every click on the scene, and hands the activation back to it.
    return DialogPlace{m_Calls.instance ? m_Calls.instance() : nullptr, dialogOwner(),
                       m_Calls.helperWindow ? m_Calls.helperWindow() : nullptr};
}

void DesktopShell::showMessage(const wchar_t* group, const wchar_t* key, float milliseconds)
{
    if (!m_Calls.showCentredMessage) return;
    m_Lang.selectGroup(group);
    m_Calls.showCentredMessage(m_Lang.getText(key), milliseconds);
}

// ---- Rename and Set text ---------------------------------------------------

// Rename (163), or Set text (166) for a text icon, on `target`, owned by
// the drawing window; false while either is open or when `target` is
// null. `openRenameDialog` chooses the target and checks it may be
// renamed.
bool DesktopShell::openRenameDialogFor(Icon* target)
{
    DesktopDialogs& d = m_Dialogs;
    if (d.m_bRenameDialogOpen || d.m_bSetTextDialogOpen) {
        // One target for both: a second dialog would rename the first one's icon.
        DialogWindow::bringToFront(d.m_bRenameDialogOpen ? d.m_hRenameDialog : d.m_hSetTextDialog);
        return false;
    }
    if (!target) return false;
    const bool text = target->getKind() == IconKind::Text;
    std::wstring name;
    target->getDisplayName(name);
    m_Lang.selectGroup(L"info");
    const DialogTexts texts{m_Lang.getText(text ? L"settextbutton" : L"renamebutton"),
                            m_Lang.getText(text ? L"settextitle" : L"renametitle")};
    const DialogTextAction rename = [this](const std::wstring& typed) { renameTargetIcon(typed); };
    HWND& handle = text ? d.m_hSetTextDialog : d.m_hRenameDialog;
    bool& open = text ? d.m_bSetTextDialogOpen : d.m_bRenameDialogOpen;
    const DialogWindow::DestroyedAction destroyed = [this, &handle, &open](HWND dialog) {
        if (handle != dialog) return;
        handle = nullptr;
        open = false;
        m_Dialogs.m_pRenameIcon = nullptr;
    };
    d.m_pRenameIcon = target;
    const DialogPlace place = dialogPlace();
    handle = text ? openSetTextWindow(place, texts, name, rename, destroyed)
                  : openRenameWindow(place, texts, name, rename, destroyed);
    open = handle != nullptr;
    if (!handle) d.m_pRenameIcon = nullptr;
    return open;
}

void DesktopShell::openRenameDialog()
{
    // Set text shares the target: while it is open, nothing new opens either.
    if (m_Dialogs.m_bRenameDialogOpen || m_Dialogs.m_bSetTextDialogOpen || m_Items.m_MarkedIcons.empty()) return;
    Icon* target = m_Items.m_MarkedIcons.front();
    // The scene's fixed icons keep their names.
    const bool fixed = target == m_Items.m_pOriginIcon ||
                       (m_Calls.isMoveOrZoomButton && m_Calls.isMoveOrZoomButton(target)) ||
                       target == m_Items.m_pComputerIcon || target == m_Items.m_pTrashIcon;
    if (target->hasLabel() && !fixed) {
        openRenameDialogFor(target);
        return;
    }
    m_Dialogs.m_pRenameIcon = nullptr;
    showMessage(L"info", L"cantrenameicon", 2000.0f);
}

void DesktopShell::renameTargetIcon(const std::wstring& text)
{
    Icon* target = m_Dialogs.m_pRenameIcon;
    if (m_Dialogs.m_bRenameDialogOpen) {
        std::wstring name;
        for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) {
            if (icon.get() == target) continue;
            icon->getDisplayName(name);
            if (name != text) continue;
            // The dialog stays open for another name.
            showMessage(L"textcenter", L"namegiven", 1500.0f);
            return;
        }
    }
    if (target && !(m_Calls.renameIcon && m_Calls.renameIcon(*target, text))) {
        // Nothing changed; the dialog stays open for another name.
        showMessage(L"info", L"cantrenameicon", 2000.0f);
        return;
    }
    if (m_Dialogs.m_bRenameDialogOpen) closeRenameDialog(true);
    if (m_Dialogs.m_bSetTextDialogOpen) closeSetTextDialog(true);
    if (m_Calls.markLayoutChanged) m_Calls.markLayoutChanged();
}

void DesktopShell::closeRenameDialog(bool end)
{
    endDialog(end, m_Dialogs.m_hRenameDialog);
    m_Dialogs.m_pRenameIcon = nullptr;
    m_Dialogs.m_hRenameDialog = nullptr;
    m_Dialogs.m_bRenameDialogOpen = false;
}

void DesktopShell::closeSetTextDialog(bool end)
{
    endDialog(end, m_Dialogs.m_hSetTextDialog);
    m_Dialogs.m_pRenameIcon = nullptr;
    m_Dialogs.m_hSetTextDialog = nullptr;
    m_Dialogs.m_bSetTextDialogOpen = false;
}

// An icon is forgotten: the Rename or Set text dialog on it ends.
void DesktopShell::forgetRenameTarget(Icon* icon)
{
    if (!icon || m_Dialogs.m_pRenameIcon != icon) return;
    closeRenameDialog(true);
    closeSetTextDialog(true);
}

// ---- Search ------------------------------------------------------------------

// Search (168), owned by the helper window; marks as the text changes.
void DesktopShell::openSearchDialog()
{
    if (m_Dialogs.m_hSearchDialog) {
        DialogWindow::bringToFront(m_Dialogs.m_hSearchDialog);
        return;
    }
    m_Lang.selectGroup(L"info");
    const DialogTexts texts{m_Lang.getText(L"searchbutton"), m_Lang.getText(L"searchtitle")};
    SearchActions actions;
    actions.mark = [this](const std::wstring& text) {
        if (m_Calls.selectByName) m_Calls.selectByName(text);
    };
    actions.showCount = [this] {
        if (m_Calls.showFoundCount) m_Calls.showFoundCount();
    };
    m_Dialogs.m_hSearchDialog = openSearchWindow(dialogPlace(), texts, std::move(actions), [this](HWND dialog) {
        if (m_Dialogs.m_hSearchDialog == dialog) closeSearchDialog(false);
    });
    m_Dialogs.m_bSearchDialogOpen = m_Dialogs.m_hSearchDialog != nullptr;
}

void DesktopShell::closeSearchDialog(bool end)
{
    endDialog(end, m_Dialogs.m_hSearchDialog);
    m_Dialogs.m_hSearchDialog = nullptr;
    m_Dialogs.m_bSearchDialogOpen = false;
}

// ---- Add Filetype --------------------------------------------------------------

// Add Filetype (167): each add through `addNewFileTemplate`; a refused
// pair shows why (the name, the extension, or neither: not added).
// Opening and closing set the add menu's hold flag.
void DesktopShell::openAddFileTypeDialog()
{
    m_Dialogs.m_bAddMenuHold = true;
    if (m_Dialogs.m_hAddFileTypeDialog) {
        DialogWindow::bringToFront(m_Dialogs.m_hAddFileTypeDialog);
        return;
    }
    const AddFileTypeAction add = [this](const std::wstring& name, const std::wstring& extension) {
        if (m_Calls.addNewFileTemplate && m_Calls.addNewFileTemplate(name, extension)) return;
        const wchar_t* why = !isAcceptableFileTemplateName(name)             ? L"filetypebadname"
                             : !isAcceptableFileTemplateExtension(extension) ? L"filetypebadext"
                                                                             : L"filetypenotadded";
        showMessage(L"info", why, 2000.0f);
    };
    m_Dialogs.m_hAddFileTypeDialog = openAddFileTypeWindow(dialogPlace(), add, [this](HWND dialog) {
        if (m_Dialogs.m_hAddFileTypeDialog == dialog) closeAddFileTypeDialog(false);
    });
    m_Dialogs.m_bAddFileTypeDialogOpen = m_Dialogs.m_hAddFileTypeDialog != nullptr;
}

void DesktopShell::closeAddFileTypeDialog(bool end)
{
    endDialog(end, m_Dialogs.m_hAddFileTypeDialog);
    m_Dialogs.m_hAddFileTypeDialog = nullptr;
    m_Dialogs.m_bAddFileTypeDialogOpen = false;
    m_Dialogs.m_bAddMenuHold = true;
}

// ---- About box and font list -----------------------------------------------------

// The about box (105), with a handle of its own: scene presses leave it.
void DesktopShell::openAboutDialog()
{
    if (m_Dialogs.m_hAboutDialog) {
        DialogWindow::bringToFront(m_Dialogs.m_hAboutDialog);
        return;
    }
    m_Dialogs.m_hAboutDialog = openAboutWindow(dialogPlace(), [this](HWND dialog) {
        if (m_Dialogs.m_hAboutDialog == dialog) m_Dialogs.m_hAboutDialog = nullptr;
    });
}

// The font list (165); its choice is not used.
void DesktopShell::openFontListDialog()
{
    if (m_Dialogs.m_hFontListDialog) {
        DialogWindow::bringToFront(m_Dialogs.m_hFontListDialog);
        return;
    }
    m_Dialogs.m_hFontListDialog = openFontListWindow(dialogPlace(), [this](HWND dialog) {
        if (m_Dialogs.m_hFontListDialog == dialog) closeFontListDialog(false);
    });
    m_Dialogs.m_bFontListDialogOpen = m_Dialogs.m_hFontListDialog != nullptr;
}

void DesktopShell::closeFontListDialog(bool end)
{
    endDialog(end, m_Dialogs.m_hFontListDialog);
    m_Dialogs.m_hFontListDialog = nullptr;
    m_Dialogs.m_bFontListDialogOpen = false;
}

// A button press in the scene ends Rename, Set text, Search and the font
// list, whichever is open.
void DesktopShell::closeDialogsOnScenePress()
{
    if (m_Dialogs.m_bRenameDialogOpen) closeRenameDialog(true);
    if (m_Dialogs.m_bSetTextDialogOpen) closeSetTextDialog(true);
    if (m_Dialogs.m_bSearchDialogOpen) closeSearchDialog(true);
    if (m_Dialogs.m_bFontListDialogOpen) closeFontListDialog(true);
}
