// The input commands' names and their dispatch, made from the one list.
#include "desktop/interaction/input/InputCommands.h"

#include <iterator>

namespace {

// Built from the two lists in the same order as the enum, so a command's value is the index of its
// name: `SelectAll` is 0 and finds "SelectAll".
const char* const kNames[] = {
#define ORVIDE_INPUT_COMMAND_NAME(name, operation) #name,
    ORVIDE_INPUT_COMMANDS(ORVIDE_INPUT_COMMAND_NAME) ORVIDE_INPUT_TARGET_COMMANDS(ORVIDE_INPUT_COMMAND_NAME)
#undef ORVIDE_INPUT_COMMAND_NAME
};
static_assert(std::size(kNames) == kInputCommandCount, "one name per command");

} // namespace

const char* inputCommandName(InputCommand command)
{
    const auto index = static_cast<std::size_t>(command);
    // A negative value turns into a huge unsigned one, so this one comparison catches both ends;
    // `Count` gives "?" too.
    return index < std::size(kNames) ? kNames[index] : "?";
}

void InputCommands::run(InputCommand command)
{
    switch (command) {
#define ORVIDE_INPUT_COMMAND_CASE(name, operation) \
    case InputCommand::name:                       \
        operation();                               \
        break;
        ORVIDE_INPUT_COMMANDS(ORVIDE_INPUT_COMMAND_CASE)
#undef ORVIDE_INPUT_COMMAND_CASE
#define ORVIDE_INPUT_TARGET_CASE(name, operation) case InputCommand::name:
        ORVIDE_INPUT_TARGET_COMMANDS(ORVIDE_INPUT_TARGET_CASE)
#undef ORVIDE_INPUT_TARGET_CASE
    case InputCommand::Count:
        // The target commands' empty cases fall through to here, as `run` has no icon or copy
        // choice to pass them.
        break;
    }
}
