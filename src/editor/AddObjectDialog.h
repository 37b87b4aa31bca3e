// The Add Object dialog (template 111): creates objects by class name or by
// a shortcut button and links them where the object tree's selection says
// (AddObjectRules.h).
//
// The type combo offers the classes with a factory, the link combo every
// link type but "Parent"; both are editable, and a typed name the registry
// lacks is answered with a box naming it. After each add the editor marks
// the render lists and the tree shows the new object (`SceneEditor::
// showChange`); refusals show their box through the host. The dialog stays
// open after each add. Modeless, made when it is closed only. Main thread
// only.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>
#include <string>

class SceneEditor;

class AddObjectDialog {
public:
    explicit AddObjectDialog(SceneEditor& editor) : m_Editor(editor) {}
    ~AddObjectDialog();
    AddObjectDialog(const AddObjectDialog&) = delete;
    AddObjectDialog& operator=(const AddObjectDialog&) = delete;

    // Creates and shows the dialog; false when it is open already or could
    // not be made.
    // Opens on the pointer's work area, apart from the windows of
    // `apartFrom` (the editor's other dialogs) as far as there is room.
    bool open(HWND owner, HINSTANCE instance, const std::vector<HWND>& apartFrom = {});
    void close();
    bool isOpen() const { return m_hDialog != nullptr; }
    HWND getWindow() const { return m_hDialog; }
    // Runs before the dialog goes by `close` (the close commands too), while
    // it still stands.
    std::function<void()> onClosing;
    std::function<void()> onClosed;

    // What a click on the button of that control id does.
    void onButton(int controlId);

private:
    static INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void onInit(HWND dialog);
    std::string comboText(int controlId) const;

    SceneEditor& m_Editor;
    HWND m_hDialog = nullptr;
};
