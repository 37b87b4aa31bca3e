/*
 * Shows the object graph as a tree and turns selections, buttons, keys and drags into changes of
 * the current object and of the nodes' links. Edits start from an ObjectTreePlace, look its ids up
 * as live objects, change the owner's links and pass the owner's id and a focus to the editor's
 * showChange. Selection and current object follow each other, so flags break the circle:
 * m_bUpdating and m_bFollowing silence onSelectionChanged, m_bSelectionByTree silences
 * onCurrentObject. A drag starts in beginDrag, lives on the mouse capture and ends in drop or
 * cancelDrag.
 */
#include "editor/ObjectTreeDialog.h"

#include "app/window/DialogPlacement.h"
#include "app/window/TreeView.h"
#include "editor/MoveObject.h"
#include "editor/MoveObjectDialog.h"
#include "editor/SceneEditor.h"
#include "fund/object/Node.h"
#include "fund/object/ObjectManager.h"
#include "res/ResourceIds.h"

#include <commctrl.h>

namespace {

// Raises a flag for one scope and puts the earlier value back at its end, early returns included.
// Scopes can nest: an inner one that finds the flag true leaves it true, so the outer one stays in
// force.
template <class Flag>
class FlagScope {
public:
    explicit FlagScope(Flag& flag) : m_Flag(flag), m_bBefore(flag) { m_Flag = true; }
    ~FlagScope() { m_Flag = m_bBefore; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    Flag& m_Flag;
    bool m_bBefore;
};

using Raise = FlagScope<bool>;

// Null for an item at the top level, which ends the upward walks in select and onCurrentObject.
HTREEITEM parentItem(HWND tree, HTREEITEM item)
{
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(item)));
}

} // namespace

ObjectTreeDialog::ObjectTreeDialog(SceneEditor& editor) : m_Editor(editor) {}

ObjectTreeDialog::~ObjectTreeDialog()
{
    // Both are cleared before close, so destroying an open dialog calls neither.
    onClosing = nullptr;
    onClosed = nullptr;
    close();
}

bool ObjectTreeDialog::open(HWND owner, HINSTANCE instance, const std::vector<HWND>& apartFrom)
{
    if (m_hDialog) {
        // One tree: a second opening brings the first to the front.
        SetWindowPos(m_hDialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        SetForegroundWindow(m_hDialog);
        return false;
    }
    // m_hDialog is set by onInit while this call is still running, so the tree is filled before
    // the window is placed and shown.
    HWND dialog = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_OBJECTTREE), owner, &ObjectTreeDialog::dialogProc,
                                     reinterpret_cast<LPARAM>(this));
    if (!dialog) return false;
    tz2::placeApartOnPointerMonitor(dialog, apartFrom);
    SetWindowPos(dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    return true;
}

void ObjectTreeDialog::close()
{
    if (!m_hDialog) return;
    if (onClosing) onClosing();
    // WM_DESTROY is handled inside this call: when it returns, onDestroyed has cleared m_hDialog
    // and run onClosed.
    DestroyWindow(m_hDialog);
}

INT_PTR CALLBACK ObjectTreeDialog::dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        reinterpret_cast<ObjectTreeDialog*>(lParam)->onInit(dialog);
        return TRUE;
    }
    auto* self = reinterpret_cast<ObjectTreeDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (!self) return FALSE;
    switch (message) {
    case WM_COMMAND:
        // Enter and Escape arrive from the dialog manager as IDOK and IDCANCEL with a high word of
        // 0, which equals BN_CLICKED, so they pass too.
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        self->onCommand(LOWORD(wParam));
        return TRUE;
    case WM_NOTIFY:
        return self->onNotify(*reinterpret_cast<const NMHDR*>(lParam)) ? TRUE : FALSE;
    case WM_LBUTTONUP:
        if (!self->m_bDragging) return FALSE;
        // With the mouse captured the point can lie left of or above the dialog. The cast keeps
        // the sign: a low word of 65526 is -10.
        self->drop(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return TRUE;
    case WM_CAPTURECHANGED:
        // Another window took the mouse: the drag ends without a drop.
        if (self->m_bDragging && reinterpret_cast<HWND>(lParam) != dialog) self->cancelDrag();
        return FALSE;
    case WM_LBUTTONDBLCLK:
        self->m_Editor.openEditObjectDialog();
        return TRUE;
    case WM_CLOSE:
        self->close();
        return TRUE;
    case WM_DESTROY:
        self->onDestroyed();
        return FALSE;
    default:
        return FALSE;
    }
}

void ObjectTreeDialog::onInit(HWND dialog)
{
    // Must be set before rebuild, which does nothing while m_hDialog is null.
    m_hDialog = dialog;
    m_Model.setControl(GetDlgItem(dialog, IDC_OBJECTTREE));
    rebuild();
}

void ObjectTreeDialog::onDestroyed()
{
    if (m_bDragging) {
        // Lowered before the release, so that the WM_CAPTURECHANGED it causes finds no drag to
        // cancel.
        m_bDragging = false;
        ReleaseCapture();
    }
    {
        // Emptying the tree can change its selection; with the flag up that does not reach the
        // current object. The tree still exists here, since a parent gets WM_DESTROY before its
        // children do.
        Raise updating(m_bUpdating);
        tz2::destroyTreeImageList(m_Model.getControl());
        m_Model.setControl(nullptr);
    }
    m_hDialog = nullptr;
    m_DragSource = m_DropTarget = ObjectTreePlace();
    // Runs last, when the handle, the model's control and the drag places are already reset.
    if (onClosed) onClosed();
}

ObjectTreeEntry* ObjectTreeDialog::selectedEntry() const
{
    HWND tree = m_Model.getControl();
    if (!tree) return nullptr;
    return m_Model.entryOfItem(TreeView_GetSelection(tree));
}

void ObjectTreeDialog::rebuild()
{
    if (!m_hDialog) return;
    Raise updating(m_bUpdating);
    SceneEditorHost& host = m_Editor.getHost();
    m_Model.rebuild(host.getNotRenderedRoot(), host.getRenderedRoot());
}

// Lists the changed objects again, then selects the entry the change was about: the object under
// the given list of the owner, or the owner itself when findChild has no such entry. One owner can
// stand in the tree several times, and nearItem picks the occurrence the user acted on.
void ObjectTreeDialog::relist(const std::vector<unsigned>& changed, unsigned ownerId, const tz2::Rtti* linkType,
                              unsigned objectId, HTREEITEM nearItem)
{
    if (!m_hDialog) return;
    // The owner's entry nearest the one acted on: the first object entry of
    // the owner from `nearItem` up, found by item before anything goes.
    HTREEITEM ownerItem = nullptr;
    for (const ObjectTreeEntry* entry = m_Model.entryOfItem(nearItem); entry; entry = entry->parent) {
        if (entry->kind == ObjectTreeEntry::Kind::Object && entry->objectId == ownerId) {
            ownerItem = entry->item;
            break;
        }
    }
    {
        Raise updating(m_bUpdating);
        for (unsigned id : changed) m_Model.relist(id);
    }
    // The owner's entries are kept by a relist of the owner itself, but a
    // relist of another node may have taken the one found.
    const ObjectTreeEntry* ownerEntry = m_Model.entryOfItem(ownerItem);
    // The id is compared as well, so that an item now standing for another object is not taken for
    // the owner. The fallback is the owner's first entry.
    if (!ownerEntry || ownerEntry->objectId != ownerId) {
        const ObjectTreeModel::Entries& entries = m_Model.entriesOf(ownerId);
        ownerEntry = entries.empty() ? nullptr : entries.front();
    }
    if (!ownerEntry) return;
    const ObjectTreeEntry* focus = ObjectTreeModel::findChild(ownerEntry, linkType, objectId);
    // The flag's scope has ended, so a change of selection here passes through onSelectionChanged
    // and makes a focused object the current one.
    select(focus ? focus->item : ownerEntry->item);
}

void ObjectTreeDialog::select(HTREEITEM item)
{
    HWND tree = m_Model.getControl();
    if (!tree || !item) return;
    // Opens the ancestors only; the item itself stays as it is.
    for (HTREEITEM above = parentItem(tree, item); above; above = parentItem(tree, above))
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(above));
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
}

bool ObjectTreeDialog::onNotify(const NMHDR& header)
{
    if (header.hwndFrom != m_Model.getControl()) return false;
    switch (header.code) {
    case TVN_SELCHANGEDW:
        onSelectionChanged(reinterpret_cast<const NMTREEVIEWW&>(header).itemNew.hItem);
        return true;
    case TVN_BEGINDRAGW:
        beginDrag(reinterpret_cast<const NMTREEVIEWW&>(header).itemNew.hItem);
        return true;
    case TVN_KEYDOWN: {
        const WORD key = reinterpret_cast<const NMTVKEYDOWN&>(header).wVKey;
        if (key == VK_DELETE) {
            removeSelected();
            return true;
        }
        if (key == VK_ESCAPE && m_bDragging) {
            cancelDrag();
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

void ObjectTreeDialog::onSelectionChanged(HTREEITEM item)
{
    // Selection changes caused by listing or by following the current object stop here; those made
    // by the user or by select go on.
    if (m_bUpdating || m_bFollowing) return;
    const ObjectTreeEntry* entry = m_Model.entryOfItem(item);
    // Selecting a link list leaves the current object as it was.
    if (!entry || entry->kind != ObjectTreeEntry::Kind::Object) return;
    tz2::Object* object = liveObject(entry->objectId);
    if (!object) return;
    // Up while the manager tells its listeners, so onCurrentObject returns at once instead of
    // bringing the scene window forward and selecting again.
    Raise byTree(m_bSelectionByTree);
    tz2::ObjectManager::instance().setCurrentObject(object);
}

void ObjectTreeDialog::onCurrentObject(tz2::Object* object)
{
    // The tree's own selection: nothing to follow.
    if (m_bSelectionByTree) return;
    // Comes before the check for an open dialog, so the scene window is brought forward even while
    // the tree is closed.
    if (HWND scene = m_Editor.getHost().getSceneWindow()) SetForegroundWindow(scene);
    if (!m_hDialog || !object) return;
    const ObjectTreeModel::Entries& entries = m_Model.entriesOf(object->getId());
    if (entries.empty()) return;
    HWND tree = m_Model.getControl();
    // The selection below raises TVN_SELCHANGEDW, which would otherwise set the current object a
    // second time.
    Raise following(m_bFollowing);
    // An object linked under two nodes has two entries. Both are opened, themselves and all their
    // ancestors, but only the first is selected.
    for (const ObjectTreeEntry* entry : entries)
        for (HTREEITEM item = entry->item; item; item = parentItem(tree, item))
            SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(entries.front()->item));
}

void ObjectTreeDialog::onCommand(int controlId)
{
    switch (controlId) {
    case IDC_TREE_UP:
        moveSelected(&tz2::Node::moveLinkUp);
        break;
    case IDC_TREE_DOWN:
        moveSelected(&tz2::Node::moveLinkDown);
        break;
    case IDC_TREE_TOBEGIN:
        moveSelected(&tz2::Node::moveLinkToFront);
        break;
    case IDC_TREE_TOEND:
        moveSelected(&tz2::Node::moveLinkToBack);
        break;
    case IDC_TREE_COPY:
        copySelected();
        break;
    case IDC_TREE_REMOVE:
        removeSelected();
        break;
    case IDC_TREE_ADDOBJECT:
        m_Editor.openAddObjectDialog();
        break;
    case IDC_TREE_EDIT:
        m_Editor.openEditObjectDialog();
        break;
    case IDC_TREE_UPDATE:
        rebuild();
        break;
    case IDOK:
    case IDCANCEL:
        close();
        break;
    default:
        break;
    }
}

// Serves the four order buttons, which differ only in the Node method they pass. It needs an entry
// inside a link list, as a root-level object has no siblings to be ordered among.
void ObjectTreeDialog::moveSelected(void (tz2::Node::*move)(tz2::Object*, const tz2::Rtti&))
{
    const ObjectTreePlace place = selectedPlace();
    if (!place.isObject() || !place.linkType) return;
    tz2::Object* object = liveObject(place.objectId);
    tz2::Node* owner = liveNode(place.ownerId);
    if (!object || !owner) return;
    (owner->*move)(object, *place.linkType);
    // The focus names the moved object in its unchanged list, so that the same button can be
    // pressed again for a further step.
    m_Editor.showChange({owner->getId()}, ObjectTreeFocus{owner->getId(), place.linkType, object->getId()});
}

void ObjectTreeDialog::copySelected()
{
    const ObjectTreePlace place = selectedPlace();
    if (!place.isObject()) return;
    tz2::Object* object = liveObject(place.objectId);
    // A root-level object has no owner to take the copy, so its copy goes under the rendered root.
    tz2::Node* owner = place.ownerId == kNoObjectId ? m_Editor.getHost().getRenderedRoot() : liveNode(place.ownerId);
    if (!object || !owner) return;
    // Holds the clone until the owner has linked it, and keeps it at hand for the focus below.
    tz2::Ptr copy(object->clone());
    if (!copy) return;
    // No link type is given, and the focus looks for the copy under its own class, not under the
    // list the original sits in.
    owner->addLink(copy.get());
    m_Editor.showChange({owner->getId()}, ObjectTreeFocus{owner->getId(), copy->getRtti(), copy->getId()});
}

void ObjectTreeDialog::removeSelected()
{
    const ObjectTreePlace place = selectedPlace();
    if (place.isNone() || !place.linkType) return; // a root-level object stays
    tz2::Node* owner = liveNode(place.ownerId);
    if (!owner) return;
    if (place.isLink()) {
        // On a link entry the whole list goes. On an object entry only this one link does, so
        // links to the object from other nodes or lists stay.
        owner->removeLinks(*place.linkType);
    } else {
        tz2::Object* object = liveObject(place.objectId);
        if (!object) return;
        owner->removeLink(object, *place.linkType);
    }
    // The entry acted on is gone, so the focus names the owner alone.
    m_Editor.showChange({owner->getId()}, ObjectTreeFocus{owner->getId(), nullptr, kNoObjectId});
}

void ObjectTreeDialog::beginDrag(HTREEITEM item)
{
    if (!m_hDialog) return;
    // Kept as ids, not as an entry, because the tree can be listed again before the drop.
    m_DragSource = ObjectTreeModel::placeOf(m_Model.entryOfItem(item));
    m_bDragging = true;
    // The capture sends the button release to this dialog instead of the tree, and dialogProc
    // waits for it there.
    SetCapture(m_hDialog);
    SetCursor(LoadCursorW(nullptr, IDC_CROSS));
}

void ObjectTreeDialog::cancelDrag()
{
    if (!m_bDragging) return;
    // Lowered first: ReleaseCapture sends WM_CAPTURECHANGED at once, and its handler would call
    // this method again.
    m_bDragging = false;
    // When another window has taken the mouse, its capture must be left alone.
    if (GetCapture() == m_hDialog) ReleaseCapture();
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

void ObjectTreeDialog::drop(POINT clientPoint)
{
    // Ends the drag before a message box or the modal dialog needs the mouse. m_DragSource
    // survives this and is used below.
    cancelDrag();
    HWND tree = m_Model.getControl();
    if (!tree) return;
    TVHITTESTINFO hit = {};
    hit.pt = clientPoint;
    // The point is relative to the dialog, which held the capture, but the hit test expects the
    // tree's own coordinates.
    MapWindowPoints(m_hDialog, tree, &hit.pt, 1);
    HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    // Counts the icon and the label as a hit, not the empty space beside them.
    const ObjectTreeEntry* entry = (hit.flags & TVHT_ONITEM) ? m_Model.entryOfItem(item) : nullptr;
    if (!entry) return;
    m_DropTarget = ObjectTreeModel::placeOf(entry);
    if (m_DragSource.isNone()) return;

    MoveParts parts;
    // An object of the drag gone since: nothing to ask.
    if (!resolveMove(m_DragSource, m_DropTarget, parts)) return;
    SceneEditorHost& host = m_Editor.getHost();
    // Asked here because moveObjectAttach treats a target that is no node as its caller's fault.
    if (!asNode(parts.targetObject)) {
        m_DragSource = m_DropTarget = ObjectTreePlace();
        host.showMessageBox(L"Moving failed", L"Wanted to move an object to another object that is no node.", MB_OK);
        return;
    }
    // The item and the ids are copied out now: the dialog runs its own message loop, in which the
    // tree can be rebuilt and `entry` be gone.
    const HTREEITEM targetItem = entry->item;
    std::vector<unsigned> changed{parts.targetObject->getId()};
    // Both ends of the move need listing again. From node 4 onto node 9 gives {9, 4}, and the
    // target stays in front, where targetId is read.
    if (parts.sourceParent) changed.push_back(parts.sourceParent->getId());
    MoveObjectDialog dialog(m_DragSource, m_DropTarget);
    host.runMoveDialog(dialog, m_hDialog);
    host.onDialogClosed();
    if (!dialog.hasActed()) return;
    m_DragSource = m_DropTarget = ObjectTreePlace();
    const unsigned targetId = changed.front();
    // For a moved list the first attached object gets the focus. If every object was refused there
    // is none, and the focus keeps only the target and the link type.
    const unsigned movedId = dialog.attached().empty() ? kNoObjectId : dialog.attached().front()->getId();
    m_Editor.showChange(changed, ObjectTreeFocus{targetId, dialog.getUsedLinkType(), movedId, targetItem});
}
