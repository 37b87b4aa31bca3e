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

} // namespace tz2
