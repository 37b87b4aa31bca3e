/*
 * Tests tz2::Ini, which reads groups of keys and values from 8-bit or UTF-16 files, changes them
 * in memory and saves them as UTF-16. Most tests write a file byte by byte, load it and compare
 * describe's one-line picture of the groups with the expected one. Typed getters and setters on
 * Ini work on the group chosen with selectGroup, so that call has to come first; the same
 * operations on an IniGroup need no selection. The later tests save, load again and compare, to
 * show that what is held in memory survives the trip and that a failed save leaves the old file
 * alone.
 */
#include "fund/io/file/ini/Ini.h"

#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/logger/Logger.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cwchar>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

namespace {

std::string utf16Bytes(const std::wstring& units)
{
    std::string bytes;
    for (wchar_t unit : units) {
        // Low byte first, as UTF-16LE wants it: the mark U+FEFF becomes FF FE. A wchar_t has 16
        // bits on Windows, so two bytes hold each unit.
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper; the
// calling test goes on.
void writeBytes(const std::wstring& path, const std::string& bytes)
{
    if (bytes.empty()) {
        // writeFile refuses an empty buffer.
        FILE* file = _wfopen(path.c_str(), L"wb");
        ASSERT_NE(file, nullptr);
        fclose(file);
        return;
    }
    ASSERT_TRUE(tz2::writeFile(path, bytes.data(), bytes.size()));
}

// "[group]key=value;key=value|[group]..." in creation and insertion order.
std::wstring describe(const tz2::Ini& ini)
{
    std::wstring out;
    for (const tz2::IniGroup* group : ini.getGroups()) {
        if (!out.empty()) out += L"|";
        out += L"[" + group->getName() + L"]";
        bool first = true;
        for (const tz2::IniEntry* entry : group->getEntries()) {
            if (!first) out += L";";
            first = false;
            out += entry->getKey() + L"=" + entry->getValue();
        }
    }
    return out;
}

class IniTest : public ::testing::Test {
protected:
    void SetUp() override { m_Folder = tz2test::makeTempFolder(L"ini"); }
    // Only composes a path and creates nothing, so a test can also use it to name a file that must
    // be missing.
    tz2::Filename file(const std::wstring& name) const { return tz2::Filename((m_Folder + L"/" + name).c_str()); }

    std::wstring m_Folder;
};

TEST_F(IniTest, ParsesLinesInBothEncodings)
{
    struct Case {
        const char* name;
        std::string text;
        std::wstring expected;
    };
    // A blank, "=" or "]" ends a key, and blanks and "=" before the value are dropped. So "[my
    // group]" opens the group "my" at the blank, and the rest, "group]", is read as the key
    // "group" with the value "]". In "k4 == v" the whole run " == " is skipped, which leaves "v".
    const std::vector<Case> cases = {
        {"first value wins", "[graphics]\r\nwidth = 1024\r\nwidth=800\r\n", L"[graphics]width=1024"},
        {"group name ends at a space", "[my group]\r\n", L"[my]group=]"},
        {"keys before any group", "a=1", L"[defaultgroup]a=1"},
        {"default group, then a named one", "a=1\r\n[g]\r\nb=2", L"[defaultgroup]a=1|[g]b=2"},
        {"empty value, bare key", "[g]\r\nkey =\r\nvalue", L"[g]key=;value="},
        {"separators", "[g]\nk1 = v\nk2=v\nk3 v\nk4 == v\n", L"[g]k1=v;k2=v;k3=v;k4=v"},
        {"value keeps spaces, = and ]", "[g]\nk= a = b ] \n", L"[g]k=a = b ] "},
        {"tab is an ordinary character", "[g]\nk\tx=1\n", L"[g]k\tx=1"},
        {"bare bracket", "[\nk=1\n[]\nj=2", L"[nogroupname]k=1;j=2"},
        {"text after ] is a key", "[g] k=1\n", L"[g]k=1"},
        {"reopened group", "[a]\nx=1\n[b]\ny=2\n[a]\nz=3\nx=4", L"[a]x=1;z=3|[b]y=2"},
        {"empty keys are not stored", "[g]\n=5\n]6\nk=1", L"[g]k=1"},
        {"CR alone ends lines", "[g]\rk=1\rj=2", L"[g]k=1;j=2"},
        {"names are case-sensitive", "[g]\nK=1\nk=2\n[G]\n", L"[g]K=1;k=2|[G]"},
        {"text ends at its first zero", std::string("[g]\nk=1\nj=2\0m=3", 15), L"[g]k=1;j=2"},
        {"bytes above 127", "[g]\nk=\xE9\xFF\n", L"[g]k=\u00E9\u00FF"},
        {"blank lines and leading spaces", "\r\n\r\n  [g]\r\n\r\n   k=1\r\n\r\n", L"[g]k=1"},
    };
    for (const Case& c : cases) {
        for (bool utf16 : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (utf16 ? " (UTF-16)" : " (8-bit)"));
            const tz2::Filename path = file(L"parse.ini");
            writeBytes(path.getFullPath(), utf16 ? tz2test::asUtf16(c.text) : c.text);
            // A new object for each pass, because load adds to the groups already held and would
            // mix the cases.
            tz2::Ini ini;
            ASSERT_TRUE(ini.load(path));
            EXPECT_EQ(describe(ini), c.expected);
        }
    }
}

TEST_F(IniTest, LoadFailsOnMissingOrEmptyFilesAndKeepsGroups)
{
    tz2::Ini ini;
    const tz2::Filename good = file(L"good.ini");
    writeBytes(good.getFullPath(), "[g]\nk=1\n");
    // Loaded first, so that the last check can tell whether one of the failing loads has changed
    // the groups.
    ASSERT_TRUE(ini.load(good));

    const tz2::Filename empty = file(L"empty.ini");
    writeBytes(empty.getFullPath(), "");
    const tz2::Filename onlyMark = file(L"mark.ini");
    ASSERT_TRUE(tz2::createUtf16File(onlyMark.getFullPath()));
    const tz2::Filename zeroFirst = file(L"zero.ini");
    // The length 8 is given because the text starts with a zero, where a plain C string would end.
    // The reader stops there too, so "[h]" is not seen and the load fails.
    writeBytes(zeroFirst.getFullPath(), std::string("\0[h]\nk=2", 8));

    EXPECT_FALSE(ini.load(file(L"missing.ini")));
    EXPECT_FALSE(ini.load(empty));
    EXPECT_FALSE(ini.load(onlyMark));
    EXPECT_FALSE(ini.load(zeroFirst));
    EXPECT_EQ(describe(ini), L"[g]k=1");
}

TEST_F(IniTest, LoadAddsToTheGroupsAndKeepsTheCurrentGroup)
{
    tz2::Ini ini;
    writeBytes(file(L"a.ini").getFullPath(), "[g]\nk=1\n");
    writeBytes(file(L"b.ini").getFullPath(), "[h]\nm=2\n[g]\nk=9\nn=3\n");
    ASSERT_TRUE(ini.load(file(L"a.ini")));
    tz2::IniGroup* current = ini.selectGroup(L"g");
    ASSERT_NE(current, nullptr);
    ASSERT_TRUE(ini.load(file(L"b.ini")));
    // The pointer taken before the second load must still be the current group, so loading may add
    // to a group but not replace the object. The value k=9 loses to the k=1 already there, while
    // n=3 is appended.
    EXPECT_EQ(ini.getCurrentGroup(), current);
    EXPECT_EQ(describe(ini), L"[g]k=1;n=3|[h]m=2");
}

TEST_F(IniTest, TypedGettersFollowTheCurrentGroup)
{
    tz2::Ini ini;
    writeBytes(file(L"t.ini").getFullPath(), "[n]\ni=42\nneg=-7\nword=abc\nf= 2.5e1\nb1=1\nb0=0\nbtrue=true\n"
                                             "c=300\ncbad=abc\ncmax=255\n");
    ASSERT_TRUE(ini.load(file(L"t.ini")));

    // No current group: every getter answers false and keeps the default.
    int number = 5;
    unsigned char byte = 9;
    EXPECT_FALSE(ini.getValue(number, L"i"));
    EXPECT_EQ(ini.selectGroup(L"missing"), nullptr);
    EXPECT_FALSE(ini.getValue(number, L"i"));
    EXPECT_FALSE(ini.getByte(L"c", byte));
    EXPECT_EQ(number, 5);
    EXPECT_EQ(byte, 9);

    ASSERT_NE(ini.selectGroup(L"n"), nullptr);
    struct IntCase {
        const wchar_t* key;
        int expected;
    };
    for (const IntCase& c : {IntCase{L"i", 42}, IntCase{L"neg", -7}, IntCase{L"word", 0}, IntCase{L"missing", 5}}) {
        int value = 5;
        // With a group selected, Ini::getValue answers true even for a missing key, and only the
        // unchanged 5 shows that nothing was read. A word that is no number reads as 0.
        EXPECT_TRUE(ini.getValue(value, c.key));
        EXPECT_EQ(value, c.expected) << std::string(c.key, c.key + wcslen(c.key));
    }

    float f = 0.0f;
    EXPECT_TRUE(ini.getValue(f, L"f"));
    EXPECT_FLOAT_EQ(f, 25.0f);

    // Booleans are read as the numbers 0 and 1; the word "true" reads as false.
    struct BoolCase {
        const wchar_t* key;
        bool expected;
    };
    for (const BoolCase& c : {BoolCase{L"b1", true}, BoolCase{L"b0", false}, BoolCase{L"btrue", false}}) {
        // Starts as the opposite of what is expected, so the check passes only if the getter wrote
        // the value.
        bool value = !c.expected;
        EXPECT_TRUE(ini.getValue(value, c.key));
        EXPECT_EQ(value, c.expected) << std::string(c.key, c.key + wcslen(c.key));
    }

    struct ByteCase {
        const wchar_t* key;
        bool groupAnswer;
        unsigned char expected;
    };
    const tz2::IniGroup* group = ini.getCurrentGroup();
    // Ini::getByte answers true once a group is selected, while IniGroup::getByte tells whether a
    // number was read. 300 wraps around to 300 - 256 = 44. Unlike the int getter, a word such as
    // "abc" leaves the byte at 7 instead of setting it to 0.
    for (const ByteCase& c : {ByteCase{L"c", true, 44}, ByteCase{L"cmax", true, 255}, ByteCase{L"cbad", false, 7},
                              ByteCase{L"missing", false, 7}}) {
        SCOPED_TRACE(std::string(c.key, c.key + wcslen(c.key)));
        unsigned char viaIni = 7;
        unsigned char viaGroup = 7;
        EXPECT_TRUE(ini.getByte(c.key, viaIni));
        EXPECT_EQ(group->getByte(c.key, viaGroup), c.groupAnswer);
        EXPECT_EQ(viaIni, c.expected);
        EXPECT_EQ(viaGroup, c.expected);
    }

    int fromGroup = 3;
    EXPECT_FALSE(group->getValue(fromGroup, L"missing"));
    EXPECT_EQ(fromGroup, 3);
    std::wstring text = L"kept";
    // Unlike Ini::getValue, Ini::getString does report a missing key.
    EXPECT_FALSE(ini.getString(text, L"missing"));
    EXPECT_EQ(text, L"kept");
    EXPECT_TRUE(ini.getString(text, L"word"));
    EXPECT_EQ(text, L"abc");
}

TEST_F(IniTest, SettersChangeOnlyExistingKeys)
{
    tz2::Ini ini;
    writeBytes(file(L"s.ini").getFullPath(), "[g]\na=x\nb=x\nc=x\nd=x\ne=x\n");
    ASSERT_TRUE(ini.load(file(L"s.ini")));

    EXPECT_FALSE(ini.setString(L"a", L"no group"));
    EXPECT_FALSE(ini.setValue(L"a", true));
    EXPECT_FALSE(ini.removeKey(L"a"));

    tz2::IniGroup* group = ini.selectGroup(L"g");
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(ini.setString(L"a", L"text with = and ]"));
    // Booleans are stored as 1 and 0, the form in which the getters read them back.
    EXPECT_TRUE(ini.setValue(L"b", true));
    EXPECT_TRUE(ini.setValue(L"c", static_cast<unsigned char>(200)));
    EXPECT_TRUE(group->setInt(L"d", -3));
    EXPECT_TRUE(group->setValue(L"e", false));
    EXPECT_FALSE(group->addEntry(L"a", L"second"));

    EXPECT_FALSE(ini.setString(L"new", L"v"));
    EXPECT_FALSE(ini.setValue(L"new", true));
    EXPECT_FALSE(ini.setValue(L"new", static_cast<unsigned char>(1)));
    EXPECT_FALSE(group->setInt(L"new", 1));
    EXPECT_FALSE(ini.removeKey(L"new"));

    EXPECT_TRUE(ini.removeKey(L"c"));
    // A key that was removed comes back at the end, so "c" now follows "e" in the order.
    EXPECT_TRUE(group->addEntry(L"c", L"back"));
    EXPECT_EQ(describe(ini), L"[g]a=text with = and ];b=1;d=-3;e=0;c=back");
}

// What the reader would read otherwise is never held, so never written: a
// line break would make another entry (another program in the program
// list), a leading blank or "=" would be dropped. The refusal is logged and
// the old value stays; what is held reads back exactly.
TEST_F(IniTest, NothingIsWrittenThatWouldReadBackOtherwise)
{
    const std::wstring log = m_Folder + L"/logger.log";
    // Must happen before the first refusal, because the message is looked for in this file further
    // down.
    tz2::getLogger().init(tz2::Filename(log.c_str()));
    const std::pair<const char*, std::wstring> refusedValues[] = {
        {"a line feed", L"C:/p/x.exe\ntxt9=C:/evil.exe"},
        {"CR LF", L"C:/p/x.exe\r\ntxt9=C:/evil.exe"},
        {"a carriage return", L"x\ry"},
        {"a line break at the end", L"x\n"},
        {"a leading blank", L" .."},
        {"a leading =", L"=x"},
    };
    for (const auto& [name, value] : refusedValues) {
        SCOPED_TRACE(name);
        const tz2::Filename path = file(L"refused.ini");
        writeBytes(path.getFullPath(), "[g]\na=old\n");
        tz2::Ini ini;
        ASSERT_TRUE(ini.load(path));
        tz2::IniGroup* group = ini.selectGroup(L"g");
        ASSERT_NE(group, nullptr);
        // The three ways a value can get in, through the Ini, the entry and the group, must refuse
        // it alike. The file loaded back then still has the old value and no key "b".
        EXPECT_FALSE(ini.setString(L"a", value));
        EXPECT_FALSE(group->findEntry(L"a")->setValue(value));
        EXPECT_FALSE(group->addEntry(L"b", value));
        ASSERT_TRUE(ini.save(path));
        tz2::Ini again;
        ASSERT_TRUE(again.load(path));
        EXPECT_EQ(describe(again), L"[g]a=old");
    }
    // Such keys would be read back as something else: "a b" as the key "a" with the value "b",
    // "[a" as the start of a group, and an empty key not at all.
    for (const wchar_t* key : {L"", L"a b", L"a=b", L"a]", L"[a", L"a\nb", L"a\r"}) {
        tz2::Ini ini;
        EXPECT_FALSE(ini.addGroup(L"g")->addEntry(key, L"v")) << key;
        EXPECT_TRUE(ini.getGroups()[0]->getEntries().empty()) << key;
    }
    EXPECT_NE(tz2test::readFileBytes(log).find("is not written"), std::string::npos);

    // Held exactly: blanks and "=" past the start, brackets, nothing at all.
    const tz2::Filename path = file(L"kept.ini");
    tz2::Ini ini;
    tz2::IniGroup* group = ini.addGroup(L"g");
    // Only the start of a value and line breaks matter to the reader. The empty text is saved as
    // "k4=" and read back as an empty value.
    const std::wstring kept[] = {L"x = y", L"trailing ", L"]x", L"[x", L"", L"a=b=c", L"tab\there"};
    for (size_t i = 0; i < std::size(kept); ++i) EXPECT_TRUE(group->addEntry(L"k" + std::to_wstring(i), kept[i]));
    ASSERT_TRUE(ini.save(path));
    tz2::Ini again;
    ASSERT_TRUE(again.load(path));
    EXPECT_EQ(describe(again), describe(ini));
}

TEST_F(IniTest, SaveAndLoadKeepGroupAndKeyOrder)
{
    const tz2::Filename path = file(L"config.ini");
    writeBytes(path.getFullPath(), "zeta = 1\r\n[graphics]\r\nwidth = 1024\r\nheight=768\r\nwidth=800\r\n"
                                   "[options]\nb=2\na=1\n[graphics]\nfont=Arial Narrow \n[empty]\n");
    tz2::Ini ini;
    ASSERT_TRUE(ini.load(path));
    ASSERT_TRUE(ini.save(path));

    // The saved form is fixed: a mark, CR LF line ends, no blanks around "=", and an empty line
    // after each group. The two "[graphics]" blocks have become one at the place of the first, the
    // second width is gone, and the blank after "Arial Narrow" is kept.
    const std::wstring expected = L"\xFEFF[defaultgroup]\r\nzeta=1\r\n\r\n"
                                  L"[graphics]\r\nwidth=1024\r\nheight=768\r\nfont=Arial Narrow \r\n\r\n"
                                  L"[options]\r\nb=2\r\na=1\r\n\r\n"
                                  L"[empty]\r\n\r\n";
    EXPECT_EQ(tz2test::readFileBytes(path.getFullPath()), utf16Bytes(expected));
    // The temporary file beside the target must be gone after a successful save.
    EXPECT_FALSE(tz2::pathExists(path.getFullPath() + L".tmp"));

    tz2::Ini again;
    ASSERT_TRUE(again.load(path));
    EXPECT_EQ(describe(again), describe(ini));
}

TEST_F(IniTest, CharactersAboveLatin1SurviveSaveAndLoad)
{
    const tz2::Filename path = file(L"config.ini");
    writeBytes(path.getFullPath(), "[graphics]\nthemedirectory=x\nlanguage=english\n[\xC4rger]\nk=1\n");
    tz2::Ini ini;
    ASSERT_TRUE(ini.load(path));
    ASSERT_NE(ini.selectGroup(L"graphics"), nullptr);
    // Cyrillic and Chinese characters do not fit in one byte, and U+1F600 takes two UTF-16 units,
    // so saving has to keep pairs of units together.
    const std::wstring value = L"C:/Users/\u0414\u043C\u0438\u0442\u0440\u0438\u0439/\u684C\u9762 \U0001F600";
    ASSERT_TRUE(ini.setString(L"themedirectory", value));
    ASSERT_TRUE(ini.getCurrentGroup()->addEntry(L"\u540D\u524D", L"\u20AC"));
    ASSERT_TRUE(ini.save(path));

    tz2::Ini again;
    ASSERT_TRUE(again.load(path));
    EXPECT_EQ(describe(again),
              L"[graphics]themedirectory=" + value + L";language=english;\u540D\u524D=\u20AC|[\u00C4rger]k=1");
}

// U+FFFF is a character like any other, wherever it falls in the saved text
// (a wide stream would take it for its end-of-file value and drop it where
// its buffer grows, so that the file read back as other groups).
TEST_F(IniTest, UFFFFSurvivesSaveAndLoadAtEveryOffset)
{
    const wchar_t nonCharacter = L'\xFFFF';
    std::wstring text(1, L'\xFEFF');
    // Groups whose U+FFFF lands at many offsets of the text, and one long
    // run of it, so that every growth of a buffer meets one.
    for (int i = 0; i < 300; ++i) {
        // The number keeps the names distinct, so the 300 groups do not merge and the long one
        // makes 301. The run of 0 to 36 letters shifts U+FFFF to ever different offsets.
        text += L"[" + std::wstring(static_cast<size_t>(i % 37), L'a') + nonCharacter + std::to_wstring(i) + L"]\r\n";
        text += L"key" + std::wstring(1, nonCharacter) + L"=" + std::wstring(static_cast<size_t>(i % 5), nonCharacter) +
                L"v\r\n\r\n";
    }
    text += L"[" + std::wstring(5000, nonCharacter) + L"]\r\nk=" + std::wstring(3000, nonCharacter) + L"\r\n\r\n";
    const tz2::Filename path = file(L"config.ini");
    writeBytes(path.getFullPath(), utf16Bytes(text));

    tz2::Ini ini;
    ASSERT_TRUE(ini.load(path));
    ASSERT_EQ(ini.getGroups().size(), 301u);
    ASSERT_NE(ini.findGroup(std::wstring(5000, nonCharacter)), nullptr);
    ASSERT_TRUE(ini.save(path));
    // The text was put together in exactly the form that save writes, so the files can be compared
    // byte by byte.
    EXPECT_EQ(tz2test::readFileBytes(path.getFullPath()), utf16Bytes(text));

    tz2::Ini again;
    ASSERT_TRUE(again.load(path));
    EXPECT_EQ(describe(again), describe(ini));
}

TEST_F(IniTest, FailedSaveLeavesTheOldFileIntact)
{
    const tz2::Filename path = file(L"config.ini");
    const std::string old = "[graphics]\r\nlanguage=english\r\n";
    writeBytes(path.getFullPath(), old);
    tz2::Ini ini;
    ASSERT_TRUE(ini.load(path));
    ASSERT_NE(ini.selectGroup(L"graphics"), nullptr);
    // Changes the value in memory, so that a save which did reach the old file would show up as
    // "german".
    ASSERT_TRUE(ini.setString(L"language", L"german"));

    // The temporary file's place is taken by a folder: nothing can be written.
    ASSERT_TRUE(tz2::createDirectory(path.getFullPath() + L".tmp", false));
    EXPECT_FALSE(ini.save(path));
    EXPECT_EQ(tz2test::readFileBytes(path.getFullPath()), old);

    // A folder that does not exist: nothing is created.
    const tz2::Filename nowhere = file(L"missing/config.ini");
    EXPECT_FALSE(ini.save(nowhere));
    EXPECT_FALSE(tz2::pathExists(nowhere.getFullPath()));
    EXPECT_FALSE(tz2::pathExists(nowhere.getFullPath() + L".tmp"));
}

} // namespace
