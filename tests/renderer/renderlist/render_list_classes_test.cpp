/*
 * Checks how two render list classes are created by name, saved, loaded and edited through their
 * properties. Saved bytes are compared with a record built by hand, so a change to the stored
 * layout fails here even if saving and loading still agree with each other. A recording host
 * counts invalidations, which tells apart the property that only stores its value from the one
 * that marks the render lists dirty.
 */
#include "renderer/renderlist/IgnoreNode.h"
#include "renderer/renderlist/NodeOnlyOnce.h"
#include "renderer/renderlist/RenderingBlock.h"

#include "fund/object/Ptr.h"
#include "fund/object/Rtti.h"
#include "scene/SceneTestSupport.h"
#include "support/RecordingSceneHost.h"

#include <gtest/gtest.h>

using namespace tz2;
using scenetest::ByteWriter;

namespace {

TEST(RenderListClasses, AreCreatedByNameWithTheirProperties)
{
    // The base is compared by the address of its Rtti, so it must be the direct base and not just
    // an ancestor.
    struct Case {
        const char* name;
        const Rtti* base;
        scenetest::PropertyRow property;
    };
    const Case cases[] = {
        {"IgnoreNode", &Object::classRtti(), {"Ignore", "PropIgnoreNodeIgnore"}},
        {"NodeOnlyOnce", &Node::classRtti(), {"Enabled", "PropNodeOnlyOnceEnabled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ptr created(createObjectByName(c.name));
        ASSERT_TRUE(created);
        EXPECT_EQ(created->getRtti()->getName(), c.name);
        EXPECT_EQ(created->getRtti()->getBase(), c.base);
        scenetest::expectPropertiesAndTags(*created->getRtti(), {c.property});
    }
}

TEST(IgnoreNode, StoresTheFlagAfterTheObjectRecord)
{
    for (bool ignore : {false, true}) {
        SCOPED_TRACE(ignore);
        PtrOf<IgnoreNode> node(new IgnoreNode);
        node->setName(L"skip");
        node->setIgnore(ignore);
        const scenetest::Bytes expected =
            ByteWriter().int32(1).objectRecord("IgnoreNode", L"skip").boolean(ignore).bytes();
        EXPECT_EQ(scenetest::savedBytes(*node), expected);
        // The reported size comes out four bytes below the saved bytes, as much as the leading
        // int32 takes.
        EXPECT_EQ(node->getDiskSpace() + 4, static_cast<int>(expected.size()));

        Ptr loaded = scenetest::roundTrip(*node);
        auto* copy = dynamic_cast<IgnoreNode*>(loaded.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getIgnore(), ignore);
        EXPECT_EQ(copy->getName(), L"skip");
    }
}

TEST(IgnoreNode, PropertyStoresTheFlagOnly)
{
    tz2test::RecordingSceneHost host;
    IgnoreNode node;
    node.findProperty("Ignore")->setFromString(&node, L"1");
    EXPECT_TRUE(node.getIgnore());
    EXPECT_EQ(node.findProperty("Ignore")->getAsString(&node), L"1");
    // Contrast with the Enabled property of NodeOnlyOnce: changing this flag invalidates nothing,
    // so a filled list keeps its entries until something else marks it dirty.
    EXPECT_EQ(host.getInvalidationCount(), 0);
}

TEST(NodeOnlyOnce, StoresExactlyTheNodeRecordAndLoadsEnabled)
{
    PtrOf<NodeOnlyOnce> node(new NodeOnlyOnce);
    node->setName(L"intro");
    // Both flags are set away from the values of a new node. Neither reaches the expected bytes,
    // so the loaded copy comes back enabled and without the always flag.
    node->setEnabled(false);
    node->setAlways(true);
    const scenetest::Bytes expected =
        ByteWriter().int32(1).objectRecord("NodeOnlyOnce", L"intro").int32(-888).int32(0).bytes();
    EXPECT_EQ(scenetest::savedBytes(*node), expected);

    Ptr loaded = scenetest::roundTrip(*node);
    auto* copy = dynamic_cast<NodeOnlyOnce*>(loaded.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_FALSE(copy->isAlways());
}

TEST(NodeOnlyOnce, EnabledPropertyMarksTheRenderListsDirty)
{
    tz2test::RecordingSceneHost host;
    NodeOnlyOnce node;
    node.findProperty("Enabled")->setFromString(&node, L"0");
    EXPECT_FALSE(node.isEnabled());
    EXPECT_EQ(host.getInvalidationCount(), 1);
}

} // namespace
