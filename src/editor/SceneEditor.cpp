/*
 * Ties the three editor dialogs to their host: it opens and closes them, keeps each one's slot up
 * to date and passes changes of the current object on to the tree and edit dialogs. A change of
 * the scene graph is reported through `showChange`, which first invalidates the render lists and
 * then updates the tree if it is open. Saving starts from the tree's selection, and loading links
 * the new object below the selected node or the rendered root. The listeners work only between
 * `registerListeners` and `removeListeners`, and the destructor removes them before it closes the
 * dialogs.
 */
#include "editor/SceneEditor.h"

#include "fund/io/file/Filename.h"
#include "fund/object/Callback.h"
#include "fund/object/Node.h"
#include "scene/SceneHost.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// An object-manager listener that calls a function of the editor's.
class EditorListener final : public tz2::Callback1Param<void, tz2::Object*> {
public:
    explicit EditorListener(std::function<void(tz2::Object*)> call) : m_Call(std::move(call)) {}

    // Held functions cannot be compared, so a listener equals only itself.
    bool equals(const tz2::Callback1Param<void, tz2::Object*>& other) const override { return &other == this; }
    void invoke(tz2::Object* object) override { m_Call(object); }

private:
    std::function<void(tz2::Object*)> m_Call;
};

// An open dialog to the front of the program's windows, shown, without
// taking the activation.
void raise(HWND dialog)
{
    if (dialog) SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

} // namespace

SceneEditor::SceneEditor(SceneEditorHost& host, DialogSlot objectTree, DialogSlot addObject, DialogSlot editObject)
    : m_Host(host), m_ObjectTreeSlot(objectTree), m_AddObjectSlot(addObject), m_EditObjectSlot(editObject),
      m_ObjectTree(*this), m_AddObject(*this)
{
    // The hand-off compares the closing window with the active one, so it runs while that window
    // still exists; the slots follow in `onClosed`. All these callbacks capture `this`, so the
    // editor must stay at its address.
    m_ObjectTree.onClosing = [this] { handOffActivation(m_ObjectTree.getWindow()); };
    m_AddObject.onClosing = [this] { handOffActivation(m_AddObject.getWindow()); };
    m_EditObject.onClosing = [this] { handOffActivation(m_EditObject.getWindow()); };
    m_ObjectTree.onClosed = [this] {
        onObjectTreeClosed();
        m_Host.onDialogClosed();
    };
    m_AddObject.onClosed = [this] {
        m_AddObjectSlot.open = false;
        m_Host.onDialogClosed();
    };
    m_EditObject.onClosed = [this] {
        m_EditObjectSlot.open = false;
        m_Host.onDialogClosed();
    };
}

SceneEditor::~SceneEditor()
{
    // With the listeners gone first, no change of the current object reaches a dialog while it
    // closes. Closing still runs the callbacks that call the host, so the host must outlive the
    // editor.
    removeListeners();
    closeAll();
}

void SceneEditor::openObjectTreeDialog()
{
    // `open` answers false for a dialog that is already open, so the slot is filled and the host
    // told once for each window made.
    if (!m_ObjectTree.open(m_Host.getSceneWindow(), m_Host.getDialogInstance(), openDialogs())) return;
    m_ObjectTreeSlot.handle = m_ObjectTree.getWindow();
    m_ObjectTreeSlot.open = true;
    m_Host.onObjectTreeShown(true);
}

void SceneEditor::onObjectTreeClosed()
{
    m_ObjectTreeSlot.open = false;
    m_ObjectTreeSlot.handle = nullptr;
    m_Host.onObjectTreeShown(false);
}

void SceneEditor::openAddObjectDialog()
{
    // An open dialog is only raised, so the host's notice goes out just for a closed one, before
    // its window is made.
    if (m_AddObject.isOpen()) {
        raise(m_AddObject.getWindow());
        return;
    }
    m_Host.onAddObjectDialogOpened();
    if (!m_AddObject.open(m_Host.getSceneWindow(), m_Host.getDialogInstance(), openDialogs())) return;
    m_AddObjectSlot.handle = m_AddObject.getWindow();
    m_AddObjectSlot.open = true;
}

void SceneEditor::openEditObjectDialog()
{
    if (m_EditObject.getWindow()) {
        raise(m_EditObject.getWindow());
        return;
    }
    if (!m_EditObject.open(m_Host.getSceneWindow(), m_Host.getDialogInstance(), openDialogs())) return;
    m_EditObjectSlot.handle = m_EditObject.getWindow();
    m_EditObjectSlot.open = true;
}

std::vector<HWND> SceneEditor::openDialogs() const
{
    std::vector<HWND> open;
    for (HWND dialog : {m_ObjectTree.getWindow(), m_AddObject.getWindow(), m_EditObject.getWindow()})
        if (dialog) open.push_back(dialog);
    return open;
}

void SceneEditor::handOffActivation(HWND closing)
{
    // A dialog closed in the background leaves the activation where it is.
    if (!closing || GetActiveWindow() != closing) return;
    // The highest of the others in the z-order.
    const std::vector<HWND> open = openDialogs();
    // The walk goes from the topmost window downwards, so the first match is the highest. When no
    // other dialog is visible, nothing is activated here.
    for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
        // `openDialogs` still lists the closing window at this point, so it has to be passed over
        // explicitly.
        if (window == closing || !IsWindowVisible(window)) continue;
        if (std::find(open.begin(), open.end(), window) == open.end()) continue;
        SetActiveWindow(window);
        return;
    }
}

void SceneEditor::closeAll()
{
    m_ObjectTree.close();
    m_AddObject.close();
    m_EditObject.close();
}

ObjectTreePlace SceneEditor::getSelectedPlace() const
{
    // With the tree closed the place is of kind None, which callers handle like an empty
    // selection.
    return m_ObjectTree.isOpen() ? m_ObjectTree.selectedPlace() : ObjectTreePlace();
}

void SceneEditor::showChange(std::initializer_list<unsigned> changed, const ObjectTreeFocus& focus)
{
    showChange(std::vector<unsigned>(changed), focus);
}

void SceneEditor::showChange(const std::vector<unsigned>& changed, const ObjectTreeFocus& focus)
{
    // The render list holds plain pointers: it must forget removed objects
    // before the next frame, and take in new ones.
    m_Host.getSceneHost().invalidateRenderLists();
    // Returns only after the invalidation above, which is needed whether or not the tree is
    // showing.
    if (!m_ObjectTree.isOpen()) return;
    // Repeated ids are dropped and the first order kept, so {5, 5, 7} relists 5 and then 7, each
    // once.
    std::vector<unsigned> nodes;
    for (unsigned id : changed)
        if (std::find(nodes.begin(), nodes.end(), id) == nodes.end()) nodes.push_back(id);
    // A focus without a list type falls back to the class record of the object itself; if that
    // object is gone, the type stays null.
    const tz2::Rtti* linkType = focus.linkType;
    if (!linkType)
        if (tz2::Object* object = liveObject(focus.objectId)) linkType = object->getRtti();
    // The selection is read before `relist` runs, since relisting deletes items and may move it.
    HTREEITEM nearItem = focus.nearItem;
    if (!nearItem)
        if (const ObjectTreeEntry* selected = m_ObjectTree.selectedEntry()) nearItem = selected->item;
    m_ObjectTree.relist(nodes, focus.ownerId, linkType, focus.objectId, nearItem);
}

bool SceneEditor::saveSelectedObject()
{
    const ObjectTreePlace place = getSelectedPlace();
    // Checked before the file chooser opens, so the user is not asked for a name when there is
    // nothing to save. The place holds ids, which is why the object can be looked up again
    // afterwards.
    if (!place.isObject() || !liveObject(place.objectId)) return false;
    std::wstring path;
    if (!m_Host.chooseSaveFile(path) || path.empty()) return false;
    // The load key takes ".qv" files only.
    if (tz2::Filename(path.c_str()).getExtension().empty()) path += L".qv";
    // The object may have gone while the user chose.
    tz2::Object* object = liveObject(place.objectId);
    if (!object) return false;
    // False also stands for a cancelled choice or a lost object; only a failed write shows a box.
    if (object->saveToFile(tz2::Filename(path.c_str()))) return true;
    m_Host.showMessageBox(L"Saving failed", L"The object could not be saved to \"" + path + L"\".",
                          MB_OK | MB_ICONERROR);
    return false;
}

bool SceneEditor::loadObjectFile()
{
    std::wstring path;
    if (!m_Host.chooseLoadFile(path)) return false;
    if (tz2::Filename(path.c_str()).getExtension() != L"qv") {
        m_Host.showMessageBox(L"Loading failed",
                              L"\"" + path + L"\" is no scene file: only objects saved as .qv files can be loaded.",
                              MB_OK | MB_ICONERROR);
        return false;
    }
    return linkObjectFile(path);
}

bool SceneEditor::linkObjectFile(const std::wstring& path)
{
    tz2::Ptr loaded(tz2::Object::loadFromFile(tz2::Filename(path.c_str())));
    if (!loaded) {
        m_Host.showMessageBox(L"Loading failed", L"No object could be loaded from \"" + path + L"\".",
                              MB_OK | MB_ICONERROR);
        return false;
    }
    const ObjectTreePlace place = getSelectedPlace();
    // A link entry, an object that is no node, a gone object and an empty selection all fall back
    // to the rendered root.
    tz2::Node* target = place.isObject() ? liveNode(place.objectId) : nullptr;
    if (!target) target = m_Host.getRenderedRoot();
    if (!target) return false;
    target->addLink(loaded.get(), tz2::links::Child());
    // The target is the changed node, as its child list grew; the focus names the loaded object in
    // that list so that the tree can select it.
    showChange({target->getId()}, ObjectTreeFocus{target->getId(), &tz2::links::Child(), loaded->getId()});
    return true;
}

void SceneEditor::registerListeners()
{
    // Both listeners are set and cleared together, so testing one is enough, and a repeated call
    // registers nothing twice.
    if (m_TreeListener) return;
    // The members keep the listeners because `removeListeners` must hand the manager the same
    // ones. Their functions capture `this`, so they must be removed before the editor goes.
    m_TreeListener = tz2::ObjectListener(new EditorListener([this](tz2::Object* o) { onCurrentObjectForTree(o); }));
    m_EditListener = tz2::ObjectListener(new EditorListener([this](tz2::Object* o) { onCurrentObjectForEdit(o); }));
    tz2::ObjectManager& manager = tz2::ObjectManager::instance();
    manager.addListener(m_TreeListener);
    manager.addListener(m_EditListener);
}

void SceneEditor::removeListeners()
{
    if (!m_TreeListener) return;
    tz2::ObjectManager& manager = tz2::ObjectManager::instance();
    // Taken from the manager before the members are cleared; null members then let
    // `registerListeners` start afresh.
    manager.removeListener(m_TreeListener);
    manager.removeListener(m_EditListener);
    m_TreeListener = nullptr;
    m_EditListener = nullptr;
}

void SceneEditor::onCurrentObjectForTree(tz2::Object* object) { m_ObjectTree.onCurrentObject(object); }

void SceneEditor::onCurrentObjectForEdit(tz2::Object* object) { m_EditObject.onCurrentObject(object); }
