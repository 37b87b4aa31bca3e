// The Edit Object dialog (template 157): the properties of one object as
// text, and setting one from text.
//
// The dialog shows the object manager's current object: the one current
// when it opens, then every new current object (`onCurrentObject`, the
// dialog's listener; while closed it only remembers it). The shown object is
// kept by id and looked up at each use; when it is gone the dialog empties
// itself (`forget`). Rows are PropertyRows.h's (action properties show no
// value and run only when set). "Set Property" and Enter in the value edit
// (once, on its key-down: EditKeyFilter.h) set the selected row from the
// edit's whole text; the list keeps the old value until "Update all
// properties" lists the object again.
//
// Modeless, owned by the window given to `open`, which is made when the
// dialog is closed only. Main thread only.
#pragma once

#include "editor/ObjectTreeModel.h"
#include "editor/PropertyRows.h"

#include <windows.h>

#include <functional>
#include <vector>

class EditObjectDialog {
public:
    EditObjectDialog() = default;
    ~EditObjectDialog();
    EditObjectDialog(const EditObjectDialog&) = delete;
    EditObjectDialog& operator=(const EditObjectDialog&) = delete;

    // Creates and shows the dialog with the current object; false (nothing
    // made) when it is open already or could not be made.
    // Opens on the pointer's work area, apart from the windows of
    // `apartFrom` (the editor's other dialogs) as far as there is room.
    bool open(HWND owner, HINSTANCE instance, const std::vector<HWND>& apartFrom = {});
    // Destroys the dialog when open; `onClosed` runs.
    void close();
    bool isOpen() const { return m_hDialog != nullptr; }
    HWND getWindow() const { return m_hDialog; }
    // Runs after the dialog went (the close command, `close`, destruction).
    // Runs before the dialog goes by `close` (the close commands too), while
    // it still stands.
    std::function<void()> onClosing;
    std::function<void()> onClosed;

    // The object manager's listener: the object becomes the shown one.
    void onCurrentObject(tz2::Object* object);
    // Shows the object (null: none) and lists its rows.
    void fill(tz2::Object* object);
    // The row becomes the selected one; its name and value go to the lines.
    void selectRow(int index);
    // Sets the selected row of the shown object from the value edit.
    void setProperty();
    // Forgets the object when it is the shown one: the dialog is emptied.
    void forget(unsigned objectId);
    // The shown object's name changed: the identity line and the first
    // "Name" row's value follow.
    void nameChanged(unsigned objectId);

    unsigned getShownObjectId() const { return m_uShownId; }
    const std::vector<PropertyRow>& rows() const { return m_Rows; }

private:
    static INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void onInit(HWND dialog);
    void onDestroyed();
    // The shown object, or null (then the dialog is emptied).
    tz2::Object* shownObject();
    void setRowValueText(int index, const std::wstring& text);

    HWND m_hDialog = nullptr;
    HWND m_hList = nullptr;
    HWND m_hValue = nullptr;
    HWND m_hIdentity = nullptr;
    HWND m_hName = nullptr;
    unsigned m_uShownId = kNoObjectId;
    std::vector<PropertyRow> m_Rows;
    int m_iSelectedRow = -1;
    bool m_bFilling = false;
};
