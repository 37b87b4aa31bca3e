/*
 * Checks how the event manager orders its channels, matches listeners and copes with changes made
 * while it delivers. Listeners write their name and the event id to a shared log, so a delivery is
 * judged by comparing that log with the expected sequence. Two kinds of listener are used: method
 * callbacks, which compare by receiver and method, and scripted ones, which compare by identity.
 * The later tests let a listener change the manager or fire again from inside its own call.
 */
#include "app/events/CommandEvent.h"
#include "app/events/Manager.h"
#include "app/events/RecordingListener.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tz2::events::Event;
using tz2::events::ListenerPtr;
using tz2::events::Manager;
using tz2test::makeListener;

namespace {

using Log = std::vector<std::string>;

// A receiver of method listeners, as the application binds its handlers.
struct Handlers {
    // Borrowed; the log must outlive the deliveries that write to it.
    Log* log = nullptr;
    std::string name;
    void onEvent(int id, Event*) { log->push_back(name + ":" + std::to_string(id)); }
    void onOther(int id, Event*) { log->push_back(name + " other:" + std::to_string(id)); }
};

using HandlerListener = tz2::MethodCallback2Param<Handlers, void, int, Event*>;

// Builds a new listener on each call. Two results for the same receiver and method still count as
// equal, which is how the tests remove a listener without keeping the one they added.
ListenerPtr bind(Handlers& handlers, void (Handlers::*method)(int, Event*))
{
    return ListenerPtr(new HandlerListener(&handlers, method));
}

std::vector<std::string> channelOrder(const Manager& manager)
{
    std::vector<std::string> names;
    for (const auto& channel : manager.getChannels()) names.push_back(channel->getName());
    return names;
}

// Fires with a fresh event each time, so no handled mark carries over from one call to the next.
void fire(Manager& manager, int id)
{
    tz2::CommandEvent event(&manager, 0);
    manager.fire(id, event);
}

} // namespace

TEST(EventManager, ChannelsAreOrderedByPriorityWithStableTies)
{
    struct Row {
        const char* name;
        std::vector<std::pair<int, std::string>> added;
        std::vector<std::string> expected;
    };
    // In the second row z comes first with priority 1, and x, y and w, all with 3, keep the order
    // in which they were added although z was created between them.
    const Row rows[] = {
        {"lower priority first", {{5, "a"}, {1, "b"}}, {"b", "a"}},
        {"ties keep creation order", {{3, "x"}, {3, "y"}, {1, "z"}, {3, "w"}}, {"z", "x", "y", "w"}},
        {"negative priorities", {{0, "zero"}, {-2, "minus"}, {7, "seven"}}, {"minus", "zero", "seven"}},
    };
    for (const Row& row : rows) {
        Manager manager;
        Log log;
        for (const auto& [priority, name] : row.added) {
            ASSERT_TRUE(manager.addChannel(priority, name)) << row.name;
            // The listener carries its channel's name, so the log shows the order in which the
            // channels were served.
            manager.addListener(name, 7, makeListener(name, log));
        }
        EXPECT_EQ(channelOrder(manager), row.expected) << row.name;

        fire(manager, 7);
        std::vector<std::string> delivered;
        // Cuts an entry such as a:7 down to the channel name a, for comparison with the same list
        // as above.
        for (const auto& entry : log) delivered.push_back(entry.substr(0, entry.find(':')));
        EXPECT_EQ(delivered, row.expected) << row.name;
    }
}

TEST(EventManager, DuplicateChannelNameIsRefused)
{
    Manager manager;
    ASSERT_TRUE(manager.addChannel(5, "normal"));
    ASSERT_TRUE(manager.addChannel(3, "menu"));
    EXPECT_FALSE(manager.addChannel(1, "normal"));
    EXPECT_EQ(channelOrder(manager), (std::vector<std::string>{"menu", "normal"}));
    ASSERT_NE(manager.findChannel("normal"), nullptr);
    // The refused call asked for priority 1; the channel must still have its first priority, 5,
    // and its place after menu.
    EXPECT_EQ(manager.findChannel("normal")->getPriority(), 5);
    EXPECT_EQ(manager.findChannel("Normal"), nullptr);
}

TEST(EventManager, UnknownChannelRefusesListeners)
{
    Manager manager;
    Log log;
    Handlers handlers{&log, "h"};
    // Adding a listener does not create the channel: it has to be added beforehand.
    EXPECT_FALSE(manager.addListener("missing", 1, bind(handlers, &Handlers::onEvent)));
    EXPECT_FALSE(manager.removeListener("missing", 1, bind(handlers, &Handlers::onEvent)));
    fire(manager, 1);
    EXPECT_TRUE(log.empty());
}

TEST(EventManager, NullListenerIsReportedAndNotAdded)
{
    Manager manager;
    manager.addChannel(0, "c");
    EXPECT_FALSE(manager.addListener("c", 1, ListenerPtr()));
    // Takes the expected assertion out of the record as well as checking its text.
    EXPECT_TRUE(tz2test::tookAssertionContaining("Listener is null"));
    fire(manager, 1); // would call through null if it had been added
}

// Entries are not merged on adding, so code that binds a handler twice gets two calls per event.
// Removal takes out all equal entries at once, and a further removal finds nothing and returns
// false.
TEST(EventManager, DoubleAddIsCalledTwiceAndOneRemovalRemovesBoth)
{
    Manager manager;
    Log log;
    Handlers handlers{&log, "h"};
    manager.addChannel(5, "normal");
    ASSERT_TRUE(manager.addListener("normal", 4, bind(handlers, &Handlers::onEvent)));
    ASSERT_TRUE(manager.addListener("normal", 4, bind(handlers, &Handlers::onEvent)));
    fire(manager, 4);
    EXPECT_EQ(log, (Log{"h:4", "h:4"}));

    // A separately built but equal listener removes both entries.
    log.clear();
    EXPECT_TRUE(manager.removeListener("normal", 4, bind(handlers, &Handlers::onEvent)));
    fire(manager, 4);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(manager.removeListener("normal", 4, bind(handlers, &Handlers::onEvent)));
}

// Four bindings that differ from the first in method, receiver or id. Removing the first must
// leave the other three, and asking with id 3, which has no binding, removes nothing.
TEST(EventManager, RemovalMatchesReceiverMethodAndId)
{
    Manager manager;
    Log log;
    Handlers first{&log, "first"};
    Handlers second{&log, "second"};
    manager.addChannel(5, "normal");
    manager.addListener("normal", 1, bind(first, &Handlers::onEvent));
    manager.addListener("normal", 1, bind(first, &Handlers::onOther));
    manager.addListener("normal", 1, bind(second, &Handlers::onEvent));
    manager.addListener("normal", 2, bind(first, &Handlers::onEvent));

    EXPECT_FALSE(manager.removeListener("normal", 3, bind(first, &Handlers::onEvent)));
    EXPECT_TRUE(manager.removeListener("normal", 1, bind(first, &Handlers::onEvent)));
    fire(manager, 1);
    fire(manager, 2);
    EXPECT_EQ(log, (Log{"first other:1", "second:1", "first:2"}));
}

// The handled mark is information for later listeners and does not stop the delivery. fire clears
// it at the start, so what the reader sees was set by the taker during this firing.
TEST(EventManager, DeliveryReachesEveryListenerAndIgnoresHandled)
{
    Manager manager;
    Log log;
    manager.addChannel(1, "first");
    manager.addChannel(2, "second");
    bool sawHandled = false;
    manager.addListener("first", 9, makeListener("taker", log, [](int, Event* e) { e->setHandled(true); }));
    manager.addListener("second", 9, makeListener("reader", log, [&](int, Event* e) { sawHandled = e->isHandled(); }));

    tz2::CommandEvent event(&manager, 0);
    event.setHandled(true); // left over from an earlier firing
    manager.fire(9, event);
    EXPECT_EQ(log, (Log{"taker:9", "reader:9"}));
    EXPECT_TRUE(sawHandled);

    // An id nobody listens to calls nothing but still starts unhandled.
    log.clear();
    manager.fire(10, event);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(event.isHandled());
}

// The log is reached through the manager's listener, so the object must stay alive until its call
// returns even after the last outside handle and the manager's entry are gone.
TEST(EventManager, ListenerThatUnbindsItselfFinishesItsCall)
{
    Manager manager;
    manager.addChannel(0, "c");
    Log log;
    bool destroyed = false;
    // Starts as true so that the check below fails if the action never ran.
    bool destroyedDuringOwnCall = true;
    ListenerPtr self;
    self = makeListener(
        "self", log,
        [&](int id, Event*) {
            // The listener is compared by identity, so a handle to it is still needed for
            // removeListener; it is dropped right after the removal and before the flag is read.
            ListenerPtr again = self; // the test's own handle goes first
            self = nullptr;
            manager.removeListener("c", id, again);
            again = nullptr;
            destroyedDuringOwnCall = destroyed;
        },
        &destroyed);
    manager.addListener("c", 3, self);
    manager.addListener("c", 3, makeListener("after", log));

    fire(manager, 3);
    EXPECT_FALSE(destroyedDuringOwnCall);
    EXPECT_TRUE(destroyed); // gone once the delivery dropped its snapshot
    fire(manager, 3);
    EXPECT_EQ(log, (Log{"self:3", "after:3", "after:3"}));
}

TEST(EventManager, ChangesDuringDeliveryTakeEffectSafely)
{
    Manager manager;
    manager.addChannel(0, "c");
    manager.addChannel(1, "d");
    Log log;
    // Kept in a variable because scripted listeners equal just themselves: a second one made with
    // the same name would not remove it.
    ListenerPtr later = makeListener("later", log);
    ListenerPtr added = makeListener("added", log);
    // The first listener rebinds, as a handler that opens a menu does: it
    // removes a listener that comes after it and adds new ones to the slot
    // being delivered and to a new channel.
    bool firstCall = true;
    manager.addListener("c", 5, makeListener("rebinder", log, [&](int id, Event*) {
                            if (!firstCall) return;
                            firstCall = false;
                            // This listener comes next in the delivery under way, yet it must no
                            // longer be called, as the first log shows.
                            manager.removeListener("c", id, later);
                            for (int i = 0; i < 64; ++i) manager.addListener("c", id, added); // forces the slot to grow
                            manager.addChannel(-1, "new");
                            manager.addListener("new", id, makeListener("newchannel", log));
                        }));
    manager.addListener("c", 5, later);
    manager.addListener("d", 5, makeListener("otherchannel", log));

    fire(manager, 5);
    // The removal counts at once, while the 64 additions and the new channel have to wait for the
    // next event.
    EXPECT_EQ(log, (Log{"rebinder:5", "otherchannel:5"}));

    log.clear();
    fire(manager, 5);
    // One call from the new channel, one from the rebinder, 64 from the listener added repeatedly
    // and one from the last channel make 67. The new channel leads because its priority is -1.
    ASSERT_EQ(log.size(), 67u);
    EXPECT_EQ(log.front(), "newchannel:5");
    EXPECT_EQ(log[1], "rebinder:5");
    EXPECT_EQ(log[2], "added:5");
    EXPECT_EQ(log.back(), "otherchannel:5");
}

// The inner event is delivered completely before the outer one goes on to its next listener, so
// firing is a direct call and not a queue. The outer delivery must keep its place across it.
TEST(EventManager, NestedFireDuringDelivery)
{
    Manager manager;
    manager.addChannel(0, "c");
    Log log;
    manager.addListener("c", 1, makeListener("outer", log, [&](int, Event*) { fire(manager, 2); }));
    manager.addListener("c", 1, makeListener("outer2", log));
    manager.addListener("c", 2, makeListener("inner", log));
    fire(manager, 1);
    EXPECT_EQ(log, (Log{"outer:1", "inner:2", "outer2:1"}));
}

TEST(EventManager, ListenerAddedToALaterChannelWaitsForTheNextEvent)
{
    // A handler of an early channel binds handlers in channels delivered
    // after it (as opening a menu does): they must not receive the very
    // event that bound them, whether their slot existed already or not.
    Manager manager;
    // The three priorities fix the order, so the binder runs before the channels it adds to.
    manager.addChannel(0, "first");
    manager.addChannel(1, "withslot");
    manager.addChannel(2, "withoutslot");
    Log log;
    manager.addListener("withslot", 6, makeListener("existing", log));
    // Makes the binder act once; otherwise the second firing would bind again and later firings
    // would call the late listeners more than once.
    bool bound = false;
    manager.addListener("first", 6, makeListener("binder", log, [&](int id, Event*) {
                            if (bound) return;
                            bound = true;
                            manager.addListener("withslot", id, makeListener("late", log));
                            manager.addListener("withoutslot", id, makeListener("late2", log));
                        }));

    fire(manager, 6);
    EXPECT_EQ(log, (Log{"binder:6", "existing:6"}));

    log.clear();
    fire(manager, 6);
    // The late listener follows the existing one because additions go to the end of a slot.
    EXPECT_EQ(log, (Log{"binder:6", "existing:6", "late:6", "late2:6"}));
}
