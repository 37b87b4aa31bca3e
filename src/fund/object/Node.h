// An object with typed, ordered links to other objects.
//
// Each link belongs to a link type, which is a class record: a link-type
// record ("Child"), a property tag used as one ("PropRenderingOperationSet")
// or an object's own class record. Per type a node keeps one ordered list;
// a list may hold the same object more than once. Links hold references, so
// a node keeps its linked objects alive, and every removal releases the
// removed references (which may delete objects nothing else holds). The
// types keep the order of their first use (a type emptied by removeLink keeps
// its place, one dropped by removeLinks goes), so a graph saves the same way
// every time and a load, which adds the types in file order, restores it;
// the order within one type is the order of adding, changed only by the
// move operations. A list stays where it is while other types are added or
// removed. Null objects given to add and remove are ignored without calling
// the hook.
//
// Walks over links (`canReach`, collection for saving and cloning) visit
// each node once, so a cycle or a shared node in a loaded graph ends them.
//
// Link record written after the object records of a file: int32 -888, int32
// number of link types (an emptied type still counts), then per type its
// name (int32 count + bytes), int32 link count and one 4-byte reference per
// link. Main thread only.
#pragma once

#include "fund/object/Object.h"
#include "fund/object/Ptr.h"

#include <list>
#include <utility>
#include <vector>

namespace tz2 {

class Node : public Object {
    TZ2_DECLARE_CLASS(Node)

public:
    using LinkList = std::vector<Ptr>;
    // In order of first use; a handful of types per node, so a walk finds one.
    using LinkTable = std::list<std::pair<const Rtti*, LinkList>>;

    Node();
    // Releases every link before the object part goes.
    ~Node() override;

    void collect(Serialization& serializer) override;
    int getDiskSpace() const override;
    void saveLinksToStream(Stream& stream) const override;
    void loadLinksFromStream(Serialization& serializer, Stream& stream) override;

    // Appends a reference at the end of the type's list.
    virtual void addLink(Object* object, const Rtti& linkType);
    // Under the object's own class record.
    virtual void addLink(Object* object);

    // Each moves the first occurrence of `object`; nothing when it is already
    // in place, not linked under the type, or the type has no list.
    virtual void moveLinkUp(Object* object, const Rtti& linkType);
    virtual void moveLinkDown(Object* object, const Rtti& linkType);
    virtual void moveLinkToFront(Object* object, const Rtti& linkType);
    virtual void moveLinkToBack(Object* object, const Rtti& linkType);

    // Removes the links of the type whose object's class record is exactly
    // `classRecord` (subclasses are kept).
    virtual void removeLinksOfClass(const Rtti& linkType, const Rtti& classRecord);
    // Removes the type's whole list (the type leaves the table).
    virtual void removeLinks(const Rtti& linkType);
    // Removes every occurrence of `object` from the type's list (the type
    // stays in the table, possibly with an empty list).
    virtual void removeLink(Object* object, const Rtti& linkType);
    virtual void removeLink(Object* object);
    virtual void removeAllLinks();
    // Called after every add and removal; does nothing here.
    virtual void onLinksChanged();

    virtual LinkTable::const_iterator linksBegin() const;
    virtual LinkTable::const_iterator linksEnd() const;

    // Null when the type has no links.
    virtual Object* getFirstLink(const Rtti& linkType) const;
    virtual Object* getLastLink(const Rtti& linkType) const;
    // Each appends the type's objects in order; the container is not cleared.
    virtual void getLinks(const Rtti& linkType, std::list<Object*>& out) const;
    // The form the render list uses; a node drawn once per frame overrides it.
    virtual void getLinks(const Rtti& linkType, std::vector<Object*>& out) const;
    virtual void getLinks(const Rtti& linkType, std::list<Ptr>& out) const;
    // The type's list; a shared empty list for a type never used.
    virtual const LinkList& getLinkList(const Rtti& linkType) const;
    virtual void getLinks(const Rtti& linkType, std::vector<Ptr>& out) const;

    bool hasLink(const Rtti& linkType, const Object* object) const;
    // Whether `object` is this node or is reached from it through links of
    // any type (the scene editor asks before linking a node under another).
    bool canReach(const Object* object) const;

    // Factory of the "Node" record.
    static Node* create();

private:
    // The list of the type, or null.
    LinkList* findList(const Rtti& linkType);
    const LinkList* findList(const Rtti& linkType) const;
    // The list of the type, appended to the table (empty) when it has none.
    LinkList& listOf(const Rtti& linkType);
    // Reads `typeCount` link types of a link record (see above); with
    // `addLinks` the objects found are linked and each known type takes its
    // place in the table, an empty one too. False when the stream ran out.
    bool readLinkTable(Serialization& serializer, Stream& stream, int typeCount, bool addLinks);

    LinkTable m_Links;
};

// Link-type records created with the "Node" record. Only "Child" is used.
namespace links {
const Rtti& Parent();
const Rtti& Child();
const Rtti& ChildTransparent();
} // namespace links

} // namespace tz2
