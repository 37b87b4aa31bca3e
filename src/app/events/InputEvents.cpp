/*
 * Supplies the class records of the mouse, keyboard and pad events, each based on Event's record,
 * so a listener can tell which kind it received before casting.
 */
#include "app/events/InputEvents.h"

namespace tz2 {
namespace input {

const Rtti& MouseEvent::classRtti()
{
    // Asking for the base record here builds it first, whatever order the static initialisers run
    // in.
    static const Rtti record("MouseEvent", &events::Event::classRtti());
    return record;
}

const Rtti& KeyboardEvent::classRtti()
{
    static const Rtti record("KeyboardEvent", &events::Event::classRtti());
    return record;
}

const Rtti& PadEvent::classRtti()
{
    static const Rtti record("PadEvent", &events::Event::classRtti());
    return record;
}

// Builds the records during static initialisation (see Rtti.h).
static const Rtti& s_mouseEventRecord = MouseEvent::classRtti();
static const Rtti& s_keyboardEventRecord = KeyboardEvent::classRtti();
static const Rtti& s_padEventRecord = PadEvent::classRtti();

const Rtti* MouseEvent::getRtti() const { return &classRtti(); }
const Rtti* KeyboardEvent::getRtti() const { return &classRtti(); }
const Rtti* PadEvent::getRtti() const { return &classRtti(); }

} // namespace input
} // namespace tz2
