// Debug assertions of the engine.
//
// Misuse inside the code is reported through one function, whose text names
// class, method and reason ("Error in Lang::selectGroup. Could not find
// group."). After an assertion the operation goes on: it does nothing or
// answers its neutral value. The handler is replaceable so that tests can
// record the texts; the default one writes them to the debugger output and to
// standard error and never opens a box.
#pragma once

#include <string>

namespace tz2 {

using AssertionHandler = void (*)(const std::string& text, const char* file, int line);

// Reports a failed assertion through the current handler.
void reportAssertion(const std::string& text, const char* file = nullptr, int line = 0);

// Installs a handler (null restores the default) and answers the previous one.
AssertionHandler setAssertionHandler(AssertionHandler handler);

} // namespace tz2

// Reports `text` when `condition` is false.
#define TZ2_ASSERT(condition, text)                                           \
    do {                                                                      \
        if (!(condition)) ::tz2::reportAssertion((text), __FILE__, __LINE__); \
    } while (0)

// Reports `text` unconditionally.
#define TZ2_FAIL(text) ::tz2::reportAssertion((text), __FILE__, __LINE__)
