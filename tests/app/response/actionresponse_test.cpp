/*
 * Exercises responses: objects linked to a node under a type tag, each holding a callback that
 * fireResponses runs. The fixture builds a response around a callback to a Follower, which writes
 * its tag to a shared log, so a test reads from the log what fired and in which order. Reference
 * counts show who keeps a callback or a response alive while links are added, removed or dropped
 * in the middle of firing. The last test saves and clones small object graphs and compares the
 * stream length with the sizes the objects report.
 */
#include "app/response/ActionResponse.h"
#include "fund/object/ClassBuilder.h"
#include "fund/object/Serialization.h"
#include "fund/io/file/serialization/Stream.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using tz2::ActionResponse;
using tz2::ActionResponseWithObject;
using tz2::CallbackPtr;
using tz2::Node;
using tz2::Object;
using tz2::Ptr;
using tz2::PtrOf;
using tz2::Rtti;

namespace {

std::vector<std::string> g_log;

// Receiver of the held callbacks: logs its name when called and can run an
// extra action.
class Follower : public Object {
    TZ2_DECLARE_CLASS(Follower)

public:
    std::string tag;
    // Empty unless a test sets it, so onChanged checks it before calling.
    std::function<void()> action;
    void onChanged()
    {
        g_log.push_back(tag);
        if (action) action();
    }
};

using FollowerCallback = tz2::MethodCallback<Follower>;

// The node passed to the last callback that takes an object; SetUp resets it so that a stale
// pointer cannot satisfy a test.
Object* g_firedWith = nullptr;
void followWithObject(Object* node)
{
    g_firedWith = node;
    g_log.push_back("with object");
}

// A function-local static gives the same record at every call, so links added under the tag and
// later lookups use one and the same object.
const Rtti& changedTag()
{
    static const Rtti tag("TestResponsesChanged", nullptr);
    return tag;
}

const Rtti& otherTag()
{
    static const Rtti tag("TestResponsesOther", nullptr);
    return tag;
}

struct ActionResponseTest : ::testing::Test {
    void SetUp() override
    {
        g_log.clear();
        g_firedWith = nullptr;
    }

    // Keeps one reference in followers and returns another. Followers are stored in creation
    // order, so followers[0] belongs to the first response a test builds.
    Ptr follower(const std::string& tag)
    {
        auto* f = new Follower;
        f->tag = tag;
        followers.emplace_back(f);
        return followers.back();
    }
    // A response holding a callback to a new follower that logs `tag`.
    PtrOf<ActionResponse> response(const std::string& tag)
    {
        PtrOf<ActionResponse> r(new ActionResponse);
        auto* f = static_cast<Follower*>(follower(tag).get());
        // There is no separate setter here: linking the callback is what makes the response hold
        // it.
        r->addLink(new FollowerCallback(f, &Follower::onChanged));
        return r;
    }

    std::vector<Ptr> followers; // receivers outlive the callbacks
};

} // namespace

TZ2_DEFINE_CLASS(Follower, "TestResponseFollower", Object)
void Follower::describeClass(tz2::ClassBuilder<Follower>&) {}

TEST_F(ActionResponseTest, RecordsCreateByName)
{
    struct Row {
        const char* name;
        const Rtti* record;
        const Rtti* base;
    };
    // The two classes are not related through their records: ActionResponse is based on Node,
    // ActionResponseWithObject directly on Object.
    const Row rows[] = {
        {"ActionResponse", &ActionResponse::classRtti(), &Node::classRtti()},
        {"ActionResponseWithObject", &ActionResponseWithObject::classRtti(), &Object::classRtti()},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(tz2::findRtti(row.name), row.record) << row.name;
        EXPECT_EQ(row.record->getBase(), row.base) << row.name;
        Ptr created(tz2::createObjectByName(row.name));
        ASSERT_TRUE(created) << row.name;
        EXPECT_TRUE(created->isExactly(*row.record)) << row.name;
    }
}

TEST_F(ActionResponseTest, NodeWithoutLinksUnderTheTagFiresNothing)
{
    Node node;
    tz2::fireResponses(node, changedTag());
    // The temporary pointer ends with this statement, and from then on the node's link keeps the
    // response. Its tag differs from the fired one, so it must stay silent.
    node.addLink(response("other").get(), otherTag());
    tz2::fireResponses(node, changedTag());
    EXPECT_TRUE(g_log.empty());
}

TEST_F(ActionResponseTest, ResponsesFireInLinkOrderWithTheFiringNode)
{
    Node node;
    node.addLink(response("first").get(), changedTag());
    node.addLink(new ActionResponseWithObject(CallbackPtr<ActionResponseWithObject::ObjectCallback>(
                     new tz2::FunctionCallback1Param<void, Object*>(&followWithObject))),
                 changedTag());
    node.addLink(new ActionResponseWithObject, changedTag()); // without callback: nothing
    node.addLink(response("third").get(), changedTag());
    // An object under the right tag that is no response is passed over. Of the five links, only
    // three leave a line in the log.
    node.addLink(follower("not a response").get(), changedTag());

    tz2::fireResponses(node, changedTag());
    EXPECT_EQ(g_log, (std::vector<std::string>{"first", "with object", "third"}));
    EXPECT_EQ(g_firedWith, &node);
}

TEST_F(ActionResponseTest, LinkingACallbackMakesItTheHeldOne)
{
    PtrOf<ActionResponse> r(new ActionResponse);
    EXPECT_EQ(r->getCallback(), nullptr);
    r->addLink(follower("plain object").get());
    EXPECT_EQ(r->getCallback(), nullptr);

    // No smart pointer of the test owns a or b; they live by what the response holds. For that
    // reason a is not used again after removeLink(a).
    auto* a = new FollowerCallback(static_cast<Follower*>(follower("a").get()), &Follower::onChanged);
    auto* b = new FollowerCallback(static_cast<Follower*>(follower("b").get()), &Follower::onChanged);
    r->addLink(a);
    EXPECT_EQ(r->getCallback(), a);
    r->addLink(b, changedTag()); // the two-argument form too
    EXPECT_EQ(r->getCallback(), b);

    r->removeLink(a); // not the held one
    EXPECT_EQ(r->getCallback(), b);
    r->fire();
    EXPECT_EQ(g_log, (std::vector<std::string>{"b"}));
}

TEST_F(ActionResponseTest, ResponseWhoseCallbackLinkWentStaysLinkedAndDoesNothing)
{
    // Each row removes the callback's link by another route. The callback is passed along because
    // some routes need the object itself and others only its class record.
    struct Row {
        const char* name;
        std::function<void(ActionResponse&, Object* callback)> unlink;
    };
    const Row rows[] = {
        {"one link", [](ActionResponse& r, Object* c) { r.removeLink(c); }},
        {"one link with its type", [](ActionResponse& r, Object* c) { r.removeLink(c, *c->getRtti()); }},
        {"links of its class",
         [](ActionResponse& r, Object* c) { r.removeLinksOfClass(*c->getRtti(), *c->getRtti()); }},
        {"links of its type", [](ActionResponse& r, Object* c) { r.removeLinks(*c->getRtti()); }},
        {"all links", [](ActionResponse& r, Object*) { r.removeAllLinks(); }},
    };
    for (const Row& row : rows) {
        g_log.clear();
        Node node;
        PtrOf<ActionResponse> r = response(row.name);
        node.addLink(r.get(), changedTag());
        // This extra reference keeps the callback alive after the unlinking, so its count can
        // still be read. The count goes from 3 (this pointer, the link, the held reference) to 1.
        Ptr callback(r->getCallback());
        ASSERT_TRUE(callback) << row.name;
        const int references = callback->getReferenceCount();

        row.unlink(*r, callback.get());
        EXPECT_EQ(r->getCallback(), nullptr) << row.name;
        EXPECT_EQ(callback->getReferenceCount(), references - 2) << row.name; // link and held reference gone
        EXPECT_TRUE(node.hasLink(changedTag(), r.get())) << row.name;
        tz2::fireResponses(node, changedTag());
        EXPECT_TRUE(g_log.empty()) << row.name;
    }
}

TEST_F(ActionResponseTest, DestroyingAResponseReleasesItsCallback)
{
    PtrOf<ActionResponse> r = response("x");
    Ptr callback(r->getCallback());
    EXPECT_EQ(callback->getReferenceCount(), 3); // this test, the link, the held reference
    // Drops the last reference to the response, which destroys it; both of its references to the
    // callback must go with it, leaving the test's own.
    r = nullptr;
    EXPECT_EQ(callback->getReferenceCount(), 1);
}

TEST_F(ActionResponseTest, ResponseMayUnlinkItselfAndOthersWhileFiring)
{
    auto node = PtrOf<Node>(new Node);
    PtrOf<ActionResponse> first = response("first");
    PtrOf<ActionResponse> second = response("second");
    // The first response drops every response of the node, itself included.
    static_cast<Follower*>(followers[0].get())->action = [&] { node->removeLinks(changedTag()); };
    node->addLink(first.get(), changedTag());
    node->addLink(second.get(), changedTag());
    first = nullptr;
    second = nullptr; // only the node's links hold the responses now

    // The first callback removes both links while firing is under way. The second response has no
    // other owner by then and still has to log, so firing must keep the gathered responses alive
    // until it is done.
    tz2::fireResponses(*node, changedTag());
    EXPECT_EQ(g_log, (std::vector<std::string>{"first", "second"})); // gathered before firing
    EXPECT_EQ(node->getFirstLink(changedTag()), nullptr);
    g_log.clear();
    // The links are gone now, so a second firing finds nothing to gather.
    tz2::fireResponses(*node, changedTag());
    EXPECT_TRUE(g_log.empty());
}

TEST_F(ActionResponseTest, SavedSizeEqualsTheBytesWritten)
{
    struct Row {
        const char* name;
        std::function<Object*()> make;
    };
    const Row rows[] = {
        {"empty response", [] { return new ActionResponse; }},
        {"response with object", [] { return new ActionResponseWithObject; }},
        {"node with a response under a tag",
         [] {
             auto* n = new Node;
             n->addLink(new ActionResponse, changedTag());
             return n;
         }},
    };
    for (const Row& row : rows) {
        // The pointer owns what make returns, so the graph is freed at the end of each row.
        Ptr root(row.make());
        root->setName(L"responder");
        tz2::Serialization saver;
        // Gathers the objects to be saved; it has to come before both the size sum and save, which
        // work on that collection.
        root->collect(saver);
        // The stream is expected to be 4 bytes longer than the sizes of the collected objects
        // together, so the sum starts there.
        int diskSpace = 4;
        for (Object* o : saver.getCollection()) diskSpace += o->getDiskSpace();
        std::unique_ptr<tz2::Stream> stream = saver.save();
        ASSERT_TRUE(stream) << row.name;
        EXPECT_EQ(stream->getPosition(), diskSpace) << row.name;
        EXPECT_TRUE(tz2test::takeAssertions().empty()) << row.name; // no size mismatch reported

        // Cloning takes the graph through a copy and shows that the class and the name survive,
        // which equal byte counts alone would not prove.
        Ptr copy(tz2::Serialization::cloneGraph(root.get()));
        ASSERT_TRUE(copy) << row.name;
        EXPECT_TRUE(copy->isExactly(*root->getRtti())) << row.name;
        EXPECT_EQ(copy->getName(), L"responder") << row.name;
    }
}
