/*
 * Checks how a Windows command line is split, how one argument is quoted to survive that split,
 * and what a product record answers. Splitting and quoting are tested as a pair: the quoted form
 * is compared with an exact text, then parsed again, alone and in front of another argument. The
 * arguments of the running process are held against CommandLineToArgvW.
 */
#include "fund/version/CommandLine.h"
#include "fund/version/Product.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

TEST(CommandLine, SplitsLikeTheShell)
{
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> arguments;
    };
    // The program name is not counted, so a line with nothing else gives an empty list. A pair of
    // quotes alone is a real, empty argument, and quotes inside a word only protect blanks:
    // say="two words" stays one argument.
    const Case cases[] = {
        {L"", {}},
        {L"orvide.exe", {}},
        {L"\"C:\\Program Files\\Orvide\\orvide.exe\"", {}},
        {L"orvide.exe -a b", {L"-a", L"b"}},
        {L"orvide.exe \"C:\\My Files\\john.doe\\a b.txt\" next", {L"C:\\My Files\\john.doe\\a b.txt", L"next"}},
        {L"orvide.exe \"\" x", {L"", L"x"}},
        {L"orvide.exe say=\"two words\"", {L"say=two words"}},
        {L"orvide.exe \"\\\"quoted\\\"\"", {L"\"quoted\""}},
        {L"orvide.exe   spaced    out  ", {L"spaced", L"out"}},
        {L"orvide.exe Пример 写真.png", {L"Пример", L"写真.png"}},
    };
    for (const auto& c : cases) {
        tz2::CommandLine line(c.text);
        SCOPED_TRACE(std::string(c.text, c.text + wcslen(c.text)));
        EXPECT_EQ(line.getCount(), static_cast<int>(c.arguments.size()));
        EXPECT_EQ(line.getArguments(), c.arguments);
        for (int i = 0; i < line.getCount(); ++i) EXPECT_EQ(line.getArgument(i), c.arguments[size_t(i)]);
        // An index past either end gives empty text, just like an argument that is empty, so only
        // getCount tells the two apart.
        EXPECT_EQ(line.getArgument(line.getCount()), L"");
        EXPECT_EQ(line.getArgument(-1), L"");
    }
}

// A quoted argument splits back as exactly itself, whatever it holds:
// trailing backslashes (a drive root, a folder path), backslashes before a
// double quote, blanks, tabs, nothing at all.
TEST(CommandLine, AQuotedArgumentSplitsBackAsItselfAlone)
{
    struct Row {
        const wchar_t* argument;
        const wchar_t* quoted;
    };
    const Row rows[] = {
        {L"C:\\", L"\"C:\\\\\""},
        {L"C:\\dir\\", L"\"C:\\dir\\\\\""},
        {L"\\\\server\\share\\", L"\"\\\\server\\share\\\\\""},
        {L"C:\\a b\\c.txt", L"\"C:\\a b\\c.txt\""},
        {L"a\"b", L"\"a\\\"b\""},
        {L"a\\\"b", L"\"a\\\\\\\"b\""},
        {L"a\\\\b", L"\"a\\\\b\""},
        {L"", L"\"\""},
        {L"tab\there", L"\"tab\there\""},
        {L"ends\\\\", L"\"ends\\\\\\\\\""},
        {L"Пример 写真.png", L"\"Пример 写真.png\""},
    };
    for (const Row& row : rows) {
        const std::wstring quoted = tz2::quoteCommandLineArgument(row.argument);
        EXPECT_EQ(quoted, row.quoted) << row.argument;
        const tz2::CommandLine line(L"program.exe " + quoted);
        EXPECT_EQ(line.getArguments(), std::vector<std::wstring>{row.argument}) << quoted;
        // With a single backslash left at its end, the closing quote would be taken as text and
        // "next" would be swallowed into the argument.
        const tz2::CommandLine after(L"program.exe " + quoted + L" next");
        EXPECT_EQ(after.getArguments(), (std::vector<std::wstring>{row.argument, L"next"})) << quoted;
    }
}

TEST(CommandLine, OwnProcessArgumentsWithoutTheProgramPath)
{
    // The test runner passes its own options; they arrive without the program.
    tz2::CommandLine own;
    int count = 0;
    LPWSTR* list = CommandLineToArgvW(GetCommandLineW(), &count);
    ASSERT_NE(list, nullptr);
    // The Windows list has the program at index 0, so it is one longer and each argument sits one
    // place later. The loop relies on this count, so a mismatch ends the test here.
    ASSERT_EQ(own.getCount(), count - 1);
    for (int i = 1; i < count; ++i) EXPECT_EQ(own.getArgument(i - 1), list[i]);
    // The list and its strings are one block, so a single call frees both, and only after the last
    // comparison.
    LocalFree(list);

    tz2::CommandLine copy(own);
    EXPECT_EQ(copy.getArguments(), own.getArguments());
}

TEST(Product, NamesOfASetAndAnUnsetRecord)
{
    tz2::Product product(L"Kavio", L"Orvide", 1, 0);
    tz2::Product copy(product);
    EXPECT_EQ(copy.getCompanyName(), L"Kavio");
    EXPECT_EQ(copy.getProductName(), L"Orvide");
    EXPECT_EQ(copy.getMajor(), 1);
    EXPECT_EQ(copy.getMinor(), 0);
    EXPECT_TRUE(copy.isSet());
    EXPECT_TRUE(tz2test::takeAssertions().empty());

    // Each name getter of an unset record returns empty text and also reports an assertion, which
    // is why the report is collected after each call.
    tz2::Product unset;
    EXPECT_EQ(unset.getCompanyName(), L"");
    EXPECT_TRUE(tz2test::tookAssertionContaining("Version not set. Set version!"));
    EXPECT_EQ(unset.getProductName(), L"");
    EXPECT_TRUE(tz2test::tookAssertionContaining("Version not set. Set version!"));
}

} // namespace
