// The input commands for tests: every command the handlers ask for is
// recorded in order instead of run; `onCommand`, when set, runs after the
// recording (a test that needs one command to act for real runs it there).
#pragma once

#include "desktop/interaction/input/InputCommands.h"

#include <functional>
#include <string>
#include <vector>

namespace tz2test {

class RecordingInputCommands : public InputCommands {
public:
#define ORVIDE_RECORDED_COMMAND(name, operation) \
    void operation() override { record(InputCommand::name); }
    ORVIDE_INPUT_COMMANDS(ORVIDE_RECORDED_COMMAND)
#undef ORVIDE_RECORDED_COMMAND
#define ORVIDE_RECORDED_TARGET_COMMAND(name, operation) \
    void operation(Icon* target, bool copy) override    \
    {                                                   \
        targets.push_back(Target{target, copy});        \
        record(InputCommand::name);                     \
    }
    ORVIDE_INPUT_TARGET_COMMANDS(ORVIDE_RECORDED_TARGET_COMMAND)
#undef ORVIDE_RECORDED_TARGET_COMMAND

    // The arguments of the commands that carry a target, in order.
    struct Target {
        Icon* icon;
        bool copy;
    };
    std::vector<InputCommand> commands;
    std::vector<Target> targets;
    std::function<void(InputCommand)> onCommand;

private:
    void record(InputCommand command)
    {
        commands.push_back(command);
        if (onCommand) onCommand(command);
    }
};

// The commands' names with a blank between them, for comparisons that
// show what came.
inline std::string commandNames(const std::vector<InputCommand>& commands)
{
    std::string out;
    for (InputCommand command : commands) out += std::string(out.empty() ? "" : " ") + inputCommandName(command);
    return out;
}

} // namespace tz2test
