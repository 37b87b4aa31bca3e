// The desktop's settings files in temporary folders: the user's config.ini
// brought up to the installed one, the settings rows, the colours, the icon
// id counter and the add menu's file types.
#include "desktop/base/ColorScheme.h"
#include "desktop/base/DesktopSettings.h"
#include "desktop/base/IconIdCounter.h"
#include "desktop/core/shell/ConfigUpgrade.h"
#include "desktop/core/FileTemplates.h"
#include "desktop/core/ShellDesk.h"
#include "fund/io/file/File.h"
#include "fund/io/file/ini/Ini.h"
#include "support/TarvekFixture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace {

using tz2test::ShellDesk;
using tz2test::TestTarvek;

// ASSERT_TRUE leaves just this helper when the write fails: the failure is recorded, but the
// calling test goes on with its next line.
void writeText(const std::wstring& path, const std::string& text)
{
    ASSERT_TRUE(tz2::writeFile(path, text.data(), text.size()));
}

// An ini object read from the text, through a file as the program reads it.
std::unique_ptr<tz2::Ini> iniFrom(const std::string& text)
{
    const std::wstring path = tz2test::makeTempFolder(L"ini") + L"/file.ini";
    writeText(path, text);
    auto ini = std::make_unique<tz2::Ini>();
    // EXPECT, not ASSERT: the fatal form returns without a value, which does not compile in a
    // function that returns the ini.
    EXPECT_TRUE(ini->load(tz2::Filename(path.c_str())));
    return ini;
}

// Reads one value and never fails: a missing group or key comes back as a marker text. An existing
// key with nothing after the = gives an empty string instead, so a check against L"" also proves
// that the key is there.
std::wstring value(tz2::Ini& ini, const wchar_t* group, const wchar_t* key)
{
    const tz2::IniGroup* found = ini.findGroup(group);
    if (!found) return L"<no group>";
    const tz2::IniEntry* entry = found->findEntry(key);
    return entry ? entry->getValue() : L"<no key>";
}

// Gives each test the user's and the installed folder with none of the three settings files in
// them. A test writes just the files it needs, so a file it leaves out is truly missing.
class SettingsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        tz2test::initTestLogger();
        const tz2test::ProgramFolders& folders = tz2test::programFolders();
        m_User = folders.user;
        m_Installed = folders.installed;
        // The folders outlive a single test, so a file left by an earlier one would be read by the
        // next. The names are appended directly, which needs both paths to end in a separator.
        for (const wchar_t* name : {L"config.ini", L"configaddfiles.ini", L"nexticonid.txt"}) {
            tz2::deleteFile(m_User + name);
            tz2::deleteFile(m_Installed + name);
        }
    }

    std::wstring m_User;
    std::wstring m_Installed;
};

// Nine keys: four in [graphics] and five in [update], three of those with an empty value. The
// count expected from addMissingKeys rests on these numbers, so a key added here changes it.
const char kInstalledConfig[] = "[graphics]\r\nlanguage=english\r\nshowhelp=0\r\nshowext=0\r\ncolormenur=178\r\n"
                                "[update]\r\ncheckatstartup=1\r\nserver=\r\nport=80\r\nhost=\r\ndownloadbase=\r\n";

TEST_F(SettingsFiles, UserCopyGainsTheInstalledKeysItLacksAndKeepsItsValues)
{
    auto user = iniFrom("[graphics]\r\nlanguage=deutsch\r\nshowhelp=1\r\ncustom=kept\r\n");
    auto installed = iniFrom(kInstalledConfig);
    // The user has language and showhelp of the installed nine, so 9 - 2 = 7 are added: showext,
    // colormenur and the five of [update]. The user's own key custom does not count.
    EXPECT_EQ(addMissingKeys(*user, *installed), 7);
    EXPECT_EQ(value(*user, L"graphics", L"language"), L"deutsch");
    EXPECT_EQ(value(*user, L"graphics", L"showhelp"), L"1");
    EXPECT_EQ(value(*user, L"graphics", L"custom"), L"kept");
    EXPECT_EQ(value(*user, L"graphics", L"showext"), L"0");
    EXPECT_EQ(value(*user, L"update", L"checkatstartup"), L"1");
    EXPECT_EQ(value(*user, L"update", L"port"), L"80");
    // The missing group is created once for its five keys and goes behind the user's own group.
    ASSERT_EQ(user->getGroups().size(), 2u);
    EXPECT_EQ(user->getGroups()[1]->getName(), L"update");
    EXPECT_EQ(addMissingKeys(*user, *installed), 0) << "a second pass adds nothing";

    // Through the shell part: the upgraded copy is saved as the user's file
    // and reads back with every key.
    writeText(m_Installed + L"config.ini", kInstalledConfig);
    writeText(m_User + L"config.ini", "[graphics]\r\nlanguage=deutsch\r\n");
    ShellDesk desk;
    ASSERT_TRUE(desk.config.load(tz2::Filename((m_User + L"config.ini").c_str())));
    // The upgrade works on desk.config, so that has to be loaded first. The result is then read
    // from the disk with a new ini object, which shows that it was saved and not just changed in
    // memory.
    desk.shell.upgradeUserConfig();
    tz2::Ini saved;
    ASSERT_TRUE(saved.load(tz2::Filename((m_User + L"config.ini").c_str())));
    EXPECT_EQ(value(saved, L"graphics", L"language"), L"deutsch");
    // An empty installed value is copied as well: the answer is an empty text, not the marker for
    // a missing key.
    EXPECT_EQ(value(saved, L"update", L"downloadbase"), L"");
    EXPECT_EQ(value(saved, L"graphics", L"colormenur"), L"178");

    // A program-wide copy is the installed one's to keep: nothing is added.
    writeText(m_User + L"config.ini", "[graphics]\r\nlanguage=deutsch\r\n");
    ShellDesk programWide(false);
    ASSERT_TRUE(programWide.config.load(tz2::Filename((m_User + L"config.ini").c_str())));
    programWide.shell.upgradeUserConfig();
    // The bytes are compared, so even a rewrite with the same meaning but another layout would be
    // noticed. The line below checks that the copy in memory was left alone too.
    EXPECT_EQ(tz2test::readFileBytes(m_User + L"config.ini"), "[graphics]\r\nlanguage=deutsch\r\n");
    EXPECT_EQ(value(programWide.config, L"update", L"port"), L"<no group>");
}

TEST_F(SettingsFiles, SettingRowsReadAsTheStartUpNeedsThem)
{
    const std::string options = "[options]\r\nmaxhistoryentry=20\r\nmouseopensselection=0\r\n";
    const std::string graphics = "[graphics]\r\nthemedirectory=Dark\r\nshowhelp=1\r\nkeyshortcutoffset=3.5\r\n";
    // Both groups and the key themedirectory are required. Each failing row lacks exactly one of
    // them, so a wrong answer points at the check that broke.
    struct Case {
        const char* name;
        std::string text;
        bool expected;
    } cases[] = {
        {"complete", options + graphics, true},
        {"no [options]", graphics, false},
        {"no [graphics]", options, false},
        {"no themedirectory", options + "[graphics]\r\nshowhelp=1\r\n", false},
    };
    for (const Case& c : cases) {
        auto ini = iniFrom(c.text);
        // A new object per row, so that values read from an earlier row cannot hide a missing one.
        DesktopSettings settings;
        EXPECT_EQ(readDesktopSettings(*ini, settings, nullptr), c.expected) << c.name;
    }
    auto ini = iniFrom(options + graphics);
    DesktopSettings settings;
    ASSERT_TRUE(readDesktopSettings(*ini, settings, nullptr));
    EXPECT_EQ(settings.m_iMaxHistoryEntry, 20);
    EXPECT_FALSE(settings.m_bMouseOpensSelection);
    EXPECT_EQ(settings.m_ThemeDirectory, L"Dark");
    EXPECT_TRUE(settings.m_bShowHelp);
    // 3.5 has an exact binary form, so comparing the floats for equality is sound here.
    EXPECT_EQ(settings.m_fKeyShortcutOffset, 3.5f);
    EXPECT_EQ(settings.m_fMaxRadius, 50.0f) << "a missing key keeps its default";
    // The text has no showext, so this is the default. The storing checks below need the key to be
    // missing.
    EXPECT_FALSE(settings.m_bShowExt);

    // Storing writes an existing key only.
    settings.m_bShowHelp = false;
    // The member now differs from its default, yet the store below must still refuse it, because
    // the file has no showext key to write to.
    settings.m_bShowExt = true;
    EXPECT_TRUE(storeDesktopSetting(*ini, settings, L"showhelp"));
    EXPECT_EQ(value(*ini, L"graphics", L"showhelp"), L"0");
    EXPECT_FALSE(storeDesktopSetting(*ini, settings, L"showext"));
    EXPECT_EQ(value(*ini, L"graphics", L"showext"), L"<no key>");
    // A name that belongs to no setting gives the same false as a known setting whose key the file
    // lacks.
    EXPECT_FALSE(storeDesktopSetting(*ini, settings, L"nosuchsetting"));

    // By the member: the key is the table's.
    settings.m_bShowHelp = true;
    // This form takes a pointer to the member and finds the key name itself, so a caller cannot
    // pair a member with the wrong key. It keeps the rule of the form by name: an absent key is
    // not created.
    EXPECT_TRUE(storeDesktopSetting(*ini, settings, &DesktopSettings::m_bShowHelp));
    EXPECT_EQ(value(*ini, L"graphics", L"showhelp"), L"1");
    EXPECT_FALSE(storeDesktopSetting(*ini, settings, &DesktopSettings::m_bShowExt)) << "the file lacks the key";
    EXPECT_STREQ(desktopSettingKey(&DesktopSettings::m_bBarOpenedAtStartup), L"baropenedatstartup");
    EXPECT_STREQ(desktopSettingKey(&DesktopSettings::m_ThemeDirectory), L"themedirectory");
}

TEST_F(SettingsFiles, ColourKeysReadTheirBytesAndSaveOnlyWhatExists)
{
    // One channel per kind of input: 300 is too large for a byte and becomes 300 - 256 = 44, abc
    // is no number and leaves the default 178, and 7 is taken as it is. For the icon colour just
    // red is given.
    auto ini = iniFrom("[graphics]\r\ncolormenur=300\r\ncolormenug=abc\r\ncolormenub=7\r\ncoloriconr=1\r\n");
    ColorScheme colors;
    ASSERT_TRUE(colors.load(*ini));
    EXPECT_EQ(colors.m_ColorMenu, tz2::ColorRGBAUChar(44, 178, 7, 255))
        << "300 keeps its low byte; abc keeps the default";
    // Defaults apply per channel, not per colour: red comes from the file while green and blue
    // stay at 255.
    EXPECT_EQ(colors.m_ColorIcon, tz2::ColorRGBAUChar(1, 255, 255, 255));
    EXPECT_EQ(colors.m_ColorSel, tz2::ColorRGBAUChar(80, 80, 80, 255));

    auto bare = iniFrom("[graphics]\r\nlanguage=english\r\n");
    ColorScheme defaults;
    ASSERT_TRUE(defaults.load(*bare));
    EXPECT_EQ(defaults.m_ColorBackground, tz2::ColorRGBAUChar(255, 255, 255, 255));
    // Saving with no colour key in the file is still a success. The group keeps its single entry,
    // language, so a user's file is not filled up with defaults.
    ASSERT_TRUE(defaults.save(*bare));
    EXPECT_EQ(bare->findGroup(L"graphics")->getEntries().size(), 1u) << "saving adds no colour key";
    auto noGroup = iniFrom("[options]\r\nx=1\r\n");
    // Without [graphics] the load reports failure, whereas a group that merely lacks the colour
    // keys loads with the defaults.
    EXPECT_FALSE(defaults.load(*noGroup));
}

TEST_F(SettingsFiles, SavedColourSurvivesARestart)
{
    std::string config = "[graphics]\r\nlanguage=english\r\n";
    // Saving writes existing keys only, so the file must hold the three channel keys of each named
    // slot before a colour can survive. A key K gives the lines colorKr=9, colorKg=9 and
    // colorKb=9. Building them from the table covers slots added later.
    for (const ColorSlotRow& row : colorSlotRows()) {
        // Some slots may have no key; they are not stored, and a null pointer must not reach
        // wcslen.
        if (!row.key) continue;
        // Narrows the key one character at a time, which is right for ASCII keys alone.
        const std::string key(row.key, row.key + wcslen(row.key));
        for (const char* channel : {"r", "g", "b"}) config += "color" + key + channel + "=9\r\n";
    }
    writeText(m_User + L"config.ini", config);
    writeText(m_Installed + L"config.ini", "[graphics]\r\ncolorgroupr=11\r\ncolorgroupg=12\r\ncolorgroupb=13\r\n");
    {
        // The first desktop ends with this block, so the second can learn the changed colour from
        // the file alone.
        ShellDesk first;
        ASSERT_TRUE(first.config.load(tz2::Filename((m_User + L"config.ini").c_str())));
        first.shell.loadColors(false);
        EXPECT_EQ(first.colors.m_ColorHIconText, tz2::ColorRGBAUChar(9, 9, 9, 255));
        // The alpha of 99 is chosen to differ from 255, so that the check after the restart can
        // tell a stored alpha from the fixed one.
        first.colors.m_ColorIconOver = tz2::ColorRGBAUChar(1, 2, 3, 99);
        first.shell.saveColors();
    }
    ShellDesk second;
    ASSERT_TRUE(second.config.load(tz2::Filename((m_User + L"config.ini").c_str())));
    second.shell.loadColors(false);
    EXPECT_EQ(second.colors.m_ColorIconOver, tz2::ColorRGBAUChar(1, 2, 3, 255)) << "alpha is not stored";
    EXPECT_EQ(second.colors.m_ColorMenu, tz2::ColorRGBAUChar(9, 9, 9, 255));
    // With true the installed file's colours are laid over the present ones. That file has just
    // the group colour, so the menu colour keeps the 9, 9, 9 read from the user's file.
    second.shell.loadColors(true);
    EXPECT_EQ(second.colors.m_ColorGroup, tz2::ColorRGBAUChar(11, 12, 13, 255));
    EXPECT_EQ(second.colors.m_ColorMenu, tz2::ColorRGBAUChar(9, 9, 9, 255)) << "keys the defaults lack stay";
}

TEST_F(SettingsFiles, IconIdsCountOnFromTheFileAndTheHighestIdSeen)
{
    const std::wstring folder = tz2test::makeTempFolder(L"ids");
    const std::wstring file = folder + L"/nexticonid.txt";
    // The file holds the last id handed out, not the next one: 41 in the file makes 42 the first
    // new id.
    writeText(file, "41");
    IconIdCounter counter;
    counter.setFile(file);
    ASSERT_TRUE(counter.load());
    EXPECT_EQ(counter.allocate(), 42);
    EXPECT_EQ(counter.allocate(), 43);
    // The file is rewritten on allocation, not when the counter goes away, so it already holds the
    // 43 just given out.
    EXPECT_EQ(tz2test::readFileBytes(file), "43");
    // Raising goes upwards only. Were the counter set to 40 here, the ids 41 to 43 would be handed
    // out a second time.
    counter.raise(40);
    EXPECT_EQ(counter.allocate(), 44) << "a lower id seen changes nothing";

    IconIdCounter fresh;
    fresh.setFile(folder + L"/missing.txt");
    // A failed load leaves the counter usable. The highest id seen elsewhere, 57, then takes the
    // place of the file, and the next allocation creates it.
    EXPECT_FALSE(fresh.load());
    fresh.raise(57);
    EXPECT_EQ(fresh.allocate(), 58) << "no file must not restart the ids below those stored";
    EXPECT_EQ(tz2test::readFileBytes(folder + L"/missing.txt"), "58");

    writeText(file, "garbage");
    IconIdCounter unreadable;
    unreadable.setFile(file);
    unreadable.m_iNextIconId = 5;
    EXPECT_FALSE(unreadable.load());
    // The value set before the load must survive a file that holds no number; falling back to zero
    // would repeat ids.
    EXPECT_EQ(unreadable.m_iNextIconId, 5);
}

// Ids never run over: the counter stops at the highest id the layout files
// hold, and from there hands out the lowest id nothing holds, so a note or
// group made then still gets a positive id and the layout can be saved.
TEST_F(SettingsFiles, IdsStayPositiveAtTheTopOfTheRange)
{
    const std::wstring folder = tz2test::makeTempFolder(L"topids");
    IconIdCounter counter;
    counter.setFile(folder + L"/nexticonid.txt");
    // The largest int: one more would overflow, so the raise has to cut the value down to the top
    // id instead of storing it.
    counter.raise(2147483647);
    EXPECT_EQ(counter.m_iNextIconId, kHighestIconId) << "a raise stops at the top";
    const std::vector<int> held = {1, 2, 4};
    auto isTaken = [&](int id) { return std::find(held.begin(), held.end(), id) != held.end(); };
    // The counter is at the top, so the search starts from the bottom: 1 and 2 are held, 3 is
    // free. The counter itself does not move back, as the next line checks.
    EXPECT_EQ(counter.allocate(isTaken), 3);
    EXPECT_EQ(counter.m_iNextIconId, kHighestIconId);
    EXPECT_EQ(counter.allocate(), 0) << "without a way to look, no id at all rather than a wrapped one";

    writeText(folder + L"/nexticonid.txt", "999999998");
    IconIdCounter loaded;
    loaded.setFile(folder + L"/nexticonid.txt");
    ASSERT_TRUE(loaded.load());
    // 999999998 + 1 is the top id itself, which is still handed out in the normal way. The search
    // for a free id starts with the next call.
    EXPECT_EQ(loaded.allocate(isTaken), kHighestIconId);
    // The answer is 3 again because held does not change: the counter relies on the caller's
    // isTaken and does not remember what the search gave out.
    EXPECT_EQ(loaded.allocate(isTaken), 3);
    writeText(folder + L"/nexticonid.txt", "2147483647");
    // 2147483647 fits an int, but its ten digits are refused, so a file cannot lift the counter
    // above the top.
    EXPECT_FALSE(loaded.load()) << "more than nine digits is no id";

    // Through the application: the ids of its icons and groups are taken.
    TestTarvek tarvek;
    tarvek.layout().loadNextIconId();
    tarvek.iconIds().raise(kHighestIconId);
    // Here the layout supplies the look at the ids in use. None is held in this application, so
    // the lowest positive id comes back.
    const int first = tarvek.layout().allocateIconId();
    EXPECT_EQ(first, 1);
}

TEST_F(SettingsFiles, FailedIdWriteKeepsTheOldFile)
{
    // SetUp starts the logger too but drops the path; it is fetched here to read the log at the
    // end.
    const std::wstring log = tz2test::initTestLogger();
    const std::wstring folder = tz2test::makeTempFolder(L"ids");
    const std::wstring file = folder + L"/nexticonid.txt";
    writeText(file, "41");
    // The temporary file the write goes through cannot be made.
    ASSERT_TRUE(CreateDirectoryW((file + L".tmp").c_str(), nullptr));
    IconIdCounter counter;
    counter.setFile(file);
    ASSERT_TRUE(counter.load());
    EXPECT_EQ(counter.allocate(), 42) << "the id is handed out all the same";
    // The old number survives because the new one goes to a .tmp file first. A folder of that name
    // blocks that step, so the real file is never opened for writing.
    EXPECT_EQ(tz2test::readFileBytes(file), "41");
    EXPECT_NE(tz2test::readFileBytes(log).find("Could not write the next icon id 42"), std::string::npos);
}

TEST_F(SettingsFiles, IconIdsThroughTheApplicationLiveInTheUserFolder)
{
    writeText(m_User + L"nexticonid.txt", "7");
    TestTarvek tarvek;
    tarvek.layout().loadNextIconId();
    // The order is that of a start: first the stored number, then the ids found in the layout. The
    // lower 3 must not pull the 7 back, so the next id is 8.
    tarvek.iconIds().raise(3);
    EXPECT_EQ(tarvek.layout().allocateIconId(), 8);
    EXPECT_EQ(tz2test::readFileBytes(m_User + L"nexticonid.txt"), "8");
}

// Runs addFileTemplate over ini texts and extensions. A slot counts as used when either half of
// its pair is there: a lone file0 sends the new pair to 1, and with 0 and 2 taken it fills the gap
// at 1. Refused extensions are those that could leave the folder, break a file name or start a new
// line in the ini, such as a file9=x of its own.
TEST_F(SettingsFiles, FileTypesGoToTheLowestFreeIndex)
{
    struct Case {
        const char* name;
        std::string file;
        const wchar_t* extension;
        bool added;
        // Read for added rows alone; the refused ones carry a 0 that nothing looks at.
        int index; // where the pair must land
    } cases[] = {
        {"pairs 0 and 1", "[addfiles]\r\nfile0=Text\r\nfileext0=txt\r\nfile1=Ini\r\nfileext1=ini\r\n", L"md", true, 2},
        {"a half pair", "[addfiles]\r\nfile0=Text\r\n", L"md", true, 1},
        {"a gap", "[addfiles]\r\nfile0=A\r\nfileext0=a\r\nfile2=C\r\nfileext2=c\r\n", L"md", true, 1},
        {"no group", "[other]\r\nx=1\r\n", L"md", true, 0},
        {"no extension", "[addfiles]\r\n", L"", false, 0},
        {"a separator", "[addfiles]\r\n", L"a/b", false, 0},
        {"a backslash", "[addfiles]\r\n", L"..\\x", false, 0},
        {"two dots", "[addfiles]\r\n", L"x..y", false, 0},
        {"a drive colon", "[addfiles]\r\n", L"c:", false, 0},
        {"a wildcard", "[addfiles]\r\n", L"t*t", false, 0},
        {"a line break", "[addfiles]\r\n", L"txt\nfile9=x", false, 0},
        // A file named with these would lose the end, the list the start.
        {"a trailing dot", "[addfiles]\r\n", L"txt.", false, 0},
        {"a trailing blank", "[addfiles]\r\n", L"txt ", false, 0},
        {"a leading blank", "[addfiles]\r\n", L" txt", false, 0},
        {"a leading =", "[addfiles]\r\n", L"=txt", false, 0},
        {"an = inside", "[addfiles]\r\n", L"a=b", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto ini = iniFrom(c.file);
        const tz2::IniGroup* before = ini->findGroup(L"addfiles");
        // Counted before the call, since the group is changed in place. A missing group counts as
        // no entries.
        const size_t entries = before ? before->getEntries().size() : 0;
        EXPECT_EQ(addFileTemplate(*ini, L"Markdown", c.extension), c.added);
        if (c.added) {
            EXPECT_EQ(value(*ini, L"addfiles", (L"file" + std::to_wstring(c.index)).c_str()), L"Markdown");
            EXPECT_EQ(value(*ini, L"addfiles", (L"fileext" + std::to_wstring(c.index)).c_str()), c.extension);
        } else {
            const tz2::IniGroup* after = ini->findGroup(L"addfiles");
            EXPECT_EQ(after ? after->getEntries().size() : 0, entries) << "nothing added";
        }
    }
    auto half = iniFrom("[addfiles]\r\nfile0=Text\r\n");
    addFileTemplate(*half, L"Markdown", L"md");
    EXPECT_EQ(value(*half, L"addfiles", L"file0"), L"Text");
    // Had the new extension gone to fileext0, the menu would offer Text with the extension md.
    EXPECT_EQ(value(*half, L"addfiles", L"fileext0"), L"<no key>") << "the old half is not paired with the new one";
    EXPECT_FALSE(isAcceptableFileTemplate(L"", L"txt"));
    EXPECT_FALSE(isAcceptableFileTemplate(L"two\r\nlines", L"txt"));
    // The list would read " .." back as "..", "=Text" as "Text".
    EXPECT_FALSE(isAcceptableFileTemplate(L" ..", L"txt"));
    EXPECT_FALSE(isAcceptableFileTemplate(L"=Text", L"txt"));
    // A = behind the first character and a blank at the end are fine in a name, while an extension
    // may not end in a blank.
    EXPECT_TRUE(isAcceptableFileTemplate(L"Text = plain ", L"txt"));

    // Fills every slot from 0 to kFileTemplateSlots - 1 with a whole pair, so that no gap is left
    // for the new one.
    std::string full = "[addfiles]\r\n";
    for (int i = 0; i < kFileTemplateSlots; ++i)
        full += "file" + std::to_string(i) + "=T\r\nfileext" + std::to_string(i) + "=t\r\n";
    auto taken = iniFrom(full);
    EXPECT_FALSE(addFileTemplate(*taken, L"Markdown", L"md")) << "a pair past the menu's 50 would never show";
}

TEST_F(SettingsFiles, AddingAFileTypeWritesTheUserCopyAndReopensTheMenu)
{
    TestTarvek tarvek;
    int reopened = 0;
    // Stands in for reopening the menu and counts the calls, so the test can tell which additions
    // lead to it.
    tarvek.reopenAddMenu() = [&] {
        ++reopened;
        return true;
    };
    EXPECT_FALSE(tarvek.menuRows().addNewFileTemplate(L"Text", L"txt")) << "neither file";
    EXPECT_FALSE(tz2::fileExists(m_User + L"configaddfiles.ini"));

    const std::string installed = "[addfiles]\r\nfile0=Text\r\nfileext0=txt\r\n";
    writeText(m_Installed + L"configaddfiles.ini", installed);
    // The user has no copy yet, so the installed list is the starting point, and the result is
    // saved in the user's folder: pair 0 from the installed file, pair 1 new.
    EXPECT_TRUE(tarvek.menuRows().addNewFileTemplate(L"Markdown", L"md"));
    EXPECT_EQ(tz2test::readFileBytes(m_Installed + L"configaddfiles.ini"), installed) << "the installed file stays";
    tz2::Ini user;
    ASSERT_TRUE(user.load(tz2::Filename((m_User + L"configaddfiles.ini").c_str())));
    EXPECT_EQ(value(user, L"addfiles", L"file1"), L"Markdown");
    EXPECT_EQ(value(user, L"addfiles", L"fileext0"), L"txt");

    EXPECT_TRUE(tarvek.menuRows().addNewFileTemplate(L"Csv", L"csv")) << "the user copy is read from now on";
    ASSERT_TRUE(user.load(tz2::Filename((m_User + L"configaddfiles.ini").c_str())));
    // Index 2 shows which file was read: the installed list has one pair and would have given
    // index 1, losing Markdown.
    EXPECT_EQ(value(user, L"addfiles", L"file2"), L"Csv");
    EXPECT_FALSE(tarvek.menuRows().addNewFileTemplate(L"Bad", L"../x"));
    // Of the four calls two succeeded. The one without a list and the one with a bad extension
    // must not reopen the menu.
    EXPECT_EQ(reopened, 2);
}

// The font dialog's answer, chosen by the test.
const wchar_t* g_ChosenFace = L"Courier New";
// A negative height asks Windows for the character height, a positive one for the cell height. The
// sign must therefore survive into the ini file.
int g_ChosenHeight = -13;

// Clears the whole description first, so nothing of the old font shines through. lstrcpyW does not
// check the length: g_ChosenFace may have at most 31 characters, as lfFaceName holds 32 with the
// end.
bool chooseTestFont(HWND, LOGFONTW& font, COLORREF&)
{
    font = {};
    font.lfHeight = g_ChosenHeight;
    lstrcpyW(font.lfFaceName, g_ChosenFace);
    return true;
}

// False means the user left the dialog without choosing; font and colour stay untouched.
bool cancelFontDialog(HWND, LOGFONTW&, COLORREF&) { return false; }

TEST_F(SettingsFiles, ChosenFontReplacesTheOldOneAndIsSaved)
{
    writeText(m_User + L"config.ini", "[graphics]\r\nfont=Arial\r\nfontheight=10\r\n");
    ShellDesk desk;
    ASSERT_TRUE(desk.config.load(tz2::Filename((m_User + L"config.ini").c_str())));
    desk.shell.createLabelFont(L"Arial", 10);
    // Kept for comparison only. The shell owns the font and deletes it when another takes its
    // place.
    HFONT first = desk.shell.labelFont().get();
    ASSERT_NE(first, nullptr);

    desk.shell.setFontChooser(&cancelFontDialog);
    desk.shell.chooseFont();
    EXPECT_EQ(desk.shell.labelFont().get(), first) << "cancel changes nothing";

    desk.shell.setFontChooser(&chooseTestFont);
    desk.shell.chooseFont();
    HFONT second = desk.shell.labelFont().get();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // GetObjectType gives 0 for a handle that no longer names a GDI object. Without the deletion
    // each choice would leave a font behind.
    EXPECT_EQ(GetObjectType(first), 0u) << "the replaced font is deleted";
    EXPECT_EQ(desk.shell.labelFont().m_FontName, L"Courier New");
    EXPECT_EQ(desk.shell.labelFont().m_iFontHeight, -13);
    tz2::Ini saved;
    ASSERT_TRUE(saved.load(tz2::Filename((m_User + L"config.ini").c_str())));
    EXPECT_EQ(value(saved, L"graphics", L"font"), L"Courier New");
    EXPECT_EQ(value(saved, L"graphics", L"fontheight"), L"-13");

    // A face longer than the description holds is cut to fit.
    desk.shell.createLabelFont(std::wstring(40, L'x'), 12);
    // Making a font directly also deletes the one before, not just choosing one in the dialog.
    EXPECT_EQ(GetObjectType(second), 0u);
    LOGFONTW made = {};
    ASSERT_NE(GetObjectW(desk.shell.labelFont().get(), sizeof(made), &made), 0);
    // lfFaceName has room for 32 characters, so of the 40 given 31 remain and the last place holds
    // the terminating zero.
    EXPECT_EQ(std::wstring(made.lfFaceName), std::wstring(31, L'x'));
}

} // namespace
