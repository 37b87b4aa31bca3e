/*
 * Gives CommandEvent its class record, based on Event's, so isKindOf accepts it as either.
 */
#include "app/events/CommandEvent.h"

namespace tz2 {

const Rtti& CommandEvent::classRtti()
{
    static const Rtti record("CommandEvent", &events::Event::classRtti());
    return record;
}

static const Rtti& s_commandEventRecord = CommandEvent::classRtti();

const Rtti* CommandEvent::getRtti() const { return &classRtti(); }

} // namespace tz2
