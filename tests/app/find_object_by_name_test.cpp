// The search of the scene for an object by name.
#include "app/EngineFunctions.h"

#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "renderer/renderlist/IgnoreNode.h"
#include "renderer/renderlist/NodeOnlyOnce.h"

#include <gtest/gtest.h>

namespace {

using tz2::Node;
using tz2::Object;
using tz2::Ptr;

// Returns a raw pointer that has no owner yet. Each test hands it at once to a Ptr or to a link,
// and that keeps the object alive.
template <class T>
T* named(const wchar_t* name)
{
    T* object = new T;
    object->setName(name);
    return object;
}

// The expected results call for a level-by-level search. A depth-first walk would go root, child,
// deep and return the node two links down, but the match one link down must win. For this to prove
// anything, child has to be linked before shallow.
TEST(FindObjectByName, FindsTheShallowestMatchThroughEveryLinkKind)
{
    Ptr root(named<Node>(L"root"));
    Node* r = static_cast<Node*>(root.get());
    Node* child = named<Node>(L"child");
    Node* deep = named<Node>(L"target"); // deeper, reached first in link order
    Node* shallow = named<Node>(L"target");
    r->addLink(child, tz2::links::Child());
    child->addLink(deep, tz2::links::Child());
    r->addLink(shallow, tz2::tags::PropRenderingOperationDraw());
    Object* operation = named<Object>(L"setop");
    r->addLink(operation, tz2::tags::PropRenderingOperationSet());
    Object* ignore = named<tz2::IgnoreNode>(L"ignore");
    // Linked without a tag, like the plain node below, so the search may not depend on a link
    // carrying a child or operation tag.
    r->addLink(ignore);
    Node* plainNode = named<Node>(L"nodelink");
    r->addLink(plainNode);

    EXPECT_EQ(tz2::findObjectByName(root.get(), L"root"), root.get());
    EXPECT_EQ(tz2::findObjectByName(root.get(), L"target"), shallow);
    EXPECT_EQ(tz2::findObjectByName(root.get(), L"setop"), operation);
    EXPECT_EQ(tz2::findObjectByName(root.get(), L"ignore"), ignore);
    EXPECT_EQ(tz2::findObjectByName(root.get(), L"nodelink"), plainNode);
    EXPECT_EQ(tz2::findObjectByName(root.get(), L"Target"), nullptr); // exact comparison
    EXPECT_EQ(tz2::findObjectByName(nullptr, L"root"), nullptr);
}

// Two links lead to b and one leads back to a, so a search that kept no record of visited nodes
// would go round for ever on a name that is not there.
TEST(FindObjectByName, EndsOnCyclesAndSharedNodes)
{
    Ptr root(named<Node>(L"a"));
    Node* a = static_cast<Node*>(root.get());
    Node* b = named<Node>(L"b");
    a->addLink(b, tz2::links::Child());
    a->addLink(b, tz2::links::Child());
    b->addLink(a, tz2::links::Child());
    EXPECT_EQ(tz2::findObjectByName(root.get(), L"missing"), nullptr);
    EXPECT_EQ(tz2::findObjectByName(root.get(), L"b"), b);
    b->removeAllLinks(); // break the cycle so both are freed
}

// The search must reach the links of a NodeOnlyOnce without counting as the one use it allows, or
// looking up a name would change what happens to the node later.
TEST(FindObjectByName, SearchesANodeOnlyOnceWithoutUsingUpItsOnce)
{
    Ptr root(named<Node>(L"root"));
    auto* once = named<tz2::NodeOnlyOnce>(L"once");
    static_cast<Node*>(root.get())->addLink(once, tz2::links::Child());
    Object* inside = named<Object>(L"inside");
    once->addLink(inside, tz2::tags::PropRenderingOperationSet());

    EXPECT_EQ(tz2::findObjectByName(root.get(), L"inside"), inside);
    EXPECT_TRUE(once->isEnabled());
    EXPECT_FALSE(once->isAlways());

    // Once used up, its links are still searched and the flags stay as they were.
    once->setEnabled(false);
    EXPECT_EQ(tz2::findObjectByName(root.get(), L"inside"), inside);
    EXPECT_FALSE(once->isEnabled());
    EXPECT_FALSE(once->isAlways());
}

} // namespace
