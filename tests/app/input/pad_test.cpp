/*
 * Calls the Pad interface of a FakeWindow directly and compares the events the window records with
 * the exact list expected. Each case gets a fresh fixture with nothing pressed and the axis at
 * zero. The lists hold only what came since the last takeFired, so a case also calls it to drop
 * events from its own set-up. Buttons and the axis fire at a change of state, while update repeats
 * what is still held.
 */
#include "app/events/EventId.h"
#include "app/input/FakeWindow.h"

#include <gtest/gtest.h>

#include <vector>

using tz2::EventId;
using tz2::Vector3Float;
using tz2test::FakeWindow;
using tz2test::Fired;

namespace {

struct PadTest : ::testing::Test {
    // Declared before the window because members are built in this order and the window's
    // initialiser takes it.
    tz2test::RecordingMouseSystem system;
    FakeWindow window{system};
    tz2::input::Pad& pad = window;
};

} // namespace

TEST_F(PadTest, ButtonsOneAndTwoActAsMouseButtons)
{
    struct Row {
        int button;
        int down;
        int up;
    };
    // 127 is the highest number that still fires; the next case starts at 128.
    const Row rows[] = {
        {1, EventId::MouseLeftDown, EventId::MouseLeftUp},   {2, EventId::MouseRightDown, EventId::MouseRightUp},
        {0, EventId::PadButtonDown, EventId::PadButtonUp},   {3, EventId::PadButtonDown, EventId::PadButtonUp},
        {127, EventId::PadButtonDown, EventId::PadButtonUp},
    };
    for (const Row& row : rows) {
        pad.onButtonDown(row.button);
        pad.onButtonDown(row.button); // already down: nothing
        EXPECT_TRUE(pad.isButtonDown(row.button));
        pad.onButtonUp(row.button);
        pad.onButtonUp(row.button); // already up: nothing
        EXPECT_FALSE(pad.isButtonDown(row.button));
        EXPECT_EQ(window.takeFired(), (std::vector<Fired>{{row.down, row.button}, {row.up, row.button}}))
            << "button " << row.button;
    }
}

TEST_F(PadTest, ButtonNumbersOutsideTheTableAreIgnored)
{
    for (int button : {128, 1000, -1}) {
        pad.onButtonDown(button);
        pad.onButtonHeld(button);
        pad.update();
        pad.onButtonUp(button);
        EXPECT_FALSE(pad.isButtonDown(button)) << button;
        EXPECT_TRUE(window.takeFired().empty()) << button;
    }
}

TEST_F(PadTest, AxisStartsAndEndsWhenComponentsLeaveOrReturnToZero)
{
    struct Row {
        const char* name;
        Vector3Float axis;
        std::vector<Fired> expected;
    };
    // The rows share one pad, so each starts from the axis the row before left. From (0, 1, -1) to
    // (0.2, 0, -1), x starts, y ends and z is silent. Two components leaving zero together give
    // one start.
    const Row rows[] = {
        {"still zero", {0, 0, 0}, {}},
        {"x leaves zero", {0.5f, 0, 0}, {{EventId::PadAxisStart, 0}}},
        {"x changes", {0.7f, 0, 0}, {}},
        {"y and z leave zero", {0.7f, 1, -1}, {{EventId::PadAxisStart, 0}}},
        {"x returns, y stays", {0, 1, -1}, {{EventId::PadAxisEnd, 0}}},
        {"x leaves while y returns", {0.2f, 0, -1}, {{EventId::PadAxisStart, 0}, {EventId::PadAxisEnd, 0}}},
        {"all return", {0, 0, 0}, {{EventId::PadAxisEnd, 0}}},
    };
    for (const Row& row : rows) {
        pad.setAxis(row.axis);
        EXPECT_EQ(pad.getAxis(), row.axis) << row.name;
        EXPECT_EQ(window.takeFired(), row.expected) << row.name;
    }
}

TEST_F(PadTest, UpdateRepeatsAxisThenHeldButtons)
{
    pad.update();
    EXPECT_TRUE(window.takeFired().empty());

    pad.setAxis(Vector3Float(0, 0, 0.25f));
    pad.onButtonDown(9);
    pad.onButtonDown(4);
    window.takeFired();
    pad.update();
    // Held buttons come in order of number, not of pressing: 9 went down first, yet 4 is reported
    // first.
    EXPECT_EQ(
        window.takeFired(),
        (std::vector<Fired>{{EventId::PadAxisHeld, 0}, {EventId::PadButtonHeld, 4}, {EventId::PadButtonHeld, 9}}));
}

TEST_F(PadTest, DeactivateReleasesDownButtons)
{
    pad.activate();
    EXPECT_TRUE(pad.isActive());
    pad.onButtonDown(5);
    pad.onButtonDown(1);
    window.takeFired();
    pad.deactivate();
    EXPECT_FALSE(pad.isActive());
    // Again by number: 1 before 5, though 5 was pressed first. Button 1 is released as a mouse
    // button.
    EXPECT_EQ(window.takeFired(), (std::vector<Fired>{{EventId::MouseLeftUp, 1}, {EventId::PadButtonUp, 5}}));
    EXPECT_FALSE(pad.isButtonDown(1));
    EXPECT_FALSE(pad.isButtonDown(5));
}
