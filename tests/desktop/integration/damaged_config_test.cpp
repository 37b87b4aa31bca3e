// The real program under Wine, beside the shell stand-in, started with a
// damaged per-user config.ini (cut, random bytes, a group the start reads
// missing, far too large): the start goes on with the installed settings,
// sets the damaged file aside as config.ini.damaged, says so on the screen
// and in the log, and leaves a whole config.ini that the next start reads
// without a word.
#include "desktop/integration/RunningDesktop.h"

#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/ini/Ini.h"
#include "fund/scalartypes/string/StringConversion.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using tz2test::Deadline;
using tz2test::DesktopFolders;
using tz2test::RunningDesktop;
using tz2test::ShellStandIn;
using tz2test::showsCentredMessage;
using tz2test::waitUntil;

constexpr uint64_t kHugeBytes = 200ull * 1024 * 1024;

std::wstring installedConfig() { return tz2test::windowsPathOf("ORVIDE_BIN_DIR") + L"/data/config/config.ini"; }

// Every key of an ini file as "group/key=value", in file order; empty when
// the file cannot be read.
std::vector<std::string> entriesOf(const std::wstring& file)
{
    tz2::Ini ini;
    std::vector<std::string> entries;
    if (!ini.load(tz2::Filename(file.c_str()))) return entries;
    for (const tz2::IniGroup* group : ini.getGroups())
        for (const tz2::IniEntry* entry : group->getEntries())
            entries.push_back(tz2::toNarrow(group->getName() + L"/" + entry->getKey() + L"=" + entry->getValue()));
    return entries;
}

// The installed settings as the program saves a user's copy (UTF-16).
std::string savedInstalledConfig(const std::wstring& work)
{
    tz2::Ini ini;
    const std::wstring saved = work + L"/saved.ini";
    if (!ini.load(tz2::Filename(installedConfig().c_str())) || !ini.save(tz2::Filename(saved.c_str()))) return "";
    return tz2test::readFileBytes(saved);
}

// A file of `bytes` bytes that holds nothing but its length (sparse on the
// host's disk, so that making it costs no time).
bool writeLongFile(const std::wstring& path, uint64_t bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER end;
    end.QuadPart = LONGLONG(bytes);
    const bool made = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    CloseHandle(file);
    return made;
}

uint64_t sizeOf(const std::wstring& path)
{
    tz2::FileInformation information;
    return tz2::getFileInformation(path, information) ? information.size : 0;
}

TEST(DamagedConfig, EachDamagedCopyIsSetAsideAndTheStartGoesOnWithTheInstalledOne)
{
    const std::vector<std::string> installed = entriesOf(installedConfig());
    ASSERT_FALSE(installed.empty());
    struct Case {
        const char* name;
        const wchar_t* tag;
        const char* logged;
        // Writes the damaged copy and its bytes into `written` (none for the
        // huge one); false when it could not.
        std::function<bool(const std::wstring& file, const std::wstring& work, std::string& written)> write;
    } cases[] = {
        {"cut to half its size", L"configcut", "lacks settings the start needs",
         [](const std::wstring& file, const std::wstring& work, std::string& written) {
             const std::string whole = savedInstalledConfig(work);
             written = whole.substr(0, whole.size() / 2);
             return !whole.empty() && tz2::writeFile(file, written.data(), written.size());
         }},
        {"random bytes", L"configgarbage", "lacks settings the start needs",
         [](const std::wstring& file, const std::wstring&, std::string& written) {
             std::mt19937 random(52);
             written.assign(4096, '\0');
             for (char& byte : written) byte = char(random() & 0xFF);
             return tz2::writeFile(file, written.data(), written.size());
         }},
        {"no [renderer] group", L"configgroup", "lacks settings the start needs",
         [](const std::wstring& file, const std::wstring&, std::string& written) {
             written = tz2test::readFileBytes(installedConfig());
             const size_t from = written.find("[renderer]"), to = written.find("[update]");
             if (from == std::string::npos || to == std::string::npos || to < from) return false;
             written.erase(from, to - from);
             return tz2::writeFile(file, written.data(), written.size());
         }},
        {"200 MB", L"confighuge", "is 209715200 bytes long",
         [](const std::wstring& file, const std::wstring&, std::string&) { return writeLongFile(file, kHugeBytes); }},
    };
    bool nextStartTried = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Deadline deadline;
        const DesktopFolders folders(c.tag);
        ASSERT_TRUE(folders.fillDesktop());
        const std::wstring config = folders.user + L"/config/config.ini";
        const std::wstring aside = config + L".damaged";
        ASSERT_TRUE(tz2::createDirectory(folders.user + L"/config", true));
        std::string written;
        ASSERT_TRUE(c.write(config, folders.work, written));

        ShellStandIn shell(folders.work, L"bottom");
        ASSERT_TRUE(shell.waitUntilReady(deadline));
        {
            RunningDesktop orvide(folders, deadline);
            ASSERT_TRUE(orvide.waitUntilStarted());
            EXPECT_TRUE(waitUntil(
                deadline, "the notice on the screen", [&] { return showsCentredMessage(orvide.screenshot()); },
                [&] { return orvide.seen(); }));
            const std::string log = folders.log();
            EXPECT_NE(log.find("The user's config.ini " + std::string(c.logged)), std::string::npos) << log;
            EXPECT_NE(log.find("set aside as config.ini.damaged"), std::string::npos) << log;
            if (written.empty()) {
                EXPECT_EQ(sizeOf(aside), kHugeBytes);
            } else {
                EXPECT_EQ(tz2test::readFileBytes(aside), written) << "the damaged file is kept as it was";
            }
            EXPECT_EQ(entriesOf(config), installed) << "a whole copy of the installed settings";
            EXPECT_TRUE(orvide.close());
        }
        // The next start reads that copy without a word (each start begins
        // the log anew); once, for the first kind.
        if (!nextStartTried) {
            nextStartTried = true;
            RunningDesktop orvide(folders, deadline);
            ASSERT_TRUE(orvide.waitUntilStarted());
            ASSERT_TRUE(orvide.waitUntilStill());
            EXPECT_FALSE(showsCentredMessage(orvide.screenshot()));
            const std::string log = folders.log();
            EXPECT_EQ(log.find("config.ini.damaged"), std::string::npos) << log;
            EXPECT_EQ(log.find("The user's config.ini"), std::string::npos) << log;
            EXPECT_EQ(tz2test::readFileBytes(aside), written);
            EXPECT_EQ(entriesOf(config), installed);
            EXPECT_TRUE(orvide.close());
        }
        EXPECT_TRUE(shell.stop(deadline));
        DeleteFileW(aside.c_str());
    }
}

} // namespace
