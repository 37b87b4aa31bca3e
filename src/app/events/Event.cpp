#include "app/events/Event.h"

namespace tz2 {
namespace events {

const Rtti& Event::classRtti()
{
    static const Rtti record("Event", nullptr);
    return record;
}

// Builds the record during static initialisation, so the registry knows it
// before the entry runs.
static const Rtti& s_eventRecord = Event::classRtti();

const Rtti* Event::getRtti() const { return &classRtti(); }

bool Event::isKindOf(const Rtti& record) const
{
    for (const Rtti* r = getRtti(); r; r = r->getBase())
        if (r == &record) return true;
    return false;
}

} // namespace events
} // namespace tz2
