// The object tree's entries: building them from the graph, re-listing, and the tree's own changes.
#include "editor/ObjectTreeModel.h"

#include "app/window/TreeView.h"
#include "editor/ObjectText.h"
#include "fund/debug/Assert.h"
#include "fund/object/Node.h"
#include "fund/object/ObjectManager.h"

#include <algorithm>

// An unknown id gives null like `kNoObjectId` does, so callers test the result once and never keep
// it across a change of the graph.
tz2::Object* liveObject(unsigned id)
{
    if (id == kNoObjectId) return nullptr;
    return tz2::ObjectManager::instance().findObject(id);
}

tz2::Node* asNode(tz2::Object* object)
{
    if (!object || !object->isKindOf(tz2::Node::classRtti())) return nullptr;
    return dynamic_cast<tz2::Node*>(object);
}

tz2::Node* liveNode(unsigned id) { return asNode(liveObject(id)); }

namespace {

// One shared empty list lets `entriesOf` return a reference for an id without entries.
const ObjectTreeModel::Entries& noEntries()
{
    static const ObjectTreeModel::Entries none;
    return none;
}

// The objects of the entry and of the object entries above it: the path an
// object below it must not close into a cycle.
std::vector<unsigned> objectsFrom(const ObjectTreeEntry* entry)
{
    std::vector<unsigned> path;
    // Link entries are stepped over, so the ids run from the nearest object up to the root.
    // `addLinkEntries` only searches the path and pushes and pops at its end, so this reversed
    // order does no harm.
    for (; entry; entry = entry->parent)
        if (entry->kind == ObjectTreeEntry::Kind::Object) path.push_back(entry->objectId);
    return path;
}

} // namespace

ObjectTreeModel::~ObjectTreeModel() = default;

void ObjectTreeModel::setControl(HWND tree)
{
    // Clearing comes before the switch, while `m_Tree` is still the old control, so the items
    // deleted are those that belong to the old entries.
    clear();
    m_Tree = tree;
}

void ObjectTreeModel::clear()
{
    // `m_Roots` owns the whole tree and the two maps hold plain pointers into it, so the three are
    // emptied together. The control comes last: an item looked up while it deletes finds no entry.
    m_Roots.clear();
    m_ItemEntries.clear();
    m_ObjectEntries.clear();
    if (m_Tree) tz2::deleteAllTreeItems(m_Tree);
}

void ObjectTreeModel::rebuild(tz2::Node* notRenderedRoot, tz2::Node* renderedRoot)
{
    clear();
    // Both roots share one path: each `addLinkEntries` pops what it pushed, so it is empty again
    // for the second root.
    std::vector<unsigned> path;
    for (tz2::Node* root : {notRenderedRoot, renderedRoot})
        if (root) addObjectEntry(nullptr, *root, path);
}

void ObjectTreeModel::relist(unsigned objectId)
{
    tz2::Object* object = liveObject(objectId);
    auto found = m_ObjectEntries.find(objectId);
    if (found == m_ObjectEntries.end()) return;
    // The entries made by this call are not relisted again; an old one may
    // go while another is relisted (it stood below it on a cycle).
    const Entries existing = found->second;
    // If 5 links to 7 and 7 links back to 5, object 5 has an outer and an inner entry. Relisting
    // the outer one deletes the inner one, so an entry of the copied list is only compared by
    // address until it proves to be listed still.
    for (ObjectTreeEntry* entry : existing) {
        const Entries& now = entriesOf(objectId);
        if (std::find(now.begin(), now.end(), entry) == now.end()) continue;
        dropChildren(*entry);
        if (!object) continue;
        // The path starts above the entry, because `addLinkEntries` pushes the object's own id
        // itself. With that id already in it, the object would pass for a cycle and stay without
        // links.
        std::vector<unsigned> path = objectsFrom(entry->parent);
        addLinkEntries(*entry, *object, path);
    }
}

// Works by id alone, so it also serves an object that is gone. The loop ends because `forget`
// takes each removed entry out of the list and erases the list with its last one.
void ObjectTreeModel::removeObject(unsigned objectId)
{
    // Removing one entry may take others of the object with it (one below
    // it on a cycle), so the list is asked anew each time.
    while (!entriesOf(objectId).empty()) removeEntry(*entriesOf(objectId).front());
}

void ObjectTreeModel::addRoot(tz2::Object& object)
{
    std::vector<unsigned> path;
    addObjectEntry(nullptr, object, path);
}

// The order matters: `removeObject` takes every entry of the object, and would take the new root
// entry too if that were added first.
void ObjectTreeModel::reRoot(tz2::Object& object)
{
    removeObject(object.getId());
    addRoot(object);
}

bool ObjectTreeModel::attachLast(unsigned ownerId, tz2::Object& object, const tz2::Rtti& linkType)
{
    // The entries made below may hold the owner again (the object reaches
    // it): only those of before get the object.
    const Entries owners = entriesOf(ownerId);
    if (owners.empty()) {
        TZ2_FAIL("Wanted to attach an object t oa parent but object has not been found");
        return false;
    }
    // The loop only adds entries, and each is allocated on its own, so the copied owner pointers
    // stay valid while the child vectors grow.
    for (ObjectTreeEntry* owner : owners) {
        ObjectTreeEntry* link = nullptr;
        for (const auto& child : owner->children)
            if (child->linkType == &linkType) link = child.get();
        if (!link) link = &addLinkEntry(*owner, linkType);
        // Here the path includes the owner itself, since the new entry stands below it; an object
        // that links back to the owner is thus shown once more and not walked further.
        std::vector<unsigned> path = objectsFrom(owner);
        addObjectEntry(link, object, path);
    }
    return true;
}

ObjectTreeEntry* ObjectTreeModel::entryOfItem(HTREEITEM item) const
{
    if (!item) return nullptr;
    auto found = m_ItemEntries.find(item);
    return found == m_ItemEntries.end() ? nullptr : found->second;
}

const ObjectTreeModel::Entries& ObjectTreeModel::entriesOf(unsigned objectId) const
{
    auto found = m_ObjectEntries.find(objectId);
    return found == m_ObjectEntries.end() ? noEntries() : found->second;
}

// An object entry's owner is two levels up, past the link entry. Object 7 in a list of node 5
// gives `objectId` 7, `ownerId` 5 and the list's type; a root entry keeps `kNoObjectId` as owner
// and a null type.
ObjectTreePlace ObjectTreeModel::placeOf(const ObjectTreeEntry* entry)
{
    ObjectTreePlace place;
    if (!entry) return place;
    if (entry->kind == ObjectTreeEntry::Kind::Link) {
        place.kind = ObjectTreePlace::Kind::Link;
        place.linkType = entry->linkType;
        if (entry->parent) place.objectId = place.ownerId = entry->parent->objectId;
        return place;
    }
    place.kind = ObjectTreePlace::Kind::Object;
    place.objectId = entry->objectId;
    if (const ObjectTreeEntry* link = entry->parent) {
        place.linkType = link->linkType;
        if (link->parent) place.ownerId = link->parent->objectId;
    }
    return place;
}

// Types are compared by record address. Link entries are made from a reference to their type, so a
// null `linkType` finds nothing.
ObjectTreeEntry* ObjectTreeModel::findChild(const ObjectTreeEntry* ownerEntry, const tz2::Rtti* linkType,
                                            unsigned objectId)
{
    if (!ownerEntry) return nullptr;
    for (const auto& link : ownerEntry->children) {
        if (link->linkType != linkType) continue;
        for (const auto& child : link->children)
            if (child->objectId == objectId) return child.get();
    }
    return nullptr;
}

// Recurses with `addLinkEntries`, depth first. The item is inserted before the links are walked,
// because the items below need its handle as their parent.
ObjectTreeEntry& ObjectTreeModel::addObjectEntry(ObjectTreeEntry* parentLink, tz2::Object& object,
                                                 std::vector<unsigned>& path)
{
    auto made = std::make_unique<ObjectTreeEntry>();
    ObjectTreeEntry& entry = *made;
    entry.kind = ObjectTreeEntry::Kind::Object;
    entry.objectId = object.getId();
    entry.parent = parentLink;
    // Made-up items count from 1, so none equals the null handle that `entryOfItem` takes for no
    // item.
    entry.item = m_Tree ? tz2::insertTreeItem(m_Tree, parentLink ? parentLink->item : TVI_ROOT, TVI_LAST,
                                              objectTreeLabel(object), -1, -1)
                        : reinterpret_cast<HTREEITEM>(m_uNextDetachedItem++);
    m_ItemEntries[entry.item] = &entry;
    m_ObjectEntries[entry.objectId].push_back(&entry);
    (parentLink ? parentLink->children : m_Roots).push_back(std::move(made));
    addLinkEntries(entry, object, path);
    return entry;
}

void ObjectTreeModel::addLinkEntries(ObjectTreeEntry& objectEntry, tz2::Object& object, std::vector<unsigned>& path)
{
    tz2::Node* node = asNode(&object);
    if (!node) return;
    // An object already on its own path closes a cycle: nothing below it.
    if (std::find(path.begin(), path.end(), object.getId()) != path.end()) return;
    // The id is on the path only while its own links are walked. If 7 and 8 both link to 9, then 9
    // is listed in full below each; only an ancestor stops the walk.
    path.push_back(object.getId());
    for (auto it = node->linksBegin(); it != node->linksEnd(); ++it) {
        // The link entry is made before its list is looked at, so an empty list still shows its
        // type; null links in it get no entry.
        ObjectTreeEntry& link = addLinkEntry(objectEntry, *it->first);
        for (const tz2::Ptr& linked : it->second)
            if (linked) addObjectEntry(&link, *linked, path);
    }
    path.pop_back();
}

// Does not look for an entry of the same type: `attachLast` searches first, and `addLinkEntries`
// runs once per record of the table.
ObjectTreeEntry& ObjectTreeModel::addLinkEntry(ObjectTreeEntry& objectEntry, const tz2::Rtti& linkType)
{
    auto made = std::make_unique<ObjectTreeEntry>();
    ObjectTreeEntry& link = *made;
    link.kind = ObjectTreeEntry::Kind::Link;
    link.linkType = &linkType;
    link.parent = &objectEntry;
    link.item = m_Tree ? tz2::insertTreeItem(m_Tree, objectEntry.item, TVI_LAST, linkTreeLabel(linkType), -1, -1)
                       : reinterpret_cast<HTREEITEM>(m_uNextDetachedItem++);
    m_ItemEntries[link.item] = &link;
    objectEntry.children.push_back(std::move(made));
    return link;
}

// Forgetting comes first, while the children can still be walked. The erase at the end destroys
// `entry`, so nothing may use it afterwards.
void ObjectTreeModel::removeEntry(ObjectTreeEntry& entry)
{
    forget(entry);
    // The control deletes the items below with it.
    if (m_Tree) tz2::deleteTreeItem(m_Tree, entry.item);
    std::vector<std::unique_ptr<ObjectTreeEntry>>& siblings = entry.parent ? entry.parent->children : m_Roots;
    siblings.erase(
        std::remove_if(siblings.begin(), siblings.end(),
                       [&entry](const std::unique_ptr<ObjectTreeEntry>& each) { return each.get() == &entry; }),
        siblings.end());
}

// Touches only the two maps and leaves the entries allocated until the caller erases them. When
// the last entry of an object goes, its list goes too, which ends any reference got from
// `entriesOf`.
void ObjectTreeModel::forget(ObjectTreeEntry& entry)
{
    for (const auto& child : entry.children) forget(*child);
    m_ItemEntries.erase(entry.item);
    if (entry.kind != ObjectTreeEntry::Kind::Object) return;
    auto found = m_ObjectEntries.find(entry.objectId);
    if (found == m_ObjectEntries.end()) return;
    Entries& list = found->second;
    list.erase(std::remove(list.begin(), list.end(), &entry), list.end());
    if (list.empty()) m_ObjectEntries.erase(found);
}

// The entry and its own item stay, so it keeps its place among its siblings. The children are
// freed last, as the loop still reads their items.
void ObjectTreeModel::dropChildren(ObjectTreeEntry& entry)
{
    for (const auto& child : entry.children) {
        forget(*child);
        // The control deletes the items below with it.
        if (m_Tree) tz2::deleteTreeItem(m_Tree, child->item);
    }
    entry.children.clear();
}
