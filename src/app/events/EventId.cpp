#include "app/events/EventId.h"

#include <atomic>

namespace tz2 {

int newEventId()
{
    // Function-local so that a static initialiser of any file may call it.
    static std::atomic<int> counter{EventId::BuiltInCount};
    return ++counter;
}

} // namespace tz2
