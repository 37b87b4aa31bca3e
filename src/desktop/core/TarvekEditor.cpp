// Tarvek's scene-editor operations: the editor's dialogs, the commands of the keys W, S and L, and its listeners.
#include "desktop/core/Tarvek.h"

#include "fund/object/Callback.h"
#include "fund/object/ObjectManager.h"

void Tarvek::openObjectTreeDialog() { m_Editor.openObjectTreeDialog(); }

void Tarvek::onObjectTreeDialogClosed() { m_Editor.objectTree().close(); }

bool Tarvek::isObjectTreeDialogOpen() const { return m_Dialogs.m_bObjectTreeDialogOpen; }

HWND Tarvek::getObjectTreeDialog() const { return m_Dialogs.m_hObjectTreeDialog; }

void Tarvek::openAddObjectDialog() { m_Editor.openAddObjectDialog(); }

void Tarvek::onAddObjectDialogClosed() { m_Editor.addObject().close(); }

void Tarvek::openEditObjectDialog() { m_Editor.openEditObjectDialog(); }

void Tarvek::onEditObjectDialogClosed() { m_Editor.editObject().close(); }

void Tarvek::openSceneEditor()
{
    openAddObjectDialog();
    openEditObjectDialog();
    openObjectTreeDialog();
}

void Tarvek::saveSelectedObject() { m_Editor.saveSelectedObject(); }

void Tarvek::loadAndLinkObjectFile() { m_Editor.loadObjectFile(); }

void Tarvek::registerEditorListeners()
{
    m_Editor.registerListeners();
    if (m_RenderListsListener) return;
    m_RenderListsListener = tz2::ObjectListener(
        new tz2::FunctionCallback1Param<void, tz2::Object*>(&Tarvek::invalidateRenderListsCallback));
    tz2::ObjectManager::instance().addListener(m_RenderListsListener);
}

void Tarvek::removeEditorListeners()
{
    m_Editor.removeListeners();
    if (!m_RenderListsListener) return;
    tz2::ObjectManager::instance().removeListener(m_RenderListsListener);
    m_RenderListsListener = nullptr;
}

void Tarvek::invalidateRenderListsCallback(tz2::Object*)
{
    if (Tarvek* desktop = getInstance()) desktop->invalidateRenderLists();
}

void Tarvek::setObjectFileChoosers(DesktopEditorHost::FileChooser save, DesktopEditorHost::FileChooser load)
{
    m_EditorHost.setFileChoosers(std::move(save), std::move(load));
}
