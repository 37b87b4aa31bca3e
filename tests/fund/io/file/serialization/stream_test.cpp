/*
 * Pins down the byte format of Stream and what it does when space, data or files run out. A stream
 * has a fixed capacity and one position that writing and reading share, so a test writes, rewinds,
 * and reads back in the same order. Failed writes and failed reads are remembered separately: a
 * dropped write blocks saving, and a failed read makes later reads fail until a rewind. The
 * encoding and short-read tests run over tables of cases whose lambdas do the actual calls.
 */
#include "fund/io/file/serialization/Stream.h"

#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/math/Color.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"
#include "fund/math/Vector3Float.h"
#include "fund/math/Vector4Float.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Takes the buffer up to getSize, not up to the position, so bytes not yet written are included. A
// stream without a buffer gives an empty result.
Bytes contents(const tz2::Stream& stream)
{
    const unsigned char* data = stream.getData();
    return data ? Bytes(data, data + stream.getSize()) : Bytes();
}

// A reading stream holding exactly `bytes`.
void fill(tz2::Stream& stream, const Bytes& bytes)
{
    // The caller gives the stream a capacity of bytes.size(), so reads run out right after the
    // last of these bytes.
    for (unsigned char b : bytes) stream.writeUChar(b);
    stream.rewind();
}

// One value with its exact bytes. The `expected` size also serves as the stream's capacity, so it
// has to be complete.
struct EncodingCase {
    const char* name;
    std::function<void(tz2::Stream&)> write;
    Bytes expected;
    // Reads the value back and answers whether it equals the written one.
    std::function<bool(tz2::Stream&)> readsBack;
};

// The table is static, so it is built on the first call and the returned reference stays valid
// afterwards.
const std::vector<EncodingCase>& encodingCases()
{
    static const std::vector<EncodingCase> cases = {
        {"bool true",
         [](tz2::Stream& s) { s.writeBool(true); },
         {1},
         [](tz2::Stream& s) {
             // Starts as the opposite of the expected value, so a read that leaves the target
             // alone is noticed.
             bool v = false;
             return s.readBool(v) && v;
         }},
        {"bool false",
         [](tz2::Stream& s) { s.writeBool(false); },
         {0},
         [](tz2::Stream& s) {
             bool v = true;
             return s.readBool(v) && !v;
         }},
        {"unsigned char",
         [](tz2::Stream& s) { s.writeUChar(0xAB); },
         {0xAB},
         [](tz2::Stream& s) {
             unsigned char v = 0;
             return s.readUChar(v) && v == 0xAB;
         }},
        {"int 1",
         [](tz2::Stream& s) { s.writeInt(1); },
         {1, 0, 0, 0},
         [](tz2::Stream& s) {
             // The lowest byte comes first, whatever the value.
             int v = 0;
             return s.readInt(v) && v == 1;
         }},
        {"int -888",
         [](tz2::Stream& s) { s.writeInt(-888); },
         {0x88, 0xFC, 0xFF, 0xFF},
         [](tz2::Stream& s) {
             // -888 is 0xFFFFFC88 in two's complement, stored from the low byte up as 88 FC FF FF.
             int v = 0;
             return s.readInt(v) && v == -888;
         }},
        {"int min",
         [](tz2::Stream& s) { s.writeInt(INT_MIN); },
         {0, 0, 0, 0x80},
         [](tz2::Stream& s) {
             int v = 0;
             return s.readInt(v) && v == INT_MIN;
         }},
        {"float 1.5",
         [](tz2::Stream& s) { s.writeFloat(1.5f); },
         {0, 0, 0xC0, 0x3F},
         [](tz2::Stream& s) {
             // The IEEE bits of 1.5 are 0x3FC00000, stored low byte first like an int.
             float v = 0;
             return s.readFloat(v) && v == 1.5f;
         }},
        {"float -2",
         [](tz2::Stream& s) { s.writeFloat(-2.0f); },
         {0, 0, 0, 0xC0},
         [](tz2::Stream& s) {
             float v = 0;
             return s.readFloat(v) && v == -2.0f;
         }},
        {"null pointer",
         [](tz2::Stream& s) { s.writePointer(nullptr); },
         {0, 0, 0, 0},
         [](tz2::Stream& s) {
             // A null pointer takes four zero bytes, so it can be read back as an int. Starting
             // from 1 shows that the read took place.
             int v = 1;
             return s.readInt(v) && v == 0;
         }},
        {"Vector2Int",
         [](tz2::Stream& s) { s.writeVector2Int(tz2::Vector2Int(-1, 258)); },
         {0xFF, 0xFF, 0xFF, 0xFF, 2, 1, 0, 0},
         [](tz2::Stream& s) {
             // The two ints follow each other without padding; 258 is 0x0102, hence 2, 1, 0, 0.
             tz2::Vector2Int v;
             return s.readVector2Int(v) && v == tz2::Vector2Int(-1, 258);
         }},
        {"Vector3Float",
         [](tz2::Stream& s) { s.writeVector3Float(tz2::Vector3Float(1.0f, 2.0f, -2.0f)); },
         {0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0, 0xC0},
         [](tz2::Stream& s) {
             tz2::Vector3Float v;
             return s.readVector3Float(v) && v == tz2::Vector3Float(1.0f, 2.0f, -2.0f);
         }},
        {"Vector4Float",
         [](tz2::Stream& s) { s.writeVector4Float(tz2::Vector4Float(0.0f, 1.0f, 2.0f, 1.5f)); },
         {0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0, 0x40, 0, 0, 0xC0, 0x3F},
         [](tz2::Stream& s) {
             tz2::Vector4Float v;
             return s.readVector4Float(v) && v == tz2::Vector4Float(0.0f, 1.0f, 2.0f, 1.5f);
         }},
        {"ColorRGBAFloat",
         [](tz2::Stream& s) { s.writeColorRGBAFloat(tz2::ColorRGBAFloat(1.0f, 0.0f, 2.0f, 1.5f)); },
         {0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0xC0, 0x3F},
         [](tz2::Stream& s) {
             // 2.0 and 1.5 come back unchanged, so channels are not limited to 1.
             tz2::ColorRGBAFloat v;
             return s.readColorRGBAFloat(v) && v.r == 1.0f && v.g == 0.0f && v.b == 2.0f && v.a == 1.5f;
         }},
        {"ColorRGBAUChar",
         [](tz2::Stream& s) { s.writeColorRGBAUChar(tz2::ColorRGBAUChar(255, 1, 2, 3)); },
         {255, 1, 2, 3},
         [](tz2::Stream& s) {
             // One byte per channel, in the order of the constructor's arguments.
             tz2::ColorRGBAUChar v;
             return s.readColorRGBAUChar(v) && v == tz2::ColorRGBAUChar(255, 1, 2, 3);
         }},
        {"RectFloat",
         [](tz2::Stream& s) { s.writeRectFloat(tz2::RectFloat(0.0f, 1.0f, 1.5f, 2.0f)); },
         {0, 0, 0, 0, 0, 0, 0x80, 0x3F, 0, 0, 0xC0, 0x3F, 0, 0, 0, 0x40},
         [](tz2::Stream& s) {
             tz2::RectFloat v;
             return s.readRectFloat(v) && v == tz2::RectFloat(0.0f, 1.0f, 1.5f, 2.0f);
         }},
        {"narrow string",
         [](tz2::Stream& s) { s.writeString("Child"); },
         {5, 0, 0, 0, 'C', 'h', 'i', 'l', 'd'},
         [](tz2::Stream& s) {
             // A four-byte count comes first and no terminating zero follows, so the count alone
             // tells the reader where the text ends.
             std::string v;
             return s.readString(v) && v == "Child";
         }},
        {"empty narrow string",
         [](tz2::Stream& s) { s.writeString(""); },
         {0, 0, 0, 0},
         [](tz2::Stream& s) {
             // The old text must go: a count of zero empties the target instead of leaving it
             // alone.
             std::string v = "x";
             return s.readString(v) && v.empty();
         }},
        {"wide string ab",
         [](tz2::Stream& s) { s.writeWString(L"ab"); },
         {2, 0, 0, 0, 0x61, 0, 0x62, 0},
         [](tz2::Stream& s) {
             // The count is in characters, not bytes: 2 here, followed by 4 bytes.
             std::wstring v;
             return s.readWString(v) && v == L"ab";
         }},
        {"wide string beyond Latin-1",
         [](tz2::Stream& s) { s.writeWString(L"\u20AC"); },
         {1, 0, 0, 0, 0xAC, 0x20},
         [](tz2::Stream& s) {
             // U+20AC needs both bytes of its unit, AC then 20, so a writer that kept only the low
             // byte would fail here.
             std::wstring v;
             return s.readWString(v) && v == L"\u20AC";
         }},
        {"empty wide string",
         [](tz2::Stream& s) { s.writeWString(L""); },
         {0, 0, 0, 0},
         [](tz2::Stream& s) {
             std::wstring v = L"x";
             return s.readWString(v) && v.empty();
         }},
        {"Filename: name, extension, directory",
         [](tz2::Stream& s) { s.writeFilename(tz2::Filename(L"data/scene", L"scene", L"qv")); },
         {5, 0, 0, 0,   's', 0,   'c', 0,   'e', 0,   'n', 0,   'e', 0,   2, 0,   0, 0,   'q', 0,   'v', 0,   10,
          0, 0, 0, 'd', 0,   'a', 0,   't', 0,   'a', 0,   '/', 0,   's', 0, 'c', 0, 'e', 0,   'n', 0,   'e', 0},
         [](tz2::Stream& s) {
             // Three wide strings make up the record: 5 characters of name, 2 of extension and 10
             // of directory, 46 bytes with their counts. The full path is not stored; it is put
             // together again from the parts.
             tz2::Filename v;
             return s.readFilename(v) && v.getFullPath() == L"data/scene/scene.qv" && v.getName() == L"scene" &&
                    v.getExtension() == L"qv" && v.getDirectory() == L"data/scene";
         }},
    };
    return cases;
}

TEST(Stream, WritesEachValueInItsExactEncodingAndReadsItBack)
{
    for (const auto& c : encodingCases()) {
        SCOPED_TRACE(c.name);
        // The capacity is exactly the expected size, so one byte too many would be a failed write,
        // and one too few would leave the position short.
        tz2::Stream stream(static_cast<int>(c.expected.size()));
        c.write(stream);
        EXPECT_EQ(stream.getPosition(), static_cast<int>(c.expected.size()));
        EXPECT_FALSE(stream.hasWriteFailed());
        EXPECT_EQ(contents(stream), c.expected);
        // Writing and reading share the position, so without this the read would start at the end.
        stream.rewind();
        EXPECT_TRUE(c.readsBack(stream));
        // Reading has to use up exactly the bytes that were written, or the values after it would
        // be misread.
        EXPECT_TRUE(stream.atEnd());
        EXPECT_FALSE(stream.hasReadFailed());
    }
}

TEST(Stream, ValuesWrittenInSequenceReadBackInTheSameOrder)
{
    // The terms are the int, the bool, the narrow string (4 + 5), the wide string (4 + 2 * 2) and
    // the float, 26 bytes in all.
    tz2::Stream stream(4 + 1 + 9 + 8 + 4);
    stream.writeInt(7);
    stream.writeBool(true);
    stream.writeString("Child");
    stream.writeWString(L"ab");
    stream.writeFloat(0.25f);
    EXPECT_EQ(stream.getPosition(), stream.getSize());

    stream.rewind();
    int i = 0;
    bool b = false;
    std::string s;
    std::wstring w;
    float f = 0;
    // The bytes carry no type marks, so the reads must repeat the order of the writes. The chain
    // stops at the first one that fails.
    EXPECT_TRUE(stream.readInt(i) && stream.readBool(b) && stream.readString(s) && stream.readWString(w) &&
                stream.readFloat(f));
    EXPECT_EQ(i, 7);
    EXPECT_TRUE(b);
    EXPECT_EQ(s, "Child");
    EXPECT_EQ(w, L"ab");
    EXPECT_EQ(f, 0.25f);
    EXPECT_TRUE(stream.atEnd());
}

TEST(Stream, WriteThatDoesNotFitIsDroppedAndReported)
{
    tz2::Stream stream(8);
    stream.writeInt(1);
    stream.writeInt(2);
    // Filling the stream to its last byte is not yet a failure.
    EXPECT_TRUE(tz2test::takeAssertions().empty());
    EXPECT_FALSE(stream.hasWriteFailed());

    stream.writeInt(3);
    EXPECT_EQ(tz2test::takeAssertions(), std::vector<std::string>{"Stream full!"});
    EXPECT_TRUE(stream.hasWriteFailed());
    // The dropped int moves nothing and changes nothing, so the first two values stay readable.
    EXPECT_EQ(stream.getPosition(), 8);
    EXPECT_EQ(contents(stream), (Bytes{1, 0, 0, 0, 2, 0, 0, 0}));
}

TEST(Stream, StringWhoseCharactersDoNotFitKeepsTheCapacity)
{
    // The count fits, the characters do not: nothing is written past the end.
    tz2::Stream stream(6);
    // The count and the characters are separate writes: the count 3 is stored and moves the
    // position to 4, then the three characters are dropped together since only two bytes are left.
    stream.writeString("abc");
    EXPECT_EQ(tz2test::takeAssertions(), std::vector<std::string>{"Stream full!"});
    EXPECT_EQ(stream.getPosition(), 4);
    EXPECT_EQ(contents(stream), (Bytes{3, 0, 0, 0, 0, 0}));
}

// Input too short or too damaged for one read. The neutral value is zero, false or empty, and the
// lambdas start from something else so that the reset shows.
struct ShortReadCase {
    const char* name;
    Bytes data;
    // Performs the read; answers whether the reader left the neutral value.
    std::function<bool(tz2::Stream&, bool& readResult)> read;
};

TEST(Stream, ReadsPastTheDataFailWithNeutralValues)
{
    const std::vector<ShortReadCase> cases = {
        {"bool from nothing",
         {},
         [](tz2::Stream& s, bool& r) {
             bool v = true;
             r = s.readBool(v);
             return !v;
         }},
        {"uchar from nothing",
         {},
         [](tz2::Stream& s, bool& r) {
             unsigned char v = 9;
             r = s.readUChar(v);
             return v == 0;
         }},
        {"int from 3 bytes",
         {1, 2, 3},
         [](tz2::Stream& s, bool& r) {
             int v = 9;
             r = s.readInt(v);
             return v == 0;
         }},
        {"float from 2 bytes",
         {1, 2},
         [](tz2::Stream& s, bool& r) {
             float v = 9;
             r = s.readFloat(v);
             return v == 0.0f;
         }},
        {"Vector2Int from 7 bytes",
         {1, 2, 3, 4, 5, 6, 7},
         [](tz2::Stream& s, bool& r) {
             // Seven bytes hold a whole x but not y. The result must still be (0, 0), so the x
             // that could be read may not be kept.
             tz2::Vector2Int v(9, 9);
             r = s.readVector2Int(v);
             return v == tz2::Vector2Int(0, 0);
         }},
        {"Vector3Float from 11 bytes", Bytes(11, 1),
         [](tz2::Stream& s, bool& r) {
             // Bytes of 1 make non-zero floats, so a component kept from a partial read would show
             // up in the comparison.
             tz2::Vector3Float v(9, 9, 9);
             r = s.readVector3Float(v);
             return v == tz2::Vector3Float(0, 0, 0);
         }},
        {"Vector4Float from 15 bytes", Bytes(15, 1),
         [](tz2::Stream& s, bool& r) {
             tz2::Vector4Float v(9, 9, 9, 9);
             r = s.readVector4Float(v);
             return v == tz2::Vector4Float(0, 0, 0, 0);
         }},
        {"ColorRGBAFloat from 15 bytes", Bytes(15, 1),
         [](tz2::Stream& s, bool& r) {
             tz2::ColorRGBAFloat v(9, 9, 9, 9);
             r = s.readColorRGBAFloat(v);
             return v.r == 0 && v.g == 0 && v.b == 0 && v.a == 0;
         }},
        {"ColorRGBAUChar from 3 bytes",
         {1, 2, 3},
         [](tz2::Stream& s, bool& r) {
             tz2::ColorRGBAUChar v(9, 9, 9, 9);
             r = s.readColorRGBAUChar(v);
             return v == tz2::ColorRGBAUChar();
         }},
        {"RectFloat from 15 bytes", Bytes(15, 1),
         [](tz2::Stream& s, bool& r) {
             tz2::RectFloat v(9, 9, 9, 9);
             r = s.readRectFloat(v);
             return v == tz2::RectFloat();
         }},
        {"string without its count",
         {3, 0},
         [](tz2::Stream& s, bool& r) {
             // Two bytes are only half of the count, so the read fails before any length is known.
             std::string v = "x";
             r = s.readString(v);
             return v.empty();
         }},
        {"string shorter than its count",
         {4, 0, 0, 0, 'a', 'b', 'c'},
         [](tz2::Stream& s, bool& r) {
             // Three of the four promised characters are there, but no partial text is handed out.
             std::string v = "x";
             r = s.readString(v);
             return v.empty();
         }},
        {"string with a negative count",
         {0xFF, 0xFF, 0xFF, 0xFF, 'a'},
         [](tz2::Stream& s, bool& r) {
             // The count reads as -1, which must be refused before it is used as a length.
             std::string v = "x";
             r = s.readString(v);
             return v.empty();
         }},
        {"string with a huge count",
         {0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'},
         [](tz2::Stream& s, bool& r) {
             // The count is INT_MAX. A limit check that added it to the position, 4 by now, would
             // overflow, so it has to be compared with the bytes left.
             std::string v = "x";
             r = s.readString(v);
             return v.empty();
         }},
        {"wide string: count fits the bytes, not the units",
         {3, 0, 0, 0, 'a', 0, 'b', 0, 'c'},
         [](tz2::Stream& s, bool& r) {
             // Three characters need 6 bytes and only 5 are left, so comparing the bare count with
             // the bytes would wrongly accept it.
             std::wstring v = L"x";
             r = s.readWString(v);
             return v.empty();
         }},
        {"wide string with a negative count",
         {0xFE, 0xFF, 0xFF, 0xFF, 'a', 0},
         [](tz2::Stream& s, bool& r) {
             std::wstring v = L"x";
             r = s.readWString(v);
             return v.empty();
         }},
        {"wide string whose doubled count overflows 32 bits",
         {0x01, 0x00, 0x00, 0x40, 'a', 0},
         [](tz2::Stream& s, bool& r) {
             // The count is 0x40000001. Doubled it is 0x80000002, which is negative as a 32-bit
             // int and would slip past a check for too many bytes.
             std::wstring v = L"x";
             r = s.readWString(v);
             return v.empty();
         }},
        {"Filename missing its directory",
         {1, 0, 0, 0, 'a', 0, 0, 0, 0, 0},
         [](tz2::Stream& s, bool& r) {
             // The name "a" and an empty extension can be read, then the data ends. The target
             // must lose its old path and may not keep the new name either.
             tz2::Filename v(L"c:/x/y.txt");
             r = s.readFilename(v);
             return v.getFullPath().empty() && v.getName().empty();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first two cases have no data, so this also makes streams of capacity 0.
        tz2::Stream stream(static_cast<int>(c.data.size()));
        fill(stream, c.data);
        bool readResult = true;
        EXPECT_TRUE(c.read(stream, readResult)) << "target not left neutral";
        EXPECT_FALSE(readResult);
        EXPECT_TRUE(stream.hasReadFailed());
        // A refused count or a short read may not push the position past the data.
        EXPECT_LE(stream.getPosition(), stream.getSize());
    }
}

TEST(Stream, ReadFailureIsStickyUntilRewind)
{
    tz2::Stream stream(6);
    fill(stream, {9, 0, 0, 0, 1, 2});
    std::string s;
    EXPECT_FALSE(stream.readString(s)); // count 9, two bytes left
    int value = 5;
    unsigned char byte = 5;
    EXPECT_FALSE(stream.readUChar(byte)); // a byte is left, but the stream has failed
    EXPECT_FALSE(stream.readInt(value));
    // Reads refused because of the earlier failure still reset their targets, so callers do not go
    // on with old values.
    EXPECT_EQ(byte, 0);
    EXPECT_EQ(value, 0);

    // Rewinding clears the failure as well as the position, which lets the same bytes be read
    // again, now as a plain int.
    stream.rewind();
    EXPECT_FALSE(stream.hasReadFailed());
    EXPECT_TRUE(stream.readInt(value));
    EXPECT_EQ(value, 9);
    EXPECT_EQ(stream.bytesLeft(), 2);
}

TEST(Stream, NegativeCapacityIsReportedAndGivesAnEmptyStream)
{
    tz2::Stream stream(-4);
    // The negative size is reported by the constructor, and the stream then behaves as one of
    // capacity 0.
    EXPECT_TRUE(tz2test::tookAssertionContaining("Stream::Stream"));
    EXPECT_EQ(stream.getSize(), 0);
    EXPECT_TRUE(stream.atEnd());
    stream.writeUChar(1);
    EXPECT_EQ(tz2test::takeAssertions(), std::vector<std::string>{"Stream full!"});
}

TEST(Stream, SavesAndLoadsWholeFiles)
{
    const std::wstring folder = tz2test::makeTempFolder(L"stream");
    const tz2::Filename file((folder + L"/graph.qv").c_str());

    tz2::Stream out(6);
    out.writeInt(-888);
    out.writeUChar(7);
    // A zero as the last byte shows that the file's length comes from the stream and not from a
    // terminator.
    out.writeUChar(0);
    EXPECT_TRUE(out.saveFile(file));

    tz2::Stream in;
    EXPECT_TRUE(in.atEnd());
    // The stream starts without a buffer; loading gives it the size of the file and leaves it
    // ready to read from the start.
    ASSERT_TRUE(in.loadFile(file));
    EXPECT_EQ(in.getSize(), 6);
    EXPECT_EQ(contents(in), (Bytes{0x88, 0xFC, 0xFF, 0xFF, 7, 0}));
    int value = 0;
    // Moves the position to 4, so the second load has something to reset.
    EXPECT_TRUE(in.readInt(value));
    EXPECT_EQ(value, -888);

    // Loading again replaces the data and starts over.
    ASSERT_TRUE(in.loadFile(file));
    EXPECT_EQ(in.getPosition(), 0);
    EXPECT_EQ(in.getSize(), 6);
}

TEST(Stream, LoadingAnEmptyFileGivesAStreamAtItsEnd)
{
    const std::wstring path = tz2test::makeTempFolder(L"stream") + L"/empty.qv";
    // saveFile answers false for a stream without bytes, so the empty file is made through the C
    // runtime.
    FILE* f = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(f, nullptr);
    fclose(f);

    tz2::Stream in;
    // An empty file loads successfully, unlike a missing one; it is the first read that fails.
    ASSERT_TRUE(in.loadFile(tz2::Filename(path.c_str())));
    EXPECT_EQ(in.getSize(), 0);
    EXPECT_TRUE(in.atEnd());
    int value = 1;
    EXPECT_FALSE(in.readInt(value));
}

TEST(Stream, FileFailuresAnswerFalse)
{
    const std::wstring folder = tz2test::makeTempFolder(L"stream");

    // A failed load also drops what the stream held before.
    tz2::Stream in(4);
    in.writeInt(1);
    EXPECT_FALSE(in.loadFile(tz2::Filename((folder + L"/missing.qv").c_str())));
    EXPECT_EQ(in.getSize(), 0);
    EXPECT_EQ(in.getData(), nullptr);

    tz2::Stream out(4);
    out.writeInt(1);
    // Saving does not create missing folders.
    EXPECT_FALSE(out.saveFile(tz2::Filename((folder + L"/no/such/folder/graph.qv").c_str())));

    tz2::Stream empty;
    EXPECT_FALSE(empty.saveFile(tz2::Filename((folder + L"/empty.qv").c_str())));
}

TEST(Stream, StreamWithADroppedWriteDoesNotReplaceAFile)
{
    const std::wstring folder = tz2test::makeTempFolder(L"stream");
    const tz2::Filename file((folder + L"/graph.qv").c_str());
    tz2::Stream good(4);
    good.writeInt(42);
    ASSERT_TRUE(good.saveFile(file));

    tz2::Stream broken(4);
    // The count fills all four bytes and the text is dropped, so the buffer holds a length with
    // nothing behind it.
    broken.writeString("too long");
    EXPECT_TRUE(tz2test::tookAssertionContaining("Stream full!"));
    // The earlier dropped write makes the save fail, so a damaged stream cannot take the place of
    // good data.
    EXPECT_FALSE(broken.saveFile(file));

    tz2::Stream in;
    ASSERT_TRUE(in.loadFile(file));
    int value = 0;
    EXPECT_TRUE(in.readInt(value));
    EXPECT_EQ(value, 42);

    // A save that cannot complete (here its temporary file's place is taken
    // by a folder) keeps the old file whole.
    ASSERT_TRUE(tz2::createDirectory(file.getFullPath() + L".tmp", false));
    tz2::Stream next(4);
    next.writeInt(7);
    // This stream is complete, so the failure comes from the file side alone, and the value 42
    // must still be there.
    EXPECT_FALSE(next.saveFile(file));
    tz2::Stream again;
    ASSERT_TRUE(again.loadFile(file));
    EXPECT_TRUE(again.readInt(value));
    EXPECT_EQ(value, 42);
}

TEST(Stream, DiskSpaceOfStrings)
{
    // Four bytes of count plus one per narrow or two per wide character: 4 + 5 = 9 and 4 + 3 * 2 =
    // 10. These are the sizes writeString and writeWString take up, so they can be used to work
    // out a capacity.
    EXPECT_EQ(tz2::stringDiskSpace(""), 4);
    EXPECT_EQ(tz2::stringDiskSpace("Child"), 9);
    EXPECT_EQ(tz2::wstringDiskSpace(L""), 4);
    EXPECT_EQ(tz2::wstringDiskSpace(L"abc"), 10);
}

} // namespace
