// The input commands' one list: every command runs its own operation and
// has a name of its own; what lies outside the list runs nothing.
#include "desktop/interaction/input/InputCommands.h"
#include "support/RecordingInputCommands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using tz2test::RecordingInputCommands;

TEST(InputCommandsTest, EveryCommandRunsItsOwnOperationUnderItsOwnName)
{
    std::set<std::string> names;
    for (std::size_t i = 0; i < kInputCommandCount; ++i) {
        const auto command = static_cast<InputCommand>(i);
        RecordingInputCommands recorded;
        recorded.run(command);
        // A command that carries its target is not run without it.
        ASSERT_EQ(recorded.commands.size(), i < kInputNamedCommandCount ? 1u : 0u) << inputCommandName(command);
        if (i < kInputNamedCommandCount) {
            EXPECT_EQ(recorded.commands[0], command) << inputCommandName(command);
        }
        EXPECT_TRUE(names.insert(inputCommandName(command)).second) << "twice: " << inputCommandName(command);
    }
    EXPECT_EQ(names.count("?"), 0u);
    EXPECT_EQ(std::string(inputCommandName(InputCommand::SelectAll)), "SelectAll");
    EXPECT_EQ(std::string(inputCommandName(InputCommand::PickSortingCircleMenu)), "PickSortingCircleMenu");
    EXPECT_EQ(std::string(inputCommandName(InputCommand::MoveMarkedInto)), "MoveMarkedInto");
}

// A command with a target passes it on with the copy choice, also through
// a route that was redirected.
TEST(InputCommandsTest, ACommandWithATargetCarriesItAndTheCopyChoice)
{
    RecordingInputCommands own;
    RecordingInputCommands other;
    InputCommandRoute route(own);
    Icon* const folder = reinterpret_cast<Icon*>(&own); // only compared
    route.moveMarkedInto(folder, true);
    route.redirect(&other);
    route.moveMarkedInto(nullptr, false);
    ASSERT_EQ(own.targets.size(), 1u);
    EXPECT_EQ(own.targets[0].icon, folder);
    EXPECT_TRUE(own.targets[0].copy);
    EXPECT_EQ(own.commands, std::vector<InputCommand>{InputCommand::MoveMarkedInto});
    ASSERT_EQ(other.targets.size(), 1u);
    EXPECT_EQ(other.targets[0].icon, nullptr);
    EXPECT_FALSE(other.targets[0].copy);
}

TEST(InputCommandsTest, OutsideTheListNothingRuns)
{
    RecordingInputCommands recorded;
    recorded.run(InputCommand::Count);
    recorded.run(static_cast<InputCommand>(kInputCommandCount + 7));
    EXPECT_TRUE(recorded.commands.empty());
    EXPECT_EQ(std::string(inputCommandName(InputCommand::Count)), "?");
}

} // namespace
