/*
 * Judges the logger by the bytes it leaves in a real file and by the message boxes and assertions
 * that the test support code records. The usual path is init on a fresh Logger, then chained
 * writes closed by endLine, then a comparison of the file with its dated header cut off. Writing
 * needs a successful init first, and the indent level and any open line carry over from one call
 * to the next.
 */
#include "fund/io/file/logger/Logger.h"

#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

namespace {

class LoggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folder = tz2test::makeTempFolder(L"logger");
        m_Path = m_Folder + L"/logger.log";
    }

    // The file without its two header lines, which must read
    // "Log on <asctime text>" and be followed by an empty line.
    std::string body() const
    {
        const std::string all = tz2test::readFileBytes(m_Path);
        static const std::regex header("Log on [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] "
                                       "[0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\r\n\r\n");
        std::smatch match;
        // match_continuous pins the match to the first byte, so stray text ahead of the header is
        // a bad header too. Returning the whole file lets the failed comparison show it.
        if (!std::regex_search(all, match, header, std::regex_constants::match_continuous))
            return "<bad header> " + all;
        return all.substr(static_cast<size_t>(match.length(0)));
    }

    std::wstring m_Folder;
    std::wstring m_Path;
};

TEST_F(LoggerTest, WritesTheLayoutByteForByte)
{
    // Gives init an existing file to replace: the empty body below shows that the old text is
    // gone.
    ASSERT_TRUE(tz2::writeFile(m_Path, "old contents\r\n", 14));
    tz2::Logger log;
    ASSERT_TRUE(log.init(tz2::Filename(m_Path.c_str())));
    EXPECT_EQ(body(), "");

    log.write("Init application.").endLine();
    log.indent().write("Init ").write("language module.").endLine();
    log.indent().write("level ").write(2ul).endLine();
    // No endLine here, so the next write goes on with the same line and gets no second dash or
    // indent.
    log.unindent().write("begun, ");
    log.write("continued").endLine();
    // The level is 1 here, so the second unindent has nothing left to take away and the line must
    // simply come out without indent. The line feed inside the text becomes CR LF, and what
    // follows it gets no dash.
    log.unindent().unindent().write("two\nlines").endLine();
    log.endLine();
    log.write(4294967295ul).endLine();

    EXPECT_EQ(body(), "- Init application.\r\n"
                      "   - Init language module.\r\n"
                      "      - level 2\r\n"
                      "   - begun, continued\r\n"
                      "- two\r\nlines\r\n"
                      "\r\n"
                      "- 4294967295\r\n");
}

TEST_F(LoggerTest, MessageBoxModeShowsOneLineInOneBox)
{
    tz2::Logger log;
    ASSERT_TRUE(log.init(tz2::Filename(m_Path.c_str())));
    log.indent();
    log.beginMessageBox(L"Error!").write("Initialization failed! ").write(7ul);
    // Nothing is shown until endLine, which puts both writes into one box.
    EXPECT_TRUE(tz2test::takeMessageBoxes().empty());
    log.endLine();

    const auto boxes = tz2test::takeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Error!");
    EXPECT_EQ(boxes[0].text, L"Initialization failed! 7");
    EXPECT_EQ(boxes[0].type, 16);

    log.write("file only").endLine();
    EXPECT_TRUE(tz2test::takeMessageBoxes().empty());
    EXPECT_EQ(body(), "   - Initialization failed! 7\r\n   - file only\r\n");
}

TEST_F(LoggerTest, DisabledLoggerDoesNothing)
{
    tz2::Logger log;
    log.setEnabled(false);
    EXPECT_FALSE(log.isEnabled());
    // A disabled logger answers true from init without touching the disk.
    EXPECT_TRUE(log.init(tz2::Filename(m_Path.c_str())));
    EXPECT_FALSE(tz2::pathExists(m_Path));
    log.beginMessageBox(L"Error!").write("text").write(1ul).endLine();
    EXPECT_TRUE(tz2test::takeMessageBoxes().empty());
    EXPECT_TRUE(tz2test::takeAssertions().empty());

    log.setEnabled(true);
    ASSERT_TRUE(log.init(tz2::Filename(m_Path.c_str())));
    log.setEnabled(false);
    log.write("hidden").endLine();
    log.setEnabled(true);
    log.write("shown").endLine();
    EXPECT_EQ(body(), "- shown\r\n");
}

TEST_F(LoggerTest, WritingWithoutInitIsReported)
{
    tz2::Logger log;
    log.write("early").endLine();
    const auto texts = tz2test::takeAssertions();
    // write and endLine are two calls without an init, and two reports are expected.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Please init logger before you use it!");
    EXPECT_FALSE(tz2::pathExists(m_Path));
}

TEST_F(LoggerTest, InitFailsWhenTheFileCannotBeCreated)
{
    // The first path lacks its parent folder, which init must not create; the second names a
    // folder, which cannot be opened as a file.
    for (const std::wstring& path : {m_Folder + L"/missing/logger.log", m_Folder}) {
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        tz2::Logger log;
        EXPECT_FALSE(log.init(tz2::Filename(path.c_str())));
        log.write("lost").endLine();
        EXPECT_TRUE(tz2test::tookAssertionContaining("Please init logger"));
    }
    EXPECT_FALSE(tz2::pathExists(m_Folder + L"/missing"));
}

// Worker threads write whole lines beside the main thread: every line
// arrives whole, with the indent it was written at.
TEST_F(LoggerTest, LinesFromSeveralThreadsArriveWhole)
{
    tz2::Logger log;
    ASSERT_TRUE(log.init(tz2::Filename(m_Path.c_str())));
    // Set before the threads start and not changed after, so every line is due the same three
    // spaces.
    log.indent();
    const int perThread = 200;
    auto writer = [&](char tag) {
        for (int i = 0; i < perThread; ++i) log.writeLine(std::string(20, tag));
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    writer('c');
    a.join();
    b.join();
    std::istringstream lines(body());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        // Three spaces, a dash and a space, 20 letters and the CR that getline leaves make 26.
        ASSERT_EQ(line.size(), 26u) << line;
        EXPECT_EQ(line.substr(0, 5), "   - ") << line;
        EXPECT_EQ(line.substr(5, 20), std::string(20, line[5])) << line;
    }
    EXPECT_EQ(count, 3 * perThread);
}

} // namespace
