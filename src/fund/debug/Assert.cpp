/*
 * Sends each assertion text through one replaceable handler, held in an atomic pointer that is
 * never null. Reporting can therefore call what it loads without a check, and installing swaps old
 * for new in one step.
 */
#include "fund/debug/Assert.h"

#include <atomic>
#include <cstdio>
#include <windows.h>

namespace tz2 {
namespace {

void defaultHandler(const std::string& text, const char* file, int line)
{
    std::string out = "Assertion: " + text;
    if (file) out += std::string(" (") + file + ":" + std::to_string(line) + ")";
    out += "\n";
    OutputDebugStringA(out.c_str());
    std::fputs(out.c_str(), stderr);
}

std::atomic<AssertionHandler> g_handler{&defaultHandler};

} // namespace

void reportAssertion(const std::string& text, const char* file, int line) { g_handler.load()(text, file, line); }

AssertionHandler setAssertionHandler(AssertionHandler handler)
{
    return g_handler.exchange(handler ? handler : &defaultHandler);
}

} // namespace tz2
