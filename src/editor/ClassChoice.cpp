/*
 * Answers questions about the class registry by walking all of it anew on each call. One template
 * does the walk and skips entries without a record; the functions below differ only in what they
 * pick out.
 */
#include "editor/ClassChoice.h"

#include "fund/object/Rtti.h"

namespace {

template <class Visit>
void forEachRecord(Visit visit)
{
    const tz2::RttiEntry end = tz2::rttiRegistration(std::string(), nullptr, false, false, true);
    for (tz2::RttiEntry it = tz2::rttiRegistration(std::string(), nullptr, false, true, false); it != end; ++it)
        if (it->second) visit(*it->second);
}

} // namespace

std::vector<std::string> creatableClassNames()
{
    std::vector<std::string> names;
    forEachRecord([&](const tz2::Rtti& record) {
        if (record.hasFactory()) names.push_back(record.getName());
    });
    return names;
}

std::vector<std::string> linkTypeNames()
{
    std::vector<std::string> names;
    forEachRecord([&](const tz2::Rtti& record) {
        if (record.getName() != "Parent") names.push_back(record.getName());
    });
    return names;
}

const tz2::Rtti* findClassRecord(const std::string& name)
{
    const tz2::Rtti* found = nullptr;
    forEachRecord([&](const tz2::Rtti& record) {
        // The walk cannot be stopped early, so the test on `found` keeps the first match.
        if (!found && record.getName() == name) found = &record;
    });
    return found;
}
