// Base of the records that input events carry to their listeners.
//
// An event names the window that fired it (seen as its event manager, which
// the window part derives from) and carries the handled flag: a listener that
// took the event sets it, and later listeners may read it (delivery itself
// ignores it). Each concrete event has a class record ("Event" and records
// based on it), so listeners can test what they received.
//
// Ownership: an event is never deleted through this base (its destructor is
// protected). The input parts own one event each and reuse it for every
// firing; the command event lives on the caller's stack.
#pragma once

#include "fund/object/Rtti.h"

namespace tz2 {
namespace events {

class Manager;

class Event {
public:
    static const Rtti& classRtti();

    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    virtual const Rtti* getRtti() const;
    // True when `record` is the event's own class record.
    bool isExactly(const Rtti& record) const { return getRtti() == &record; }
    bool isExactly(const Rtti* record) const { return record && isExactly(*record); }
    // True when `record` is the event's class record or one of its bases.
    bool isKindOf(const Rtti& record) const;
    bool isKindOf(const Rtti* record) const { return record && isKindOf(*record); }

    // The window that fires this event; null until one is bound.
    Manager* getWindow() const { return m_pWindow; }
    void setWindow(Manager* window) { m_pWindow = window; }

    bool isHandled() const { return m_bHandled; }
    void setHandled(bool handled) { m_bHandled = handled; }

protected:
    explicit Event(Manager* window = nullptr) : m_pWindow(window) {}
    ~Event() = default;

private:
    Manager* m_pWindow;
    bool m_bHandled = false;
};

} // namespace events
} // namespace tz2
