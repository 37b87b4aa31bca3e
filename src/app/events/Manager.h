// The event manager: delivers input events to listeners grouped in channels.
//
// A listener is a light callback taking (event id, event) and is held by
// reference. Listeners are bound to an event id inside a named channel; the
// channels are kept in ascending priority (equal priorities in the order they
// were added), so groups of handlers can be added and ordered together. The
// window part derives from the manager; the mouse, keyboard and pad fire
// through it.
//
// Delivery walks a snapshot: changes made by a listener while an event is
// delivered are safe. A listener removed during a delivery is not called by
// it any more (even when it is still in the snapshot), and a listener added
// during a delivery, to any channel, is first called by the next one. The
// snapshot holds references, so a listener that removes itself finishes its
// call.
//
// Main thread only.
#pragma once

#include "fund/object/Callback.h"

#include <memory>
#include <string>
#include <vector>

namespace tz2 {
namespace events {

class Event;

using Listener = Callback2Param<void, int, Event*>;
using ListenerPtr = CallbackPtr<Listener>;

// The listeners of one event id within a channel, in insertion order.
class EventSlot {
public:
    explicit EventSlot(int id) : m_iId(id) {}

    int getId() const { return m_iId; }
    const std::vector<ListenerPtr>& getListeners() const { return m_Listeners; }

    void add(const ListenerPtr& listener) { m_Listeners.push_back(listener); }
    // Removes every listener equal to `listener` (callback equality);
    // answers how many were removed.
    int removeEqual(const Listener& listener);
    // Whether this very callback object is still listed.
    bool holds(const Listener* listener) const;

private:
    int m_iId;
    std::vector<ListenerPtr> m_Listeners;
};

class EventChannel {
public:
    EventChannel(int priority, const std::string& name) : m_iPriority(priority), m_Name(name) {}

    int getPriority() const { return m_iPriority; }
    const std::string& getName() const { return m_Name; }

    // The slot of the id, or null.
    EventSlot* findSlot(int id) const;
    // The slot of the id, created when missing.
    EventSlot& getSlot(int id);
    // Slots in creation order.
    const std::vector<std::unique_ptr<EventSlot>>& getSlots() const { return m_Slots; }

private:
    int m_iPriority;
    std::string m_Name;
    std::vector<std::unique_ptr<EventSlot>> m_Slots;
};

class Manager {
public:
    Manager();
    ~Manager();
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    // False when a channel of that name exists (the order stays as it was).
    bool addChannel(int priority, const std::string& name);
    // The channel of that name, or null.
    EventChannel* findChannel(const std::string& name) const;
    // Channels in delivery order.
    const std::vector<std::unique_ptr<EventChannel>>& getChannels() const { return m_Channels; }

    // Appends the listener to the channel's slot for the id; false when no
    // channel has the name, or for a null listener (reported).
    bool addListener(const std::string& channel, int id, const ListenerPtr& listener);
    // Removes every listener of the channel's slot for the id that equals the
    // given one; true when at least one was removed.
    bool removeListener(const std::string& channel, int id, const ListenerPtr& listener);

    // Clears the event's handled flag, then calls the id's listeners of every
    // channel in priority order, each channel's in insertion order, with
    // (id, event). The handled flag does not stop delivery.
    void fire(int id, Event& event);

private:
    std::vector<std::unique_ptr<EventChannel>> m_Channels;
};

} // namespace events
} // namespace tz2
