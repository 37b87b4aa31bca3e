// The object tree's entries: the scene graph as the tree-view control of
// the Object Tree dialog shows it, one entry per item.
//
// The root level holds the not-rendered root, then the rendered root. Below
// an object entry whose object is a node come its link entries, one per link
// type in the node's table order; below a link entry come the object entries
// of that list, in list order; and so on. An object linked in several places
// has an entry at each. The walk stops at an object that already stands on
// its path from the root (a cycle of a loaded graph): that entry shows the
// object but nothing below it.
//
// Entries keep object ids, never pointers: the graph changes behind the tree
// (the desktop removes and deletes what it draws), so every use looks the
// object up again (`liveObject`; ids are never reused) and the entry of an
// object that is gone is inert. `placeOf` gives what an entry stands for,
// by ids, for the dialogs that act on it.
//
// The model owns its entries and mirrors them into the control it is given
// (items without images); with no control it builds the entries alone.
// `relist` makes the entries below every entry of one object anew from the
// graph, which is how the tree follows a change of that object's links.
// Deleting items may make the control move its selection: the dialog ignores
// selection notifications while it calls the model. Main thread only.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tz2 {
class Node;
class Object;
class Rtti;
} // namespace tz2

// Ids start at 0; this one names no object.
constexpr unsigned kNoObjectId = 0xffffffffu;

// The live object of that id, or null.
tz2::Object* liveObject(unsigned id);
// The same when it is a node (kind of the "Node" record), else null.
tz2::Node* liveNode(unsigned id);
tz2::Node* asNode(tz2::Object* object);

struct ObjectTreeEntry {
    enum class Kind { Object, Link };

    Kind kind = Kind::Object;
    unsigned objectId = kNoObjectId;     // object entries: the object shown
    const tz2::Rtti* linkType = nullptr; // link entries: the list's type
    HTREEITEM item = nullptr;
    // A link entry above an object entry, an object entry above a link
    // entry; null at the root level.
    ObjectTreeEntry* parent = nullptr;
    // An object entry's link entries, a link entry's object entries.
    std::vector<std::unique_ptr<ObjectTreeEntry>> children;
};

// What an entry stands for. For an object entry: its object, the node whose
// list holds it (the owner; none at the root level) and that list's type.
// For a link entry: the owner (`objectId` and `ownerId` both) and the type.
struct ObjectTreePlace {
    enum class Kind { None, Object, Link };

    Kind kind = Kind::None;
    unsigned objectId = kNoObjectId;
    unsigned ownerId = kNoObjectId;
    const tz2::Rtti* linkType = nullptr;

    bool isNone() const { return kind == Kind::None; }
    bool isLink() const { return kind == Kind::Link; }
    bool isObject() const { return kind == Kind::Object; }
};

class ObjectTreeModel {
public:
    using Entries = std::vector<ObjectTreeEntry*>;

    explicit ObjectTreeModel(HWND tree = nullptr) : m_Tree(tree) {}
    ~ObjectTreeModel();
    ObjectTreeModel(const ObjectTreeModel&) = delete;
    ObjectTreeModel& operator=(const ObjectTreeModel&) = delete;

    // The control mirrored from now on; the entries are cleared first.
    void setControl(HWND tree);
    HWND getControl() const { return m_Tree; }

    // Deletes every entry and every item of the control.
    void clear();
    // Clears, then adds the roots that exist: not rendered first.
    void rebuild(tz2::Node* notRenderedRoot, tz2::Node* renderedRoot);
    // Below each entry of the object, its link entries are deleted and made
    // anew from the graph; a gone object's entries keep nothing below them.
    void relist(unsigned objectId);

    // Changes of the tree alone, for a graph change the caller made or is
    // about to make (the graph is not touched):
    // every entry of the object goes, with everything below it and its
    // items; the link entries above keep their place;
    void removeObject(unsigned objectId);
    // the object gets an entry at the end of the root level, with its links
    // below as the graph holds them;
    void addRoot(tz2::Object& object);
    // both: the object's entries go, and it stands at the end of the root
    // level;
    void reRoot(tz2::Object& object);
    // below every entry of the owner, the object gets an entry at the end of
    // the owner's link entry of that type (made at the end of the owner's
    // link entries when it has none). An owner without entries is misuse: a
    // debug assertion, nothing changes, false.
    bool attachLast(unsigned ownerId, tz2::Object& object, const tz2::Rtti& linkType);

    // The entry of a control item, or null.
    ObjectTreeEntry* entryOfItem(HTREEITEM item) const;
    // The object's entries in the order they were made; empty when none.
    const Entries& entriesOf(unsigned objectId) const;
    const std::vector<std::unique_ptr<ObjectTreeEntry>>& roots() const { return m_Roots; }

    static ObjectTreePlace placeOf(const ObjectTreeEntry* entry);
    // The first object entry of `objectId` in the `linkType` list below
    // `ownerEntry`, or null.
    static ObjectTreeEntry* findChild(const ObjectTreeEntry* ownerEntry, const tz2::Rtti* linkType, unsigned objectId);

    int getEntryCount() const { return static_cast<int>(m_ItemEntries.size()); }

private:
    ObjectTreeEntry& addObjectEntry(ObjectTreeEntry* parentLink, tz2::Object& object, std::vector<unsigned>& path);
    void addLinkEntries(ObjectTreeEntry& objectEntry, tz2::Object& object, std::vector<unsigned>& path);
    // A link entry of that type at the end of the object entry's, without
    // children.
    ObjectTreeEntry& addLinkEntry(ObjectTreeEntry& objectEntry, const tz2::Rtti& linkType);
    // Forgets the entry and what stands below it, deletes its item and takes
    // it from its parent (or the root level).
    void removeEntry(ObjectTreeEntry& entry);
    // Forgets the entry and everything below it (the items are the caller's).
    void forget(ObjectTreeEntry& entry);
    // Deletes the children of an entry with their items.
    void dropChildren(ObjectTreeEntry& entry);

    HWND m_Tree;
    std::vector<std::unique_ptr<ObjectTreeEntry>> m_Roots;
    std::unordered_map<HTREEITEM, ObjectTreeEntry*> m_ItemEntries;
    std::unordered_map<unsigned, Entries> m_ObjectEntries;
    // Entries of a model without a control are counted under made-up items.
    unsigned long long m_uNextDetachedItem = 1;
};
