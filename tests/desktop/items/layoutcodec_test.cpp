// The layout codec: snapshots, the history and operation files round trip
// through their files exactly (non-Latin paths, "|", "\" and line breaks in
// texts), hold the stored field counts, and every cut or corrupted file is
// refused without changing what the caller holds.
#include "desktop/base/IconIdCounter.h"
#include "desktop/items/LayoutCodec.h"
#include "fund/io/file/File.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <limits>
#include <string>
#include <vector>

namespace {

// Ends in a slash, so the helpers append a bare name to it. The literal text expected for a file
// icon further down is built from it too, so changing it moves both sides of that comparison
// together.
const std::wstring kDesk = L"C:/Users/test/Desktop/";

// The casts keep only the low eight bits, so callers stay within 0 to 255. Alpha is fixed at 255
// because a stored colour has just three fields, and readColor is expected to give back that same
// opaque value.
tz2::ColorRGBAUChar rgb(int r, int g, int b) { return tz2::ColorRGBAUChar(uint8_t(r), uint8_t(g), uint8_t(b), 255); }

// Uses numbers with a short decimal text (0.25, -1.5, 0.027, 0.004), so tests can look for them
// literally in the output. Fields not set here keep the record's defaults; the literal text
// further down shows both scales as 1 and no keys.
IconRecord fileIcon(const std::wstring& name, int id)
{
    IconRecord icon;
    icon.kind = 0;
    icon.id = id;
    icon.path = kDesk + name;
    icon.position = {0.25f, -1.5f};
    icon.size = 0.027f;
    icon.fadeInWidth = 0.004f;
    return icon;
}

// The note goes into the display name, the one field a text icon stores beyond the 14 of a file
// icon. Its path is fixed, so bars and line breaks in the note exercise the escaping of that field
// alone.
IconRecord textIcon(const std::wstring& text)
{
    IconRecord icon = fileIcon(L"white.dds", 31);
    icon.kind = static_cast<int>(IconKind::Text);
    icon.path = L"C:/Program Files/Orvide/data/textures/colors/white.dds";
    icon.displayName = text;
    return icon;
}

// Name, screen space flag, two offsets and two zooms are the six fields a jump location adds,
// which makes 20. The offset 1e-7 needs an exponent and the zoom 1/3 needs more than six digits to
// come back unchanged.
IconRecord jumpIcon(const std::wstring& name)
{
    IconRecord icon = fileIcon(L"jump.png", 32);
    icon.kind = static_cast<int>(IconKind::Jumper);
    icon.path = L"C:/Program Files/Orvide/data/textures/themes/default/jump.png";
    icon.displayName = name;
    icon.storedViewScreenSpace = true;
    icon.storedOffset = {-12.5f, 1e-7f};
    icon.storedZoomX = 3.0f;
    icon.storedZoomY = 1.0f / 3.0f;
    return icon;
}

// Shape 1 with its two line markers set and no path points; tests that need another shape change a
// copy. The rectangle is not stored in argument order: (-1, 0.5, 2, 3.25) is written as
// -1|2|0.5|3.25.
GroupRecord lineGroup()
{
    GroupRecord group;
    group.id = 40;
    group.shape = 1;
    group.rect = tz2::RectFloat(-1.0f, 0.5f, 2.0f, 3.25f);
    group.lineStartId = 41;
    group.lineEndId = 42;
    return group;
}

// Fields of a text: its unescaped "|".
size_t countFields(const std::wstring& text)
{
    // Counts the bars that end fields, so text after the last bar adds nothing. A backslash makes
    // the loop skip the unit after it: x\|y| counts 1, and a\\| also counts 1, because the second
    // backslash is the skipped unit and the bar stays a real one.
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\\')
            ++i;
        else if (text[i] == L'|')
            ++count;
    }
    return count;
}

// A snapshot with one of everything: the fixture of the refusal tests.
LayoutSnapshot fixture()
{
    // Other tests reach into this by index: groups[0] must keep at least two path points, icons[0]
    // is the file icon with keys, icons[1] the text and icons[2] the jump location. Its text has
    // 114 fields: 2 counts, 25 for the group (21 and two points), 52 for the coloured icon (14, 36
    // for colours, 2 keys), 15 and 20.
    LayoutSnapshot snapshot;
    GroupRecord path = lineGroup();
    path.shape = 2;
    path.sortOptions.size = true;
    path.sortOptions.ascending = true;
    path.path = {{0.5f, 0.25f}, {0.75f, 1.0f / 7.0f}};
    snapshot.groups.push_back(path);
    IconRecord colored = fileIcon(L"Отчёт.txt", 7);
    colored.groupId = 40;
    colored.customColors = true;
    // The 36 extra fields of a coloured icon, at three a colour, mean 12 colours, so red ends at
    // 11 * 20 = 220 and does not wrap. Red and green differ for each index, so colours mixed up on
    // the way would show in the comparison.
    for (int i = 0; i < kStoredIconColorCount; ++i) colored.colors[size_t(i)] = rgb(i * 20, 255 - i, 3);
    colored.keys = {0x31, 0x4B};
    snapshot.icons.push_back(colored);
    snapshot.icons.push_back(textIcon(L"Zeile|eins\\zwei"));
    snapshot.icons.push_back(jumpIcon(L"Ort|A"));
    return snapshot;
}

std::wstring fixtureText()
{
    // EXPECT and not ASSERT, since a gtest ASSERT returns without a value and cannot stand in a
    // function that returns one. After a failure the caller gets whatever text holds.
    std::wstring text;
    EXPECT_TRUE(formatSnapshot(fixture(), text));
    return text;
}

// A snapshot unlike any fixture, to show that a refused read leaves it.
LayoutSnapshot sentinel()
{
    LayoutSnapshot snapshot;
    snapshot.icons.push_back(fileIcon(L"sentinel", 99));
    return snapshot;
}

// Sends each row through the whole chain: format, write, read, parse, compare, then format again.
// Both directions are needed, since equal records show nothing was lost and equal texts show the
// output is stable.
TEST(LayoutCodec, SnapshotsRoundTripThroughTheirFilesExactly)
{
    IconRecord backPicture = fileIcon(L"Bild.png", 12);
    backPicture.inBackSpace = true;
    backPicture.scaleX = 2.5f;
    backPicture.scaleY = 0.75f;
    IconRecord screen = fileIcon(L"space.txt", 13);
    screen.inScreenSpace = true;
    screen.position = {1e20f, -1e-30f};
    screen.size = 1.0f / 3.0f;
    // Shape 0 is marked by four corner ids, so the line ids taken over from lineGroup are cleared
    // and the corners get distinct numbers. A corner read into the wrong member would then break
    // the equality.
    GroupRecord rectangle = lineGroup();
    rectangle.shape = 0;
    rectangle.lineStartId = rectangle.lineEndId = 0;
    rectangle.cornerTopLeftId = 51;
    rectangle.cornerTopRightId = 52;
    rectangle.cornerBottomLeftId = 53;
    rectangle.cornerBottomRightId = 54;
    rectangle.inScreenSpace = true;
    // Set and clear flags are mixed, so a reader that gave them all one value or shifted them by
    // one place would not reproduce this group.
    rectangle.sortOptions = {true, true, false, false, true, false};
    GroupRecord bySize = lineGroup();
    bySize.sortOptions.size = true; // stored before type
    bySize.inBackSpace = true;

    struct Row {
        const char* name;
        LayoutSnapshot snapshot;
    };
    // The braces list groups first and icons second, in the order the file has them. Characters
    // beyond the BMP take two wchar_t units on Windows, so that row shows both halves of a pair
    // surviving. The note row mixes real bars, backslashes and both kinds of line break, so an
    // escape applied once too often or too rarely changes the text.
    const Row rows[] = {
        {"empty", {}},
        {"cyrillic path", {{}, {fileIcon(L"Документы/Отчёт.txt", 1)}}},
        {"cjk path", {{}, {fileIcon(L"文件夹/报告.docx", 2)}}},
        {"non-BMP path", {{}, {fileIcon(L"Musik \U0001F3B5 \U00020000.mp3", 3)}}},
        {"bar and backslash in a path", {{}, {fileIcon(L"a|b\\c\\|", 4)}}},
        {"note with bar, backslash, line breaks", {{}, {textIcon(L"first|\\second\r\nthird\n\\|\\\\")}}},
        {"empty note", {{}, {textIcon(L"")}}},
        {"jump location", {{}, {jumpIcon(L"Büro | \\ 東京")}}},
        {"back and screen space", {{}, {backPicture, screen}}},
        {"groups of each shape", {{rectangle, bySize, fixture().groups[0]}, {}}},
        {"fixture", fixture()},
    };
    const std::wstring folder = tz2test::makeTempFolder(L"codec");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::wstring text;
        ASSERT_TRUE(formatSnapshot(row.snapshot, text));
        // The rows share one file name, so each write after the first also has to replace a file
        // that may have been longer.
        const std::wstring path = folder + L"/icons0.orv";
        ASSERT_TRUE(writeLayoutFile(path, text));
        const std::string bytes = tz2test::readFileBytes(path);
        ASSERT_GE(bytes.size(), 2u);
        // FF FE is the byte order mark of little-endian UTF-16. After it come two bytes for each
        // wchar_t unit and nothing else: the empty snapshot's 0|0| has 4 units and gives 2 + 2 * 4
        // = 10 bytes.
        EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
        EXPECT_EQ(bytes.size(), 2 + 2 * text.size());

        std::wstring read;
        ASSERT_EQ(readLayoutFile(path, read), LayoutFileRead::Read);
        // Starts with a foreign icon in it, so a parse that appended to the caller's snapshot
        // instead of replacing it would fail the comparison.
        LayoutSnapshot back = sentinel();
        LayoutParseError error;
        ASSERT_TRUE(parseSnapshot(read, back, error)) << error.field << ": " << error.reason;
        EXPECT_TRUE(back == row.snapshot);
        std::wstring again;
        ASSERT_TRUE(formatSnapshot(back, again));
        EXPECT_EQ(again, text);
    }
}

// Pins the size of each kind of record, which a round trip cannot do: writer and reader could both
// gain or lose a field and still agree, while files already stored would no longer fit.
TEST(LayoutCodec, RecordsHoldTheStoredFieldCounts)
{
    IconRecord withKeys = fileIcon(L"k.txt", 5);
    withKeys.keys = {0x31, 0x32, 0x70};
    IconRecord colored = fileIcon(L"c.txt", 6);
    colored.customColors = true;
    GroupRecord path = lineGroup();
    path.shape = 2;
    path.path = {{0, 0}, {1, 1}, {2, 2}};
    struct Row {
        const char* name;
        LayoutSnapshot snapshot;
        size_t recordFields; // beside the two counts
    };
    // The sums come from fixed parts: a group has 21 fields and two more for each point (21 + 3 *
    // 2 = 27), an icon has 14 and one more for each key (14 + 3 = 17). The bar inside x|y is
    // written escaped and must not count as a field.
    const Row rows[] = {
        {"group without points", {{lineGroup()}, {}}, 21}, {"group with three points", {{path}, {}}, 27},
        {"file icon", {{}, {fileIcon(L"a.txt", 1)}}, 14},  {"text icon", {{}, {textIcon(L"x|y")}}, 15},
        {"jump location", {{}, {jumpIcon(L"j")}}, 20},     {"three keys", {{}, {withKeys}}, 17},
        {"custom colours", {{}, {colored}}, 14 + 36},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::wstring text;
        ASSERT_TRUE(formatSnapshot(row.snapshot, text));
        EXPECT_EQ(countFields(text), 2 + row.recordFields);
    }
    // The file icon field by field, as the stored order has it.
    std::wstring text;
    ASSERT_TRUE(formatSnapshot({{}, {fileIcon(L"a.txt", 1)}}, text));
    // After the group count 0 and the icon count 1 come kind, id, group id, colour flag, path, two
    // space flags, position, size, two scales, fade-in width and key count. Colours, when the flag
    // is 1, go between the flag and the path.
    EXPECT_EQ(text, L"0|1|0|1|0|0|" + kDesk + L"a.txt|0|0|0.25|-1.5|0.027|1|1|0.004|0|");
    // Size before type in a group's sort flags.
    GroupRecord bySize = lineGroup();
    bySize.sortOptions.size = true;
    ASSERT_TRUE(formatSnapshot({{bySize}, {}}, text));
    // The group stands between the two counts, so the last 0 is the icon count and the 0 before it
    // the point count. The six sort flags follow the rectangle, and size is the third of them;
    // then come the line markers 41 and 42 and the four corner ids.
    EXPECT_EQ(text, L"1|40|1|0|0|-1|2|0.5|3.25|0|0|1|0|0|0|41|42|0|0|0|0|0|0|");
}

// Six significant digits are kept when they read back to the same float, otherwise digits are
// added. 0.1f + 0.2f gives 0.3, while 1/3 as 0.333333 would be another float and becomes
// 0.33333334; 123456.7 would be rounded to 123457 and gets a seventh digit.
TEST(LayoutCodec, FloatsKeepSixDigitsWhenExactElseEnoughForTheValue)
{
    struct Row {
        float value;
        const wchar_t* text;
    };
    const Row rows[] = {
        {0.027f, L"0.027"},
        {100000.0f, L"100000"},
        {1e20f, L"1e+20"},
        {-0.5f, L"-0.5"},
        {1.0f / 3.0f, L"0.33333334"},
        {0.1f + 0.2f, L"0.3"},
        {123456.7f, L"123456.7"},
        {3.4028235e38f, L"3.4028235e+38"},
    };
    for (const Row& row : rows) {
        IconRecord icon = fileIcon(L"f", 1);
        icon.position.y = row.value;
        std::wstring text;
        ASSERT_TRUE(formatSnapshot({{}, {icon}}, text));
        // The tested value is position.y, so it stands between x = 0.25 and size = 0.027.
        // Searching with both neighbours and their bars matches the whole field and not just the
        // start of a longer number.
        const std::wstring expected = L"|0.25|" + std::wstring(row.text) + L"|0.027|";
        EXPECT_NE(text.find(expected), std::wstring::npos) << "value " << row.value;
    }
}

// What the writer writes the reader takes: every value a record can hold,
// an empty path and the extremes of the floats included, in the shortest
// text the fields allow.
TEST(LayoutCodec, WhatIsWrittenIsReadBackEvenAtItsShortest)
{
    const float extremes[] = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::denorm_min(), 0.0f};
    for (float value : extremes) {
        LayoutSnapshot snapshot;
        IconRecord record;
        record.path = L"";
        // Negating covers the other sign of each extreme. For 0 it gives -0, which compares equal
        // to 0, so this test does not notice if the sign of a zero is lost.
        record.position = {value, -value};
        record.scaleX = value;
        // The size alone goes through fabs, because a negative size is refused while negative
        // positions and scales are allowed.
        record.size = std::fabs(value);
        snapshot.icons.push_back(record);
        // The same record twice makes the second icon start exactly where the first one ends, with
        // an empty path in both.
        snapshot.icons.push_back(record);
        std::wstring text;
        ASSERT_TRUE(formatSnapshot(snapshot, text));
        LayoutSnapshot read;
        LayoutParseError error;
        ASSERT_TRUE(parseSnapshot(text, read, error)) << error.reason << " in " << text;
        EXPECT_TRUE(read == snapshot);
    }
    // The shortest icon there is: 13 number fields and an empty path.
    LayoutSnapshot read;
    LayoutParseError error;
    // 13 number fields of two characters and one bar for the empty path make 13 * 2 + 1 = 27. If
    // the reader holds a count against the length of the remaining text, it may ask for no more
    // than 27 characters an icon, or the two-icon text below would be refused.
    const std::wstring shortest = L"0|0|0|0||0|0|0|0|0|0|0|0|0|";
    ASSERT_EQ(shortest.size(), 27u);
    EXPECT_TRUE(parseSnapshot(L"0|1|" + shortest, read, error)) << error.reason;
    EXPECT_TRUE(parseSnapshot(L"0|2|" + shortest + shortest, read, error)) << error.reason;
    EXPECT_EQ(read.icons.size(), 2u);
    EXPECT_FALSE(parseSnapshot(L"0|2|" + shortest, read, error));
}

// Keeps a snapshot that could not be loaded again from ever reaching a file: formatSnapshot has to
// check the same ranges as parseSnapshot. When a limit changes on one side, change the other and
// the matching rows in both tests.
TEST(LayoutCodec, WriterRefusesWhatTheReaderWouldRefuse)
{
    struct Row {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers. Their indexes
        // rely on the order and the contents of fixture().
        void (*spoil)(LayoutSnapshot&);
    };
    const Row rows[] = {
        {"kind 16", [](LayoutSnapshot& s) { s.icons[0].kind = 16; }},
        {"negative id", [](LayoutSnapshot& s) { s.icons[0].id = -1; }},
        {"an id beyond the counter's", [](LayoutSnapshot& s) { s.icons[0].id = kHighestIconId + 1; }},
        {"the largest int as a group id", [](LayoutSnapshot& s) { s.groups[0].id = 2147483647; }},
        {"a marker id beyond the counter's", [](LayoutSnapshot& s) { s.groups[0].lineEndId = kHighestIconId + 1; }},
        {"position not a number", [](LayoutSnapshot& s) { s.icons[0].position.x = std::nanf(""); }},
        {"infinite zoom", [](LayoutSnapshot& s) { s.icons[2].storedZoomX = std::numeric_limits<float>::infinity(); }},
        {"negative size", [](LayoutSnapshot& s) { s.icons[1].size = -0.5f; }},
        {"key 0", [](LayoutSnapshot& s) { s.icons[0].keys.push_back(0); }},
        {"key 255", [](LayoutSnapshot& s) { s.icons[0].keys.push_back(255); }},
        {"shape 3", [](LayoutSnapshot& s) { s.groups[0].shape = 3; }},
        {"path point infinite",
         [](LayoutSnapshot& s) { s.groups[0].path[1].y = -std::numeric_limits<float>::infinity(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Built anew for each row, so the one spoiled field is the only reason for a refusal.
        LayoutSnapshot snapshot = fixture();
        row.spoil(snapshot);
        // A refused format must not leave half a text behind; a caller that went on to write it
        // would replace a good file with a broken one.
        std::wstring text = L"untouched";
        EXPECT_FALSE(formatSnapshot(snapshot, text));
        EXPECT_EQ(text, L"untouched");
    }
}

// Every prefix of the fixture's file is refused: a short file never reads
// as zeros.
TEST(LayoutCodec, SnapshotCutAtEveryByteIsRefused)
{
    const std::wstring text = fixtureText();
    std::string bytes = "\xFF\xFE";
    // Encodes by hand as the file does, mark first and then the low byte before the high one, so
    // thousands of cuts need no file on disk.
    for (wchar_t unit : text) {
        bytes += char(unsigned(unit) & 0xFF);
        bytes += char((unsigned(unit) >> 8) & 0xFF);
    }
    std::wstring whole;
    // The uncut bytes must decode and parse first. Without this check the loop below would also
    // pass if the fixture were unreadable from the start.
    ASSERT_TRUE(decodeLayoutBytes(bytes.data(), bytes.size(), whole));
    LayoutSnapshot check;
    LayoutParseError error;
    ASSERT_TRUE(parseSnapshot(whole, check, error));

    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::wstring decoded = L"before";
        LayoutSnapshot held = sentinel();
        // Either stage may refuse. A cut inside a unit, such as 3 bytes (the mark and half a
        // unit), leaves an odd length, while a cut between units can decode to a shorter text that
        // the parser must turn down. A decoder that refuses must also leave its output alone.
        if (decodeLayoutBytes(bytes.data(), cut, decoded))
            EXPECT_FALSE(parseSnapshot(decoded, held, error));
        else
            EXPECT_EQ(decoded, L"before");
        EXPECT_TRUE(held == sentinel());
    }
}

// Each field of the fixture in turn replaced by what its kind of field must
// refuse; one field more at the end is refused too.
TEST(LayoutCodec, EachCorruptedFieldIsRefused)
{
    const std::wstring text = fixtureText();
    // Field boundaries (the positions after each unescaped "|").
    std::vector<size_t> starts = {0};
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\\')
            ++i;
        else if (text[i] == L'|')
            starts.push_back(i + 1);
    }
    // The text ends with a bar, so the last start is the end of the text and begins no field. That
    // is why the loop below stops one entry earlier.
    ASSERT_EQ(starts.back(), text.size());
    size_t numeric = 0, textual = 0;
    for (size_t field = 0; field + 1 < starts.size(); ++field) {
        // The length leaves out the closing bar. For 1|40| the starts are 0, 2 and 5, so the
        // second field begins at 2 and is 5 - 1 - 2 = 2 long.
        const size_t begin = starts[field], length = starts[field + 1] - 1 - begin;
        const std::wstring original = text.substr(begin, length);
        float number;
        // Sorts fields by their content, not by a table of positions. Paths and names in the
        // fixture contain letters or slashes outside the allowed set, so they count as text; the
        // scanned value itself is not used.
        const bool isNumber = !original.empty() &&
                              original.find_first_not_of(L"0123456789.-e+") == std::wstring::npos &&
                              (std::swscanf(original.c_str(), L"%f", &number) == 1);
        // A number is spoiled by emptiness, stray characters, spaces, non-finite or overflowing
        // values, hex and a digit that is not ASCII. A text field may even be empty, so only bad
        // escapes spoil it: \b is no known escape, and a backslash at the end swallows the field's
        // own bar.
        const std::vector<std::wstring> spoilers =
            isNumber
                ? std::vector<std::wstring>{L"", L"12abc", L" 1", L"1 ", L"nan", L"inf", L"1e999", L"0x1", L"\\|", L"٣"}
                : std::vector<std::wstring>{L"a\\b", L"end\\"};
        (isNumber ? numeric : textual)++;
        for (const std::wstring& spoiler : spoilers) {
            // The narrowing to std::string garbles non-Latin characters, which matters only to the
            // message shown on a failure.
            SCOPED_TRACE(testing::Message()
                         << "field " << field + 1 << " '" << std::string(original.begin(), original.end()) << "'");
            const std::wstring spoiled = text.substr(0, begin) + spoiler + text.substr(begin + length);
            LayoutSnapshot held = sentinel();
            LayoutParseError error;
            EXPECT_FALSE(parseSnapshot(spoiled, held, error)) << std::string(spoiler.begin(), spoiler.end());
            EXPECT_TRUE(held == sentinel());
        }
    }
    EXPECT_EQ(textual, 5u); // three paths, a note and a name
    // Guards the sorting above: if fields stopped being recognised as numbers, the loop would
    // quietly try fewer spoilers. The fixture has 114 - 5 = 109 numeric fields, well above this
    // bound.
    EXPECT_GT(numeric, 60u);
    LayoutSnapshot held = sentinel();
    LayoutParseError error;
    EXPECT_FALSE(parseSnapshot(text + L"0|", held, error));
    EXPECT_STREQ(error.reason, "text after the last field");
    EXPECT_FALSE(parseSnapshot(text + L"x", held, error));
    EXPECT_TRUE(held == sentinel());
}

// Values a field may not hold, and counts that do not match what follows.
TEST(LayoutCodec, ValuesOutOfRangeAndWrongCountsAreRefused)
{
    const std::wstring file = L"0|1|0|1|0|0|C:/d/a.txt|0|0|0.25|-1.5|0.027|1|1|0.004|0|";
    // Stops after the point count, so a row can add the icon count or change what follows. With 0|
    // added it is a complete file of one group.
    const std::wstring group = L"1|40|1|0|0|-1|2|0.5|3.25|0|0|1|0|0|0|41|42|0|0|0|0|0|";
    LayoutSnapshot check;
    LayoutParseError error;
    // The unspoiled texts must parse, so that a row built from them is refused for its one change
    // and not for a slip in the base text.
    ASSERT_TRUE(parseSnapshot(file, check, error));
    ASSERT_TRUE(parseSnapshot(group + L"0|", check, error));
    ASSERT_TRUE(parseSnapshot(L"0|1|0|999999999|0|0|C:/d/a.txt|0|0|0.25|-1.5|0.027|1|1|0.004|0|", check, error))
        << "the highest id the counter hands out";
    struct Row {
        const char* name;
        std::wstring text;
    };
    // substr(2) cuts off the group count and substr(4) both counts, so a row can put a wrong count
    // before correct records. A count too high runs out of text, a count too low leaves text over.
    // 2147483648 is one more than an int holds, and the huge counts must be refused although the
    // text has nowhere near that many records.
    const Row rows[] = {
        {"kind 16", L"0|1|16|0|0|0|C:/d/a.txt|0|0|0|0|1|1|1|0|0|"},
        {"kind -1", L"0|1|-1|0|0|0|C:/d/a.txt|0|0|0|0|1|1|1|0|0|"},
        {"bool 2", L"0|1|0|1|0|2|C:/d/a.txt|0|0|0|0|1|1|1|0|0|"},
        {"negative size", L"0|1|0|1|0|0|C:/d/a.txt|0|0|0|0|-1|1|1|0|0|"},
        {"negative group id", L"0|1|0|1|-4|0|C:/d/a.txt|0|0|0|0|1|1|1|0|0|"},
        // Taken in, the counter would hand out -2147483648 next.
        {"the largest int as an id", L"0|1|0|2147483647|0|0|C:/d/a.txt|0|0|0|0|1|1|1|0|0|"},
        {"an id of ten digits", L"0|1|0|1000000000|0|0|C:/d/a.txt|0|0|0|0|1|1|1|0|0|"},
        {"a group id of ten digits", L"1|1000000000|1|0|0|-1|2|0.5|3.25|0|0|1|0|0|0|41|42|0|0|0|0|0|0|"},
        {"colour 256", L"0|1|0|1|0|1|256|0|0|" + std::wstring(33, L'-')},
        {"key 0", L"0|1|0|1|0|0|C:/d/a.txt|0|0|0|0|1|1|1|0|1|0|"},
        {"key 255", L"0|1|0|1|0|0|C:/d/a.txt|0|0|0|0|1|1|1|0|1|255|"},
        {"shape 3", L"1|40|3|0|0|-1|2|0.5|3.25|0|0|1|0|0|0|41|42|0|0|0|0|0|0|"},
        {"negative group count", L"-1|" + file.substr(2)},
        {"negative key count", L"0|1|0|1|0|0|C:/d/a.txt|0|0|0|0|1|1|1|0|-1|"},
        {"icon count one more", L"0|2|" + file.substr(4)},
        {"icon count one less", L"0|0|" + file.substr(4)},
        {"group count too high", L"2|" + group.substr(2) + L"0|"},
        {"huge point count", L"1|40|2|0|0|-1|2|0.5|3.25|0|0|1|0|0|0|41|42|0|0|0|0|999999999|0|"},
        {"huge icon count", L"0|2147483647|"},
        {"count beyond int", L"0|2147483648|"},
        {"key count one more", L"0|1|0|1|0|0|C:/d/a.txt|0|0|0|0|1|1|1|0|2|49|"},
        {"no final bar", file.substr(0, file.size() - 1)},
        {"empty text", L""},
        {"only the counts' bars", L"||"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LayoutSnapshot held = sentinel();
        EXPECT_FALSE(parseSnapshot(row.text, held, error));
        EXPECT_TRUE(held == sentinel());
    }
}

// A read token is unescaped and the position moves past its bar: a\|b| has five units, gives a|b
// and ends at 5. In a\\|b| the backslash is the escaped one, so the bar ends the field and the
// position is 4. On refusal token and position stay as they were.
TEST(LayoutCodec, FieldReadersUnescapeAndStopAtTheBar)
{
    struct Row {
        const wchar_t* text;
        bool read;
        const wchar_t* token;
        size_t position;
    };
    const Row rows[] = {
        {L"plain|rest", true, L"plain", 6}, {L"|", true, L"", 1},        {L"a\\|b|", true, L"a|b", 5},
        {L"a\\\\|b|", true, L"a\\", 4},     {L"no bar", false, L"", 0},  {L"a\\x|", false, L"", 0},
        {L"ends\\", false, L"", 0},         {L"ends\\|", false, L"", 0},
    };
    for (const Row& row : rows) {
        const std::wstring text = row.text;
        size_t position = 0;
        std::wstring token = L"";
        EXPECT_EQ(readToken(text.data(), text.size(), position, token), row.read) << text;
        EXPECT_EQ(token, row.token) << text;
        EXPECT_EQ(position, row.position) << text;
    }
    // The first colour takes 255|0|17|, which is 4 + 2 + 3 = 9 units. The next one starts with a
    // valid 9 but fails at 300, and then neither the position nor the colour may have moved, not
    // even by the part already read.
    const std::wstring colors = L"255|0|17|9|300|0|1|";
    size_t position = 0;
    tz2::ColorRGBAUChar color;
    ASSERT_TRUE(readColor(colors.data(), colors.size(), position, color));
    EXPECT_TRUE(color == rgb(255, 0, 17));
    EXPECT_EQ(position, 9u);
    EXPECT_FALSE(readColor(colors.data(), colors.size(), position, color));
    EXPECT_EQ(position, 9u);
    EXPECT_TRUE(color == rgb(255, 0, 17));
}

TEST(LayoutCodec, EightBitFilesAreReadAndNulsOrHalfUnitsRefused)
{
    const std::wstring folder = tz2test::makeTempFolder(L"codecbytes");
    const std::wstring path = folder + L"/icons3.orv";
    // No byte order mark, so the bytes are taken as 8-bit text and E9 becomes U+00E9. The hex
    // escape ends at the s, which is no hex digit.
    const std::string latin1 = "0|1|0|0|0|0|C:/D\xE9sk/a.txt|0|0|1|2|0.5|1|1|0|0|";
    ASSERT_TRUE(tz2::writeFile(path, latin1.data(), latin1.size()));
    std::wstring text;
    ASSERT_EQ(readLayoutFile(path, text), LayoutFileRead::Read);
    LayoutSnapshot snapshot;
    LayoutParseError error;
    ASSERT_TRUE(parseSnapshot(text, snapshot, error));
    EXPECT_EQ(snapshot.icons[0].path, L"C:/D\u00E9sk/a.txt");

    struct Row {
        const char* name;
        std::string bytes;
    };
    // The lengths 9 and 7 are given because a std::string made from the literal alone would stop
    // at the NUL and the row would test nothing. The added single byte makes the last row's length
    // odd.
    const Row rows[] = {
        {"8-bit with a NUL before more text", std::string("0|0|\0junk", 9)},
        {"UTF-16 with a NUL unit", tz2test::asUtf16(std::string("0|0|\0x|", 7))},
        {"UTF-16 with half a unit", tz2test::asUtf16("0|0|") + "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(tz2::writeFile(path, row.bytes.data(), row.bytes.size()));
        std::wstring held = L"held";
        EXPECT_EQ(readLayoutFile(path, held), LayoutFileRead::Damaged);
        EXPECT_EQ(held, L"held");
    }
    // A missing file has its own result, so a caller can tell a first start from damage.
    EXPECT_EQ(readLayoutFile(folder + L"/none.orv", text), LayoutFileRead::Missing);
}

// The text is the current name followed by the list of names, oldest first, each ended by one
// space. The current name therefore appears twice, and it must be in the list.
TEST(LayoutCodec, HistoryTokensAreSnapshotNamesWithTheCurrentOneListed)
{
    LayoutHistory history;
    LayoutParseError error;
    ASSERT_TRUE(parseHistory(L"icons0.orv icons0.orv ", history, error));
    EXPECT_EQ(history.current, L"icons0.orv");
    EXPECT_EQ(history.names, std::vector<std::wstring>{L"icons0.orv"});
    ASSERT_TRUE(parseHistory(L"icons3.orv icons1.orv icons2.orv icons3.orv ", history, error));
    EXPECT_EQ(history.current, L"icons3.orv");
    ASSERT_EQ(history.names.size(), 3u);
    std::wstring text;
    ASSERT_TRUE(formatHistory(history, text));
    EXPECT_EQ(text, L"icons3.orv icons1.orv icons2.orv icons3.orv ");

    // The rows cover a missing end space, a double space, a current name not in the list, a name
    // listed twice, and tokens that are not lower-case icons, one to nine digits and .orv. Paths
    // are among them, so a history cannot name a file outside its folder.
    const wchar_t* refused[] = {
        L"",
        L"icons0.orv ",
        L"icons0.orv icons0.orv",
        L"icons0.orv  icons0.orv ",
        L"icons1.orv icons0.orv ",
        L"icons0.orv icons0.orv icons0.orv ",
        L"..\\x icons0.orv ",
        L"icons0.orv ..\\icons0.orv ",
        L"icons.orv icons.orv ",
        L"icons0.orvx icons0.orvx ",
        L"ICONS0.ORV ICONS0.ORV ",
        L"icons-1.orv icons-1.orv ",
        L"icons1234567890.orv icons1234567890.orv ",
        L"notset notset ",
        L"icons0.orv icons0.orv\r\n",
    };
    const LayoutHistory before = history;
    for (const wchar_t* row : refused) {
        EXPECT_FALSE(parseHistory(row, history, error)) << std::wstring(row).size();
        EXPECT_TRUE(history == before);
    }
    // The writer keeps the same rules as the parser: the current name must be listed, and each
    // listed name must be a snapshot name.
    LayoutHistory unlisted{L"icons9.orv", {L"icons0.orv"}};
    EXPECT_FALSE(formatHistory(unlisted, text));
    EXPECT_FALSE(formatHistory(LayoutHistory{L"icons0.orv", {L"icons0.orv", L"../x"}}, text));
}

TEST(LayoutCodec, OperationFilesRoundTripAndRefuseWhatNoRecordCanBe)
{
    std::vector<FileOperationRecord> records = {
        // A path holds no "|" (no name may), a display name may: escaped.
        *FileOperationRecord::makeRename(kDesk + L"Альфа", kDesk + L"β 文.txt", L"Ал|ь\\фа", L"β 文"),
        *FileOperationRecord::makeMove(L"D:/Outside/\U0001F4C1 x", kDesk + L"\U0001F4C1 x"),
        *FileOperationRecord::makeDelete(kDesk + L"gone.txt"),
        *FileOperationRecord::makeRestore(kDesk + L"gone.txt"),
    };
    const std::wstring text = formatOperations(records);
    // One count, then five fields for the rename (code, two paths, two names), three for the move
    // (code, target, source) and two each for delete and restore (code, path). The bar in the
    // display name is escaped and not counted.
    EXPECT_EQ(countFields(text), 1u + 5 + 3 + 2 + 2);
    EXPECT_EQ(text.substr(0, 2), L"4|");
    // A move writes its target first.
    EXPECT_NE(text.find(L"|1|" + kDesk + L"\U0001F4C1 x|D:/Outside/"), std::wstring::npos);
    const std::wstring path = tz2test::makeTempFolder(L"codecops") + L"/opsbackicons0.orv";
    ASSERT_TRUE(writeLayoutFile(path, text));
    std::wstring read;
    ASSERT_EQ(readLayoutFile(path, read), LayoutFileRead::Read);
    std::vector<FileOperationRecord> back;
    LayoutParseError error;
    ASSERT_TRUE(parseOperations(read, back, error)) << error.reason;
    EXPECT_TRUE(back == records);
    // back still holds the four records from before, so this also shows that an empty list
    // replaces the old content.
    ASSERT_TRUE(parseOperations(L"0|", back, error));
    EXPECT_TRUE(back.empty());

    const std::vector<FileOperationRecord> held = records;
    // Among the rows are an unknown code 4, paths without a drive, a rename with one name short,
    // counts too high and too low, text after the last record and an escaped final bar. The last
    // row unescapes to a single backslash, which is no full path.
    const wchar_t* refused[] = {
        L"",         L"-1|",       L"1|4|C:/a|",        L"1|1|a/b|C:/c|", L"1|1|C:/a|b|", L"1|0|C:/a|C:/b|n|",
        L"1|3|C:/a", L"2|3|C:/a|", L"1|3|C:/a|3|C:/b|", L"1|3|C:/a|x",    L"1|3|C:/a\\|", L"1x|3|C:/a|",
        L"1|2|",     L"1|3|\\\\|",
    };
    for (const wchar_t* row : refused) {
        std::vector<FileOperationRecord> kept = held;
        EXPECT_FALSE(parseOperations(row, kept, error)) << std::wstring(row).size();
        EXPECT_TRUE(kept == held);
    }
    // Cut at every character: refused (the empty list "0|" is the one
    // complete prefix and is not one of them).
    for (size_t cut = 0; cut < text.size(); ++cut) {
        std::vector<FileOperationRecord> kept = held;
        EXPECT_FALSE(parseOperations(text.substr(0, cut), kept, error)) << cut;
        EXPECT_TRUE(kept == held);
    }
}

} // namespace
