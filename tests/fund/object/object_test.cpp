/*
 * Checks object ids and counts, shared ownership through Ptr, the current object with its
 * listeners, the recursive lock and the class checks. The tests work on one ObjectManager
 * instance, so they compare its counters with values read at their own start, or with the live
 * list, instead of with fixed totals. Listeners can stay registered after the test that added
 * them, so each listener test writes to a log of its own and clears it before the calls it checks.
 * Inner blocks end the life of a Ptr at a known point, and the checks after the block rely on
 * that.
 */
#include "fund/object/Callback.h"
#include "fund/object/ClassBuilder.h"
#include "fund/object/CriticalSection.h"
#include "fund/object/Node.h"
#include "fund/object/Object.h"
#include "fund/object/ObjectManager.h"
#include "fund/object/Ptr.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>
#include <vector>

namespace {

using tz2::Object;
using tz2::ObjectManager;
using tz2::Ptr;

// Counts its destructions, to see when a Ptr lets an object go.
class Tracked : public Object {
public:
    // The counter is borrowed and written in the destructor, so it must outlive the object; the
    // tests declare it before any Ptr that can hold the object.
    explicit Tracked(int* destroyed) : m_pDestroyed(destroyed) {}
    ~Tracked() override { ++*m_pDestroyed; }

private:
    int* m_pDestroyed;
};

// Counts the entries of the list itself and creates no object, so calling it doesn't shift the
// counters it is compared with.
int liveCount()
{
    std::vector<Object*> live;
    ObjectManager::instance().getLiveObjects(live);
    return static_cast<int>(live.size());
}

TEST(Object, IdsFollowTheCreatedCountAndAreNeverReused)
{
    auto& manager = ObjectManager::instance();
    // The next id equals the number of objects created so far: after 7 creations, a gets id 7, b
    // gets 8 and c gets 9.
    const unsigned before = static_cast<unsigned>(manager.getCreatedCount());
    unsigned firstId;
    {
        Ptr a(new Object);
        firstId = a->getId();
        EXPECT_EQ(firstId, before);
    }
    Ptr b(new Object);
    Ptr c(new Object);
    EXPECT_EQ(b->getId(), firstId + 1); // the destroyed object's id is not given again
    EXPECT_EQ(c->getId(), firstId + 2);
}

TEST(Object, CreatedMinusDestroyedIsTheLiveCount)
{
    auto& manager = ObjectManager::instance();
    // Reads the counters and the list anew on each call, so it can be checked before, during and
    // after the block.
    auto balanced = [&] { return manager.getCreatedCount() - manager.getDestroyedCount() == liveCount(); };
    EXPECT_TRUE(balanced());
    const int created = manager.getCreatedCount();
    const int destroyed = manager.getDestroyedCount();
    {
        // A Node counts as one object like a plain Object, hence the difference of two below.
        Ptr node(new tz2::Node);
        Ptr object(new Object);
        EXPECT_EQ(manager.getCreatedCount(), created + 2);
        EXPECT_TRUE(balanced());
    }
    EXPECT_EQ(manager.getDestroyedCount(), destroyed + 2);
    EXPECT_TRUE(balanced());
}

TEST(Object, LiveObjectsComeInAscendingIdOrder)
{
    Ptr a(new Object), b(new Object), c(new Object);
    std::vector<Object*> live;
    ObjectManager::instance().getLiveObjects(live);
    std::vector<unsigned> ids;
    for (Object* o : live) ids.push_back(o->getId());
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    // Objects from elsewhere may be in the list too, so only the presence of these three is
    // checked, not the size.
    for (Object* o : {a.get(), b.get(), c.get()}) EXPECT_NE(std::find(live.begin(), live.end(), o), live.end());
}

TEST(Ptr, LifeCycleEndsInDeletionAndFindObjectForgetsIt)
{
    int destroyed = 0;
    // A new object starts with no references, and looking it up by id adds none: the first Ptr
    // below brings the count to 1.
    Object* raw = new Tracked(&destroyed);
    const unsigned id = raw->getId();
    EXPECT_EQ(raw->getReferenceCount(), 0);
    EXPECT_EQ(ObjectManager::instance().findObject(id), raw);
    {
        Ptr first(raw);
        EXPECT_EQ(raw->getReferenceCount(), 1);
        {
            Ptr copy(first);
            EXPECT_EQ(raw->getReferenceCount(), 2);
            copy.assign(raw); // the held pointer again: no change
            EXPECT_EQ(raw->getReferenceCount(), 2);
        }
        EXPECT_EQ(raw->getReferenceCount(), 1);
        // Moving hands the reference over, so the count stays 1 and the emptied source releases
        // nothing at the end of the block.
        Ptr moved(std::move(first));
        EXPECT_EQ(raw->getReferenceCount(), 1);
        EXPECT_FALSE(first);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(ObjectManager::instance().findObject(id), nullptr);
}

TEST(Ptr, MakePtrHandsOutTheOnlyOwner)
{
    int destroyed = 0;
    {
        // The argument goes on to the constructor of Tracked, and the handle returned holds the
        // single reference.
        tz2::PtrOf<Tracked> made = tz2::makePtr<Tracked>(&destroyed);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->getReferenceCount(), 1);
        Ptr shared = made;
        EXPECT_EQ(made->getReferenceCount(), 2);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(Ptr, AssignReferencesTheNewObjectBeforeReleasingTheOld)
{
    int destroyed = 0;
    // The old object is the only holder of the new one: releasing it first
    // would delete the new object before it is referenced.
    auto* holder = new tz2::Node;
    auto* inner = new Tracked(&destroyed);
    // The link takes the only reference to inner, so inner lives exactly as long as holder does.
    holder->addLink(inner, tz2::links::Child());
    Ptr p(holder);
    // Inner goes from 1 to 2 when p takes it, then back to 1 when holder is deleted and drops its
    // link.
    p.assign(inner);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(inner->getReferenceCount(), 1);
    p.assign(nullptr);
    EXPECT_EQ(destroyed, 1);
}

TEST(ObjectManager, CurrentObjectIsStoredResetAndClearedOnDestruction)
{
    auto& manager = ObjectManager::instance();
    Ptr a(new Object);
    manager.setCurrentObject(a.get());
    EXPECT_EQ(manager.getCurrentObject(), a.get());
    manager.reset();
    EXPECT_EQ(manager.getCurrentObject(), nullptr);
    {
        Ptr b(new Object);
        // The manager takes no reference to the current object: b is still deleted at the end of
        // the block, and the manager then forgets it.
        manager.setCurrentObject(b.get());
    }
    EXPECT_EQ(manager.getCurrentObject(), nullptr);
}

// The callbacks wrap plain functions, which can't capture a local, so what they hear goes to a
// global.
std::vector<std::pair<int, Object*>> g_heard;
void firstListener(Object* o) { g_heard.emplace_back(1, o); }
void secondListener(Object* o) { g_heard.emplace_back(2, o); }

TEST(ObjectManager, ListenersHearEveryCurrentObjectInOrderOfAddition)
{
    auto& manager = ObjectManager::instance();
    // The raw pointer is kept only to read the count after the temporary handle is gone.
    auto* first = new tz2::FunctionCallback1Param<void, Object*>(&firstListener);
    manager.addListener(tz2::ObjectListener(first));
    manager.addListener(tz2::ObjectListener(new tz2::FunctionCallback1Param<void, Object*>(&secondListener)));
    EXPECT_EQ(first->getReferenceCount(), 1); // the manager's own reference

    Ptr a(new Object);
    g_heard.clear();
    manager.setCurrentObject(a.get());
    // Clearing the current object is announced as well, so two calls with two listeners give four
    // entries.
    manager.setCurrentObject(nullptr);
    using Heard = std::vector<std::pair<int, Object*>>;
    EXPECT_EQ(g_heard, (Heard{{1, a.get()}, {2, a.get()}, {1, nullptr}, {2, nullptr}}));
}

// A separate log, because the two listeners of the test above are never removed and would still
// write to theirs.
std::vector<std::pair<int, Object*>> g_heardLater;
void thirdListener(Object* o) { g_heardLater.emplace_back(3, o); }
void fourthListener(Object* o) { g_heardLater.emplace_back(4, o); }

TEST(ObjectManager, RemovedListenerIsNeverCalledAgainAndItsReferenceIsGiven)
{
    auto& manager = ObjectManager::instance();
    const int before = manager.getListenerCount();
    tz2::ObjectListener first(new tz2::FunctionCallback1Param<void, Object*>(&thirdListener));
    tz2::ObjectListener second(new tz2::FunctionCallback1Param<void, Object*>(&fourthListener));
    manager.addListener(first);
    manager.addListener(second);
    manager.addListener(first); // twice: both entries go
    manager.removeListener(first);
    manager.removeListener(tz2::ObjectListener()); // null: nothing
    // Three entries were added and both entries of first went, which leaves one more than before.
    EXPECT_EQ(manager.getListenerCount(), before + 1);
    EXPECT_EQ(first->getReferenceCount(), 1) << "only the test's handle is left";

    Ptr a(new Object);
    g_heardLater.clear();
    manager.setCurrentObject(a.get());
    using Heard = std::vector<std::pair<int, Object*>>;
    EXPECT_EQ(g_heardLater, (Heard{{4, a.get()}}));
    manager.removeListener(second);
    EXPECT_EQ(manager.getListenerCount(), before);
}

TEST(ObjectManager, ObjectsMadeOnTwoThreadsGetDistinctIds)
{
    const int perThread = 2000;
    std::vector<unsigned> ids[2];
    // Each object dies before the next is made, so an id given twice would show up as a duplicate
    // in the set.
    auto make = [perThread](std::vector<unsigned>& out) {
        for (int i = 0; i < perThread; ++i) {
            Ptr object(new Object);
            out.push_back(object->getId());
        }
    };
    // std::thread copies its arguments, so std::ref is needed to fill the real vector. Each thread
    // writes to its own vector, which needs no lock.
    std::thread worker(make, std::ref(ids[1]));
    make(ids[0]);
    // The worker's ids and the final counters may only be read once it has ended.
    worker.join();
    std::set<unsigned> all(ids[0].begin(), ids[0].end());
    all.insert(ids[1].begin(), ids[1].end());
    EXPECT_EQ(all.size(), static_cast<std::size_t>(2 * perThread));
    auto& manager = ObjectManager::instance();
    EXPECT_EQ(manager.getCreatedCount() - manager.getDestroyedCount(), liveCount());
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads)
{
    tz2::CriticalSection lock;
    int counter = 0;
    auto add = [&] {
        for (int i = 0; i < 10000; ++i) {
            std::lock_guard<tz2::CriticalSection> outer(lock);
            // A lock that isn't recursive would block here on its own thread.
            std::lock_guard<tz2::CriticalSection> inner(lock); // same thread again
            ++counter;
        }
    };
    std::thread other(add);
    add();
    other.join();
    // Two threads add 10000 each; an unguarded increment could lose some of them.
    EXPECT_EQ(counter, 20000);
}

TEST(Object, KindAndExactness)
{
    Ptr node(new tz2::Node);
    Ptr object(new Object);
    struct Row {
        const char* name;
        Object* object;
        const tz2::Rtti& record;
        bool exactly;
        bool kindOf;
    } rows[] = {
        {"node is a Node", node.get(), tz2::Node::classRtti(), true, true},
        {"node is kind of Object", node.get(), Object::classRtti(), false, true},
        {"object is not kind of Node", object.get(), tz2::Node::classRtti(), false, false},
        {"object is an Object", object.get(), Object::classRtti(), true, true},
    };
    // Both checks accept the record by reference or by pointer, and the two forms must agree in
    // every row.
    for (const Row& row : rows) {
        EXPECT_EQ(row.object->isExactly(row.record), row.exactly) << row.name;
        EXPECT_EQ(row.object->isExactly(&row.record), row.exactly) << row.name;
        EXPECT_EQ(row.object->isKindOf(row.record), row.kindOf) << row.name;
        EXPECT_EQ(row.object->isKindOf(&row.record), row.kindOf) << row.name;
    }
    // A null record matches no class and is answered with false.
    EXPECT_FALSE(node->isKindOf(nullptr));
}

} // namespace
