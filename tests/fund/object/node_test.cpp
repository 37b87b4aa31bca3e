/*
 * Covers nodes that keep ordered lists of links to other objects, one list for each link type,
 * where a type is a runtime class record such as Child. A link holds a counted reference, so the
 * tests read reference counts and ask the object manager whether an object still exists. Graph
 * walks such as canReach and clone follow the links and have to end on cycles, and a stream can
 * save and load them as a link record. Because links own their targets, a test that builds a cycle
 * must break it before it ends.
 */
#include "fund/object/ClassBuilder.h"
#include "fund/object/Node.h"
#include "fund/object/Object.h"
#include "fund/object/ObjectManager.h"
#include "fund/object/PropertyTags.h"
#include "fund/object/Ptr.h"
#include "fund/object/Serialization.h"
#include "fund/io/file/serialization/Stream.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

namespace {

using tz2::Node;
using tz2::Object;
using tz2::Ptr;
using tz2::links::Child;

// A node subclass that counts the link hook.
class SubNode : public Node {
    TZ2_DECLARE_CLASS(SubNode)

public:
    // Counts the notifications: one for each link added and one for a removeLink call, however
    // many entries that call takes out.
    void onLinksChanged() override { ++m_iChanges; }
    int m_iChanges = 0;
};

TZ2_DEFINE_CLASS(SubNode, "SubNode", Node)

void SubNode::describeClass(tz2::ClassBuilder<SubNode>& c) { c.setFactory(); }

// Returns plain pointers in link order. They take no reference, so they are valid only while the
// node or someone else holds the objects.
std::vector<Object*> childrenOf(const Node& node, const tz2::Rtti& type = Child())
{
    std::vector<Object*> out;
    node.getLinks(type, out);
    return out;
}

// Names of the linked objects, one letter each.
std::wstring namesOf(const Node& node, const tz2::Rtti& type = Child())
{
    std::wstring out;
    // Joins the names in link order, which lets a test compare the whole order with one string
    // such as "bca".
    for (Object* o : childrenOf(node, type)) out += o->getName();
    return out;
}

// The new object has no owner yet; the caller has to put it in a Ptr or link it to a node.
Object* named(const wchar_t* name)
{
    Object* o = new Object;
    o->setName(name);
    return o;
}

TEST(Node, DuplicateLinksHoldTwoReferencesAndAreRemovedTogether)
{
    Ptr holder(new SubNode);
    auto& node = static_cast<SubNode&>(*holder);
    Ptr child(named(L"a"));
    node.addLink(child.get(), Child());
    node.addLink(child.get(), Child());
    EXPECT_EQ(childrenOf(node).size(), 2u);
    // One reference from the Ptr and one from each of the two links.
    EXPECT_EQ(child->getReferenceCount(), 3);
    EXPECT_EQ(node.m_iChanges, 2);
    // A single call removes both entries but runs the hook once, so the total is 2 + 1 = 3.
    node.removeLink(child.get(), Child());
    EXPECT_TRUE(childrenOf(node).empty());
    EXPECT_EQ(child->getReferenceCount(), 1);
    EXPECT_EQ(node.m_iChanges, 3);
    // The emptied type stays in the table.
    EXPECT_NE(node.linksBegin(), node.linksEnd());
}

TEST(Node, NullObjectsAreIgnoredWithoutTheHook)
{
    Ptr holder(new SubNode);
    auto& node = static_cast<SubNode&>(*holder);
    node.addLink(nullptr, Child());
    // The form without a type takes it from the object's own class, so a null object must be
    // caught before its class is asked for.
    node.addLink(nullptr);
    node.removeLink(nullptr, Child());
    node.removeLink(nullptr);
    EXPECT_EQ(node.m_iChanges, 0);
    EXPECT_EQ(node.linksBegin(), node.linksEnd());
}

TEST(Node, MoveOperationsKeepOrCarryTheFirstOccurrence)
{
    // The operations follow the list order: Up swaps with the entry before, Down with the one
    // after, Front and Back carry the object to an end.
    enum Op { Up, Down, Front, Back };
    struct Row {
        const char* name;
        Op op;
        int which; // index into a, b, c; 3 is an object that is not linked
        const wchar_t* after;
    } rows[] = {
        {"up the first", Up, 0, L"abc"},      {"up the last", Up, 2, L"acb"},
        {"down the last", Down, 2, L"abc"},   {"down the first", Down, 0, L"bac"},
        {"front the last", Front, 2, L"cab"}, {"front the first", Front, 0, L"abc"},
        {"back the first", Back, 0, L"bca"},  {"back the last", Back, 2, L"abc"},
        {"up unlinked", Up, 3, L"abc"},       {"down unlinked", Down, 3, L"abc"},
        {"front unlinked", Front, 3, L"abc"}, {"back unlinked", Back, 3, L"abc"},
    };
    for (const Row& row : rows) {
        // A fresh node for each row, so that the order always starts as "abc".
        Ptr holder(new Node);
        auto& node = static_cast<Node&>(*holder);
        Ptr objects[] = {named(L"a"), named(L"b"), named(L"c"), named(L"x")};
        for (int i = 0; i < 3; ++i) node.addLink(objects[i].get(), Child());
        Object* o = objects[row.which].get();
        switch (row.op) {
        case Up:
            node.moveLinkUp(o, Child());
            break;
        case Down:
            node.moveLinkDown(o, Child());
            break;
        case Front:
            node.moveLinkToFront(o, Child());
            break;
        case Back:
            node.moveLinkToBack(o, Child());
            break;
        }
        EXPECT_EQ(namesOf(node), row.after) << row.name;
        // An absent type is left alone as well.
        node.moveLinkToFront(o, tz2::links::Parent());
        EXPECT_TRUE(node.getLinkList(tz2::links::Parent()).empty()) << row.name;
    }

    Ptr holder(new Node);
    auto& node = static_cast<Node&>(*holder);
    Ptr a(named(L"a")), b(named(L"b")), c(named(L"c"));
    // Links a twice, giving "abca".
    for (Object* o : {a.get(), b.get(), c.get(), a.get()}) node.addLink(o, Child());
    // Taking out the first a leaves "bca", and appending it gives "bcaa".
    node.moveLinkToBack(a.get(), Child()); // only the first a moves
    EXPECT_EQ(namesOf(node), L"bcaa");
    node.moveLinkToFront(c.get(), Child());
    node.moveLinkToBack(c.get(), Child());
    // From "bcaa" the c goes to the front, "cbaa", and then to the back, "baac"; the two entries
    // of a stay where they are relative to b.
    EXPECT_EQ(namesOf(node), L"baac");
}

TEST(Node, LinksUnderOwnClassAndRemovalByExactClass)
{
    Ptr holder(new Node);
    auto& node = static_cast<Node&>(*holder);
    Ptr plain(new Node), sub(new SubNode), object(new Object);
    for (Object* o : {plain.get(), sub.get(), object.get()}) node.addLink(o, Child());
    // sub is now linked twice, once as a Child and once under the SubNode record.
    node.addLink(sub.get()); // under its own record
    EXPECT_EQ(node.getFirstLink(SubNode::classRtti()), sub.get());

    // Compares the exact class: plain is removed, while sub stays although SubNode derives from
    // Node.
    node.removeLinksOfClass(Child(), Node::classRtti());
    EXPECT_EQ(childrenOf(node), (std::vector<Object*>{sub.get(), object.get()}));
    EXPECT_EQ(plain->getReferenceCount(), 1);

    // Removes the link under the object's own class only, so the Child link is still there
    // afterwards.
    node.removeLink(sub.get());
    EXPECT_EQ(node.getFirstLink(SubNode::classRtti()), nullptr);
    EXPECT_TRUE(node.hasLink(Child(), sub.get()));
}

TEST(Node, AbsentTypesGiveOneSharedEmptyList)
{
    Ptr holder(new Node);
    auto& node = static_cast<Node&>(*holder);
    // The reference is kept while the node gains links below, to show that the shared empty list
    // is not filled by them.
    const Node::LinkList& absent = node.getLinkList(tz2::links::Parent());
    EXPECT_TRUE(absent.empty());
    Ptr child(new Object);
    node.addLink(child.get(), Child());
    EXPECT_TRUE(node.getLinkList(tz2::links::ChildTransparent()).empty());
    EXPECT_TRUE(absent.empty());
    // An absent type gives null here instead of failing on an empty list.
    EXPECT_EQ(node.getFirstLink(tz2::links::Parent()), nullptr);
    EXPECT_EQ(node.getLastLink(Child()), child.get());
}

TEST(Node, GettersAppendWithoutClearing)
{
    Ptr holder(new Node);
    auto& node = static_cast<Node&>(*holder);
    Ptr a(named(L"a")), b(named(L"b"));
    node.addLink(a.get(), Child());
    node.addLink(b.get(), Child());
    Ptr seed(new Object);
    // Each container starts with one entry that must still be in front after the call. The four
    // calls cover vector and list, with plain pointers and with Ptr.
    std::vector<Object*> raw{seed.get()};
    std::list<Object*> rawList{seed.get()};
    std::vector<Ptr> refs{seed};
    std::list<Ptr> refList{seed};
    node.getLinks(Child(), raw);
    node.getLinks(Child(), rawList);
    node.getLinks(Child(), refs);
    node.getLinks(Child(), refList);
    EXPECT_EQ(raw, (std::vector<Object*>{seed.get(), a.get(), b.get()}));
    EXPECT_EQ(std::vector<Object*>(rawList.begin(), rawList.end()), raw);
    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(refs[2].get(), b.get());
    EXPECT_EQ(refList.size(), 3u);
    EXPECT_EQ(a->getReferenceCount(), 4); // own Ptr, the link, two Ptr containers
}

TEST(Node, RemovalsReleaseAndMayDeleteLinkedObjects)
{
    struct Row {
        const char* name;
        // Lambdas without captures convert to this function pointer, so both ways of removal can
        // share one loop.
        void (*remove)(Node&);
    } rows[] = {
        {"removeLinks", [](Node& n) { n.removeLinks(Child()); }},
        {"removeAllLinks", [](Node& n) { n.removeAllLinks(); }},
    };
    for (const Row& row : rows) {
        Ptr holder(new Node);
        auto& node = static_cast<Node&>(*holder);
        // No Ptr is kept, so the link holds the only reference and removing it deletes the object.
        Object* child = new Object;
        // Noted beforehand, because the pointer must not be used once the object may be gone; the
        // manager is asked by id instead.
        const unsigned id = child->getId();
        node.addLink(child, Child());
        row.remove(node);
        EXPECT_EQ(tz2::ObjectManager::instance().findObject(id), nullptr) << row.name;
        // These calls drop the type's entry from the table as well, whereas removeLink leaves an
        // emptied one behind.
        EXPECT_EQ(node.linksBegin(), node.linksEnd()) << row.name;
    }
    // Destroying a node releases its links.
    Object* orphan = new Object;
    const unsigned id = orphan->getId();
    {
        Ptr holder(new Node);
        static_cast<Node&>(*holder).addLink(orphan, Child());
    }
    EXPECT_EQ(tz2::ObjectManager::instance().findObject(id), nullptr);
}

TEST(Node, CanReachFollowsEveryTypeAndEndsOnCycles)
{
    Ptr a(new Node), b(new Node), c(new Node), lone(new Node), leaf(new Object);
    auto& na = static_cast<Node&>(*a);
    auto& nb = static_cast<Node&>(*b);
    auto& nc = static_cast<Node&>(*c);
    na.addLink(b.get(), Child());
    // A different link type in the middle of the path, so a search that followed only Child links
    // would stop at b.
    nb.addLink(c.get(), tz2::tags::PropRenderingOperationDraw());
    nc.addLink(a.get(), Child()); // cycle a -> b -> c -> a
    nc.addLink(leaf.get(), Child());
    EXPECT_TRUE(na.canReach(a.get()));
    EXPECT_TRUE(na.canReach(c.get()));
    EXPECT_TRUE(nc.canReach(b.get()));
    EXPECT_TRUE(nb.canReach(leaf.get()));
    EXPECT_FALSE(na.canReach(lone.get()));
    EXPECT_FALSE(na.canReach(nullptr));
    // Around the cycle a, b and c hold references to each other, which would keep them alive after
    // the Ptrs have gone.
    nc.removeAllLinks(); // break the cycle so the nodes can go
}

// Bytes of `object`'s link record as its class writes it.
std::vector<unsigned char> linkRecordOf(const Object& object)
{
    tz2::Stream stream(64);
    object.saveLinksToStream(stream);
    const unsigned char* data = stream.getData();
    // Copies only up to the write position, as the stream may have been given more room than the
    // record uses.
    return std::vector<unsigned char>(data, data + stream.getPosition());
}

// The four bytes of an int in the machine's own order, which is how the record is expected to
// store them.
std::vector<unsigned char> int32(int value)
{
    std::vector<unsigned char> out(4);
    std::memcpy(out.data(), &value, 4);
    return out;
}

TEST(Node, LinkRecordAndDiskSpace)
{
    Ptr holder(new Node);
    auto& node = static_cast<Node&>(*holder);
    const int recordSize = 10 - 6 + 4 + 4 + 4 + 4; // "Node" name, reference, empty name, record value
    // A node without links still writes 8 bytes: the marker -888 and a type count of 0.
    std::vector<unsigned char> empty = int32(-888);
    for (unsigned char byte : int32(0)) empty.push_back(byte);
    EXPECT_EQ(linkRecordOf(node), empty);
    EXPECT_EQ(node.getDiskSpace(), recordSize + 8);

    Ptr children[] = {new Object, new Object, new Object};
    for (Ptr& child : children) node.addLink(child.get(), Child());
    std::vector<unsigned char> record = linkRecordOf(node);
    // 4 for the marker, 4 for the type count, 4 + 5 for the length and letters of "Child", 4 for
    // the object count and 3 * 4 for the references make 33.
    ASSERT_EQ(record.size(), 33u);
    EXPECT_EQ(std::vector<unsigned char>(record.begin(), record.begin() + 4), int32(-888));
    EXPECT_EQ(std::vector<unsigned char>(record.begin() + 4, record.begin() + 8), int32(1));
    EXPECT_EQ(std::vector<unsigned char>(record.begin() + 8, record.begin() + 12), int32(5));
    EXPECT_EQ(std::string(record.begin() + 12, record.begin() + 17), "Child");
    EXPECT_EQ(std::vector<unsigned char>(record.begin() + 17, record.begin() + 21), int32(3));
    // The size announced beforehand has to match what is written. recordSize is 20, so this
    // expects 53, against 28 for the empty node.
    EXPECT_EQ(node.getDiskSpace(), recordSize + 33);
}

TEST(Node, CloneCopiesSharedNodesOnceAndEndsOnCycles)
{
    Ptr holder(new Node);
    auto& root = static_cast<Node&>(*holder);
    root.setName(L"root");
    // These nodes have no Ptr; the links made below are what keeps them alive.
    Node* first = new Node;
    Node* second = new Node;
    Node* shared = new Node;
    first->setName(L"a");
    second->setName(L"b");
    shared->setName(L"s");
    root.addLink(first, Child());
    root.addLink(second, Child());
    first->addLink(shared, Child());
    second->addLink(shared, Child());
    shared->addLink(first, Child()); // a cycle a -> s -> a

    // The graph at this point is root -> a, b, with both a and b -> s, and s -> a.
    Ptr copy(root.clone());
    ASSERT_TRUE(copy);
    auto& copied = static_cast<Node&>(*copy);
    EXPECT_NE(copied.getId(), root.getId());
    EXPECT_EQ(copied.getName(), L"root");
    EXPECT_EQ(namesOf(copied), L"ab");
    auto* copiedFirst = static_cast<Node*>(copied.getFirstLink(Child()));
    auto* copiedSecond = static_cast<Node*>(copied.getLastLink(Child()));
    EXPECT_NE(copiedFirst, first);
    Object* copiedShared = copiedFirst->getFirstLink(Child());
    // Both copied parents must lead to the same copy of s. Copying it once for each path would
    // give two objects here, and following s back to a would not end.
    EXPECT_EQ(copiedShared, copiedSecond->getFirstLink(Child()));
    EXPECT_NE(copiedShared, shared);
    // The cycle closes inside the copy and does not lead back to the original a.
    EXPECT_EQ(static_cast<Node*>(copiedShared)->getFirstLink(Child()), copiedFirst);

    // Break both cycles so the graphs can go.
    shared->removeAllLinks();
    static_cast<Node*>(copiedShared)->removeAllLinks();
}

// A link record written by hand, read back into a node. `objects` are
// registered with the serializer under references 1, 2, ...
struct LinkReading {
    tz2::Serialization serializer;
    std::vector<Ptr> objects;
    Ptr holder{new Node};
    Node& node() { return static_cast<Node&>(*holder); }

    explicit LinkReading(int count)
    {
        for (int i = 0; i < count; ++i) {
            // Names run a, b, c with the index, so reference 1 is "a", 2 is "b" and 3 is "c".
            objects.emplace_back(named(std::wstring(1, static_cast<wchar_t>(L'a' + i)).c_str()));
            serializer.registerLoaded(i + 1, objects.back().get());
        }
    }
};

// Writes one entry of the type table in the order the reader expects: name, number of references,
// then the references themselves.
void writeType(tz2::Stream& stream, const std::string& name, std::vector<int> references)
{
    stream.writeString(name);
    stream.writeInt(static_cast<int>(references.size()));
    for (int reference : references) stream.writeInt(reference);
}

TEST(Node, LoadingLinksInBothForms)
{
    {
        LinkReading reading(3);
        tz2::Stream stream(64);
        // The marker -888 tells this form from the earlier one, which starts directly with a type
        // count and so with a number that is not negative.
        stream.writeInt(-888);
        stream.writeInt(1);
        writeType(stream, "Child", {3, 1, 2});
        const int written = stream.getPosition();
        stream.rewind();
        reading.node().loadLinksFromStream(reading.serializer, stream);
        // The stored order 3, 1, 2 becomes the link order c, a, b.
        EXPECT_EQ(namesOf(reading.node()), L"cab");
        // The reader has to stop exactly at the end of the record, since whatever follows in a
        // stream would otherwise be misread.
        EXPECT_EQ(stream.getPosition(), written);
    }
    {
        // Earlier form: a linked first table, then a second table that is
        // only verified.
        LinkReading reading(3);
        tz2::Stream stream(64);
        stream.writeInt(1);
        writeType(stream, "Child", {2, 1});
        stream.writeInt(1);
        // Reference 3 is registered and 9 is not. Checking the second table reports the missing 9,
        // yet even the known 3 is not linked.
        writeType(stream, "ChildTransparent", {3, 9});
        const int written = stream.getPosition();
        stream.rewind();
        reading.node().loadLinksFromStream(reading.serializer, stream);
        EXPECT_EQ(namesOf(reading.node()), L"ba");
        EXPECT_TRUE(reading.node().getLinkList(tz2::links::ChildTransparent()).empty());
        EXPECT_TRUE(tz2test::tookAssertionContaining("Error in loadLinksFromStream. Object not loaded"));
        EXPECT_EQ(stream.getPosition(), written);
    }
}

TEST(Node, LoadingLinksSkipsMissingObjectsAndUnknownTypes)
{
    LinkReading reading(2);
    tz2::Stream stream(96);
    stream.writeInt(-888);
    stream.writeInt(2);
    // The type is unknown, but its count and reference must still be read past, or the "Child"
    // entry after it would start at the wrong place.
    writeType(stream, "NoSuchLinkType", {1});
    // No object is registered as 7, so it is left out, and 2 and 1 keep their order as "ba".
    writeType(stream, "Child", {2, 7, 1});
    stream.rewind();
    reading.node().loadLinksFromStream(reading.serializer, stream);
    EXPECT_EQ(namesOf(reading.node()), L"ba");
    auto boxes = tz2test::takeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Rtti Not Found");
    EXPECT_EQ(boxes[0].text, L"NoSuchLinkType");
    auto assertions = tz2test::takeAssertions();
    // In the order of the record: the unknown type comes first, then the missing object in the
    // "Child" entry.
    EXPECT_EQ(assertions, (std::vector<std::string>{"rttiRegistration. No rtti found!",
                                                    "Error in loadLinksFromStream. Object not loaded"}));
    // The Ptr in objects and the one Child link. Linking under the unknown type as well would have
    // made it 3.
    EXPECT_EQ(reading.objects[0]->getReferenceCount(), 2);
}

TEST(Node, TruncatedLinkRecordEndsTheRead)
{
    LinkReading reading(1);
    // Exactly the size of the data written below: 4 + 4 + 4 + 5 = 17 bytes. The object count that
    // should follow "Child" is missing, so the next read runs off the end.
    tz2::Stream stream(17);
    stream.writeInt(-888);
    stream.writeInt(1000000); // claims far more types than the data holds
    stream.writeString("Child");
    stream.rewind();
    reading.node().loadLinksFromStream(reading.serializer, stream);
    // The load has to stop at the failed read instead of going on through the million types
    // claimed.
    EXPECT_TRUE(stream.hasReadFailed());
    EXPECT_TRUE(childrenOf(reading.node()).empty());
}

} // namespace
