// The scene editor over the running desktop: the editor with its three
// dialogs (Object Tree, Add Object, Edit Object) in the desktop's dialog
// slots, the commands of the keys W, S and L, and the object-manager
// listeners, among them the one that marks the render lists dirty.
//
// One instance, made after the dialog slots, the scene host and the
// animation flag it borrows and destroyed (its dialogs and listeners with
// it) before them; it asks the window through `EditorCalls`. Main thread
// only.
#pragma once

#include "desktop/core/editor/EditorHost.h"
#include "desktop/core/shell/DesktopDialogs.h"
#include "editor/SceneEditor.h"
#include "fund/object/ObjectManager.h"

#include <windows.h>

class DesktopEditor {
public:
    DesktopEditor(EditorCalls calls, tz2::SceneHost& sceneHost, bool& animating, DesktopDialogs& dialogs);
    ~DesktopEditor();
    DesktopEditor(const DesktopEditor&) = delete;
    DesktopEditor& operator=(const DesktopEditor&) = delete;

    // ---- The dialogs: each at most once, a second opening brings it to the
    // front; their handles and flags stand in the dialog slots.
    void openObjectTreeDialog();
    void onObjectTreeDialogClosed();
    bool isObjectTreeDialogOpen() const;
    HWND getObjectTreeDialog() const;
    void openAddObjectDialog();
    void onAddObjectDialogClosed();
    void openEditObjectDialog();
    void onEditObjectDialogClosed();

    // ---- The keys' commands
    // Key W: the Add Object, Edit Object and Object Tree dialogs, in that
    // order; the open ones come to the front, the tree active.
    void openSceneEditor();
    // Key S: the selected object and the graph it reaches into a file the
    // user chooses; a failure shows a box naming the path.
    void saveSelectedObject();
    // Key L: a ".qv" object file the user chooses, linked as "Child" into
    // the tree's selected node, else into the rendered root.
    void loadAndLinkObjectFile();

    // ---- Listeners: the object tree's, the Edit dialog's and the render
    // lists' one, in this order; registered once, removed again (and by the
    // destructor), so that no later current object reaches a deleted editor.
    void registerEditorListeners();
    void removeEditorListeners();

    SceneEditor& editor() { return m_Editor; }
    // A test's choosers in place of the Save and Load dialogs.
    void setFileChoosers(DesktopEditorHost::FileChooser save, DesktopEditorHost::FileChooser load);

private:
    tz2::SceneHost& m_SceneHost;
    DesktopDialogs& m_Dialogs;
    DesktopEditorHost m_EditorHost;
    SceneEditor m_Editor;
    // Marks the render lists dirty on a new current object while registered.
    tz2::ObjectListener m_RenderListsListener;
};
