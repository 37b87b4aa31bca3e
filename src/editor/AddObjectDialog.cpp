/*
 * Runs a modeless dialog window and turns its button clicks into adds. The window procedure finds
 * the C++ object through the pointer that `open` passes along, and sends clicks to `onButton`,
 * which reads the tree's selection and both combo texts, has the add rules do the work and reports
 * the result through the editor. `m_hDialog` is the only state kept between clicks, and it is set
 * exactly while the window exists.
 */
#include "editor/AddObjectDialog.h"

#include "app/window/DialogPlacement.h"
#include "app/window/EditKeyFilter.h"
#include "editor/AddObjectRules.h"
#include "editor/ClassChoice.h"
#include "editor/SceneEditor.h"
#include "fund/object/Node.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "res/ResourceIds.h"

AddObjectDialog::~AddObjectDialog()
{
    // With both callbacks emptied first, destroying this object still takes the window down but
    // calls nobody back.
    onClosing = nullptr;
    onClosed = nullptr;
    close();
}

bool AddObjectDialog::open(HWND owner, HINSTANCE instance, const std::vector<HWND>& apartFrom)
{
    if (m_hDialog) return false;
    HWND dialog = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_ADDOBJECT), owner, &AddObjectDialog::dialogProc,
                                     reinterpret_cast<LPARAM>(this));
    if (!dialog) return false;
    tz2::placeApartOnPointerMonitor(dialog, apartFrom);
    ShowWindow(dialog, SW_SHOW);
    return true;
}

void AddObjectDialog::close()
{
    if (!m_hDialog) return;
    if (onClosing) onClosing();
    DestroyWindow(m_hDialog);
}

INT_PTR CALLBACK AddObjectDialog::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Messages sent before WM_INITDIALOG find a null pointer here and are left to the default
        // handling, which is why the null test below is needed.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        reinterpret_cast<AddObjectDialog*>(lParam)->onInit(dialog);
        return TRUE;
    }
    auto* self = reinterpret_cast<AddObjectDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!self) return FALSE;
    switch (message) {
    case WM_COMMAND:
        // Combo boxes report through WM_COMMAND too, for example CBN_SELCHANGE with 1 in the high
        // word; only 0, a click, gets through. IDOK is an adding button here, so it does not close
        // the dialog.
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        if (LOWORD(wParam) == IDCANCEL) {
            self->close();
            return TRUE;
        }
        self->onButton(LOWORD(wParam));
        return TRUE;
    case WM_CLOSE:
        self->close();
        return TRUE;
    case WM_DESTROY:
        // Cleared before the callback, so `onClosed` already sees `isOpen()` as false. A window
        // destroyed together with its owner comes through here without `close`, so `onClosing`
        // does not run then.
        self->m_hDialog = nullptr;
        if (self->onClosed) self->onClosed();
        return FALSE;
    default:
        return FALSE;
    }
}

void AddObjectDialog::onInit(HWND dialog)
{
    // CreateDialogParamW sends WM_INITDIALOG before it returns, so the handle is already set when
    // `open` goes on to place and show the window.
    m_hDialog = dialog;
    struct Fill {
        int controlId;
        std::vector<std::string> names;
    } fills[] = {{IDC_ADD_TYPE, creatableClassNames()}, {IDC_ADD_LINK, linkTypeNames()}};
    for (const Fill& fill : fills) {
        HWND combo = GetDlgItem(dialog, fill.controlId);
        for (const std::string& name : fill.names) {
            const std::wstring wide = tz2::toWide(name);
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
        }
    }
}

std::string AddObjectDialog::comboText(int controlId) const
{
    return tz2::toNarrow(tz2::getWholeWindowText(GetDlgItem(m_hDialog, controlId)));
}

void AddObjectDialog::onButton(int controlId)
{
    if (!m_hDialog) return;
    const ObjectTreePlace selection = m_Editor.getSelectedPlace();
    tz2::Node* root = m_Editor.getHost().getRenderedRoot();
    AddResult result;
    if (const AddButtonInfo* button = findAddButton(controlId))
        result = addObjectWithButton(button->button, selection, comboText(IDC_ADD_TYPE), comboText(IDC_ADD_LINK), root);
    else if (findAddShortcut(controlId))
        result = addShortcutObject(controlId, selection, root);
    else
        return;
    // A result with a box has no target, so a click leads to a box, to a tree update or to
    // neither, but not to both.
    if (!result.boxCaption.empty()) m_Editor.getHost().showMessageBox(result.boxCaption, result.boxText, MB_OK);
    if (result.isAdded())
        m_Editor.showChange({result.target->getId()},
                            ObjectTreeFocus{result.target->getId(), result.linkType, result.objectId});
}
