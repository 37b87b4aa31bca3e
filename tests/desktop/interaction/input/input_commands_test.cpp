// The input commands' one list: every command runs its own operation and
// has a name of its own; what lies outside the list runs nothing.
#include "desktop/interaction/input/InputCommands.h"
#include "support/RecordingInputCommands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using tz2test::RecordingInputCommands;

TEST(InputCommandsTest, EveryCommandRunsItsOwnOperationUnderItsOwnName)
{
    std::set<std::string> names;
    for (std::size_t i = 0; i < kInputCommandCount; ++i) {
        const auto command = static_cast<InputCommand>(i);
        RecordingInputCommands recorded;
        recorded.run(command);
        ASSERT_EQ(recorded.commands.size(), 1u) << inputCommandName(command);
        EXPECT_EQ(recorded.commands[0], command) << inputCommandName(command);
        EXPECT_TRUE(names.insert(inputCommandName(command)).second) << "twice: " << inputCommandName(command);
    }
    EXPECT_EQ(names.count("?"), 0u);
    EXPECT_EQ(std::string(inputCommandName(InputCommand::SelectAll)), "SelectAll");
    EXPECT_EQ(std::string(inputCommandName(InputCommand::PickSortingCircleMenu)), "PickSortingCircleMenu");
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
