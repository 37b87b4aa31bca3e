/*
 * Keeps listeners by channel and event id and calls them when an event fires. addListener creates
 * a missing slot but not a missing channel, so addChannel has to come first. fire copies the lists
 * before the first call and asks the slot again before each one. Removal goes by callback
 * equality, that second look by object identity.
 */
#include "app/events/Manager.h"

#include "app/events/Event.h"
#include "fund/debug/Assert.h"

#include <algorithm>

namespace tz2 {
namespace events {

int EventSlot::removeEqual(const Listener& listener)
{
    // A listener added twice goes in one call, which then answers 2.
    const auto before = m_Listeners.size();
    m_Listeners.erase(std::remove_if(m_Listeners.begin(), m_Listeners.end(),
                                     [&](const ListenerPtr& held) { return held->equals(listener); }),
                      m_Listeners.end());
    return static_cast<int>(before - m_Listeners.size());
}

bool EventSlot::holds(const Listener* listener) const
{
    // An equal but different callback object does not count. The snapshot in fire keeps the old
    // object alive, so a new one cannot take its address during the delivery.
    for (const ListenerPtr& held : m_Listeners)
        if (held.get() == listener) return true;
    return false;
}

EventSlot* EventChannel::findSlot(int id) const
{
    for (const auto& slot : m_Slots)
        if (slot->getId() == id) return slot.get();
    return nullptr;
}

EventSlot& EventChannel::getSlot(int id)
{
    if (EventSlot* slot = findSlot(id)) return *slot;
    // Slots are allocated one by one, so pointers to them survive the growth of the vector.
    m_Slots.push_back(std::make_unique<EventSlot>(id));
    return *m_Slots.back();
}

Manager::Manager() = default;
Manager::~Manager() = default;

bool Manager::addChannel(int priority, const std::string& name)
{
    if (findChannel(name)) return false;
    m_Channels.push_back(std::make_unique<EventChannel>(priority, name));
    // Stable, so ties keep their order: A with priority 5, B with 1 and C with 5 end up as B, A,
    // C.
    std::stable_sort(m_Channels.begin(), m_Channels.end(),
                     [](const std::unique_ptr<EventChannel>& a, const std::unique_ptr<EventChannel>& b) {
                         return a->getPriority() < b->getPriority();
                     });
    return true;
}

EventChannel* Manager::findChannel(const std::string& name) const
{
    for (const auto& channel : m_Channels)
        if (channel->getName() == name) return channel.get();
    return nullptr;
}

bool Manager::addListener(const std::string& channelName, int id, const ListenerPtr& listener)
{
    EventChannel* channel = findChannel(channelName);
    if (!channel) return false;
    if (!listener) {
        TZ2_FAIL("Error in events::Manager::addListener. Listener is null.");
        return false;
    }
    channel->getSlot(id).add(listener);
    return true;
}

bool Manager::removeListener(const std::string& channelName, int id, const ListenerPtr& listener)
{
    EventChannel* channel = findChannel(channelName);
    if (!channel || !listener) return false;
    EventSlot* slot = channel->findSlot(id);
    return slot && slot->removeEqual(*listener) > 0;
}

void Manager::fire(int id, Event& event)
{
    event.setHandled(false);
    // The listeners of every channel are taken before the first call, so a
    // listener added meanwhile, to any channel, waits for the next event.
    // Channels and slots are never removed while the manager lives, so the
    // slot pointers stay valid whatever the listeners change.
    struct Pending {
        const EventSlot* slot;
        std::vector<ListenerPtr> listeners;
    };
    std::vector<Pending> pending;
    pending.reserve(m_Channels.size());
    // A channel without a slot for this id adds nothing, and looking it up creates none.
    for (const auto& channel : m_Channels)
        if (const EventSlot* slot = channel->findSlot(id)) pending.push_back({slot, slot->getListeners()});

    for (const Pending& entry : pending) {
        for (const ListenerPtr& listener : entry.listeners) {
            if (!entry.slot->holds(listener.get())) continue; // removed by an earlier listener
            listener->invoke(id, &event);
        }
    }
}

} // namespace events
} // namespace tz2
