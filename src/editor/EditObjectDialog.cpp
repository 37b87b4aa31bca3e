/*
 * Shows one object's properties in a two-column list and writes an edited value back. The object
 * is remembered by id and looked up again before each use, so one that has died in the meantime
 * empties the dialog instead of leaving a dangling pointer. `fill` rebuilds everything for an
 * object, `selectRow` loads one row into the value field, and `setProperty` writes that field to
 * the selected row. `m_Rows` runs parallel to the list items, so an item's index is also its row's
 * index.
 */
#include "editor/EditObjectDialog.h"

#include "app/window/DialogPlacement.h"
#include "app/window/EditKeyFilter.h"
#include "editor/ObjectText.h"
#include "fund/object/Object.h"
#include "fund/object/ObjectManager.h"
#include "res/ResourceIds.h"

#include <commctrl.h>

EditObjectDialog::~EditObjectDialog()
{
    // The window must not outlive the object its procedure calls.
    onClosing = nullptr;
    onClosed = nullptr;
    // Both callbacks are empty by now, so this destroys the window without calling anyone.
    close();
}

bool EditObjectDialog::open(HWND owner, HINSTANCE instance, const std::vector<HWND>& apartFrom)
{
    if (m_hDialog) return false;
    // Without a current object the last remembered id stays, and the dialog opens on that object
    // if it still lives.
    if (tz2::Object* current = tz2::ObjectManager::instance().getCurrentObject()) m_uShownId = current->getId();
    HWND dialog = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_EDITOBJECT), owner, &EditObjectDialog::dialogProc,
                                     reinterpret_cast<LPARAM>(this));
    if (!dialog) return false;
    tz2::placeApartOnPointerMonitor(dialog, apartFrom);
    ShowWindow(dialog, SW_SHOW);
    return true;
}

void EditObjectDialog::close()
{
    if (!m_hDialog) return;
    if (onClosing) onClosing();
    DestroyWindow(m_hDialog);
}

INT_PTR CALLBACK EditObjectDialog::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        reinterpret_cast<EditObjectDialog*>(lParam)->onInit(dialog);
        return TRUE;
    }
    auto* self = reinterpret_cast<EditObjectDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!self) return FALSE;
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_EDIT_SET:
            self->setProperty();
            return TRUE;
        case IDC_EDIT_UPDATE:
            self->fill(self->shownObject());
            return TRUE;
        case IDCANCEL:
            self->close();
            return TRUE;
        default:
            return FALSE;
        }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // `fill` changes the list itself, and the notifications this causes must not select rows
        // while the rows are being replaced.
        if (header->hwndFrom != self->m_hList || self->m_bFilling) return FALSE;
        if (header->code == LVN_ITEMCHANGED) {
            const auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
            const UINT marks = LVIS_FOCUSED | LVIS_SELECTED;
            // Reacts only when a row goes from neither focused nor selected to at least one of
            // them. If focus arrives first and selection second, the second change has
            // LVIS_FOCUSED in its old state and is skipped, so the row is loaded once.
            if (change->iItem >= 0 && (change->uChanged & LVIF_STATE) && (change->uNewState & marks) &&
                !(change->uOldState & marks))
                self->selectRow(change->iItem);
        } else if (header->code == NM_CLICK) {
            // A click on the row that is already selected changes no state, so this is what
            // reloads its value and returns the focus to the field. A click beside the items has
            // index -1.
            const auto* click = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
            if (click->iItem >= 0) self->selectRow(click->iItem);
        }
        return FALSE;
    }
    case WM_CLOSE:
        self->close();
        return TRUE;
    case WM_DESTROY:
        self->onDestroyed();
        return FALSE;
    default:
        return FALSE;
    }
}

void EditObjectDialog::onInit(HWND dialog)
{
    m_hDialog = dialog;
    m_hList = GetDlgItem(dialog, IDC_EDIT_PROPERTIES);
    m_hValue = GetDlgItem(dialog, IDC_EDIT_VALUE);
    m_hIdentity = GetDlgItem(dialog, IDC_EDIT_IDENTITY);
    m_hName = GetDlgItem(dialog, IDC_EDIT_NAME);
    m_iSelectedRow = -1;
    tz2::installEditKeyFilter(m_hValue, [this](int key) {
        if (key == VK_RETURN) setProperty();
    });
    // Both columns are inserted at index 0, so "Property", added second, pushes "Value" to index
    // 1. Names are therefore item texts and values are subitem 1, as `setRowValueText` expects.
    LVCOLUMNW column = {};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.fmt = LVCFMT_LEFT;
    column.cx = 260;
    column.pszText = const_cast<wchar_t*>(L"Value");
    SendMessageW(m_hList, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    column.cx = 130;
    column.pszText = const_cast<wchar_t*>(L"Property");
    SendMessageW(m_hList, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    fill(shownObject());
}

void EditObjectDialog::onDestroyed()
{
    // The handles go before `onClosed` runs, so the callback sees a closed dialog. The shown id is
    // kept for the next `open`.
    m_hDialog = m_hList = m_hValue = m_hIdentity = m_hName = nullptr;
    m_Rows.clear();
    m_iSelectedRow = -1;
    if (onClosed) onClosed();
}

// May empty the dialog: when the remembered object is gone, `forget` clears `m_Rows` and the
// selected row. Callers must test for null and take references into `m_Rows` only afterwards.
tz2::Object* EditObjectDialog::shownObject()
{
    tz2::Object* object = liveObject(m_uShownId);
    if (!object && m_uShownId != kNoObjectId) forget(m_uShownId);
    return object;
}

// The id is recorded even while the dialog is closed; only the filling needs a window.
void EditObjectDialog::onCurrentObject(tz2::Object* object)
{
    m_uShownId = object ? object->getId() : kNoObjectId;
    if (m_hDialog) fill(object);
}

void EditObjectDialog::fill(tz2::Object* object)
{
    m_uShownId = object ? object->getId() : kNoObjectId;
    m_Rows.clear();
    // Refilling drops the selection, so a row has to be chosen again before `setProperty` does
    // anything. The steps up to here also run without a window.
    m_iSelectedRow = -1;
    if (!m_hDialog) return;
    m_bFilling = true;
    SetWindowTextW(m_hName, L"");
    SendMessageW(m_hList, LVM_DELETEALLITEMS, 0, 0);
    SetWindowTextW(m_hValue, L"");
    EnableWindow(m_hValue, FALSE);
    SetWindowTextW(m_hIdentity, object ? objectText(*object).c_str() : L"");
    if (object) {
        m_Rows = listPropertyRows(*object);
        for (size_t i = 0; i < m_Rows.size(); ++i) {
            const std::wstring name = rowName(m_Rows[i]);
            LVITEMW item = {};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(i);
            item.pszText = const_cast<wchar_t*>(name.c_str());
            SendMessageW(m_hList, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
            setRowValueText(static_cast<int>(i), rowValue(m_Rows[i], *object));
        }
    }
    m_bFilling = false;
}

// Changes only the value column of an existing item, so the item must have been inserted first.
void EditObjectDialog::setRowValueText(int index, const std::wstring& text)
{
    LVITEMW item = {};
    item.iSubItem = 1;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(m_hList, LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

void EditObjectDialog::selectRow(int index)
{
    if (!m_hDialog || index < 0 || index >= static_cast<int>(m_Rows.size())) return;
    tz2::Object* object = shownObject();
    if (!object) return;
    m_iSelectedRow = index;
    const PropertyRow& row = m_Rows[static_cast<size_t>(index)];
    // A disabled window cannot take the keyboard focus, so the field is enabled before SetFocus.
    // For a read-only row it is disabled again below, with the value still visible.
    EnableWindow(m_hValue, TRUE);
    SetWindowTextW(m_hName, rowName(row).c_str());
    SetWindowTextW(m_hValue, rowValue(row, *object).c_str());
    if (isRowWritable(row))
        SetFocus(m_hValue);
    else
        EnableWindow(m_hValue, FALSE);
}

void EditObjectDialog::setProperty()
{
    // The index is -1 until a row is chosen and after each refill, so Enter or the Set button then
    // has no effect.
    if (!m_hDialog || m_iSelectedRow < 0 || m_iSelectedRow >= static_cast<int>(m_Rows.size())) return;
    tz2::Object* object = shownObject();
    if (!object) return;
    setRowValue(m_Rows[static_cast<size_t>(m_iSelectedRow)], *object, tz2::getWholeWindowText(m_hValue));
}

void EditObjectDialog::forget(unsigned objectId)
{
    if (objectId != m_uShownId) return;
    // Filling with null also resets the shown id to `kNoObjectId`, so a second call for the same
    // object stops at the test above. `fill` does not call `shownObject`, so the two cannot
    // recurse.
    fill(nullptr);
}

// Updates the identity line and the "Name" row in place. A full refill would drop the selected row
// and whatever the user has typed into the value field.
void EditObjectDialog::nameChanged(unsigned objectId)
{
    if (objectId != m_uShownId || !m_hDialog) return;
    tz2::Object* object = shownObject();
    if (!object) return;
    SetWindowTextW(m_hIdentity, objectText(*object).c_str());
    for (size_t i = 0; i < m_Rows.size(); ++i) {
        if (rowName(m_Rows[i]) != L"Name") continue;
        setRowValueText(static_cast<int>(i), object->getName());
        break;
    }
}
