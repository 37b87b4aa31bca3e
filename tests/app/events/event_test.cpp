/*
 * Checks the run-time class records of the event types and the data of a command event. The
 * records are looked up by name and compared by address, so each class must have a single record,
 * linked to that of Event as its base.
 */
#include "app/events/CommandEvent.h"
#include "app/events/InputEvents.h"

#include <gtest/gtest.h>

using tz2::CommandEvent;
using tz2::Rtti;
using tz2::events::Event;
using tz2::input::KeyboardEvent;
using tz2::input::MouseEvent;
using tz2::input::PadEvent;

TEST(Event, RecordsAreRegisteredUnderEvent)
{
    struct Row {
        const char* name;
        const Rtti* record;
    };
    const Row rows[] = {
        {"MouseEvent", &MouseEvent::classRtti()},
        {"KeyboardEvent", &KeyboardEvent::classRtti()},
        {"PadEvent", &PadEvent::classRtti()},
        {"CommandEvent", &CommandEvent::classRtti()},
    };
    ASSERT_EQ(tz2::findRtti("Event"), &Event::classRtti());
    EXPECT_EQ(Event::classRtti().getBase(), nullptr);
    for (const Row& row : rows) {
        EXPECT_EQ(tz2::findRtti(row.name), row.record) << row.name;
        EXPECT_EQ(row.record->getBase(), &Event::classRtti()) << row.name;
        // These classes cannot be created by name through their records.
        EXPECT_FALSE(row.record->hasFactory()) << row.name;
    }
}

TEST(Event, ClassTestsSeeTheConcreteRecord)
{
    KeyboardEvent key(nullptr, nullptr);
    // Asked through the base type, so the answers must come from the object and not from the
    // declared type.
    const Event& asEvent = key;
    EXPECT_EQ(asEvent.getRtti(), &KeyboardEvent::classRtti());
    EXPECT_TRUE(asEvent.isExactly(KeyboardEvent::classRtti()));
    EXPECT_FALSE(asEvent.isExactly(Event::classRtti()));
    EXPECT_TRUE(asEvent.isKindOf(Event::classRtti()));
    EXPECT_TRUE(asEvent.isKindOf(&KeyboardEvent::classRtti()));
    EXPECT_FALSE(asEvent.isKindOf(MouseEvent::classRtti()));
    EXPECT_FALSE(asEvent.isKindOf(nullptr));
    EXPECT_FALSE(asEvent.isExactly(nullptr));
}

TEST(Event, CommandEventCarriesTheWholeWord)
{
    // The value needs more than 16 bits: cut to its low word it would come back as 0x8001.
    CommandEvent command(nullptr, 0x00018001u);
    EXPECT_EQ(command.getCommand(), 0x00018001u);
    EXPECT_FALSE(command.isHandled());
    EXPECT_EQ(command.getWindow(), nullptr);
}
