// One modeless dialog window of the desktop: its making, its procedure and the state it owns.
#include "desktop/interaction/DialogWindow.h"

#include "app/window/DialogPlacement.h"
#include "app/window/EditKeyFilter.h"
#include "app/window/WindowProc.h"

HWND DialogWindow::create(std::unique_ptr<DialogWindow> dialog, const DialogPlace& place, int templateId,
                          DestroyedAction onDestroyed)
{
    if (!dialog) return nullptr;
    bool adopted = false;
    dialog->m_OnDestroyed = std::move(onDestroyed);
    dialog->m_hReturnTo = place.returnTo;
    dialog->m_pAdopted = &adopted;
    HINSTANCE instance = place.instance ? place.instance : GetModuleHandleW(nullptr);
    HWND made = CreateDialogParamW(instance, MAKEINTRESOURCEW(templateId), place.owner, &DialogWindow::procedure,
                                   reinterpret_cast<LPARAM>(dialog.get()));
    // From WM_INITDIALOG on the window owns the state, also when the making
    // failed after it (the window's destruction deleted it then).
    if (adopted)
        dialog.release();
    else
        dialog->m_pAdopted = nullptr;
    if (!made) return nullptr;
    tz2::centreOnPointerMonitor(made);
    ShowWindow(made, SW_SHOW);
    return made;
}

void DialogWindow::bringToFront(HWND dialog)
{
    if (!dialog || !IsWindow(dialog)) return;
    ShowWindow(dialog, IsIconic(dialog) ? SW_RESTORE : SW_SHOW);
    BringWindowToTop(dialog);
    SetForegroundWindow(dialog);
}

INT_PTR CALLBACK DialogWindow::procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<DialogWindow*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        self->m_hWindow = dialog;
        *self->m_pAdopted = true;
        self->m_pAdopted = nullptr;
        self->onInit();
        return TRUE;
    }
    auto* self = reinterpret_cast<DialogWindow*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!self) return FALSE;
    switch (message) {
    case WM_COMMAND:
        if (self->onCommand(LOWORD(wParam), HIWORD(wParam))) return TRUE;
        if (LOWORD(wParam) != IDCANCEL) return FALSE;
        self->end();
        return TRUE;
    case WM_CLOSE:
        self->end();
        return TRUE;
    case WM_DESTROY: {
        // The state goes first: messages of the destruction that follow
        // (the controls', WM_NCDESTROY) find none and take the default.
        SetWindowLongPtrW(dialog, DWLP_USER, 0);
        const DestroyedAction destroyed = std::move(self->m_OnDestroyed);
        HWND returnTo = self->m_hReturnTo;
        delete self;
        if (destroyed) destroyed(dialog);
        // Once the destruction is through, the activation it handed on.
        if (returnTo) PostMessageW(returnTo, tz2::kRestoreAboveDesktopMessage, 0, 0);
        return FALSE;
    }
    default:
        return self->onMessage(message, wParam, lParam) ? TRUE : FALSE;
    }
}

std::wstring controlText(HWND dialog, int id) { return tz2::getWholeWindowText(GetDlgItem(dialog, id)); }
