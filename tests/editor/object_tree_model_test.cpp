// The object tree's entries against a real tree-view control: the shape of
// fixture graphs, the labels, a cycle of a loaded graph, re-listing, and the
// tree's own changes (removing an object, new roots, attaching at the end).
#include "editor/EditorTestSupport.h"

#include "editor/ObjectTreeModel.h"
#include "fund/io/file/Filename.h"
#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "scene/Transformation.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using editortest::dumpTree;
using tz2::Node;
using tz2::Object;
using tz2::Ptr;
using tz2::PtrOf;

// The returned pointer is the sole owner at first. A caller that passes on only the raw pointer
// must first put the object in a link or in m_Kept, or it dies with the temporary.
PtrOf<Node> node(const wchar_t* name)
{
    PtrOf<Node> made = tz2::makePtr<Node>();
    made->setName(name);
    return made;
}

// `text` with every "{name}" replaced by the id of the named object.
std::wstring withIds(std::wstring text, const std::map<std::wstring, Object*>& objects)
{
    // Ids are given out at run time, so expected texts carry marks such as "{a}" that are filled
    // in here from the live objects. Every pointer in the map is read, even one whose mark the
    // text lacks, so none may dangle.
    for (const auto& entry : objects) {
        const std::wstring mark = L"{" + entry.first + L"}";
        const std::wstring id = std::to_wstring(entry.second->getId());
        // The search resumes behind the inserted id. With id 12 put in at position 4, the next
        // search starts at 6, so replaced text is not scanned again and a mark used several times
        // is filled in everywhere.
        for (size_t at = text.find(mark); at != std::wstring::npos; at = text.find(mark, at + id.size()))
            text.replace(at, mark.size(), id);
    }
    return text;
}

// Holds one tree control per test and two root nodes to hang a graph on. The members are public
// because the case builders reach them through an ObjectTreeModelTest reference, which a derived
// test class could not do with protected ones.
class ObjectTreeModelTest : public ::testing::Test {
public:
    void SetUp() override
    {
        m_Tree = editortest::makeTreeControl();
        ASSERT_NE(m_Tree, nullptr);
        reset();
    }
    // Two fresh roots; the objects kept before go.
    void reset()
    {
        m_Kept.clear();
        m_Rendered = node(L"RenderedNode");
        m_NotRendered = node(L"NotRenderedNode");
        // The map is replaced whole, so keys of an earlier graph vanish together with the objects
        // released above. withIds would otherwise read a pointer to a freed object.
        m_Objects = {{L"r", m_Rendered.get()}, {L"n", m_NotRendered.get()}};
    }
    // Runs after the test body, so a model declared there is destroyed while its window still
    // exists.
    void TearDown() override { DestroyWindow(m_Tree); }

    Object* keep(const std::wstring& key, Object* object)
    {
        m_Objects[key] = object;
        // Takes a reference besides any the graph holds. A test can therefore unlink a kept object
        // and still use its raw pointer, and a caller may hand in a freshly created object
        // directly.
        m_Kept.emplace_back(object);
        return object;
    }
    Node* keepNode(const std::wstring& key, const wchar_t* name)
    {
        PtrOf<Node> made = node(name);
        keep(key, made.get());
        // The local pointer ends here, but the reference stored by keep() lets the raw pointer
        // stay valid until the next reset() or the end of the fixture.
        return made.get();
    }

    HWND m_Tree = nullptr;
    PtrOf<Node> m_Rendered;
    PtrOf<Node> m_NotRendered;
    // Holds plain pointers without ownership. Whoever adds one must see that the object outlives
    // its use, through m_Kept or through a link or pointer of the test.
    std::map<std::wstring, Object*> m_Objects;
    std::vector<Ptr> m_Kept;
};

TEST_F(ObjectTreeModelTest, FixtureGraphsShowAsTheirTrees)
{
    const tz2::Rtti& child = tz2::links::Child();
    const tz2::Rtti& set = tz2::tags::PropRenderingOperationSet();
    struct Case {
        const char* name;
        std::function<void(ObjectTreeModelTest&)> build;
        std::wstring expected;
    } cases[] = {
        {"both roots, not rendered first; empty roots have nothing below", [](ObjectTreeModelTest&) {},
         L"NotRenderedNode, {n}, Node\n"
         L"RenderedNode, {r}, Node\n"},
        {"an object linked twice has an entry at each place",
         [&](ObjectTreeModelTest& t) {
             Node* a = t.keepNode(L"a", L"a");
             Node* b = t.keepNode(L"b", L"b");
             Node* c = t.keepNode(L"c", L"c");
             // One object a is reached by three paths: from the rendered root, through b, and from
             // the other root. It is expected three times with c below it, which makes 15 lines
             // together with the link headings.
             a->addLink(c, child);
             t.m_Rendered->addLink(a, child);
             t.m_Rendered->addLink(b, child);
             b->addLink(a, child);
             t.m_NotRendered->addLink(a, child);
         },
         L"NotRenderedNode, {n}, Node\n"
         L"  <<Child>>\n"
         L"    a, {a}, Node\n"
         L"      <<Child>>\n"
         L"        c, {c}, Node\n"
         L"RenderedNode, {r}, Node\n"
         L"  <<Child>>\n"
         L"    a, {a}, Node\n"
         L"      <<Child>>\n"
         L"        c, {c}, Node\n"
         L"    b, {b}, Node\n"
         L"      <<Child>>\n"
         L"        a, {a}, Node\n"
         L"          <<Child>>\n"
         L"            c, {c}, Node\n"},
        {"an empty name gives id and class only; a non-node has nothing below",
         [&](ObjectTreeModelTest& t) {
             Node* unnamed = t.keepNode(L"u", L"");
             // The new object goes straight into keep(), which owns it from then on, so the link
             // made next is not its only holder.
             Object* transform = t.keep(L"t", new tz2::Transformation);
             unnamed->addLink(transform, set);
             t.m_Rendered->addLink(unnamed, child);
         },
         L"NotRenderedNode, {n}, Node\n"
         L"RenderedNode, {r}, Node\n"
         L"  <<Child>>\n"
         L"    {u}, Node\n"
         L"      <<PropRenderingOperationSet>>\n"
         L"        {t}, Transformation\n"},
        {"an emptied list keeps its link entry; types in the table's order",
         [&](ObjectTreeModelTest& t) {
             Node* a = t.keepNode(L"a", L"a");
             Node* b = t.keepNode(L"b", L"b");
             t.m_Rendered->addLink(a, set);
             t.m_Rendered->addLink(b, child);
             t.m_Rendered->removeLink(a, set);
         },
         L"NotRenderedNode, {n}, Node\n"
         L"RenderedNode, {r}, Node\n"
         L"  <<PropRenderingOperationSet>>\n"
         L"  <<Child>>\n"
         L"    b, {b}, Node\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from bare roots, so links made by an earlier builder cannot show up in
        // its dump.
        reset();
        c.build(*this);
        ObjectTreeModel model(m_Tree);
        model.rebuild(m_NotRendered.get(), m_Rendered.get());
        EXPECT_EQ(dumpTree(m_Tree), withIds(c.expected, m_Objects));
        // Link headings count as entries too: the first case has 2, the second 15. The dump shows
        // the control alone, so this also checks the model's own bookkeeping against it.
        EXPECT_EQ(model.getEntryCount(), static_cast<int>(editortest::allItems(m_Tree).size()));
        // All cases share one control, so whatever clear() left behind would mix with the next
        // case's rows.
        model.clear();
        EXPECT_TRUE(editortest::allItems(m_Tree).empty());
    }
}

TEST_F(ObjectTreeModelTest, ACyclicLoadedGraphEndsAtTheObjectMetAgainOnItsPath)
{
    const std::wstring file = tz2test::makeTempFolder(L"cycle") + L"/cycle.qv";
    {
        // The inner scope lets the saved originals go before the file is loaded, so the rest of
        // the test works on the loaded copies alone.
        PtrOf<Node> a = node(L"a");
        PtrOf<Node> b = node(L"b");
        a->addLink(b.get(), tz2::links::Child());
        b->addLink(a.get(), tz2::links::Child());
        ASSERT_TRUE(a->saveToFile(tz2::Filename(file.c_str())));
        // Links own their targets, so a and b would keep each other alive after both local
        // pointers are gone. Emptying one side is enough to free the two.
        b->removeAllLinks(); // the test's cycle goes again
    }
    Ptr loaded(Object::loadFromFile(tz2::Filename(file.c_str())));
    ASSERT_TRUE(loaded);
    m_Rendered->addLink(loaded.get(), tz2::links::Child());
    Node* loadedA = asNode(loaded.get());
    ASSERT_NE(loadedA, nullptr);
    Object* loadedB = loadedA->getFirstLink(tz2::links::Child());
    ASSERT_NE(loadedB, nullptr);
    // The marks {a} and {b} stand for the loaded objects, whose ids are the ones the tree shows.
    // They need no keep(), since `loaded` holds a and a's link holds b.
    m_Objects[L"a"] = loadedA;
    m_Objects[L"b"] = loadedB;

    ObjectTreeModel model(m_Tree);
    model.rebuild(m_NotRendered.get(), m_Rendered.get());
    // The path runs from the root to a, to b and to a again. The second a gets its row but nothing
    // below it, although it has links; listing them would never end.
    EXPECT_EQ(dumpTree(m_Tree), withIds(L"NotRenderedNode, {n}, Node\n"
                                        L"RenderedNode, {r}, Node\n"
                                        L"  <<Child>>\n"
                                        L"    a, {a}, Node\n"
                                        L"      <<Child>>\n"
                                        L"        b, {b}, Node\n"
                                        L"          <<Child>>\n"
                                        L"            a, {a}, Node\n",
                                        m_Objects));
    // Re-listing a node of the cycle ends the same way.
    model.relist(loadedB->getId());
    // One entry of a stands below another entry of a, so this call works on a subtree that
    // contains the same object again. The result must still equal a fresh build.
    model.relist(loadedA->getId());
    EXPECT_EQ(dumpTree(m_Tree), editortest::freshDump(m_NotRendered.get(), m_Rendered.get()));
    asNode(loadedB)->removeAllLinks(); // break the loaded cycle
}

TEST_F(ObjectTreeModelTest, RelistFollowsTheGraphAtEveryEntryAndAGoneObjectKeepsNothingBelow)
{
    const tz2::Rtti& child = tz2::links::Child();
    Node* a = keepNode(L"a", L"a");
    Node* b = keepNode(L"b", L"b");
    m_Rendered->addLink(a, child);
    m_Rendered->addLink(b, child);
    b->addLink(a, child);
    ObjectTreeModel model(m_Tree);
    model.rebuild(m_NotRendered.get(), m_Rendered.get());
    ASSERT_EQ(model.entriesOf(a->getId()).size(), 2u);

    // Made with node() rather than keepNode(), so m_Kept holds no reference and the test can
    // really let this object die further down.
    PtrOf<Node> c = node(L"c");
    a->addLink(c.get(), child);
    a->addLink(new tz2::Transformation, tz2::tags::PropRenderingOperationSet());
    model.relist(a->getId());
    EXPECT_EQ(dumpTree(m_Tree), editortest::freshDump(m_NotRendered.get(), m_Rendered.get()));
    EXPECT_EQ(model.entriesOf(c->getId()).size(), 2u) << "c below both entries of a";

    // The graph changes behind the tree: its entries stay until re-listed,
    // and the entry of an object that is gone holds an id that finds nothing.
    const unsigned cId = c->getId();
    // The link and the local pointer are the last two holders of c. Both must go before the id
    // finds nothing, which is why the id was saved beforehand.
    a->removeLink(c.get(), child);
    c = nullptr;
    EXPECT_EQ(liveObject(cId), nullptr);
    ASSERT_EQ(model.entriesOf(cId).size(), 2u);
    // A place is made of ids and a link type, so it can be read from an entry whose object no
    // longer exists.
    const ObjectTreePlace stale = ObjectTreeModel::placeOf(model.entriesOf(cId).front());
    EXPECT_TRUE(stale.isObject());
    EXPECT_EQ(stale.ownerId, a->getId());
    EXPECT_EQ(stale.linkType, &child);
    model.relist(cId); // gone: nothing to list below it
    // The rows of c hang below the entries of a, so it is re-listing the owner that removes them,
    // at both places.
    model.relist(a->getId());
    EXPECT_TRUE(model.entriesOf(cId).empty());
    EXPECT_EQ(dumpTree(m_Tree), editortest::freshDump(m_NotRendered.get(), m_Rendered.get()));
}

// Each change of the tree alone leaves it as a fresh build shows the graph
// the test changes alike; the entries and the items stay one to one.
TEST_F(ObjectTreeModelTest, TheTreesOwnChangesMatchTheGraphChangedAlike)
{
    const tz2::Rtti& child = tz2::links::Child();
    const tz2::Rtti& set = tz2::tags::PropRenderingOperationSet();
    // Call this after the graph and the tree have both been changed, since the expected text is
    // built from the graph as it stands. The count catches entries and items that drift apart
    // without altering the text.
    const auto same = [this](const ObjectTreeModel& model) {
        EXPECT_EQ(dumpTree(m_Tree), editortest::freshDump(m_NotRendered.get(), m_Rendered.get()));
        EXPECT_EQ(model.getEntryCount(), static_cast<int>(editortest::allItems(m_Tree).size()));
    };
    Node* a = keepNode(L"a", L"a");
    Node* b = keepNode(L"b", L"b");
    Node* c = keepNode(L"c", L"c");
    a->addLink(c, child);
    m_Rendered->addLink(a, child);
    m_Rendered->addLink(b, child);
    b->addLink(a, child);
    m_NotRendered->addLink(b, child);
    ObjectTreeModel model(m_Tree);
    model.rebuild(m_NotRendered.get(), m_Rendered.get());
    // The three are a below the rendered root, a below b there, and a below b under the other
    // root.
    ASSERT_EQ(model.entriesOf(a->getId()).size(), 3u);

    {
        SCOPED_TRACE("removing an object linked in three places");
        m_Rendered->removeLink(a, child);
        // Two removed links account for three entries, because b's single link to a is shown below
        // both entries of b.
        b->removeLink(a, child);
        model.removeObject(a->getId());
        same(model);
        EXPECT_TRUE(model.entriesOf(a->getId()).empty());
        EXPECT_TRUE(model.entriesOf(c->getId()).empty()) << "what stood below it went with it";
        model.removeObject(a->getId()); // nothing left: nothing changes
        same(model);
    }
    {
        SCOPED_TRACE("attaching at the end of an existing list, below both entries of the owner");
        // b's Child list was emptied by the removal above but keeps its heading, so c joins a list
        // that is already shown.
        b->addLink(c, child);
        EXPECT_TRUE(model.attachLast(b->getId(), *c, child));
        same(model);
        EXPECT_EQ(model.entriesOf(c->getId()).size(), 2u);
    }
    {
        SCOPED_TRACE("attaching to a list the owner's entries do not show yet");
        b->addLink(a, set);
        EXPECT_TRUE(model.attachLast(b->getId(), *a, set));
        same(model);
        // Each of b's two entries now shows c twice, once directly and once below a, whose own
        // link to c was never removed: 2 x 2 = 4.
        EXPECT_EQ(model.entriesOf(c->getId()).size(), 4u) << "a brings c below it";
    }
    {
        SCOPED_TRACE("an owner without entries");
        PtrOf<Node> stray = node(L"stray");
        // Nothing links to stray and it is no root, so there is no entry to attach below. The call
        // reports this by its result and by an assertion, and the tree stays as it was.
        EXPECT_FALSE(model.attachLast(stray->getId(), *c, child));
        EXPECT_TRUE(tz2test::tookAssertionContaining("has not been found"));
        same(model);
    }

    // Roots of the tree's own: the two roots' build knows no third, so the
    // expected tree is the fresh one with each further root's own after it.
    PtrOf<Node> top = node(L"top");
    // The link is made before the root is added, so the new root is listed with b's whole subtree
    // below it.
    top->addLink(b, child);
    model.addRoot(*top);
    const auto alone = [](Node* root) { return editortest::freshDump(root, nullptr); };
    EXPECT_EQ(dumpTree(m_Tree), editortest::freshDump(m_NotRendered.get(), m_Rendered.get()) + alone(top.get()));
    EXPECT_EQ(model.roots().size(), 3u);

    // Re-rooting b: its entries below the three roots go, the link entries
    // above stay, and one root entry of b stands at the end.
    m_NotRendered->removeLink(b, child);
    m_Rendered->removeLink(b, child);
    top->removeLink(b, child);
    // The graph was unlinked first, as reRoot() changes the tree only. b itself lives on through
    // m_Kept.
    model.reRoot(*b);
    EXPECT_EQ(dumpTree(m_Tree),
              editortest::freshDump(m_NotRendered.get(), m_Rendered.get()) + alone(top.get()) + alone(b));
    ASSERT_EQ(model.entriesOf(b->getId()).size(), 1u);
    // A null parent marks a root entry.
    EXPECT_EQ(model.entriesOf(b->getId()).front()->parent, nullptr);
    EXPECT_EQ(model.getEntryCount(), static_cast<int>(editortest::allItems(m_Tree).size()));
}

TEST_F(ObjectTreeModelTest, PlacesNameObjectOwnerAndListByIds)
{
    const tz2::Rtti& child = tz2::links::Child();
    Node* a = keepNode(L"a", L"a");
    m_Rendered->addLink(a, child);
    ObjectTreeModel model(m_Tree);
    model.rebuild(m_NotRendered.get(), m_Rendered.get());

    const ObjectTreeEntry* root = model.entriesOf(m_Rendered->getId()).front();
    const ObjectTreePlace rootPlace = ObjectTreeModel::placeOf(root);
    EXPECT_TRUE(rootPlace.isObject());
    // A root hangs in no list, so its place has neither an owner id nor a link type.
    EXPECT_EQ(rootPlace.ownerId, kNoObjectId);
    EXPECT_EQ(rootPlace.linkType, nullptr);

    const ObjectTreeEntry* link = root->children.front().get();
    const ObjectTreePlace linkPlace = ObjectTreeModel::placeOf(link);
    EXPECT_TRUE(linkPlace.isLink());
    EXPECT_EQ(linkPlace.ownerId, m_Rendered->getId());
    // A link entry stands for a list and not for an object in it, so its object id and owner id
    // both name the node that has the list.
    EXPECT_EQ(linkPlace.objectId, m_Rendered->getId());
    EXPECT_EQ(linkPlace.linkType, &child);
    EXPECT_EQ(model.entryOfItem(link->item), link);
    EXPECT_EQ(ObjectTreeModel::findChild(root, &child, a->getId()), model.entriesOf(a->getId()).front());
    // The object is there but under another link type, so the search must match the type as well
    // as the id.
    EXPECT_EQ(ObjectTreeModel::findChild(root, &tz2::links::Parent(), a->getId()), nullptr);
    EXPECT_TRUE(ObjectTreeModel::placeOf(nullptr).isNone());
}

} // namespace
