// The scene editor: the Object Tree, Add Object and Edit Object dialogs
// (the Move Object dialog runs from the tree's drops), the object-manager
// listeners that keep the tree and the Edit dialog on the current object,
// and the editor commands of the desktop's keys (save the selected object,
// load an object file and link it).
//
// The program keeps one handle and one open flag per modeless dialog
// (`DialogSlot`, references into its own members); the editor sets them
// when a dialog opens and clears them when it goes. What else the editor
// uses of the program comes through its host (SceneEditorHost.h). Every
// change the editor makes to the graph marks the render lists for
// rebuilding and, with the tree open, re-lists the changed nodes there
// (`showChange`).
//
// The listeners call into this object: the program registers them in its
// start-up and removes them in its shutdown; the destructor removes them
// too and destroys the dialogs that are still open. Main thread only.
#pragma once

#include "editor/AddObjectDialog.h"
#include "editor/EditObjectDialog.h"
#include "editor/ObjectTreeDialog.h"
#include "editor/SceneEditorHost.h"
#include "fund/object/ObjectManager.h"

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

// A dialog's handle and open flag, kept by the program.
struct DialogSlot {
    HWND& handle;
    bool& open;
};

// What a change of the graph selects in the tree: `objectId` in the
// `linkType` list of `ownerId` (null type: the object's own class record),
// or the owner's entry without an object; of the owner's entries, the one
// at or above `nearItem` (the selected item when null), else its first.
struct ObjectTreeFocus {
    unsigned ownerId = kNoObjectId;
    const tz2::Rtti* linkType = nullptr;
    unsigned objectId = kNoObjectId;
    HTREEITEM nearItem = nullptr;
};

class SceneEditor {
public:
    SceneEditor(SceneEditorHost& host, DialogSlot objectTree, DialogSlot addObject, DialogSlot editObject);
    ~SceneEditor();
    SceneEditor(const SceneEditor&) = delete;
    SceneEditor& operator=(const SceneEditor&) = delete;

    SceneEditorHost& getHost() { return m_Host; }

    // ---- Dialogs ----------------------------------------------------------
    // Each opens its dialog, or brings the open one to the front (the tree
    // takes the activation too).
    void openObjectTreeDialog();
    void openAddObjectDialog();
    void openEditObjectDialog();
    void closeAll();
    ObjectTreeDialog& objectTree() { return m_ObjectTree; }
    AddObjectDialog& addObject() { return m_AddObject; }
    EditObjectDialog& editObject() { return m_EditObject; }
    // The tree's selected entry; none while the tree is closed.
    ObjectTreePlace getSelectedPlace() const;

    // ---- Changes ----------------------------------------------------------
    // After the editor changed the links of the nodes `changed` (ids): marks
    // the render lists, re-lists the nodes in the open tree and selects the
    // focus there.
    void showChange(std::initializer_list<unsigned> changed, const ObjectTreeFocus& focus);
    void showChange(const std::vector<unsigned>& changed, const ObjectTreeFocus& focus);

    // ---- Commands of the desktop's keys -------------------------------------
    // Saves the selected object with the graph it reaches into a file the
    // user chooses (".qv" added to a name without extension); a failure
    // shows a box naming the path, and the file there stays as it was.
    // Nothing without a selected object entry. Answers whether it saved.
    bool saveSelectedObject();
    // Loads a ".qv" object file the user chooses and links its first object
    // as "Child" into the selected object when that is a node, else into the
    // rendered root; a chosen file of another kind is told in a box. Answers
    // whether it linked one.
    bool loadObjectFile();
    // The same with a given file; an unreadable or damaged file shows a box.
    bool linkObjectFile(const std::wstring& path);

    // ---- Listeners ----------------------------------------------------------
    // Adds the tree's and the Edit dialog's listeners to the object manager
    // (once); `removeListeners` takes them away again.
    void registerListeners();
    void removeListeners();
    bool hasListeners() const { return static_cast<bool>(m_TreeListener); }

private:
    void onObjectTreeClosed();
    // Before the dialog `closing` goes while it is the active window: the
    // highest other open editor dialog takes the activation, so that it
    // does not fall to the dialogs' owner, the scene's window.
    void handOffActivation(HWND closing);
    // The windows of the editor's dialogs that are open.
    std::vector<HWND> openDialogs() const;
    void onCurrentObjectForTree(tz2::Object* object);
    void onCurrentObjectForEdit(tz2::Object* object);

    SceneEditorHost& m_Host;
    DialogSlot m_ObjectTreeSlot;
    DialogSlot m_AddObjectSlot;
    DialogSlot m_EditObjectSlot;
    ObjectTreeDialog m_ObjectTree;
    AddObjectDialog m_AddObject;
    EditObjectDialog m_EditObject;
    tz2::ObjectListener m_TreeListener;
    tz2::ObjectListener m_EditListener;
};
