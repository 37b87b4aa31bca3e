// The installed settings and language files against the key manifest
// (data-src/manifest.tsv): every key and text the program reads is there,
// read through the engine's Ini and Lang, with a value of its type; the files
// hold nothing the manifest lacks; every file is in an encoding the readers
// take.
#include "data/InstalledData.h"

#include "fund/io/file/Filename.h"
#include "fund/io/file/ini/Ini.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/io/file/table/Table.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cwchar>
#include <map>
#include <memory>
#include <set>

using datatest::installedData;
using datatest::ManifestRow;
using datatest::widen;
using tooltest::narrow;

namespace {

// Checks the manifest and the installed files against each other in both directions: rows are
// looked up in the files, and file entries are looked up in a set built from the rows. The fixture
// reads the manifest and lists the language files before every test, while setting files load on
// first use through ini() and stay cached for that test. Group selection is state inside the Ini
// or Lang object, so a group has to be selected before its keys are read.
std::wstring configFolder() { return installedData() + L"/config"; }

// The number must take up the whole text: "12" gives 12, while "12px" stops the parser at "p" and
// "3.5" at the point, so both are refused. A number too large for a long sets errno and is refused
// too.
bool isWholeNumber(const std::wstring& text, long& value)
{
    // On empty text the parser stops at once on the terminator, which the final check would accept
    // as 0.
    if (text.empty()) return false;
    // The parser sets errno on overflow but does not clear it on success, so an old error would
    // otherwise count against this value.
    errno = 0;
    wchar_t* end = nullptr;
    value = std::wcstol(text.c_str(), &end, 10);
    return errno == 0 && end && *end == L'\0';
}

// Works like isWholeNumber but takes fractions and exponents: "2", "0.5" and "1e3" pass, and
// "1e999" is refused because it overflows.
bool isNumber(const std::wstring& text)
{
    if (text.empty()) return false;
    errno = 0;
    wchar_t* end = nullptr;
    std::wcstod(text.c_str(), &end);
    return errno == 0 && end && *end == L'\0';
}

// Whether the value is one of the manifest's type; `ini` reads it the way
// the program's typed getters do, for the types that have one.
bool hasType(const std::string& type, const std::wstring& value, tz2::Ini& ini, const std::wstring& key)
{
    long whole = 0;
    if (type == "int") {
        // The odd start value exposes a getter that reports success without writing, since the
        // comparison with the parsed number then fails.
        int read = -12345;
        return isWholeNumber(value, whole) && ini.getValue(read, key) && read == whole;
    }
    if (type == "float") {
        // Here the test asks whether the getter changed the start value, not whether it equals the
        // parsed number, which avoids comparing rounded floats.
        float read = -12345.0f;
        return isNumber(value) && ini.getValue(read, key) && read != -12345.0f;
    }
    if (type == "byte") {
        unsigned char read = 0;
        // The range is checked before the byte is read: 300 stops at the upper limit instead of
        // being compared after a cut to eight bits.
        return isWholeNumber(value, whole) && whole >= 0 && whole <= 255 && ini.getByte(key, read) && read == whole;
    }
    if (type == "bool") return value == L"0" || value == L"1";
    if (type == "switch") return value == L"true" || value == L"false";
    // Text may hold anything, even nothing. A type name that matches no case gives false, so a
    // misspelt type in the manifest shows up as a failure.
    return type == "text";
}

class InstalledKeys : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can rely on well-formed
    // rows and at least one language file.
    void SetUp() override
    {
        ASSERT_FALSE(installedData().empty()) << "ORVIDE_BIN_DIR is not set";
        m_Rows = datatest::readManifest();
        ASSERT_FALSE(m_Rows.empty()) << "no manifest";
        for (const ManifestRow& row : m_Rows) ASSERT_FALSE(row.file.empty()) << "manifest line " << row.line;
        m_Languages = datatest::filesIn(installedData() + L"/lang", L"*.txt");
        ASSERT_FALSE(m_Languages.empty()) << "no language file installed";
    }

    tz2::Ini& ini(const std::string& file)
    {
        // Indexing adds an empty pointer for a new name, and the reference lets the assignment
        // below fill that slot in the map. A failed load is reported once, and the object stays
        // cached and is still returned.
        std::unique_ptr<tz2::Ini>& loaded = m_Inis[file];
        if (!loaded) {
            loaded = std::make_unique<tz2::Ini>();
            EXPECT_TRUE(loaded->load(tz2::Filename((configFolder() + L"/" + widen(file)).c_str()))) << file;
        }
        return *loaded;
    }

    std::vector<ManifestRow> m_Rows;
    std::vector<std::wstring> m_Languages;
    std::map<std::string, std::unique_ptr<tz2::Ini>> m_Inis;
};

TEST_F(InstalledKeys, EverySettingIsInstalledWithAValueOfItsType)
{
    for (const ManifestRow& row : m_Rows) {
        if (row.file == "lang") continue;
        SCOPED_TRACE("manifest line " + std::to_string(row.line) + ": " + row.file + " [" + row.group + "] " + row.key);
        tz2::Ini& file = ini(row.file);
        // This one is fatal because the key lookups below depend on the group being selected.
        ASSERT_NE(file.selectGroup(widen(row.group)), nullptr) << "group missing";
        if (row.key == "-") continue;
        std::wstring value;
        EXPECT_TRUE(file.getString(value, widen(row.key))) << "key missing: its setting could never be saved";
        EXPECT_TRUE(hasType(row.type, value, file, widen(row.key))) << "\"" << narrow(value) << "\" is no " << row.type;
    }
}

TEST_F(InstalledKeys, EveryTextIsInEveryLanguage)
{
    datatest::LangMissRecorder misses;
    for (const std::wstring& language : m_Languages) {
        SCOPED_TRACE(narrow(language));
        tz2::Lang lang;
        ASSERT_TRUE(lang.Load(tz2::Filename((installedData() + L"/lang/" + language).c_str())));
        for (const ManifestRow& row : m_Rows) {
            if (row.file != "lang") continue;
            lang.selectGroup(widen(row.group));
            // A missing group is noticed through the assertions that selectGroup raises. Taking
            // them after each selection ties them to the current manifest row.
            const std::vector<std::string> assertions = tz2test::takeAssertions();
            EXPECT_TRUE(assertions.empty()) << "group " << row.group << " missing (manifest line " << row.line << ")";
            // The text itself is not needed; the lookup is made so that a miss reaches the
            // recorder.
            lang.getText(widen(row.key));
        }
        // Taking the misses also empties the list, which the exact comparison below and the next
        // language both need.
        for (const std::string& miss : misses.take()) ADD_FAILURE() << "text missing: " << miss;

        // The recorder itself: a key no file has is reported with its group.
        lang.selectGroup(L"info");
        EXPECT_EQ(lang.getText(L"nosuchkey"), L"!langnoentry!");
        EXPECT_EQ(misses.take(), std::vector<std::string>{"info/nosuchkey"});
    }
}

TEST_F(InstalledKeys, InstalledFilesHoldNothingTheManifestLacks)
{
    std::set<std::string> listed;
    // An entry looks like "config.ini/graphics/language"; a row for a bare group ends in "/-".
    for (const ManifestRow& row : m_Rows) listed.insert(row.file + "/" + row.group + "/" + row.key);

    for (const std::wstring& name : datatest::filesIn(configFolder(), L"*.ini")) {
        const std::string file = narrow(name);
        for (const tz2::IniGroup* group : ini(file).getGroups()) {
            const std::string groupName = narrow(group->getName());
            // A group without entries needs its own "-" row. A group with entries is covered by
            // the rows of its keys.
            if (group->getEntries().empty()) {
                EXPECT_EQ(listed.count(file + "/" + groupName + "/-"), 1u) << file << " [" << groupName << "]";
            }
            for (const tz2::IniEntry* entry : group->getEntries())
                EXPECT_EQ(listed.count(file + "/" + groupName + "/" + narrow(entry->getKey())), 1u)
                    << file << " [" << groupName << "] " << narrow(entry->getKey()) << " is not in the manifest";
        }
    }
    for (const std::wstring& language : m_Languages) {
        tz2::Table table;
        ASSERT_TRUE(table.load(tz2::Filename((installedData() + L"/lang/" + language).c_str())));
        // Starts afresh for each language, so the same id in two languages is no duplicate.
        std::set<std::string> seen;
        for (int i = 0; i < table.getRowCount(); ++i) {
            const tz2::Row* row = table.getRow(i);
            if (!row) continue;
            std::wstring group, key;
            ASSERT_TRUE(row->get(group, 0) && row->get(key, 1)) << narrow(language) << " line " << i + 1;
            const std::string id = narrow(group) + "/" + narrow(key);
            EXPECT_TRUE(seen.insert(id).second)
                << narrow(language) << " line " << i + 1 << ": " << id << " twice (the first row wins)";
            EXPECT_EQ(listed.count("lang/" + id), 1u)
                << narrow(language) << " line " << i + 1 << ": " << id << " is not in the manifest";
        }
    }
}

TEST_F(InstalledKeys, TextFilesAreAsciiOrUtf16)
{
    std::vector<std::wstring> files;
    for (const std::wstring& name : datatest::filesIn(configFolder(), L"*.ini"))
        files.push_back(configFolder() + L"/" + name);
    for (const std::wstring& name : m_Languages) files.push_back(installedData() + L"/lang/" + name);
    for (const std::wstring& path : files) {
        const std::string bytes = tz2test::readFileBytes(path);
        ASSERT_FALSE(bytes.empty()) << narrow(path);
        // The casts matter where char is signed, because 0xff would then compare as -1. A file
        // with this mark is accepted without a look at the rest.
        if (bytes.size() >= 2 && uint8_t(bytes[0]) == 0xff && uint8_t(bytes[1]) == 0xfe) continue;
        // 8-bit text is read as Latin-1: only plain ASCII reads the same everywhere.
        for (size_t i = 0; i < bytes.size(); ++i) {
            const uint8_t c = uint8_t(bytes[i]);
            // Other byte-order marks fail here on their first byte: big-endian UTF-16 is reported
            // as byte 0 being 254.
            const bool plain = c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7f);
            if (!plain) {
                ADD_FAILURE() << narrow(path) << ": byte " << i << " is " << int(c)
                              << "; write plain ASCII or UTF-16 with its byte-order mark";
                break;
            }
        }
    }
}

TEST_F(InstalledKeys, SettingsNameAnInstalledLanguageAndTheme)
{
    tz2::Ini& config = ini("config.ini");
    ASSERT_NE(config.selectGroup(L"graphics"), nullptr);
    std::wstring language, theme;
    ASSERT_TRUE(config.getString(language, L"language"));
    ASSERT_TRUE(config.getString(theme, L"themedirectory"));
    // The setting holds the bare language name, and the extension is added here.
    EXPECT_TRUE(tooltest::fileExists(installedData() + L"/lang/" + language + L".txt")) << narrow(language);
    const DWORD attributes = GetFileAttributesW((installedData() + L"/textures/themes/" + theme).c_str());
    // The invalid value has all bits set, so the directory bit alone would also pass for a missing
    // path.
    EXPECT_TRUE(attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) << narrow(theme);
}

} // namespace
