#include "fund/version/CommandLine.h"

#include <windows.h>
#include <shellapi.h>

namespace tz2 {
namespace {

std::vector<std::wstring> splitArguments(const wchar_t* text)
{
    std::vector<std::wstring> out;
    // CommandLineToArgvW answers the current program's path for an empty text.
    if (!text || !*text) return out;
    int count = 0;
    LPWSTR* list = CommandLineToArgvW(text, &count);
    if (!list) return out;
    for (int i = 1; i < count; ++i) out.push_back(list[i]);
    LocalFree(list);
    return out;
}

} // namespace

CommandLine::CommandLine() : m_Arguments(splitArguments(GetCommandLineW()))
{
    m_iCount = static_cast<int>(m_Arguments.size());
}

CommandLine::CommandLine(const std::wstring& commandLine) : m_Arguments(splitArguments(commandLine.c_str()))
{
    m_iCount = static_cast<int>(m_Arguments.size());
}

std::wstring CommandLine::getArgument(int index) const
{
    if (index < 0 || index >= m_iCount) return std::wstring();
    return m_Arguments[static_cast<size_t>(index)];
}

std::wstring quoteCommandLineArgument(const std::wstring& argument)
{
    std::wstring quoted(1, L'"');
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count as escapes only before a double quote.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

} // namespace tz2
