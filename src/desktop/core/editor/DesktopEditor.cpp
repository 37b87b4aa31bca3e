// The scene editor over the desktop: its dialogs, the keys' commands and its listeners.
#include "desktop/core/editor/DesktopEditor.h"

#include "fund/object/Callback.h"
#include "scene/SceneHost.h"

#include <utility>

namespace {

// A new current object marks the render lists dirty (the object tree's
// selection may be one the scene draws). The editor's own changes of the
// graph mark them themselves: they set no current object.
class RenderListsListener final : public tz2::Callback1Param<void, tz2::Object*> {
public:
    explicit RenderListsListener(tz2::SceneHost& sceneHost) : m_SceneHost(sceneHost) {}

    // Equality is identity, so a second listener over the same scene host counts as a different
    // one.
    bool equals(const tz2::Callback1Param<void, tz2::Object*>& other) const override { return &other == this; }
    // The object itself is ignored: a null current object dirties the lists just as a real one
    // does.
    void invoke(tz2::Object*) override { m_SceneHost.invalidateRenderLists(); }

private:
    tz2::SceneHost& m_SceneHost;
};

} // namespace

// Members are built in the order the header declares them, so the host exists before the editor
// takes it; declaring m_Editor first would hand it a host not yet constructed.
DesktopEditor::DesktopEditor(EditorCalls calls, tz2::SceneHost& sceneHost, bool& animating, DesktopDialogs& dialogs)
    : m_SceneHost(sceneHost), m_Dialogs(dialogs), m_EditorHost(std::move(calls), sceneHost, animating),
      m_Editor(m_EditorHost, {dialogs.m_hObjectTreeDialog, dialogs.m_bObjectTreeDialogOpen},
               {dialogs.m_hAddObjectDialog, dialogs.m_bAddObjectDialogOpen},
               {dialogs.m_hEditObjectDialog, dialogs.m_bEditObjectDialogOpen})
{}

// The body runs before any member is destroyed, so the editor is still whole when its listeners
// are taken off.
DesktopEditor::~DesktopEditor() { removeEditorListeners(); }

void DesktopEditor::openObjectTreeDialog() { m_Editor.openObjectTreeDialog(); }

void DesktopEditor::onObjectTreeDialogClosed() { m_Editor.objectTree().close(); }

bool DesktopEditor::isObjectTreeDialogOpen() const { return m_Dialogs.m_bObjectTreeDialogOpen; }

HWND DesktopEditor::getObjectTreeDialog() const { return m_Dialogs.m_hObjectTreeDialog; }

void DesktopEditor::openAddObjectDialog() { m_Editor.openAddObjectDialog(); }

void DesktopEditor::onAddObjectDialogClosed() { m_Editor.addObject().close(); }

void DesktopEditor::openEditObjectDialog() { m_Editor.openEditObjectDialog(); }

void DesktopEditor::onEditObjectDialogClosed() { m_Editor.editObject().close(); }

void DesktopEditor::openSceneEditor()
{
    openAddObjectDialog();
    openEditObjectDialog();
    openObjectTreeDialog();
}

void DesktopEditor::saveSelectedObject() { m_Editor.saveSelectedObject(); }

void DesktopEditor::loadAndLinkObjectFile() { m_Editor.loadObjectFile(); }

void DesktopEditor::registerEditorListeners()
{
    // Stands before the guard, so a repeated call reaches the editor again; the guard keeps just
    // the render lists' listener from being added twice.
    m_Editor.registerListeners();
    if (m_RenderListsListener) return;
    m_RenderListsListener = tz2::ObjectListener(new RenderListsListener(m_SceneHost));
    tz2::ObjectManager::instance().addListener(m_RenderListsListener);
}

void DesktopEditor::removeEditorListeners()
{
    m_Editor.removeListeners();
    if (!m_RenderListsListener) return;
    // The member kept the instance that was added, so the same one is handed back here.
    tz2::ObjectManager::instance().removeListener(m_RenderListsListener);
    // Null marks it unregistered: a later registration makes a new listener, and the destructor's
    // call after an explicit removal stops at the check above.
    m_RenderListsListener = nullptr;
}

void DesktopEditor::setFileChoosers(DesktopEditorHost::FileChooser save, DesktopEditorHost::FileChooser load)
{
    m_EditorHost.setFileChoosers(std::move(save), std::move(load));
}
