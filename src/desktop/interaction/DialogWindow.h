// One modeless dialog window of the desktop and the state of its procedure.
//
// Each open dialog is one object, made by `DialogWindow::create` and owned
// by its window from WM_INITDIALOG on: it is deleted when the window is
// destroyed (WM_DESTROY), so two dialogs of one template never share state. It finds
// its controls through its own window. Ending a dialog is destroying its
// window (`end`), whoever asks; `onDestroyed` runs at WM_DESTROY, the one
// path every ending takes, so that the members the opener keeps are cleared
// there. Main thread only.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

// Where a dialog is made: the module that holds the templates, the window
// that owns the dialog (null: none) and the window that takes the activation
// back when the dialog has ended (null: none; the helper window, which gets
// `kRestoreAboveDesktopMessage` posted).
struct DialogPlace {
    HINSTANCE instance = nullptr;
    HWND owner = nullptr;
    HWND returnTo = nullptr;
};

class DialogWindow {
public:
    // Runs with the window as it is destroyed.
    using DestroyedAction = std::function<void(HWND dialog)>;

    virtual ~DialogWindow() = default;
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    // Makes and shows the dialog of the template with `dialog` as its state;
    // null (and `dialog` deleted) when it could not be made.
    static HWND create(std::unique_ptr<DialogWindow> dialog, const DialogPlace& place, int templateId,
                       DestroyedAction onDestroyed);
    // Shows the dialog again (restored when minimised) and puts it in front.
    static void bringToFront(HWND dialog);

protected:
    DialogWindow() = default;

    HWND window() const { return m_hWindow; }
    HWND control(int id) const { return GetDlgItem(m_hWindow, id); }
    // Destroys the window, and this object with it: nothing of the object
    // may be touched afterwards.
    void end() { DestroyWindow(m_hWindow); }

    // The template's controls exist; the texts and filters go on here.
    virtual void onInit() {}
    // A WM_COMMAND from the control `id` with its notification `code`; false
    // for the default handling. The close command (IDCANCEL, WM_CLOSE) ends
    // the dialog unless this takes it.
    virtual bool onCommand(int id, int code) { return false; }
    // Any other message; true when handled.
    virtual bool onMessage(UINT message, WPARAM wParam, LPARAM lParam) { return false; }

private:
    static INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hWindow = nullptr;
    HWND m_hReturnTo = nullptr;
    DestroyedAction m_OnDestroyed;
    bool* m_pAdopted = nullptr; // set while `create` waits for WM_INITDIALOG
};

// The whole text of the dialog's control.
std::wstring controlText(HWND dialog, int id);
