/*
 * Checks how object graphs are written to bytes and read back, from exact record layouts to
 * damaged files. A save first collects the objects reachable from a root, then writes a count, one
 * record per object with its class name and a key, and after these the link records, which name
 * their targets by key. A load goes the same way: it makes the objects first and links them
 * afterwards, so a failure can leave objects that nothing owns. Tests therefore hold loaded
 * objects in Ptr and cut reference cycles by hand before letting go. Assertions and message boxes
 * pile up in the test support until a test takes them.
 */
#include "fund/object/Serialization.h"

#include "fund/io/file/Filename.h"
#include "fund/io/file/serialization/Stream.h"
#include "fund/object/ClassBuilder.h"
#include "fund/object/Node.h"
#include "fund/object/Object.h"
#include "fund/object/ObjectManager.h"
#include "fund/object/PropertyTags.h"
#include "fund/object/Ptr.h"
#include "support/Mutation.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tz2::Node;
using tz2::Object;
using tz2::Ptr;
using tz2::Serialization;
using tz2::Stream;
using Bytes = std::vector<unsigned char>;

// Little builder for expected file bytes.
struct ByteWriter {
    Bytes bytes;
    // Writes the lowest byte first. The cast to unsigned makes the shift well defined for negative
    // values: -888 is 0xFFFFFC88 and gives the bytes 88 FC FF FF.
    ByteWriter& i32(int v)
    {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(static_cast<unsigned>(v) >> (8 * i)));
        return *this;
    }
    // A four-byte length and then the characters, without a terminator, so "Node" takes 8 bytes.
    ByteWriter& str(const std::string& s)
    {
        i32(static_cast<int>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // The length counts characters, not bytes, and each character takes two bytes, low byte first:
    // "abc" takes 4 + 6 = 10 bytes, and U+20AC is written as AC 20.
    ByteWriter& wstr(const std::wstring& s)
    {
        i32(static_cast<int>(s.size()));
        for (wchar_t c : s) {
            bytes.push_back(static_cast<unsigned char>(c & 0xFF));
            bytes.push_back(static_cast<unsigned char>(c >> 8));
        }
        return *this;
    }
};

// Copies the whole size of the stream, not just the part up to its position. A stream without data
// gives an empty vector.
Bytes contents(const Stream& stream)
{
    const unsigned char* data = stream.getData();
    return data ? Bytes(data, data + stream.getSize()) : Bytes();
}

// collect must come before save, because save writes what was collected. The stream returned by
// save lives until the end of the full expression, long enough for its bytes to be copied.
Bytes saveBytes(Object* root)
{
    Serialization serializer;
    root->collect(serializer);
    return contents(*serializer.save());
}

// Writing moves the position to the end, so the stream is rewound for the load that follows.
std::unique_ptr<Stream> streamOf(const Bytes& bytes)
{
    auto stream = std::make_unique<Stream>(static_cast<int>(bytes.size()));
    for (unsigned char b : bytes) stream->writeUChar(b);
    stream->rewind();
    return stream;
}

// Holds every object a load made once and lets go, so that what nothing
// else keeps is deleted when the test is done with it.
struct LoadedObjects {
    std::vector<Ptr> held;
    // Build this only after the load, since it copies the list as it stands then. It does not free
    // objects that hold each other in a cycle; those need breakCycle as well, while this still
    // holds them.
    explicit LoadedObjects(const Serialization& s) : held(s.getLoadedObjects().begin(), s.getLoadedObjects().end()) {}
};

// Nothing owns the returned node yet. The caller puts it in a Ptr or links it to a parent, whose
// link list holds it by Ptr.
Node* makeNode(const std::wstring& name)
{
    Node* node = new Node;
    node->setName(name);
    return node;
}

Object* makeObject(const std::wstring& name)
{
    Object* object = new Object;
    object->setName(name);
    return object;
}

// The graph reachable from `root` as text: every object once, in breadth-
// first order by name, with its class, and for a node its links per type
// (types sorted by name, so that only the links count), each
// link named. Shared objects and cycles show as the same name.
std::string describe(Object* root)
{
    std::ostringstream out;
    // The queue grows while it is walked, so the loop goes by index; an iterator would become
    // invalid when push_back reallocates.
    std::vector<Object*> queue{root};
    std::set<Object*> seen{root};
    for (size_t i = 0; i < queue.size(); ++i) {
        Object* o = queue[i];
        // Each wide character is narrowed to a single byte, so the euro sign in a name shows as
        // the byte AC alone.
        out << std::string(o->getName().begin(), o->getName().end()) << ":" << o->getRtti()->getName();
        if (auto* node = dynamic_cast<Node*>(o)) {
            std::map<std::string, std::vector<Object*>> types;
            for (auto it = node->linksBegin(); it != node->linksEnd(); ++it) {
                // The entry is made before the links are walked, so a type whose list is empty
                // still shows, as "Child=[]".
                auto& list = types[it->first->getName()];
                for (const Ptr& link : it->second) list.push_back(link.get());
            }
            for (const auto& type : types) {
                out << " " << type.first << "=[";
                for (Object* link : type.second) {
                    out << std::string(link->getName().begin(), link->getName().end()) << ",";
                    // insert reports true only the first time an object is met, which ends the
                    // walk on a cycle and gives a shared object one line.
                    if (seen.insert(link).second) queue.push_back(link);
                }
                out << "]";
            }
        }
        out << "\n";
    }
    return out.str();
}

TEST(Serialization, LoneObjectRecordIsExact)
{
    Ptr object(makeObject(L"abc"));
    // Count 4, class name 4 + 6, key 4, name 4 + 6 and a last integer 4 make the 32 bytes.
    const Bytes expected = ByteWriter().i32(1).str("Object").i32(1).wstr(L"abc").i32(1).bytes;
    EXPECT_EQ(expected.size(), 32u);
    EXPECT_EQ(saveBytes(object.get()), expected);
}

TEST(Serialization, EmptyNodeRecordIsExact)
{
    Ptr node(new Node);
    // A node adds a link record even when it has no links: the marker -888 and a type count of 0,
    // 8 bytes in all. The rest is 4 + 8 + 4 + 4 + 4 = 24 bytes, the empty name being just its
    // length.
    const Bytes expected = ByteWriter().i32(1).str("Node").i32(1).wstr(L"").i32(1).i32(-888).i32(0).bytes;
    EXPECT_EQ(expected.size(), 32u);
    EXPECT_EQ(saveBytes(node.get()), expected);
}

TEST(Serialization, NodeWithLinksSavesRecordsThenLinksWithOneKeyPerObject)
{
    Ptr root(makeNode(L"root"));
    Object* a = makeObject(L"a");
    Object* b = makeObject(L"b");
    auto* rootNode = static_cast<Node*>(root.get());
    rootNode->addLink(a, tz2::links::Child());
    rootNode->addLink(b, tz2::links::Child());
    rootNode->addLink(a, tz2::links::Child()); // the same object twice: one record, two links

    ByteWriter expected;
    // Keys count up from 1 in the order of collection, so the root is 1, a is 2 and b is 3. The
    // three links at the end are then written as 2, 3, 2.
    expected.i32(3);
    expected.str("Node").i32(1).wstr(L"root").i32(1);
    expected.str("Object").i32(2).wstr(L"a").i32(1);
    expected.str("Object").i32(3).wstr(L"b").i32(1);
    expected.i32(-888).i32(1).str("Child").i32(3).i32(2).i32(3).i32(2);
    EXPECT_EQ(saveBytes(root.get()), expected.bytes);
    // An object's disk space covers its record and its link record together. The root takes 28 +
    // 33 = 61 bytes, a and b 24 each, and with the leading count that makes 113.
    EXPECT_EQ(static_cast<int>(expected.bytes.size()),
              4 + rootNode->getDiskSpace() + a->getDiskSpace() + b->getDiskSpace());
}

// Link types are written in the order of their first use, whatever the
// types are, and a load restores that order: saving, loading and saving again
// gives the same bytes. A type emptied by removeLink keeps its place.
TEST(Serialization, LinkTypesKeepTheOrderOfFirstUseThroughSaveAndLoad)
{
    Ptr root(makeNode(L"root"));
    auto* node = static_cast<Node*>(root.get());
    Object* a = makeObject(L"a");
    Object* b = makeObject(L"b");
    Object* c = makeObject(L"c");
    node->addLink(a, tz2::tags::PropRenderingOperationSet());
    node->addLink(b, tz2::links::Child());
    node->addLink(c, tz2::tags::PropRenderingOperationDraw());
    node->addLink(c, tz2::links::Parent());
    // The second use of this type adds b to the existing list and leaves the type in first place.
    node->addLink(b, tz2::tags::PropRenderingOperationSet());
    node->addLink(a); // under "Object"
    node->addLink(c, tz2::links::ChildTransparent());
    node->removeLink(c, tz2::links::ChildTransparent()); // emptied, still saved

    ByteWriter expected;
    expected.i32(4);
    expected.str("Node").i32(1).wstr(L"root").i32(1);
    expected.str("Object").i32(2).wstr(L"a").i32(1);
    expected.str("Object").i32(3).wstr(L"b").i32(1);
    expected.str("Object").i32(4).wstr(L"c").i32(1);
    // Six types, because the emptied ChildTransparent is still counted and written with a link
    // count of 0.
    expected.i32(-888).i32(6);
    expected.str("PropRenderingOperationSet").i32(2).i32(2).i32(3);
    expected.str("Child").i32(1).i32(3);
    expected.str("PropRenderingOperationDraw").i32(1).i32(4);
    expected.str("Parent").i32(1).i32(4);
    expected.str("Object").i32(1).i32(2);
    expected.str("ChildTransparent").i32(0);
    const Bytes first = saveBytes(root.get());
    ASSERT_EQ(first, expected.bytes);

    Bytes previous = first;
    // Each round loads what the round before saved, so a change of order that shows only after
    // several loads is caught too.
    for (int round = 0; round < 3; ++round) {
        auto stream = streamOf(previous);
        Serialization loader;
        ASSERT_TRUE(loader.load(*stream));
        // Every object here hangs from the root and there is no cycle, so this one Ptr frees the
        // whole copy.
        Ptr copy(loader.getRoot());
        const Bytes again = saveBytes(copy.get());
        EXPECT_EQ(again, first) << "round " << round;
        previous = again;
    }
}

// A root with children in order, a node shared by two link types and by two
// parents, a cycle back to the root, a class record used as link type and a
// name beyond Latin-1.
Ptr makeRichGraph()
{
    // The link from shared back to root counts as a reference to root. Dropping the returned Ptr
    // therefore frees nothing until breakCycle has removed that link.
    Node* root = makeNode(L"root");
    Node* first = makeNode(L"first");
    Node* second = makeNode(L"second");
    Node* shared = makeNode(L"shared\u20AC");
    Object* leaf = makeObject(L"leaf");
    root->addLink(first, tz2::links::Child());
    root->addLink(second, tz2::links::Child());
    root->addLink(shared, tz2::tags::PropRenderingOperationSet());
    first->addLink(shared, tz2::links::Child());
    second->addLink(shared, tz2::tags::PropRenderingOperationDraw());
    shared->addLink(leaf);                      // under the leaf's own class record, "Object"
    shared->addLink(root, tz2::links::Child()); // the cycle
    return Ptr(root);
}

// Breaks the cycle of makeRichGraph so that the graph can be freed.
void breakCycle(Object* root)
{
    // Follows the first Child link twice, from root to first to shared, and removes the Child
    // links of shared, which hold only the way back to root. This depends on the order in which
    // makeRichGraph adds its links. The caller must still own the root, or it could be deleted
    // during the call.
    auto* node = dynamic_cast<Node*>(root);
    if (!node) return;
    auto* first = dynamic_cast<Node*>(node->getFirstLink(tz2::links::Child()));
    auto* shared = first ? dynamic_cast<Node*>(first->getFirstLink(tz2::links::Child())) : nullptr;
    if (shared) shared->removeLinks(tz2::links::Child());
}

TEST(Serialization, RoundTripKeepsOrderSharingCyclesAndLinkTypes)
{
    Ptr source = makeRichGraph();
    const std::string expected = describe(source.get());

    Serialization saver;
    source->collect(saver);
    EXPECT_EQ(saver.getCollection().size(), 5u); // the shared node once, the cycle ends
    EXPECT_EQ(saver.getCollection().front(), source.get());
    std::unique_ptr<Stream> stream = saver.save();
    // The stream is sized from the disk space the objects declare, so ending exactly at its size
    // shows that they wrote as much as they declared.
    EXPECT_EQ(stream->getPosition(), stream->getSize());
    stream->rewind();

    Serialization loader;
    ASSERT_TRUE(loader.load(*stream));
    Ptr copy(loader.getRoot());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), source.get());
    EXPECT_EQ(describe(copy.get()), expected);

    auto* root = static_cast<Node*>(copy.get());
    auto* first = static_cast<Node*>(root->getLinkList(tz2::links::Child()).at(0).get());
    auto* second = static_cast<Node*>(root->getLinkList(tz2::links::Child()).at(1).get());
    // The links from root, first and second must all end at this one object, which is compared by
    // address.
    Object* shared = root->getFirstLink(tz2::tags::PropRenderingOperationSet());
    EXPECT_EQ(first->getName(), L"first");
    EXPECT_EQ(second->getName(), L"second");
    EXPECT_EQ(first->getFirstLink(tz2::links::Child()), shared);
    EXPECT_EQ(second->getFirstLink(tz2::tags::PropRenderingOperationDraw()), shared);
    EXPECT_EQ(static_cast<Node*>(shared)->getFirstLink(tz2::links::Child()), root);

    // Both graphs have a cycle of their own, and each must be cut while its Ptr still holds the
    // root.
    breakCycle(copy.get());
    breakCycle(source.get());
}

TEST(Serialization, SaveToFileAndLoadFromFileRoundTrip)
{
    const std::wstring folder = tz2test::makeTempFolder(L"serialization");
    const tz2::Filename file((folder + L"/graph.qv").c_str());
    Ptr source = makeRichGraph();
    ASSERT_TRUE(source->saveToFile(file));

    Object* loaded = Object::loadFromFile(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getReferenceCount(), 1); // held by the cycle only; no owner yet
    Ptr copy(loaded);
    EXPECT_EQ(describe(copy.get()), describe(source.get()));

    // Loads the same file once more without loadFromFile, to see the loader's own answers and its
    // list of objects.
    Serialization serializer;
    EXPECT_TRUE(serializer.loadFile(file));
    EXPECT_TRUE(serializer.wasFileRead());
    LoadedObjects held(serializer);
    EXPECT_EQ(held.held.size(), 5u);

    breakCycle(copy.get());
    breakCycle(source.get());
    // The objects of this second load are held by the list above, which keeps the root alive while
    // its cycle is cut.
    breakCycle(serializer.getRoot());
}

TEST(Serialization, CloneCopiesTheGraphWithNewObjects)
{
    Ptr source = makeRichGraph();
    Ptr copy(source->clone());
    ASSERT_TRUE(copy);
    // A clone gets an id of its own but keeps the name.
    EXPECT_NE(copy->getId(), source->getId());
    EXPECT_EQ(copy->getName(), L"root");
    EXPECT_EQ(describe(copy.get()), describe(source.get()));

    // No object of the copy is one of the source.
    auto* sourceRoot = static_cast<Node*>(source.get());
    auto* copyRoot = static_cast<Node*>(copy.get());
    // These three links lead to the copies of first, second and shared. Reaching one of them from
    // the source root would mean that the clone had taken over an original.
    for (Object* link : {copyRoot->getFirstLink(tz2::links::Child()), copyRoot->getLastLink(tz2::links::Child()),
                         copyRoot->getFirstLink(tz2::tags::PropRenderingOperationSet())})
        EXPECT_FALSE(sourceRoot->canReach(link));

    breakCycle(copy.get());
    breakCycle(source.get());
}

TEST(Serialization, RecordOfAnUnregisteredClassStopsTheLoadAfterTheObjectsBeforeIt)
{
    Ptr source(makeNode(L"root"));
    static_cast<Node*>(source.get())->addLink(makeObject(L"child"), tz2::links::Child());
    Bytes bytes = saveBytes(source.get());
    // The second record's class name "Object" becomes "Objext".
    const Bytes name{'O', 'b', 'j', 'e', 'c', 't'};
    // The first record is a Node, so the first match is the class name in the second record.
    // Changing one letter keeps the length, and with it the place of everything that follows.
    auto at = std::search(bytes.begin(), bytes.end(), name.begin(), name.end());
    ASSERT_NE(at, bytes.end());
    at[4] = 'x';

    auto stream = streamOf(bytes);
    Serialization loader;
    EXPECT_FALSE(loader.load(*stream));
    LoadedObjects held(loader);
    ASSERT_EQ(loader.getLoadedObjects().size(), 1u);
    auto* root = dynamic_cast<Node*>(loader.getRoot());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), L"root");
    // Links are restored only after the object records have been read, and this load stops before
    // that.
    EXPECT_EQ(root->linksBegin(), root->linksEnd()); // no links restored

    // Taken once into a list, because both messages have to be found in it.
    const auto assertions = tz2test::takeAssertions();
    EXPECT_NE(std::find(assertions.begin(), assertions.end(), "rttiRegistration. No rtti found!"), assertions.end());
    EXPECT_NE(std::find(assertions.begin(), assertions.end(), "In Serialization::load. Could not create object!"),
              assertions.end());
    const auto boxes = tz2test::takeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Rtti Not Found");
    EXPECT_EQ(boxes[0].text, L"Objext");
}

TEST(Serialization, LoadFileAnswersTheLoadsResult)
{
    const std::wstring folder = tz2test::makeTempFolder(L"serialization");
    Ptr source(makeNode(L"root"));
    static_cast<Node*>(source.get())->addLink(makeObject(L"child"), tz2::links::Child());
    Bytes bytes = saveBytes(source.get());
    // The file has 89 bytes, with the link count at 81 and the key at 85. Cutting it to 83 leaves
    // two bytes of the link count, while both object records stay whole, so two objects are made.
    bytes.resize(bytes.size() - 6); // cut inside the link record
    const std::wstring path = folder + L"/cut.qv";
    auto stream = streamOf(bytes);
    ASSERT_TRUE(stream->saveFile(tz2::Filename(path.c_str())));

    Serialization loader;
    EXPECT_FALSE(loader.loadFile(tz2::Filename(path.c_str())));
    EXPECT_TRUE(loader.wasFileRead());
    EXPECT_TRUE(tz2test::tookAssertionContaining("Serialization::load"));
    LoadedObjects held(loader);
    EXPECT_EQ(held.held.size(), 2u);

    // wasFileRead tells a file that could not be read from one that was read but is damaged;
    // loadFile answers false for both.
    Serialization missing;
    EXPECT_FALSE(missing.loadFile(tz2::Filename((folder + L"/missing.qv").c_str())));
    EXPECT_FALSE(missing.wasFileRead());
    EXPECT_EQ(missing.getRoot(), nullptr);
}

// Counts objects across the whole process, so only the difference between two calls around a load
// means anything.
int liveObjects()
{
    tz2::ObjectManager& objects = tz2::ObjectManager::instance();
    return objects.getCreatedCount() - objects.getDestroyedCount();
}

// A file damaged after its first records gives no object, and the objects
// its load made before the damage are deleted again, those held in a cycle
// too: the live count is back where it was.
TEST(Serialization, DamagedFileLoadsNothingAndLeavesNoObjectBehind)
{
    const std::wstring folder = tz2test::makeTempFolder(L"serialization");
    // root <-> a (a cycle), root -> b -> leaf. Link records in the order
    // root, a, b (the leaf has none): a cut inside b's comes after the cycle
    // has been linked again.
    Ptr source(makeNode(L"root"));
    Node* a = makeNode(L"a");
    Node* b = makeNode(L"b");
    static_cast<Node*>(source.get())->addLink(a, tz2::links::Child());
    static_cast<Node*>(source.get())->addLink(b, tz2::links::Child());
    a->addLink(source.get(), tz2::links::Child());
    b->addLink(makeObject(L"leaf"), tz2::links::Child());
    const Bytes valid = saveBytes(source.get());
    // The bytes are already saved, so the cycle of the source can be cut here, and the source goes
    // away with its Ptr.
    a->removeAllLinks();
    // Computed from the same layout the save uses: 4 + 8 + 4 + 12 + 4 = 32 bytes, count included.
    const size_t firstRecordEnd = ByteWriter().i32(4).str("Node").i32(1).wstr(L"root").i32(1).bytes.size();
    struct Case {
        const char* name;
        Bytes data;
    };
    // The second cut, at byte 42, falls after the 8 bytes of the class name "Node" and two bytes
    // into the key. The third leaves one byte of the last key, which belongs to the link from b to
    // its leaf.
    const Case cases[] = {
        {"cut after the first record",
         Bytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(firstRecordEnd))},
        {"cut inside the second record",
         Bytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(firstRecordEnd + 10))},
        {"cut inside the last link record, after the cycle is linked", Bytes(valid.begin(), valid.end() - 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring path = folder + L"/damaged.qv";
        auto stream = streamOf(c.data);
        ASSERT_TRUE(stream->saveFile(tz2::Filename(path.c_str())));
        // Taken after the source graph exists and just before the load, so the comparison below
        // sees only the objects of the load.
        const int before = liveObjects();
        EXPECT_EQ(Object::loadFromFile(tz2::Filename(path.c_str())), nullptr);
        EXPECT_TRUE(tz2test::tookAssertionContaining("Serialization::load"));
        EXPECT_EQ(liveObjects(), before);
    }
}

TEST(Serialization, LoadFromFileFailures)
{
    const std::wstring folder = tz2test::makeTempFolder(L"serialization");
    EXPECT_EQ(Object::loadFromFile(tz2::Filename((folder + L"/missing.qv").c_str())), nullptr);
    // Comparing the whole list also shows that nothing else was reported.
    EXPECT_EQ(tz2test::takeAssertions(), std::vector<std::string>{"Could not load object"});

    const std::wstring emptyGraph = folder + L"/none.qv";
    // A count of zero is a valid file without objects. Reading it works but there is no root to
    // return, hence a different message from the one for a missing file.
    Stream zero(4);
    zero.writeInt(0);
    ASSERT_TRUE(zero.saveFile(tz2::Filename(emptyGraph.c_str())));
    EXPECT_EQ(Object::loadFromFile(tz2::Filename(emptyGraph.c_str())), nullptr);
    EXPECT_EQ(tz2test::takeAssertions(), std::vector<std::string>{"Could not get object"});
}

TEST(Serialization, DamagedDataFailsCleanly)
{
    Ptr source(makeNode(L"root"));
    static_cast<Node*>(source.get())->addLink(makeObject(L"child"), tz2::links::Child());
    const Bytes valid = saveBytes(source.get());
    // Offsets in `valid`: count 0-3; root record 4-31 ("Node" 4-11, key 12-15,
    // name 16-27, value 28-31); child record 32-63; link record 64-88 (-888,
    // type count 68, "Child" 72-80, link count 81, key 85).
    ASSERT_EQ(valid.size(), 89u);
    // Overwrites four bytes, lowest first, in a copy of its argument, so `valid` stays intact for
    // the other cases.
    auto put = [](Bytes b, size_t at, int v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(static_cast<unsigned>(v) >> (8 * i));
        return b;
    };
    struct Case {
        const char* name;
        Bytes data;
        // What load must answer, and below it how many objects it has made by the time it ends. An
        // object counts once its class name has been read: a cut at byte 20, inside the root's
        // name, still leaves one.
        bool loads;
        size_t objects;
    };
    // With a count of 3 the loader goes on to read a third record at byte 64, where the link
    // marker -888 stands in place of a class-name length, so it fails with two objects made. A
    // link to the unknown key 99 is reported but does not fail the load, and neither do bytes
    // after the last link record.
    const std::vector<Case> cases = {
        {"empty", {}, false, 0},
        {"cut inside the count", Bytes(valid.begin(), valid.begin() + 3), false, 0},
        {"negative count", put(valid, 0, -1), false, 0},
        {"count beyond the records", put(valid, 0, 3), false, 2},
        {"cut between the records", Bytes(valid.begin(), valid.begin() + 32), false, 1},
        {"cut inside a name", Bytes(valid.begin(), valid.begin() + 20), false, 1},
        {"huge class-name count", put(valid, 4, 0x7FFFFFFF), false, 0},
        {"negative name count", put(valid, 16, -5), false, 1},
        {"huge name count", put(valid, 16, 0x40000000), false, 1},
        {"cut before the link record", Bytes(valid.begin(), valid.begin() + 64), false, 2},
        {"huge link-type count", put(valid, 68, 0x7FFFFFFF), false, 2},
        {"huge link count", put(valid, 81, 0x7FFFFFFF), false, 2},
        {"link to a key no record has", put(valid, 85, 99), true, 2},
        {"trailing bytes",
         [&] {
             Bytes b = valid;
             b.insert(b.end(), 8, 0);
             return b;
         }(),
         true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto stream = streamOf(c.data);
        Serialization loader;
        EXPECT_EQ(loader.load(*stream), c.loads);
        LoadedObjects held(loader);
        EXPECT_EQ(loader.getLoadedObjects().size(), c.objects);
        if (!c.loads) {
            EXPECT_TRUE(tz2test::tookAssertionContaining("Serialization::load"));
        }
        tz2test::takeAssertions(); // "Object not loaded" for the unknown key
        tz2test::takeMessageBoxes();
    }
}

// A node that writes and declares as many extra bytes as it is told, to
// exercise the size checks of a save.
class Miscounted : public Node {
    TZ2_DECLARE_CLASS(Miscounted)

public:
    // The extras are byte counts. The first changes only what getDiskSpace answers, the other two
    // only what is written. Writing goes in steps of four, so use multiples of 4: 12 gives three
    // integers, but 5 would give 8 bytes.
    int declaredExtra = 0;
    int recordExtra = 0;
    int linkExtra = 0;

    int getDiskSpace() const override { return Node::getDiskSpace() + declaredExtra; }
    // The extra integers follow the regular record, so they lie in front of whatever is written
    // next.
    void saveToStream(Stream& stream) const override
    {
        Node::saveToStream(stream);
        for (int i = 0; i < recordExtra; i += 4) stream.writeInt(0x7777);
    }
    void saveLinksToStream(Stream& stream) const override
    {
        Node::saveLinksToStream(stream);
        for (int i = 0; i < linkExtra; i += 4) stream.writeInt(0x7777);
    }
};

// The factory set in describeClass below lets a load create this class from its name; without it
// the file could be saved but not loaded.
TZ2_DEFINE_CLASS(Miscounted, "Miscounted", Node)

void Miscounted::describeClass(tz2::ClassBuilder<Miscounted>& c) { c.setFactory(); }

TEST(Serialization, SizeChecksReportWhatEachObjectWroteAgainstItsDiskSpace)
{
    struct Extras {
        int declared, record, links;
    };
    struct Case {
        const char* name;
        Extras first, second;
        // The assertions of one save in the order they are raised. The check for "allowed" comes
        // while records are written, the checks for "specified" after each object's link record.
        std::vector<std::string> expected;
        bool writeFails;
    };
    // In the last case the first node writes 4 bytes that nobody declared. Only 4 of the 8 bytes
    // for the second node's link record then remain: its marker fits, its type count finds the
    // stream full, and the second node ends below its disk space.
    const std::vector<Case> cases = {
        {"exact", {0, 0, 0}, {0, 0, 0}, {}, false},
        // The second has no links, so its link record is 8 bytes; 12 more in
        // its record pass beyond its whole disk space. The first declares
        // the 12 bytes, so that they fit.
        {"record beyond its disk space",
         {12, 0, 0},
         {0, 12, 0},
         {"Object saved more than allowed!", "Object saved less than specified!", "Object saved more than specified!"},
         false},
        {"links beyond the disk space",
         {0, 0, 4},
         {4, 0, 0},
         {"Object saved more than specified!", "Object saved less than specified!"},
         false},
        {"disk space beyond what is written", {4, 0, 0}, {0, 0, 0}, {"Object saved less than specified!"}, false},
        {"stream too small",
         {0, 0, 4},
         {0, 0, 0},
         {"Object saved more than specified!", "Stream full!", "Object saved less than specified!"},
         true},
    };
    const std::wstring folder = tz2test::makeTempFolder(L"serialization");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* first = new Miscounted;
        auto* second = new Miscounted;
        Ptr root(first);
        first->addLink(second, tz2::links::Child());
        // The extras must be set before the save, which asks for the disk space and writes the
        // records.
        first->declaredExtra = c.first.declared;
        first->recordExtra = c.first.record;
        first->linkExtra = c.first.links;
        second->declaredExtra = c.second.declared;
        second->recordExtra = c.second.record;
        second->linkExtra = c.second.links;

        Serialization saver;
        root->collect(saver);
        std::unique_ptr<Stream> stream = saver.save();
        EXPECT_EQ(tz2test::takeAssertions(), c.expected);
        EXPECT_EQ(stream->hasWriteFailed(), c.writeFails);

        const tz2::Filename file((folder + L"/sized.qv").c_str());
        // Miscounted sizes alone do not make saveToFile fail; only a write that did not fit does.
        // It saves anew and so raises the same assertions again, which are dropped below.
        EXPECT_EQ(root->saveToFile(file), !c.writeFails);
        tz2test::takeAssertions();
        if (c.writeFails) continue;
        // Extra integers in the file would be read as the start of the next record or link record,
        // since the class writes them but has no matching read. Only the cases that write none are
        // loaded back.
        if (c.first.record == 0 && c.first.links == 0 && c.second.record == 0 && c.second.links == 0) {
            // Over-declared space only leaves zero bytes at the end: the file loads.
            Ptr loaded(Object::loadFromFile(file));
            ASSERT_TRUE(loaded);
            EXPECT_TRUE(loaded->isExactly(Miscounted::classRtti()));
            EXPECT_NE(static_cast<Node*>(loaded.get())->getFirstLink(tz2::links::Child()), nullptr);
        }
    }
}

// Valid object files to damage: a rich graph, a lone object, a chain.
std::vector<Bytes> seedFiles()
{
    std::vector<Bytes> seeds;
    Ptr rich = makeRichGraph();
    seeds.push_back(saveBytes(rich.get()));
    // The bytes are copies, so the graph can be cut and freed before the next seed is built.
    breakCycle(rich.get());
    Ptr lone(makeObject(L"lone"));
    seeds.push_back(saveBytes(lone.get()));
    Ptr chain(makeNode(L"n0"));
    Node* last = static_cast<Node*>(chain.get());
    // Makes n1 to n5 below n0, and next to each a plain object under a second link type: 11
    // objects, with two link types in the record of each node but the last.
    for (int i = 1; i < 6; ++i) {
        Node* next = makeNode(L"n" + std::to_wstring(i));
        last->addLink(next, tz2::links::Child());
        last->addLink(makeObject(L"o"), tz2::tags::PropRenderingOperationDraw());
        last = next;
    }
    seeds.push_back(saveBytes(chain.get()));
    return seeds;
}

TEST(Serialization, DamagedFilesLoadToACleanFailureOrAValidGraph)
{
    const std::vector<Bytes> seeds = seedFiles();
    // A fixed starting value gives the generator the same sequence in each run, so a failing round
    // can be repeated.
    std::mt19937 random(20240611u);
    int loaded = 0;
    int failed = 0;
    for (int round = 0; round < 3000; ++round) {
        // The rounds take the three seeds in turn, 1000 each. The conditional picks the counter
        // itself, not its value, and the addition then raises that counter.
        const Bytes& seed = seeds[static_cast<size_t>(round) % seeds.size()];
        (tz2test::checkDamagedObjectFile(tz2test::mutate(seed, random), round) ? loaded : failed) += 1;
    }
    // Both outcomes occur, so the damage reaches the loader's checks and the
    // checks do not refuse everything.
    EXPECT_GT(loaded, 100);
    EXPECT_GT(failed, 100);
}

} // namespace
