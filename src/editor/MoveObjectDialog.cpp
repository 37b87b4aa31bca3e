/*
 * Asks in a modal dialog how to carry out one drag and applies the answer to the nodes' links.
 * runModal hands the object to the window as its init parameter, and dialogProc finds it again in
 * the window's user data. The buttons go through act, which resolves both places afresh, attaches
 * and then detaches if asked. The outcome stays in the members, to be read after runModal returns.
 */
#include "editor/MoveObjectDialog.h"

#include "app/window/DialogPlacement.h"
#include "editor/ClassChoice.h"
#include "editor/MoveObject.h"
#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "res/ResourceIds.h"

namespace {

// The end value after Escape or the close command.
const INT_PTR kClosedValue = 1;

} // namespace

MoveObjectDialog::MoveObjectDialog(const ObjectTreePlace& source, const ObjectTreePlace& target)
    : m_Source(source), m_Target(target)
{}

INT_PTR MoveObjectDialog::runModal(HWND owner, HINSTANCE instance)
{
    // The call returns only after the dialog has ended, so the pointer to this object stays valid
    // for the window's whole life.
    return DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_MOVEOBJECT), owner, &MoveObjectDialog::dialogProc,
                           reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK MoveObjectDialog::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<MoveObjectDialog*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        self->onInit(dialog);
        tz2::centreOnPointerMonitor(dialog);
        return TRUE;
    }
    auto* self = reinterpret_cast<MoveObjectDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    // Windows sends some messages, such as WM_SETFONT, before WM_INITDIALOG, when no pointer is
    // stored yet.
    if (!self) return FALSE;
    switch (message) {
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_MOVE_COPY:
            // act answers false only without a link type, as when nothing is selected in the
            // combo; the dialog then stays open for another choice.
            if (self->act(self->selectedLinkType(), false)) EndDialog(dialog, IDC_MOVE_CANCEL);
            return TRUE;
        case IDC_MOVE_MOVE:
            if (self->act(self->selectedLinkType(), true)) EndDialog(dialog, IDC_MOVE_CANCEL);
            return TRUE;
        case IDC_MOVE_TOSET:
            // The type is fixed here and not null, so act's answer is not needed and the dialog
            // ends in either case.
            self->act(&tz2::tags::PropRenderingOperationSet(), true);
            EndDialog(dialog, IDC_MOVE_CANCEL);
            return TRUE;
        case IDC_MOVE_TODRAW:
            self->act(&tz2::tags::PropRenderingOperationDraw(), true);
            EndDialog(dialog, IDC_MOVE_CANCEL);
            return TRUE;
        case IDC_MOVE_CANCEL:
            EndDialog(dialog, IDC_MOVE_CANCEL);
            return TRUE;
        case IDCANCEL: // Escape
            EndDialog(dialog, kClosedValue);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CLOSE:
        EndDialog(dialog, kClosedValue);
        return TRUE;
    case WM_DESTROY:
        self->m_hDialog = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}

void MoveObjectDialog::onInit(HWND dialog)
{
    m_hDialog = dialog;
    MoveParts parts;
    // The result can be ignored: when an object is gone, the description and the preselection are
    // empty and the dialog shows neither.
    resolveMove(m_Source, m_Target, parts);
    SetDlgItemTextW(dialog, IDC_MOVE_DESCRIPTION, parts.description.c_str());
    HWND combo = GetDlgItem(dialog, IDC_MOVE_LINK);
    for (const std::string& name : linkTypeNames()) {
        const std::wstring wide = tz2::toWide(name);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
    if (!parts.preselectedLink.empty()) {
        const std::wstring wide = tz2::toWide(parts.preselectedLink);
        // Searches from the top for the first entry that begins with this text, ignoring case.
        // Without a match nothing is selected.
        SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(wide.c_str()));
    }
}

const tz2::Rtti* MoveObjectDialog::selectedLinkType() const
{
    HWND combo = GetDlgItem(m_hDialog, IDC_MOVE_LINK);
    const LRESULT index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return nullptr;
    const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == CB_ERR) return nullptr;
    // CB_GETLBTEXT also writes a terminating null, which the length leaves out: a name of 4
    // characters needs 5 here and is cut back to 4 below.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return findClassRecord(tz2::toNarrow(text));
}

bool MoveObjectDialog::act(const tz2::Rtti* linkType, bool detach)
{
    if (!linkType) return false;
    MoveParts parts;
    // Set before the places are resolved, so hasActed is true even when an object turns out to be
    // gone and no link changes.
    m_bActed = true;
    m_pUsedLinkType = linkType;
    // An object of the drag gone meanwhile: the dialog ends, nothing changes.
    if (!resolveMove(m_Source, m_Target, parts)) return true;
    // A dragged object passes null here even if it sits in a list, which makes attach link the
    // object itself. Detach still gets the list's type from parts.
    const tz2::Rtti* listOfSource = parts.sourceIsLink ? parts.sourceLinkType : nullptr;
    moveObjectAttach(m_Attached, parts.targetObject, *linkType, parts.sourceObject, listOfSource);
    // Attaching comes first, so a moved object is at no moment out of both lists, and m_Attached
    // is filled when detach reads it.
    if (detach) moveObjectDetach(m_Attached, parts.sourceParent, parts.sourceLinkType);
    return true;
}
