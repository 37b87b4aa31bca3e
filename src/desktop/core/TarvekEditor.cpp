// Tarvek's scene-editor operations: the editor's dialogs, the commands of the keys W, S and L, and its listeners.
//
// The editor's dialogs over the running scene (`m_SceneEditor.m_Editor`): one Object
// Tree, Add Object and Edit Object, each at most once (a second opening
// brings it to the front); their handles and flags are in the shell part's
// dialog slots (`m_Shell.dialogs()`).
#include "desktop/core/Tarvek.h"

#include "fund/object/Callback.h"
#include "fund/object/ObjectManager.h"

void Tarvek::openObjectTreeDialog() { m_SceneEditor.m_Editor.openObjectTreeDialog(); }

void Tarvek::onObjectTreeDialogClosed() { m_SceneEditor.m_Editor.objectTree().close(); }

bool Tarvek::isObjectTreeDialogOpen() const { return m_Shell.dialogs().m_bObjectTreeDialogOpen; }

HWND Tarvek::getObjectTreeDialog() const { return m_Shell.dialogs().m_hObjectTreeDialog; }

void Tarvek::openAddObjectDialog() { m_SceneEditor.m_Editor.openAddObjectDialog(); }

void Tarvek::onAddObjectDialogClosed() { m_SceneEditor.m_Editor.addObject().close(); }

void Tarvek::openEditObjectDialog() { m_SceneEditor.m_Editor.openEditObjectDialog(); }

void Tarvek::onEditObjectDialogClosed() { m_SceneEditor.m_Editor.editObject().close(); }

// Key W: the Add Object, Edit Object and Object Tree dialogs, in that order;
// the open ones come to the front, the tree active.
void Tarvek::openSceneEditor()
{
    openAddObjectDialog();
    openEditObjectDialog();
    openObjectTreeDialog();
}

// Key S: the selected object and the graph it reaches into a file the
// user chooses; a failure shows a box naming the path.
void Tarvek::saveSelectedObject() { m_SceneEditor.m_Editor.saveSelectedObject(); }

// Key L: a ".qv" object file the user chooses, linked as "Child" into the
// tree's selected node, else into the rendered root.
void Tarvek::loadAndLinkObjectFile() { m_SceneEditor.m_Editor.loadObjectFile(); }

// The object-manager listeners, in this order: the object tree's and
// the Edit dialog's, and `invalidateRenderListsCallback`; registered by
// init (once), removed by quit (and by the destructor), so that no later
// current object reaches a deleted desktop.
void Tarvek::registerEditorListeners()
{
    m_SceneEditor.m_Editor.registerListeners();
    if (m_SceneEditor.m_RenderListsListener) return;
    m_SceneEditor.m_RenderListsListener = tz2::ObjectListener(
        new tz2::FunctionCallback1Param<void, tz2::Object*>(&Tarvek::invalidateRenderListsCallback));
    tz2::ObjectManager::instance().addListener(m_SceneEditor.m_RenderListsListener);
}

void Tarvek::removeEditorListeners()
{
    m_SceneEditor.m_Editor.removeListeners();
    if (!m_SceneEditor.m_RenderListsListener) return;
    tz2::ObjectManager::instance().removeListener(m_SceneEditor.m_RenderListsListener);
    m_SceneEditor.m_RenderListsListener = nullptr;
}

// The third listener: a new current object marks the render lists dirty
// (the object tree's selection may be one the scene draws). The scene
// editor's own changes of the graph mark them themselves: they set no
// current object.
void Tarvek::invalidateRenderListsCallback(tz2::Object*)
{
    if (Tarvek* desktop = getInstance()) desktop->invalidateRenderLists();
}
