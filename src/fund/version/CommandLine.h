// The program's arguments without the program path, as the Windows shell
// splits them (CommandLineToArgvW: double quotes group, and are removed),
// and one argument quoted so that it splits back as itself.
#pragma once

#include <string>
#include <vector>

namespace tz2 {

class CommandLine {
public:
    // Splits the process's own command line.
    CommandLine();
    // Splits the given text the same way; its first element is taken for the
    // program path and skipped. An empty text or one that cannot be split
    // gives no arguments.
    explicit CommandLine(const std::wstring& commandLine);

    int getCount() const { return m_iCount; }
    const std::vector<std::wstring>& getArguments() const { return m_Arguments; }
    // Empty for an index outside 0 to count - 1.
    std::wstring getArgument(int index) const;

private:
    int m_iCount = 0;
    std::vector<std::wstring> m_Arguments;
};

// The argument in double quotes as the platform's command-line parser
// (CommandLineToArgvW and the C runtime's) reads it back as exactly that
// one argument, whatever it holds: a double quote inside is escaped with a
// backslash, and backslashes before a double quote, or before the closing
// one (a path ending in "\\"), are doubled.
std::wstring quoteCommandLineArgument(const std::wstring& argument);

} // namespace tz2
