/*
 * Builds the names of callback class records from run-time type information: demangled where that
 * succeeds, raw otherwise, joined by commas without spaces, so "X" with int and float gives
 * "X<int,float>".
 */
#include "fund/object/Callback.h"

#include <cxxabi.h>
#include <cstdlib>

namespace tz2 {
namespace {

std::string demangledName(const std::type_info& type)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && readable) ? readable : type.name();
    // The demangler allocates with malloc; free accepts the null left by a failure.
    std::free(readable);
    return name;
}

} // namespace

std::string callbackRecordName(const char* templateName, std::initializer_list<const std::type_info*> types)
{
    std::string name = std::string(templateName) + "<";
    bool first = true;
    for (const std::type_info* type : types) {
        if (!first) name += ",";
        name += demangledName(*type);
        first = false;
    }
    return name + ">";
}

} // namespace tz2
