/*
 * Tests tz2::Lang, which loads lines of tab-separated cells and looks texts up by key and column
 * within the selected group. The fixture writes one small file before each test, which then loads
 * it or a path that does not exist. A lookup that finds nothing gives one of two placeholder
 * texts, while a missing group and a failed load are reported as assertions, which the tests
 * collect with takeAssertions.
 */
#include "fund/io/file/lang/Lang.h"

#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LangTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::wstring folder = tz2test::makeTempFolder(L"lang");
        m_File = folder + L"/english.txt";
        // Each line holds a group, a key and its texts. The repeated "hello" must lose to the
        // first, and "<endl>" is read as a line break.
        const std::string text = "info\thello\tHello<endl>World<endl>!\tsecond\r\n"
                                 "info\tonly\r\n"
                                 "info\thello\tDuplicate\r\n"
                                 "\r\n"
                                 "menu\topen\tOpen\r\n"
                                 "menu\tclose\tClose\tClose all\textra\r\n"
                                 "other\tsecret\tHidden\r\n";
        ASSERT_TRUE(tz2::writeFile(m_File, text.data(), text.size()));
    }

    std::wstring m_File;
};

TEST_F(LangTest, LooksTextsUpByGroupKeyAndColumn)
{
    tz2::Lang lang;
    ASSERT_TRUE(lang.Load(tz2::Filename(m_File.c_str())));

    struct Case {
        const wchar_t* group;
        const wchar_t* key;
        // Columns 0 and 1 can be asked for: an empty one gives "!langnocell!", while 2 or -1 gives
        // "!langnoentry!", the same as an unknown key.
        int column;
        const wchar_t* expected;
    };
    const std::vector<Case> cases = {
        {L"info", L"hello", 0, L"Hello\nWorld\n!"},
        {L"info", L"hello", 1, L"second"},
        {L"info", L"only", 0, L"!langnocell!"},
        {L"info", L"only", 1, L"!langnocell!"},
        {L"info", L"secret", 0, L"!langnoentry!"},
        {L"info", L"missing", 0, L"!langnoentry!"},
        {L"info", L"hello", 2, L"!langnoentry!"},
        {L"info", L"hello", -1, L"!langnoentry!"},
        {L"menu", L"open", 0, L"Open"},
        {L"menu", L"open", 1, L"!langnocell!"},
        {L"menu", L"close", 1, L"Close all"},
        {L"menu", L"info", 0, L"!langnoentry!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(&c - cases.data()));
        lang.selectGroup(c.group);
        EXPECT_EQ(lang.getText(c.key, c.column), c.expected);
    }
}

TEST_F(LangTest, ResultStaysValidAfterTheNextLookup)
{
    tz2::Lang lang;
    ASSERT_TRUE(lang.Load(tz2::Filename(m_File.c_str())));
    lang.selectGroup(L"menu");
    // Both results are held as references, so a lookup that reused one shared buffer would turn
    // the first text into "Close".
    const std::wstring& first = lang.getText(L"open");
    const std::wstring& second = lang.getText(L"close");
    EXPECT_EQ(first, L"Open");
    EXPECT_EQ(second, L"Close");
}

TEST_F(LangTest, MissingGroupIsReportedAndSelectsNothing)
{
    tz2::Lang lang;
    ASSERT_TRUE(lang.Load(tz2::Filename(m_File.c_str())));
    lang.selectGroup(L"menu");
    // Group names are case-sensitive. The failed selection also drops "menu", so "open" is no
    // longer found.
    lang.selectGroup(L"Menu");
    EXPECT_EQ(tz2test::takeAssertions(), std::vector<std::string>{"Error in Lang::selectGroup. Could not find group."});
    EXPECT_EQ(lang.getText(L"open"), L"!langnoentry!");
}

TEST_F(LangTest, WithoutALanguageFileEveryTextIsThePlaceholder)
{
    tz2::Lang lang;
    lang.selectGroup(L"menu");
    // Selecting a group before a file is loaded is not reported.
    EXPECT_TRUE(tz2test::takeAssertions().empty());
    EXPECT_EQ(lang.getText(L"open"), L"!langnoentry!");

    EXPECT_FALSE(lang.Load(tz2::Filename((m_File + L".missing").c_str())));
    EXPECT_EQ(tz2test::takeAssertions(),
              std::vector<std::string>{"Error in Lang::Load. Initialization of lang module failed."});
    lang.selectGroup(L"menu");
    EXPECT_EQ(lang.getText(L"open"), L"!langnoentry!");
}

} // namespace
