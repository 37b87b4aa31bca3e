/*
 * Tests how a rendering block turns a scene graph into a flat list of operations. Scenes are
 * written as short strings, built into linked nodes, and the filled list is compared as a string
 * of names. A fill does its work only on a list marked dirty, so the tests mark it themselves or
 * let a recording host do so on invalidation. The cases cover order, ignored subtrees, cycles,
 * shared nodes and nodes that show up for one fill only.
 */
#include "renderer/renderlist/IgnoreNode.h"
#include "renderer/renderlist/NodeOnlyOnce.h"
#include "renderer/renderlist/RenderingBlock.h"
#include "renderer/renderlist/RenderingBlockManager.h"

#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "fund/object/Ptr.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "scene/camera/Camera.h"
#include "support/RecordingSceneHost.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace tz2;

namespace {

// A scene written as clauses separated by "|":
//     "R: set s1 s2 draw d1 child A B | A*: ignore draw a1"
// Each clause defines a node (a name ending in "*" makes a NodeOnlyOnce);
// after "set", "draw" and "child" follow link targets of that type, "ignore"
// and "keep" link an IgnoreNode with its flag set or clear. A name that no
// clause defines is a plain Object. The first clause is the root.
class Scene {
public:
    // Works in two passes: the first creates the node of every clause, the second adds the links.
    // A link may therefore name a node whose clause comes later, or close a cycle.
    explicit Scene(const std::string& description)
    {
        std::vector<std::pair<std::string, std::string>> clauses;
        std::stringstream all(description);
        std::string clause;
        while (std::getline(all, clause, '|')) {
            const size_t colon = clause.find(':');
            std::string name = trim(clause.substr(0, colon));
            // Works on the trimmed name, so the star is the last character even with blanks before
            // the colon. It is then removed: "O*" is looked up as "O".
            const bool once = !name.empty() && name.back() == '*';
            if (once) name.pop_back();
            if (clauses.empty()) m_RootName = name;
            m_Objects[name] = once ? Ptr(new NodeOnlyOnce) : Ptr(new Node);
            m_Objects[name]->setName(toWide(name));
            clauses.emplace_back(name, clause.substr(colon + 1));
        }
        for (const auto& entry : clauses) {
            Node& node = *node_(entry.first);
            std::stringstream words(entry.second);
            std::string word;
            // A keyword sets the link type for the names after it, up to the next keyword, and
            // each clause starts afresh. A name must not come before the first keyword, as there
            // is no type for it yet.
            const Rtti* type = nullptr;
            while (words >> word) {
                if (word == "set")
                    type = &tags::PropRenderingOperationSet();
                else if (word == "draw")
                    type = &tags::PropRenderingOperationDraw();
                else if (word == "child")
                    type = &links::Child();
                else if (word == "ignore" || word == "keep") {
                    // These nodes are not entered in the object map; the link from the node is
                    // what holds them.
                    auto* ignore = new IgnoreNode;
                    ignore->setIgnore(word == "ignore");
                    node.addLink(ignore);
                } else
                    node.addLink(object(word), *type);
            }
        }
    }

    ~Scene()
    {
        // Breaks the cycles some scenes have, so that every object goes.
        for (auto& entry : m_Objects)
            if (auto* node = dynamic_cast<Node*>(entry.second.get())) node->removeAllLinks();
    }

    // Looks a name up and creates a plain Object on first use. The reference points at the map's
    // own slot, so the new object is stored there and later calls return the same one. Tests also
    // use this to add objects after the scene is built.
    Object* object(const std::string& name)
    {
        Ptr& held = m_Objects[name];
        if (!held) {
            held = new Object;
            held->setName(toWide(name));
        }
        return held.get();
    }
    // Gives null for a name that stands for a plain Object.
    Node* node_(const std::string& name) { return dynamic_cast<Node*>(object(name)); }
    Object* root() { return object(m_RootName); }

private:
    static std::string trim(const std::string& text)
    {
        const size_t first = text.find_first_not_of(' ');
        const size_t last = text.find_last_not_of(' ');
        return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    }

    std::map<std::string, Ptr> m_Objects;
    std::string m_RootName;
};

// The list's entries by name, space separated; the camera is named "cam".
std::string names(const RenderingBlock& list)
{
    std::string text;
    // A null entry is spelled out so that it shows in a comparison instead of being skipped or
    // dereferenced.
    for (const Object* entry : list.getOperations()) {
        if (!text.empty()) text += ' ';
        text += entry ? toNarrow(entry->getName()) : std::string("<null>");
    }
    return text;
}

class RenderingBlockTest : public ::testing::Test {
protected:
    RenderingBlockTest() { camera->setName(L"cam"); }

    PtrOf<Camera> camera{new Camera};
    RenderingBlock list;
};

TEST_F(RenderingBlockTest, FillsCameraThenSetAndDrawLinksBreadthFirst)
{
    struct Case {
        const char* name;
        const char* scene;
        const char* expected;
    };
    // In the second case the root gives rs1 rs2 rd, then A gives as ad and B gives bd, and only
    // then come the grandchildren C and D. A depth first walk would put cs before bd.
    const Case cases[] = {
        {"root without links", "R:", "cam"},
        {"breadth first, Set before Draw, link order",
         "R: draw rd set rs1 rs2 child A B | A: set as draw ad child C | B: draw bd child D | C: set cs | D: draw dd",
         "cam rs1 rs2 rd as ad bd cs dd"},
        {"ignored root", "R: ignore set rs child A | A: draw ad", "cam"},
        {"ignored sibling keeps the others and later depths",
         "R: child A B C | A: draw ad child A1 | B: ignore draw bd child B1 | C: draw cd | A1: draw a1 | B1: draw b1",
         "cam ad cd a1"},
        {"flag clear walks the node", "R: keep set rs child A | A: draw ad", "cam rs ad"},
        {"only the first IgnoreNode link counts", "R: keep ignore set rs", "cam rs"},
        {"first IgnoreNode link set wins over a clear one", "R: ignore keep set rs", "cam"},
        {"shared child is walked once per path", "R: child A B | A: child S | B: child S | S: draw sd", "cam sd sd"},
        {"a child that is no node gives nothing", "R: child X draw rd", "cam rd"},
        {"operations are taken whatever their class", "R: set A | A: draw ad", "cam A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene(c.scene);
        // The list is shared by all cases, so each one marks it dirty again, and the fill must
        // also drop the entries of the case before.
        list.setDirty();
        list.fill(camera.get(), scene.root());
        EXPECT_EQ(names(list), c.expected);
        EXPECT_FALSE(list.isDirty());
    }
}

TEST_F(RenderingBlockTest, CleanListStaysUnchangedWhateverTheArguments)
{
    Scene first("R: draw rd");
    Scene second("Q: draw qd");
    PtrOf<Camera> otherCamera(new Camera);

    EXPECT_FALSE(list.isDirty());
    list.fill(camera.get(), first.root());
    EXPECT_EQ(names(list), "") << "a new list is clean and stays empty until invalidated";

    list.setDirty();
    list.fill(camera.get(), first.root());
    // The list is clean after the line above, so another camera and another root have no effect.
    list.fill(otherCamera.get(), second.root());
    EXPECT_EQ(names(list), "cam rd");

    // Setting "Ignore" or adding links changes nothing until an invalidation.
    first.node_("R")->addLink(first.object("late"), tags::PropRenderingOperationDraw());
    auto* ignore = new IgnoreNode;
    second.node_("Q")->addLink(ignore);
    ignore->setIgnore(true);
    list.fill(camera.get(), first.root());
    EXPECT_EQ(names(list), "cam rd");

    list.setDirty();
    list.fill(camera.get(), first.root());
    EXPECT_EQ(names(list), "cam rd late");
    list.setDirty();
    // Only this fill walks the second scene. The IgnoreNode linked to Q earlier now takes effect,
    // leaving the camera alone.
    list.fill(camera.get(), second.root());
    EXPECT_EQ(names(list), "cam");
}

TEST_F(RenderingBlockTest, FillWithoutCameraReportsAndLeavesNoEmptyEntry)
{
    Scene scene("R: set rs child A | A: draw ad");
    list.setDirty();
    list.fill(nullptr, scene.root());
    EXPECT_TRUE(tz2test::tookAssertionContaining("Cannot render the scene. You have to set a camera first!"));
    // The walk still runs without a camera; only the camera's entry is missing, with no null in
    // its place.
    EXPECT_EQ(names(list), "rs ad");

    // A clean list is reported too and left as it is.
    list.fill(nullptr, scene.root());
    EXPECT_TRUE(tz2test::tookAssertionContaining("You have to set a camera first!"));
    EXPECT_EQ(names(list), "rs ad");
}

TEST_F(RenderingBlockTest, NullRootGivesTheCameraAlone)
{
    list.setDirty();
    list.fill(camera.get(), nullptr);
    EXPECT_EQ(names(list), "cam");
}

TEST_F(RenderingBlockTest, ChildCyclesEndTheWalkAndAreReported)
{
    struct Case {
        const char* name;
        const char* scene;
        const char* expected;
    };
    // In the last case B's operation appears twice, once for each way in, while A's appears once:
    // the link from B back to A is followed on neither path.
    const Case cases[] = {
        {"node that is its own child", "R: draw rd child R", "cam rd"},
        {"two-node cycle below the root", "R: child A | A: draw ad child B | B: draw bd child A", "cam ad bd"},
        {"cycle back to the root", "R: draw rd child A | A: draw ad child R", "cam rd ad"},
        // B is reached from R directly and through A; the link back from B to
        // A closes the cycle R-A-B found first in link order.
        {"cycle with a second way in", "R: child A B | A: draw ad child B | B: draw bd child A", "cam ad bd bd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene(c.scene);
        list.setDirty();
        list.fill(camera.get(), scene.root());
        EXPECT_TRUE(tz2test::tookAssertionContaining("form a cycle"));
        EXPECT_EQ(names(list), c.expected);
    }
}

TEST_F(RenderingBlockTest, SharedNodesMultiplyingThePathsAreNoCycle)
{
    // Two nodes per level, each linked as a child of both nodes of the level
    // above: the walk visits a node of level k along 2^(k-1) paths, far more
    // visits than there are objects.
    const int levels = 13;
    // The graph has 27 nodes but 16383 visits, so a cycle check that merely compared visits with
    // the number of objects would raise a false alarm.
    PtrOf<Node> root(new Node);
    std::vector<PtrOf<Node>> above = {root};
    for (int level = 1; level <= levels; ++level) {
        std::vector<PtrOf<Node>> current = {PtrOf<Node>(new Node), PtrOf<Node>(new Node)};
        for (const PtrOf<Node>& parent : above)
            for (const PtrOf<Node>& child : current) parent->addLink(child.get(), links::Child());
        above = current;
    }
    Object leafOperation;
    leafOperation.setName(L"leaf");
    Ptr keep(&leafOperation);
    for (const PtrOf<Node>& leaf : above) leaf->addLink(&leafOperation, tags::PropRenderingOperationDraw());

    list.setDirty();
    list.fill(camera.get(), root.get());
    // The camera plus one entry for each path to a leaf: 1 + 2 * 2^12 = 8193.
    EXPECT_EQ(list.getOperations().size(), 1u + 2u * (1u << (levels - 1)));
    EXPECT_EQ(list.getOperations().back(), &leafOperation);
    // The leaves are declared before the operation and so outlive it; their links to it have to go
    // while it still exists.
    for (const PtrOf<Node>& leaf : above) leaf->removeAllLinks();
}

TEST_F(RenderingBlockTest, NodeOnlyOnceGivesItsSetLinksToOneFill)
{
    tz2test::RecordingSceneHost host;
    // Ties invalidation to the list: whenever the host is told that something changed, the list is
    // marked dirty. That is why several fills below need no setDirty of their own.
    host.setInvalidationAction([this] { list.setDirty(); });

    Scene scene("R: draw rd child O B | O*: set os draw od child C | B: draw bd | C: draw cd");
    auto* once = dynamic_cast<NodeOnlyOnce*>(scene.object("O"));
    ASSERT_NE(once, nullptr);
    EXPECT_TRUE(once->isEnabled());

    list.setDirty();
    list.fill(camera.get(), scene.root());
    // While enabled, O gives only its Set link os. Its Draw link od and its child C are left out.
    EXPECT_EQ(names(list), "cam rd os bd");
    EXPECT_FALSE(once->isEnabled());
    // Giving out its Set links switched the node off, which invalidated the lists during the fill.
    // The list must stay dirty, or os would remain in it for good.
    EXPECT_TRUE(list.isDirty()) << "the flag is cleared before the walk, the node marks the list again";
    EXPECT_EQ(host.getInvalidationCount(), 1);

    list.fill(camera.get(), scene.root());
    EXPECT_EQ(names(list), "cam rd bd") << "nothing of the node, none of its subtree";
    EXPECT_FALSE(list.isDirty());

    // Enabling marks the lists dirty; the next fill takes its Set links again.
    once->setEnabled(true);
    EXPECT_EQ(host.getInvalidationCount(), 2);
    list.fill(camera.get(), scene.root());
    EXPECT_EQ(names(list), "cam rd os bd");

    // With the always flag the node behaves like a plain Node and keeps its
    // once flag, as a search of the scene needs.
    once->setEnabled(true);
    once->setAlways(true);
    // Taken after setEnabled, which invalidates by itself, so the later comparison covers the fill
    // alone.
    const int before = host.getInvalidationCount();
    list.fill(camera.get(), scene.root());
    // O now gives os and od at its place in the walk, and C follows one level deeper, after B.
    EXPECT_EQ(names(list), "cam rd os od bd cd");
    EXPECT_TRUE(once->isEnabled());
    EXPECT_EQ(host.getInvalidationCount(), before);
    once->setAlways(false);
    list.setDirty();
    list.fill(camera.get(), scene.root());
    EXPECT_EQ(names(list), "cam rd os bd") << "a search that passed it left the once flag as it was";
}

// Calls collectLinks directly, without a list: with both flags clear it returns false and adds
// nothing, although a matching link exists. The always flag alone is enough to bring the link
// back.
TEST(NodeOnlyOnce, AnswersNothingWithBothFlagsClear)
{
    NodeOnlyOnce node;
    Object target;
    Ptr keep(&target);
    node.addLink(&target, links::Child());
    node.setEnabled(false);
    std::vector<Object*> out;
    EXPECT_FALSE(node.collectLinks(links::Child(), out));
    EXPECT_TRUE(out.empty());
    node.setAlways(true);
    EXPECT_TRUE(node.collectLinks(links::Child(), out));
    EXPECT_EQ(out, std::vector<Object*>{&target});
    // The node outlives the target, which is declared after it, so the link is removed first.
    node.removeAllLinks();
}

TEST(RenderingBlockManager, HoldsThreeNamedListsAndFillsTheFirst)
{
    RenderingBlockManager manager;
    EXPECT_EQ(manager.getRtti(), &Node::classRtti());
    std::vector<std::wstring> linked;
    for (const Ptr& link : manager.getLinkList(Node::classRtti())) {
        // A count of one means that the manager holds the lists through its links alone and its
        // other pointers to them add no reference.
        EXPECT_EQ(link->getReferenceCount(), 1) << "the manager's links keep the lists alive";
        linked.push_back(link->getName());
    }
    EXPECT_EQ(linked, (std::vector<std::wstring>{L"RenderingBlockA", L"RenderingBlockB", L"RenderingBlockC"}));
    ASSERT_NE(manager.getFillingBlock(), nullptr);
    EXPECT_EQ(manager.getFillingBlock()->getName(), L"RenderingBlockA");
    // A new manager has a list to fill but none ready or being drawn.
    EXPECT_EQ(manager.getReadyBlock(), nullptr);
    EXPECT_EQ(manager.getDrawingBlock(), nullptr);
}

TEST(RenderingBlock, IsANamedNodeWithoutRecordOfItsOwn)
{
    RenderingBlock list;
    EXPECT_EQ(list.getName(), L"RenderingBlock");
    // The block reports the Rtti of Node, so by its class information it cannot be told from a
    // plain node.
    EXPECT_EQ(list.getRtti(), &Node::classRtti());
    EXPECT_TRUE(list.getOperations().empty());
}

} // namespace
