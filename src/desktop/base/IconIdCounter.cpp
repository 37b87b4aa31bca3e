// Reading, raising and handing out the icon ids of nexticonid.txt.
#include "desktop/base/IconIdCounter.h"

#include "fund/io/file/File.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/scalartypes/string/StringConversion.h"

#include <cctype>
#include <string>
#include <vector>

// Reads leniently: leading white space is skipped and whatever follows the digits is ignored, so "
// 42 x" gives 42. The counter is assigned only after every check has passed.
bool IconIdCounter::load()
{
    if (m_File.empty()) return false;
    std::vector<char> bytes;
    size_t size = 0;
    if (!tz2::readWholeFile(m_File, bytes, size)) return false;
    std::string text(bytes.data(), size);
    size_t begin = 0;
    while (begin < text.size() && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    size_t end = begin;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    // Nine digits at most always fit an int, so std::stoi cannot overflow here. "-5" has no
    // leading digit and fails as well.
    if (end == begin || end - begin > 9) return false;
    m_iNextIconId = std::stoi(text.substr(begin, end - begin));
    return true;
}

int IconIdCounter::allocate(const std::function<bool(int)>& isTaken)
{
    if (m_iNextIconId >= kHighestIconId) {
        // Nothing wraps: an id is handed out again once nothing holds it.
        if (isTaken)
            for (int id = 1; id <= kHighestIconId; ++id)
                if (!isTaken(id)) return id;
        tz2::getLogger().writeLine("No icon id is left: the new item has none.");
        return 0;
    }
    // The counter moves before the file is written, so ids stay distinct within this run even when
    // the write fails.
    ++m_iNextIconId;
    if (m_File.empty()) return m_iNextIconId;
    const std::string text = std::to_string(m_iNextIconId);
    if (!tz2::replaceFile(m_File, text.data(), text.size()))
        tz2::getLogger().writeLine("Could not write the next icon id " + text + " to " + tz2::toNarrow(m_File) + ".");
    return m_iNextIconId;
}

void IconIdCounter::raise(int seen)
{
    // Never lowers the counter and leaves the file alone; the next allocate writes the raised
    // value.
    if (seen > m_iNextIconId) m_iNextIconId = seen < kHighestIconId ? seen : kHighestIconId;
}
