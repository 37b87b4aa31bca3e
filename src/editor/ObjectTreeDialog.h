// The Object Tree dialog (template 156): the scene graph as a tree
// (ObjectTreeModel.h) with buttons that reorder, copy and remove links, and
// dragging one item onto another to move or copy it (MoveObjectDialog.h).
//
// Every change the dialog makes goes through `SceneEditor::showChange`: the
// render lists are marked for rebuilding and the changed node's entries are
// re-listed from the graph, with the acted-on object selected; "Update
// Tree" rebuilds everything. The buttons act on the selected entry and do
// nothing when it does not fit or its objects are gone.
//
// Selecting an object entry makes its object the object manager's current
// object; the dialog's listener (`onCurrentObject`) skips exactly that call
// and follows every other: it brings the scene's window to the front,
// expands the object's entries and selects its first. A drag ends with the
// left button's release over an item (the drop), or without a drop when the
// dialog loses the mouse capture or Escape is pressed. A drop onto an entry
// whose object is no node shows one box and no dialog.
//
// Modeless, made when it is closed only, placed at the screen's top-left
// corner. Main thread only.
#pragma once

#include "editor/ObjectTreeModel.h"

#include <windows.h>

#include <functional>
#include <vector>

class SceneEditor;

class ObjectTreeDialog {
public:
    explicit ObjectTreeDialog(SceneEditor& editor);
    ~ObjectTreeDialog();
    ObjectTreeDialog(const ObjectTreeDialog&) = delete;
    ObjectTreeDialog& operator=(const ObjectTreeDialog&) = delete;

    // Creates, builds and shows the dialog; when it is open already it is
    // only brought to the front. Answers whether it was made now.
    // Opens on the pointer's work area, apart from the windows of
    // `apartFrom` (the editor's other dialogs) as far as there is room.
    bool open(HWND owner, HINSTANCE instance, const std::vector<HWND>& apartFrom = {});
    void close();
    bool isOpen() const { return m_hDialog != nullptr; }
    HWND getWindow() const { return m_hDialog; }
    HWND getTree() const { return m_Model.getControl(); }
    const ObjectTreeModel& model() const { return m_Model; }
    // Runs before the dialog goes by `close` (the close commands too), while
    // it still stands.
    std::function<void()> onClosing;
    std::function<void()> onClosed;

    // The selected entry (the control's), or null.
    ObjectTreeEntry* selectedEntry() const;
    ObjectTreePlace selectedPlace() const { return ObjectTreeModel::placeOf(selectedEntry()); }

    void rebuild();
    // Re-lists the nodes' entries, then selects the focus (SceneEditor.h).
    void relist(const std::vector<unsigned>& changed, unsigned ownerId, const tz2::Rtti* linkType, unsigned objectId,
                HTREEITEM nearItem);

    // The object manager's listener.
    void onCurrentObject(tz2::Object* object);

    // The buttons and keys.
    void onCommand(int controlId);
    void removeSelected();
    void copySelected();
    void moveSelected(void (tz2::Node::*move)(tz2::Object*, const tz2::Rtti&));

    // Dragging.
    void beginDrag(HTREEITEM item);
    // The left button's release at a point of the dialog's client area.
    void drop(POINT clientPoint);
    void cancelDrag();
    bool isDragging() const { return m_bDragging; }

private:
    static INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void onInit(HWND dialog);
    void onDestroyed();
    // The tree's notifications; answers whether one was handled.
    bool onNotify(const NMHDR& header);
    void onSelectionChanged(HTREEITEM item);
    void select(HTREEITEM item);

    SceneEditor& m_Editor;
    ObjectTreeModel m_Model;
    HWND m_hDialog = nullptr;
    // Set while the model changes the control: its selection notifications
    // are not the user's.
    bool m_bUpdating = false;
    // Set while the listener selects the current object's entry.
    bool m_bFollowing = false;
    // Set around the tree's own setCurrentObject, which the listener skips.
    bool m_bSelectionByTree = false;
    bool m_bDragging = false;
    ObjectTreePlace m_DragSource;
    ObjectTreePlace m_DropTarget;
};
