// Start-up of the application base: config.ini with its per-user copy (a
// damaged copy set aside), logger and language, each failure with its own
// box.
//
// The directory manager is global and keeps its first registrations, so this
// executable registers the named folders once, inside a temporary folder of
// its own, before any init runs (init then finds the manager initialized).
#include "app/Application.h"
#include "app/DirectoryManager.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/ini/Ini.h"
#include "fund/io/file/logger/Logger.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// The settings the installed file starts each test with. The user copies written by the tests say
// showwincursor=false, so reading true shows that the installed file was used, and
// soundbackgroundvolume shows that groups other than graphics were copied too.
const char kInstalledConfig[] =
    "[graphics]\r\nlanguage=testlang\r\nshowwincursor=true\r\n\r\n[sound]\r\nsoundbackgroundvolume=0.5\r\n";
// The file is named after the language value of the config, testlang plus .txt. Deleting it is
// enough to make the language step of init fail.
const char kLanguageFile[] = "info\thello\tHello\n";

// Absolute paths with forward slashes and no trailing slash, so the tests append file names
// beginning with a slash.
struct Folders {
    std::wstring root;
    std::wstring installedConfig; // data/config
    std::wstring userConfig;      // user/config
    std::wstring lang;
    std::wstring logger;
};

// The paths shared by the tests of this executable. The first call also registers them with the
// global directory manager, so it has to come before an init; the fixture's SetUp sees to that.
const Folders& folders()
{
    // A function-local static runs its initialiser a single time, which is needed here because a
    // second registration of the same name would be refused.
    static const Folders f = [] {
        Folders out;
        wchar_t temp[MAX_PATH + 1] = {};
        GetTempPathW(MAX_PATH, temp);
        // GetTempPathW ends its result with a backslash, so the folder name follows without a
        // separator. The process id keeps runs going on at the same time out of each other's
        // files.
        out.root = std::wstring(temp) + L"orvide-app-" + std::to_wstring(GetCurrentProcessId());
        // Done before the other paths are built from root, so that they all inherit the forward
        // slashes.
        tz2::toForwardSlashes(out.root);
        out.installedConfig = out.root + L"/data/config";
        out.userConfig = out.root + L"/user/config";
        out.lang = out.root + L"/data/lang";
        out.logger = out.root + L"/user/logger";
        tz2::DirectoryManager& dirs = tz2::getDirectoryManager();
        dirs.addDirectory("data", out.root + L"/data");
        dirs.addDirectory("lang", out.lang);
        dirs.addDirectory("configdata", out.installedConfig);
        dirs.addDirectory("appdata", out.root + L"/user");
        dirs.addDirectory("logger", out.logger);
        dirs.addDirectory("configappdata", out.userConfig);
        dirs.setInitialized(true);
        return out;
    }();
    return f;
}

// Writes the text as raw bytes, creating missing folders first and replacing an existing file. The
// ASSERT macros need a function returning void and leave just this helper: after a failure here
// the calling test is marked failed but runs on.
void writeText(const std::wstring& path, const std::string& text)
{
    std::wstring folder;
    tz2::getDirectoryPart(folder, path);
    tz2::createDirectory(folder, true);
    if (text.empty()) {
        // writeFile refuses 0 bytes; create the empty file by hand.
        HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        CloseHandle(h);
        return;
    }
    ASSERT_TRUE(tz2::writeFile(path, text.data(), text.size()));
}

// Gives the tests a constructor without arguments and a way to the protected config that init
// loaded.
class TestApplication : public tz2::Application {
public:
    TestApplication(bool perUser = true)
        : Application(tz2::CommandLine(L"prog"), tz2::Product(L"Maker", L"Product", 1, 0), perUser)
    {}
    // Selects the group before the lookup, since keys are looked up in the selected group. The
    // application's config is left with graphics selected.
    std::wstring graphicsValue(const std::wstring& key)
    {
        std::wstring value;
        m_Config.selectGroup(L"graphics");
        m_Config.getString(value, key);
        return value;
    }
};

class ApplicationTest : public ::testing::Test {
protected:
    // Puts the disk back to the state of a first run: no user copy, and fresh installed and
    // language files. The folders outlive a single test, so without this the copy made by one test
    // would decide the next. A config.ini.damaged is not removed here; the test that causes one
    // deletes it itself.
    void SetUp() override
    {
        const Folders& f = folders();
        for (const std::wstring& file :
             {f.userConfig + L"/config.ini", f.installedConfig + L"/config.ini", f.lang + L"/testlang.txt"})
            tz2::deleteFile(file);
        writeText(f.installedConfig + L"/config.ini", kInstalledConfig);
        writeText(f.lang + L"/testlang.txt", kLanguageFile);
    }
};

TEST_F(ApplicationTest, FirstRunCopiesInstalledConfigAndLaterRunsReadTheCopy)
{
    const Folders& f = folders();
    {
        // The scope ends the first application before the second is built, since there is one base
        // application at a time, as on a real restart.
        TestApplication first;
        ASSERT_TRUE(first.init());
        EXPECT_TRUE(first.isInitialized());
        EXPECT_EQ(first.graphicsValue(L"language"), L"testlang");
        EXPECT_EQ(first.getLanguageName(), L"testlang") << "the language this run shows";
    }
    // The test wrote no user copy, so this one was made by init.
    ASSERT_TRUE(tz2::fileExists(f.userConfig + L"/config.ini"));

    // The user's copy now decides, whatever the installed file says.
    writeText(f.userConfig + L"/config.ini", "[graphics]\r\nlanguage=testlang\r\nshowwincursor=false\r\n");
    // There is no language file called none, so the second init would fail if it still read the
    // installed file.
    writeText(f.installedConfig + L"/config.ini", "[graphics]\r\nlanguage=none\r\n");
    TestApplication second;
    ASSERT_TRUE(second.init());
    EXPECT_EQ(second.graphicsValue(L"showwincursor"), L"false");
}

TEST_F(ApplicationTest, EmptyUserCopyFallsBackToInstalledFileAndIsReplaced)
{
    const Folders& f = folders();
    // The file exists but holds nothing, so a mere check for existence would wrongly choose it
    // over the installed one.
    writeText(f.userConfig + L"/config.ini", "");
    TestApplication app;
    ASSERT_TRUE(app.init());
    EXPECT_EQ(app.graphicsValue(L"showwincursor"), L"true");

    // Reads the file from disk with an Ini of its own, because the application's config would look
    // right even if the copy had not been saved. The value 0.5 comes from the installed text
    // alone.
    tz2::Ini copy;
    ASSERT_TRUE(copy.load(tz2::Filename((f.userConfig + L"/config.ini").c_str())));
    copy.selectGroup(L"sound");
    std::wstring volume;
    EXPECT_TRUE(copy.getString(volume, L"soundbackgroundvolume"));
    EXPECT_EQ(volume, L"0.5");
}

TEST_F(ApplicationTest, DamagedUserCopyIsSetAsideAndTheInstalledFileTakesItsPlace)
{
    const Folders& f = folders();
    const std::wstring user = f.userConfig + L"/config.ini", aside = user + L".damaged";
    // Begins with the same settings as the intact case, so its size is the one thing that can
    // condemn it. With 52 bytes of settings and 1048576 spaces the log has to name 1048628 bytes.
    const std::string huge =
        "[graphics]\r\nlanguage=testlang\r\nshowwincursor=false\r\n" + std::string(1024 * 1024, ' ');
    // Each text that could be read says showwincursor=false or leaves the key out, while the
    // installed file says true; the value seen after init therefore tells which file won. The
    // logged part is the reason expected in the log and stays empty for the intact case.
    struct Case {
        const char* name;
        std::string text;
        bool damaged;
        std::string logged;
    } cases[] = {
        {"whole: kept", "[graphics]\r\nlanguage=testlang\r\nshowwincursor=false\r\n", false, ""},
        {"no language key", "[graphics]\r\nshowwincursor=false\r\n", true, "lacks settings the start needs"},
        {"cut inside the language", "[graphics]\r\nlanguage=testl", true, "lacks settings the start needs"},
        {"random bytes", std::string("\x8f\x01=\xfe[\xff\x00\x13]\r\nlanguage", 18), true,
         "lacks settings the start needs"},
        {"larger than a settings file", huge, true, "is " + std::to_string(huge.size()) + " bytes long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case set aside, so a file found below belongs to this case.
        tz2::deleteFile(aside);
        writeText(user, c.text);
        {
            TestApplication app;
            ASSERT_TRUE(app.init());
            EXPECT_EQ(app.isUserConfigSetAside(), c.damaged);
            EXPECT_EQ(app.graphicsValue(L"showwincursor"), c.damaged ? L"true" : L"false");
        }
        // Checks the file on disk apart from the running application: an intact copy must still
        // say false, and a damaged one must have been replaced by the installed settings, which
        // say true.
        tz2::Ini copy;
        ASSERT_TRUE(copy.load(tz2::Filename(user.c_str())));
        copy.selectGroup(L"graphics");
        std::wstring cursor;
        EXPECT_TRUE(copy.getString(cursor, L"showwincursor"));
        EXPECT_EQ(cursor, c.damaged ? L"true" : L"false") << "the installed settings saved in its place";
        const std::string log = tz2test::readFileBytes(f.logger + L"/logger.log");
        if (c.damaged) {
            EXPECT_EQ(tz2test::readFileBytes(aside), c.text) << "kept as it was";
            EXPECT_NE(log.find("The user's config.ini " + c.logged), std::string::npos) << log;
            EXPECT_NE(log.find("set aside as config.ini.damaged"), std::string::npos) << log;
        } else {
            EXPECT_FALSE(tz2::fileExists(aside));
            EXPECT_EQ(log.find("config.ini.damaged"), std::string::npos) << log;
        }
    }
    // SetUp leaves this file alone, so the last case's copy would otherwise remain for later
    // tests.
    tz2::deleteFile(aside);
}

TEST_F(ApplicationTest, StartUpFailuresShowTheirBoxAndStop)
{
    const Folders& f = folders();
    // The first case fails at reading the config, the others at the language step, which has a
    // different caption and text. A missing language file raises an assertion besides the box; a
    // missing key or group shows the box alone.
    struct Case {
        const char* name;
        const char* installedConfig; // null: no config file at all
        bool deleteLanguageFile;
        std::wstring caption;
        std::wstring text;
        bool languageAssertion;
    } cases[] = {
        {"no config anywhere", nullptr, false, L"Initialization failed!", L"Could not read config file!", false},
        {"no language key", "[graphics]\r\nshowwincursor=true\r\n", false, L"Error!",
         L"Initialization failed! Could not initialize language module.", false},
        {"no graphics group", "[sound]\r\nsoundbackgroundvolume=1\r\n", false, L"Error!",
         L"Initialization failed! Could not initialize language module.", false},
        {"language file missing", kInstalledConfig, true, L"Error!",
         L"Initialization failed! Could not initialize language module.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both files go, because a user copy left by an earlier case would be read in place of the
        // installed text under test.
        tz2::deleteFile(f.userConfig + L"/config.ini");
        tz2::deleteFile(f.installedConfig + L"/config.ini");
        if (c.installedConfig) writeText(f.installedConfig + L"/config.ini", c.installedConfig);
        if (c.deleteLanguageFile) tz2::deleteFile(f.lang + L"/testlang.txt");

        TestApplication app;
        EXPECT_FALSE(app.init());
        EXPECT_FALSE(app.isInitialized());
        EXPECT_EQ(app.getLanguageName(), L"") << "no language loaded";
        // Taken in each case and expected to be exactly one box, so a second message about the
        // same failure would fail the test as well. The ASSERT also guards the access to boxes[0].
        const auto boxes = tz2test::takeMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].type, 16);
        EXPECT_EQ(!tz2test::takeAssertions().empty(), c.languageAssertion);
        // Restores the file for the next case, whatever this one deleted; SetUp runs once for the
        // whole loop.
        writeText(f.lang + L"/testlang.txt", kLanguageFile);
        // Balance the indent the failed language step leaves behind.
        tz2::getLogger().unindent();
    }
}

TEST_F(ApplicationTest, LoggerHoldsTheStartUpLinesInOrder)
{
    TestApplication app;
    ASSERT_TRUE(app.init());
    const std::string log = tz2test::readFileBytes(folders().logger + L"/logger.log");
    // Searching backwards from position 0 can match at the very start alone, so this tests a
    // prefix.
    ASSERT_EQ(log.rfind("Log on ", 0), 0u) << log;
    const size_t first = log.find("\r\n- Init application.\r\n");
    // The line breaks around the text pin it to a whole line, and the three extra spaces show that
    // the language step is logged one level below the application's.
    const size_t second = log.find("\r\n   - Init language module.\r\n");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_NE(second, std::string::npos) << log;
    EXPECT_LT(first, second);
}

// Uses no fixture because init is not called, so no config or language file is needed.
TEST(ApplicationLifeCycle, QuitAndRestartClearRunningAndRestartIsRemembered)
{
    TestApplication app;
    EXPECT_EQ(tz2::getBaseApplication(), &app);
    EXPECT_TRUE(app.run());
    EXPECT_TRUE(app.exit());
    app.restart();
    EXPECT_FALSE(app.isRunning());
    EXPECT_TRUE(app.isRestartRequested());
}

TEST(ApplicationLifeCycle, DestroyedApplicationIsNoLongerTheBaseApplication)
{
    {
        // The inner scope runs the destructor before the check, which must have cleared the global
        // pointer rather than leave it dangling.
        TestApplication app;
    }
    EXPECT_EQ(tz2::getBaseApplication(), nullptr);
}

} // namespace
