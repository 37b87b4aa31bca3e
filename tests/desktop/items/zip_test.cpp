// ZIP archives the tests make themselves: entry names in UTF-8 and in the
// OEM code page, names too long to write; unpacking (sub-folders, folder
// entries, duplicates, empty archives, damaged data) with every hostile name
// refused and counted and nothing written outside the new folder or into
// the current folder; unreadable archives and taken names change nothing;
// rewriting keeps the other entries' order, dates, attributes and bytes, and
// a rewrite that fails leaves the old archive and no temporary file.
#include "desktop/items/ZipExtract.h"
#include "desktop/items/ZipIo.h"
#include "desktop/items/ZipNames.h"
#include "desktop/items/ZipRewrite.h"
#include "fund/io/file/File.h"
#include "platform/UniqueHandle.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <tuple>
#include <utility>
#include <random>
#include <string>
#include <vector>

namespace {

using tz2test::makeTempFolder;
using tz2test::readFileBytes;

// Packs a date the way ZIP headers store it: the date in the high 16 bits, the time in the low 16.
// The year must be 1980 or later, as it is stored as an offset from 1980.
uLong dosDate(int year, int month, int day, int hour, int minute, int second)
{
    // For 2001-02-03: 21 << 9 is 10752, 2 << 5 is 64, plus day 3, which gives 10819 (0x2A43).
    const uLong date = uLong((year - 1980) << 9 | month << 5 | day);
    // Seconds are kept in steps of two, so an odd second loses one. 04:05:06 gives 8192 | 160 | 3
    // = 0x20A3, and the joined value is 0x2A4320A3.
    const uLong time = uLong(hour << 11 | minute << 5 | second / 2);
    return date << 16 | time;
}

// One entry to be written by writeArchive. The defaults make an ordinary deflated file with a
// UTF-8 name, so a test sets only the fields it is about.
struct TestEntry {
    // Handed to the ZIP library as a C string, so a NUL byte would end it early.
    std::string name; // bytes as stored
    std::string data;
    // Goes into the header as given. Zero leaves the name unflagged, which makes readers take it
    // as OEM code page text.
    unsigned long flags = kZipUtf8NameFlag;
    uLong date = dosDate(2001, 2, 3, 4, 5, 6);
    // DOS attribute bits: 0x20 is "archive", the mark of a plain file.
    uLong attributes = 0x20;
    // Z_DEFLATED or 0, where 0 stores the bytes uncompressed, so they can be found and changed
    // inside the archive.
    int method = Z_DEFLATED;
    std::string comment;
};

// Takes the name unchecked, so names that unpacking must refuse can be written as easily as good
// ones.
TestEntry entry(std::string name, std::string data = "data of the entry")
{
    TestEntry e;
    e.name = std::move(name);
    e.data = std::move(data);
    return e;
}

// The caller gives the trailing "/" itself: zipEntryTarget tells a folder by that slash, and
// nothing here adds it. Attribute 0x10 is the DOS directory bit, and there is no data to compress.
TestEntry folderEntry(std::string name)
{
    TestEntry e = entry(std::move(name), "");
    e.attributes = 0x10;
    e.method = 0;
    return e;
}

// Writes the entries in the given order, duplicates included. It returns void because ASSERT
// macros need that; a failed ASSERT leaves this function but not the calling test, which runs on
// with the failure recorded.
void writeArchive(const std::wstring& path, const std::vector<TestEntry>& entries, const char* comment = nullptr)
{
    ZipWriter writer(path);
    ASSERT_TRUE(writer.isOpen());
    for (const TestEntry& e : entries) {
        zip_fileinfo info = {};
        info.dosDate = e.date;
        info.external_fa = e.attributes;
        // The negative window bits ask for deflate data without a zlib header, as ZIP requires.
        // The "made by" value 20 has a zero high byte, which stands for MS-DOS, so readers take
        // the attributes as DOS attribute bits.
        ASSERT_EQ(zipOpenNewFileInZip4_64(writer.get(), e.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                          e.comment.empty() ? nullptr : e.comment.c_str(), e.method,
                                          Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY,
                                          nullptr, 0, 20, e.flags, 0),
                  ZIP_OK);
        // An entry without data is opened and closed with no write between, which still gives it a
        // header and a directory record.
        if (!e.data.empty()) {
            ASSERT_EQ(zipWriteInFileInZip(writer.get(), e.data.data(), unsigned(e.data.size())), 0);
        }
        ASSERT_EQ(zipCloseFileInZip(writer.get()), ZIP_OK);
    }
    // The central directory stands at the end of a ZIP file, so the archive can be read only after
    // the close. A null comment writes none.
    ASSERT_TRUE(writer.close(comment));
}

// What an archive's central directory says of each entry.
struct Listed {
    std::string name;
    unsigned long flags;
    uLong date;
    uLong attributes;
    // Together with the compressed size this shows whether an entry's data came through a rewrite
    // unchanged, without unpacking it.
    uLong crc;
    uLong method;
    ZPOS64_T compressed;
    std::string comment;

    // Compares each field but not the entry's place in the archive; the tests check order through
    // namesOf and by index.
    bool operator==(const Listed& o) const
    {
        return name == o.name && flags == o.flags && date == o.date && attributes == o.attributes && crc == o.crc &&
               method == o.method && compressed == o.compressed && comment == o.comment;
    }
};

// Reads the directory in its stored order. It returns a value, so ASSERT cannot be used here: a
// failed open is recorded by EXPECT and gives an empty list.
std::vector<Listed> listArchive(const std::wstring& path, std::string* globalComment = nullptr)
{
    std::vector<Listed> listed;
    const ZipReader reader(path);
    EXPECT_TRUE(reader.isOpen());
    if (!reader.isOpen()) return listed;
    // The length fields for names and comments have 16 bits, so 65,535 bytes is the longest
    // possible and 70,000 leaves room for it.
    std::vector<char> name(70000);
    std::vector<char> comment(70000);
    unz_global_info64 global;
    EXPECT_EQ(unzGetGlobalInfo64(reader.get(), &global), UNZ_OK);
    // An archive without entries has no first file to go to, so the loop starts at its end status
    // and is skipped.
    int status = global.number_entry ? unzGoToFirstFile(reader.get()) : UNZ_END_OF_LIST_OF_FILE;
    for (; status == UNZ_OK; status = unzGoToNextFile(reader.get())) {
        unz_file_info64 info;
        EXPECT_EQ(unzGetCurrentFileInfo64(reader.get(), &info, name.data(), uLong(name.size()), nullptr, 0,
                                          comment.data(), uLong(comment.size())),
                  UNZ_OK);
        // The strings are built from the recorded lengths and not up to a NUL, so stale bytes of a
        // longer earlier name in the reused buffer cannot slip in.
        listed.push_back({std::string(name.data(), info.size_filename), info.flag, info.dosDate, info.external_fa,
                          info.crc, info.compression_method, info.compressed_size,
                          std::string(comment.data(), info.size_file_comment)});
    }
    if (globalComment) {
        std::vector<char> text(70000);
        // The call returns the number of bytes read or a negative error; an error gives an empty
        // comment.
        const int length = unzGetGlobalComment(reader.get(), text.data(), uLong(text.size()));
        *globalComment = std::string(text.data(), length > 0 ? size_t(length) : 0);
    }
    return listed;
}

// Keeps the archive's order, so comparing the result with a list checks the order as well as the
// names.
std::vector<std::string> namesOf(const std::vector<Listed>& listed)
{
    std::vector<std::string> names;
    for (const Listed& l : listed) names.push_back(l.name);
    return names;
}

// Every path below `folder`, relative, "/"-separated, folders with a
// trailing "/", sorted.
std::vector<std::wstring> treeOf(const std::wstring& folder)
{
    // A listing that fails returns the single name "<unlisted>", which no Windows file can have,
    // so it cannot be mistaken for an empty folder.
    std::vector<std::wstring> files;
    std::vector<std::wstring> folders;
    std::vector<std::wstring> tree;
    // Listing skips folders whose names start with "."; no test makes one.
    if (!tz2::listDirectoryTree(files, folders, folder, true)) return {L"<unlisted>"};
    // Cuts off the folder and the separator after it. With folder "C:/t", the path "C:/t\a\b.txt"
    // becomes "a/b.txt".
    auto relative = [&](std::wstring path, bool isFolder) {
        path = path.substr(folder.size() + 1);
        std::replace(path.begin(), path.end(), L'\\', L'/');
        return isFolder ? path + L"/" : path;
    };
    for (const std::wstring& f : files) tree.push_back(relative(f, false));
    for (const std::wstring& f : folders) tree.push_back(relative(f, true));
    // The expected lists in the tests must be in this order, by character code: "a/" before
    // "a/b.txt", and Latin names before Cyrillic ones.
    std::sort(tree.begin(), tree.end());
    return tree;
}

// The seed is fixed, so the same size gives the same bytes on every call. Tests rely on this when
// they call it again to check data they unpacked.
std::string randomBytes(size_t size)
{
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    // Seven letters, "a" to "g": the data can be compressed but is not one long run, and it can
    // never contain a "PK" signature.
    for (char& c : bytes) c = static_cast<char>(random() % 7 + 'a');
    return bytes;
}

TEST(ZipNames, CodePagesAndLengths)
{
    // Unflagged names are in the OEM code page, CP437 under Wine's English
    // locale.
    EXPECT_EQ(GetOEMCP(), 437u);
    // One stored name with its flags: whether it can be decoded and, if so, to what text.
    struct Case {
        const char* name;
        std::string bytes;
        unsigned long flags;
        bool readable;
        std::wstring text;
    } cases[] = {
        {"UTF-8, flagged", "\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt", kZipUtf8NameFlag, true, L"Отчёт.txt"},
        {"beyond the BMP, flagged", "\xF0\x9F\x98\x80", kZipUtf8NameFlag, true, L"\U0001F600"},
        {"CP437, unflagged",
         "\x81"
         "ber \x84\x94\x9A.txt",
         0, true, L"über äöÜ.txt"},
        {"box drawing, unflagged", "\xC9\xCD\xBB", 0, true, L"╔═╗"},
        {"the same bytes flagged are broken UTF-8",
         "\x81"
         "ber.txt",
         kZipUtf8NameFlag, false, L""},
        {"a cut UTF-8 sequence", "a\xD0", kZipUtf8NameFlag, false, L""},
        {"empty", "", 0, true, L""},
    };
    for (const Case& c : cases) {
        // Starts non-empty so that the "empty" case fails if the function reports success without
        // setting the text.
        std::wstring text = L"left over";
        EXPECT_EQ(decodeZipEntryName(c.bytes, c.flags, text), c.readable) << c.name;
        // For an unreadable name just the return value counts; what the text then holds is not
        // fixed here.
        if (c.readable) {
            EXPECT_EQ(text, c.text) << c.name;
        }
    }

    std::string bytes;
    // Encoding gives UTF-8 whatever the characters. The plain ASCII part and the "/" stay single
    // bytes.
    EXPECT_TRUE(encodeZipEntryName(L"a/Отчёт.txt", bytes));
    EXPECT_EQ(bytes, "a/\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt");
    // The limit counts bytes and is inclusive: a name of exactly that length passes and one byte
    // more is refused.
    EXPECT_TRUE(encodeZipEntryName(std::wstring(kMaxZipNameBytes, L'a'), bytes));
    EXPECT_EQ(bytes.size(), kMaxZipNameBytes);
    EXPECT_FALSE(encodeZipEntryName(std::wstring(kMaxZipNameBytes + 1, L'a'), bytes));
    // 21,846 characters of 3 UTF-8 bytes each: 65,538 bytes.
    EXPECT_FALSE(encodeZipEntryName(std::wstring(21846, L'\u20AC'), bytes));
    // 21,845 characters of 3 bytes are 65,535 bytes, the largest value a 16-bit length field can
    // hold.
    EXPECT_TRUE(encodeZipEntryName(std::wstring(21845, L'\u20AC'), bytes));
    // An empty name is refused for writing, although decoding accepts one that was read.
    EXPECT_FALSE(encodeZipEntryName(L"", bytes));
    // The length is given because the string would otherwise end at the NUL. A name holding a NUL
    // must be refused, as C string functions would cut it to "a".
    EXPECT_FALSE(encodeZipEntryName(std::wstring(L"a\0b", 3), bytes));
    // Half of a surrogate pair stands for no character and has no valid UTF-8 form.
    EXPECT_FALSE(encodeZipEntryName(std::wstring(1, wchar_t(0xD800)), bytes));

    // The extension counts in any mix of upper and lower case.
    for (const wchar_t* path : {L"a.zip", L"C:/x/a.ZIP", L"a.Zip", L"b.zIp", L"c.d.zip"})
        EXPECT_TRUE(isZipArchivePath(path)) << path;
    // A file called just ".zip" has no name before the extension and is not taken for an archive,
    // nor is a path that goes on behind one.
    for (const wchar_t* path : {L"zip", L"a.zip.txt", L".zip", L"C:/x/.zip", L"azip", L"a.zip/b", L"a.zi"})
        EXPECT_FALSE(isZipArchivePath(path)) << path;
}

// Gives each test a temporary folder of its own, with the path of an archive not yet written and
// the folder it would unpack into.
class ZipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Desk = makeTempFolder(L"zip");
        m_Archive = m_Desk + L"/archive.zip";
        // This works out a path; the tests expect unzipArchive to create the folder itself and to
        // refuse one that already exists.
        m_Folder = unzipFolderFor(m_Archive, m_Desk);
    }

    std::wstring m_Desk;
    std::wstring m_Archive;
    std::wstring m_Folder;
};

// Mixes the ordinary kinds of entry in one archive and checks that the counts, the tree and the
// bytes agree. The 12 entries add up as 8 files, 2 folders, 1 failure and 1 namesake.
TEST_F(ZipTest, UnpacksFoldersNamesAndDataIntoTheNewFolder)
{
    EXPECT_EQ(m_Folder, m_Desk + L"/archive");
    const std::string big = randomBytes(300000); // several chunks
    // The literal is split because a \x escape takes in all hex digits that follow, and "b" and
    // "e" are hex digits.
    TestEntry oem = entry("\x81"
                          "ber.txt",
                          "cp437");
    oem.flags = 0;
    // The same data as big.txt but uncompressed, so both ways of reading an entry have to handle
    // data of this size.
    TestEntry stored = entry("stored.bin", big);
    stored.method = 0;
    writeArchive(m_Archive, {entry("a/b.txt", "b in a"), folderEntry("empty/"), folderEntry("c/d/"),
                             entry("c/d/e.txt", "e"), entry("\xD0\x9E\xD1\x82\xD1\x87\xD1\x91\xD1\x82.txt", "utf-8"),
                             oem, entry("big.txt", big), stored, entry("nothing.txt", ""), entry("dup.txt", "first"),
                             entry("DUP.txt", "second, same name to Windows"), entry("a", "a file where a folder is")});
    const UnzipReport report = unzipArchive(m_Archive, m_Folder);
    // The result says that the archive was opened and gone through; entries left out show in the
    // counts and in the message key.
    EXPECT_EQ(report.result, UnzipReport::Result::Unpacked);
    EXPECT_EQ(report.entries, 12u);
    EXPECT_EQ(report.files, 8u);
    // Counts folder entries: empty/ and c/d/. The folders a and c come into being as parts of
    // longer paths and are not counted.
    EXPECT_EQ(report.folders, 2u);
    EXPECT_EQ(report.refused, 0u);
    // The folder a was never an entry itself, so the clash counts as a failure and not as a
    // namesake.
    EXPECT_EQ(report.failed, 1u);    // the file "a" where the folder a is
    EXPECT_EQ(report.namesakes, 1u); // the second dup.txt
    EXPECT_STREQ(report.messageKey(), "unzipincomplete");
    EXPECT_EQ(treeOf(m_Folder),
              (std::vector<std::wstring>{L"a/", L"a/b.txt", L"big.txt", L"c/", L"c/d/", L"c/d/e.txt", L"dup.txt",
                                         L"empty/", L"nothing.txt", L"stored.bin", L"über.txt", L"Отчёт.txt"}));
    EXPECT_EQ(readFileBytes(m_Folder + L"/a/b.txt"), "b in a");
    EXPECT_EQ(readFileBytes(m_Folder + L"/über.txt"), "cp437");
    EXPECT_EQ(readFileBytes(m_Folder + L"/Отчёт.txt"), "utf-8");
    EXPECT_EQ(readFileBytes(m_Folder + L"/big.txt"), big);
    EXPECT_EQ(readFileBytes(m_Folder + L"/stored.bin"), big);
    EXPECT_EQ(readFileBytes(m_Folder + L"/nothing.txt"), "");
    // Of two names that differ only in case, the earlier entry's data stays and the later one must
    // not overwrite it.
    EXPECT_EQ(readFileBytes(m_Folder + L"/dup.txt"), "first");
}

// Puts each refused form in one archive with two good entries, so it also shows that a refusal
// does not stop the entries after it.
TEST_F(ZipTest, HostileNamesAreRefusedEachAndNothingLandsOutside)
{
    // Covers climbing paths, absolute and drive paths, streams, empty or dotted parts, endings in
    // a dot or blank, control characters, device names and wildcards, with either slash where it
    // matters.
    const std::vector<std::string> hostile = {
        "../x.txt",
        "..\\x.txt",
        "a/../../x.txt",
        "a\\..\\..\\x.txt",
        "/abs.txt",
        "\\abs.txt",
        "//server/share/x",
        "\\\\server\\share\\x",
        "C:x.txt",
        "C:/x.txt",
        "C:\\x.txt",
        "a.txt:stream",
        "a/b:c",
        "",
        ".",
        "..",
        "/",
        "a/./b.txt",
        "a//b.txt",
        "a\\\\b.txt",
        "dots./b.txt",
        "blank /b.txt",
        "end.",
        "end ",
        "x\x01y.txt",
        "tab\there",
        "CON",
        "con.txt",
        "aux/x.txt",
        "a/NUL",
        "nul .txt",
        "COM1.log",
        "lpt9",
        "CONIN$",
        "a*b",
        "a?b",
        "a\"b",
        "a<b",
        "a|b",
        "../",
    };
    std::vector<TestEntry> entries;
    for (const std::string& name : hostile) entries.push_back(entry(name, "outside?"));
    entries.push_back(entry("ok.txt", "inside"));
    entries.push_back(entry("sub/ok.txt", "inside"));
    writeArchive(m_Archive, entries);
    // Taken after the archive is written, so archive.zip is in both snapshots and any difference
    // comes from the unpacking.
    const std::vector<std::wstring> deskBefore = treeOf(m_Desk);

    const UnzipReport report = unzipArchive(m_Archive, m_Folder);
    EXPECT_EQ(report.result, UnzipReport::Result::Unpacked);
    // Equality with the list's size means that each name is refused on its own and none is skipped
    // without being counted.
    EXPECT_EQ(report.refused, hostile.size());
    EXPECT_EQ(report.files, 2u);
    EXPECT_EQ(report.failed, 0u);
    EXPECT_STREQ(report.messageKey(), "unzipincomplete");
    // No folder "a" appears, although names such as "a/../../x.txt" begin with a good part: the
    // whole name is judged before anything is created.
    EXPECT_EQ(treeOf(m_Folder), (std::vector<std::wstring>{L"ok.txt", L"sub/", L"sub/ok.txt"}));
    std::vector<std::wstring> deskAfter = deskBefore;
    // The unpacking may add exactly these four paths to the temporary folder; anything else makes
    // the comparison below fail.
    for (const wchar_t* path : {L"archive/", L"archive/ok.txt", L"archive/sub/", L"archive/sub/ok.txt"})
        deskAfter.push_back(path);
    std::sort(deskAfter.begin(), deskAfter.end());
    EXPECT_EQ(treeOf(m_Desk), deskAfter);
    // These are the places where the drive and root forms would land if followed. A file already
    // there for another reason would fail the check too.
    EXPECT_FALSE(tz2::pathExists(L"C:/x.txt"));
    EXPECT_FALSE(tz2::pathExists(L"C:/abs.txt"));

    // The name rules one by one (a few that only the splitting catches).
    std::wstring relative;
    bool isFolder = false;
    // Both slashes separate parts, and the result is joined with backslashes whatever the name
    // used.
    EXPECT_TRUE(zipEntryTarget(L"a/b\\c.txt", relative, isFolder));
    EXPECT_EQ(relative, L"a\\b\\c.txt");
    EXPECT_FALSE(isFolder);
    // A trailing slash marks a folder and is dropped from the path.
    EXPECT_TRUE(zipEntryTarget(L"a/b/", relative, isFolder));
    EXPECT_EQ(relative, L"a\\b");
    EXPECT_TRUE(isFolder);
    // Dots at the start or inside a part are allowed; a part that ends in one is refused, as "x.."
    // below shows.
    EXPECT_TRUE(zipEntryTarget(L".hidden/..x/x..y", relative, isFolder));
    // A device name must match as a whole: "console" merely starts with CON, and COM10 has one
    // digit too many.
    EXPECT_TRUE(zipEntryTarget(L"console.txt", relative, isFolder));
    EXPECT_TRUE(zipEntryTarget(L"COM10", relative, isFolder));
    // Windows takes the superscript digits for device numbers as well, so LPT¹ is reserved.
    EXPECT_TRUE(isDeviceName(L"LPT\u00B9"));
    // What follows the first dot does not matter, and neither does case: the name is judged as
    // COM3.
    EXPECT_TRUE(isDeviceName(L"Com3.tar.gz"));
    EXPECT_FALSE(zipEntryTarget(L"x..", relative, isFolder));
}

// The ZIP library cannot open an archive without entries (a new archive
// is one): it is unpacked and added to all the same.
TEST_F(ZipTest, EmptyArchivesUnpackAndTakeEntries)
{
    writeArchive(m_Archive, {});
    // An archive without entries or comment is just the end record, which is 22 bytes long.
    EXPECT_EQ(tz2test::readFileBytes(m_Archive).size(), 22u);
    UnzipReport report = unzipArchive(m_Archive, m_Folder);
    EXPECT_EQ(report.result, UnzipReport::Result::Unpacked);
    EXPECT_TRUE(report.isComplete());
    // A null key means that there is nothing to tell the user.
    EXPECT_EQ(report.messageKey(), nullptr);
    EXPECT_TRUE(treeOf(m_Folder).empty());

    const std::wstring commented = m_Desk + L"/commented.zip";
    // The comment follows the fixed part of the end record, so this file has 31 bytes and cannot
    // be recognised as empty by a size of 22.
    writeArchive(commented, {}, "a comment");
    report = unzipArchive(commented, unzipFolderFor(commented, m_Desk));
    EXPECT_TRUE(report.isComplete());
    const std::wstring file = m_Desk + L"/x.txt";
    ASSERT_TRUE(tz2::writeFile(file, "x", 1));
    // Adding to an archive without entries must work with and without a comment, and the comment
    // must outlive the rewrite.
    for (const std::wstring& archive : {m_Archive, commented})
        ASSERT_EQ(replaceFileInZip(archive, L"x.txt", file), ZipRewriteResult::Rewritten);
    EXPECT_EQ(namesOf(listArchive(m_Archive)), std::vector<std::string>{"x.txt"});
    std::string comment;
    EXPECT_EQ(namesOf(listArchive(commented, &comment)), std::vector<std::string>{"x.txt"});
    EXPECT_EQ(comment, "a comment");
    // A removal from an empty archive leaves an empty one.
    const std::wstring empty = m_Desk + L"/empty.zip";
    writeArchive(empty, {});
    // An empty file path asks for removal. Removing what is not there still counts as rewritten.
    EXPECT_EQ(replaceFileInZip(empty, L"x.txt", L""), ZipRewriteResult::Rewritten);
    EXPECT_EQ(tz2test::readFileBytes(empty).size(), 22u);
}

TEST_F(ZipTest, UnreadableArchivesAndTakenNamesChangeNothing)
{
    writeArchive(m_Archive, {entry("a.txt"), entry("b.txt")});
    const std::string good = readFileBytes(m_Archive);
    const std::wstring text = m_Desk + L"/text.zip";
    const std::wstring cut = m_Desk + L"/cut.zip";
    const std::wstring nothing = m_Desk + L"/missing.zip";
    // Begins with "PK" like a real archive, so a look at the first two letters is not enough to
    // accept it.
    ASSERT_TRUE(tz2::writeFile(text, "PK not really", 13));
    // Cuts off the 22-byte end record and the last 8 bytes of the directory before it; the
    // entries' data is still there, but there is no directory to find it by.
    ASSERT_TRUE(tz2::writeFile(cut, good.data(), good.size() - 30));
    for (const std::wstring& archive : {text, cut, nothing}) {
        const std::wstring folder = unzipFolderFor(archive, m_Desk);
        const UnzipReport report = unzipArchive(archive, folder);
        EXPECT_EQ(report.result, UnzipReport::Result::CantOpenArchive);
        EXPECT_STREQ(report.messageKey(), "cantopenarchive");
        // An archive that cannot be opened must not leave an empty folder behind.
        EXPECT_FALSE(tz2::pathExists(folder));
    }

    // A folder or a file of the name: nothing changes.
    ASSERT_TRUE(tz2::createDirectory(m_Folder, false));
    ASSERT_TRUE(tz2::writeFile(m_Folder + L"/keep.txt", "kept", 4));
    UnzipReport report = unzipArchive(m_Archive, m_Folder);
    EXPECT_EQ(report.result, UnzipReport::Result::FolderTaken);
    EXPECT_STREQ(report.messageKey(), "diralreadyexists");
    // Neither a.txt nor b.txt was added next to the file that was there.
    EXPECT_EQ(treeOf(m_Folder), std::vector<std::wstring>{L"keep.txt"});
    const std::wstring file = m_Desk + L"/plainfile";
    ASSERT_TRUE(tz2::writeFile(file, "x", 1));
    report = unzipArchive(m_Archive, file);
    EXPECT_EQ(report.result, UnzipReport::Result::FolderTaken);
    EXPECT_EQ(readFileBytes(file), "x");
    // A relative folder would depend on the process's current folder, so it is refused.
    EXPECT_EQ(unzipArchive(m_Archive, L"relative/folder").result, UnzipReport::Result::CantCreateFolder);
}

// Runs with an empty folder as the current one, so a file written by a relative path would show up
// there.
TEST_F(ZipTest, TheCurrentFolderIsNeitherUsedNorChanged)
{
    const std::wstring current = makeTempFolder(L"current");
    wchar_t before[MAX_PATH * 4] = {};
    GetCurrentDirectoryW(MAX_PATH * 4, before);
    ASSERT_TRUE(SetCurrentDirectoryW(current.c_str()));
    wchar_t set[MAX_PATH * 4] = {};
    // Windows may spell the folder differently from the path it was given, so the later comparison
    // uses what it reports now.
    GetCurrentDirectoryW(MAX_PATH * 4, set);
    writeArchive(m_Archive, {entry("a/b.txt"), entry("c.txt")});
    const UnzipReport report = unzipArchive(m_Archive, m_Folder);
    wchar_t after[MAX_PATH * 4] = {};
    GetCurrentDirectoryW(MAX_PATH * 4, after);
    // The current folder belongs to the whole process, so it is put back before the checks and
    // later tests are not affected.
    SetCurrentDirectoryW(before);
    EXPECT_TRUE(report.isComplete());
    EXPECT_EQ(std::wstring(after), std::wstring(set));
    EXPECT_TRUE(treeOf(current).empty());
    EXPECT_EQ(treeOf(m_Folder), (std::vector<std::wstring>{L"a/", L"a/b.txt", L"c.txt"}));
}

// The damage shows only in the checksum, which is known when the whole entry has been read, so an
// output file has already been started by then.
TEST_F(ZipTest, ADamagedEntryLeavesNoPartialFile)
{
    const std::string content(100000, 'Q');
    TestEntry stored = entry("damaged.txt", content);
    // Stored, so the content stands in the archive as it is and one byte of it can be changed
    // directly.
    stored.method = 0;
    writeArchive(m_Archive, {entry("before.txt", "before"), stored, entry("after.txt", "after")});
    std::string bytes = readFileBytes(m_Archive);
    // No name or header holds a run of 64 "Q", so the first match is the start of the entry's
    // data.
    const size_t at = bytes.find(content.substr(0, 64));
    ASSERT_NE(at, std::string::npos);
    bytes[at + 90000] = 'X'; // the checksum no longer matches
    ASSERT_TRUE(tz2::writeFile(m_Archive, bytes.data(), bytes.size()));

    const UnzipReport report = unzipArchive(m_Archive, m_Folder);
    EXPECT_EQ(report.result, UnzipReport::Result::Unpacked);
    EXPECT_EQ(report.files, 2u);
    EXPECT_EQ(report.failed, 1u);
    // The damaged file is gone under any name, and the entry after it was still unpacked.
    EXPECT_EQ(treeOf(m_Folder), (std::vector<std::wstring>{L"after.txt", L"before.txt"}));
}

// The offsets of the fields a damage changes, in an entry's local header
// (signature PK\3\4) and its central directory record (PK\1\2).
struct HeaderFields {
    // Byte offsets counted from the signature. The method field is 2 bytes wide, the others 4.
    size_t method, crc, compressed, size;
};
constexpr HeaderFields kLocalHeader = {8, 14, 18, 22};
// Each offset is 2 more than in the local header, because the directory record has an additional
// 2-byte version field at its start.
constexpr HeaderFields kCentralRecord = {10, 16, 20, 24};

// Writes the lowest byte first, as ZIP headers do: the value 12 with width 2 becomes 0C 00. The
// string is changed in place and never grows, so offsets found earlier stay valid.
void putUint(std::string& bytes, size_t at, uint32_t value, size_t width)
{
    for (size_t i = 0; i < width; ++i) bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

uint32_t getUint(const std::string& bytes, size_t at, size_t width)
{
    uint32_t value = 0;
    // The step through uint8_t matters: a char of 0x80 or more may be negative and would otherwise
    // set all the higher bits.
    for (size_t i = 0; i < width; ++i) value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    return value;
}

// Every entry header of an archive whose entry is named `name` (both
// headers carry the name right after their fixed part).
std::vector<std::pair<size_t, HeaderFields>> headersOf(const std::string& bytes, const std::string& name)
{
    // Finds headers by searching for their signatures, local ones first, then directory records.
    // Comparing the name keeps out other entries and chance matches in data.
    std::vector<std::pair<size_t, HeaderFields>> found;
    for (const auto& [signature, fields, nameAt] :
         {std::make_tuple(std::string("PK\3\4", 4), kLocalHeader, size_t(30)),
          std::make_tuple(std::string("PK\1\2", 4), kCentralRecord, size_t(46))})
        for (size_t at = bytes.find(signature); at != std::string::npos; at = bytes.find(signature, at + 4))
            if (bytes.compare(at + nameAt, name.size(), name) == 0) found.push_back({at, fields});
    return found;
}

// Entries whose headers promise what their data does not hold, or that
// this library cannot unpack: none is written, not even in part, the
// unpacking says it is incomplete, and the entries beside them are whole.
TEST_F(ZipTest, DamagedOrUnsupportedEntriesAreNeverWrittenAsIfWhole)
{
    const std::string content = randomBytes(5000);
    // One kind of damage: the method the entry is written with, and a change made to each of its
    // two headers.
    struct Row {
        const char* name;
        int method;
        std::function<void(std::string&, size_t, const HeaderFields&)> damage;
    };
    const Row rows[] = {
        {"declared larger than its deflated data", Z_DEFLATED,
         [](std::string& b, size_t at, const HeaderFields& f) {
             // 5,000 bytes are declared as 5,100, so the stream ends before the promised size is
             // reached.
             putUint(b, at + f.size, getUint(b, at + f.size, 4) + 100, 4);
         }},
        {"declared smaller than its deflated data", Z_DEFLATED,
         [](std::string& b, size_t at, const HeaderFields& f) {
             // 5,000 become 4,900, so the stream still has data when the promised size is reached.
             putUint(b, at + f.size, getUint(b, at + f.size, 4) - 100, 4);
         }},
        {"a wrong CRC", Z_DEFLATED,
         [](std::string& b, size_t at, const HeaderFields& f) {
             // Flipping the lowest bit always gives a different checksum, whatever the right one
             // was.
             putUint(b, at + f.crc, getUint(b, at + f.crc, 4) ^ 0x1, 4);
         }},
        {"bzip2, which is not unpacked", 0,
         [](std::string& b, size_t at, const HeaderFields& f) { putUint(b, at + f.method, 12, 2); }},
        {"an unknown method", 0,
         [](std::string& b, size_t at, const HeaderFields& f) { putUint(b, at + f.method, 99, 2); }},
        {"stored with fewer bytes declared unpacked", 0,
         [](std::string& b, size_t at, const HeaderFields& f) {
             // For a stored entry the packed and unpacked sizes must be equal; here they are 5,000
             // and 4,999.
             putUint(b, at + f.size, getUint(b, at + f.size, 4) - 1, 4);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The row's index makes the archive and its folder different for each row, as a folder
        // that exists would be refused.
        const std::wstring archive = m_Desk + L"/damaged" + std::to_wstring(&row - rows) + L".zip";
        const std::wstring folder = unzipFolderFor(archive, m_Desk);
        TestEntry damaged = entry("damaged.bin", content);
        damaged.method = row.method;
        writeArchive(archive, {entry("before.txt", "before"), damaged, entry("after.txt", "after")});
        std::string bytes = readFileBytes(archive);
        const auto headers = headersOf(bytes, "damaged.bin");
        // One local header and one directory record. Any other number would mean that the damage
        // goes to the wrong place or misses one.
        ASSERT_EQ(headers.size(), 2u);
        // Both headers get the same change, so they still agree with each other and the entry
        // cannot be turned down just for a difference between them.
        for (const auto& [at, fields] : headers) row.damage(bytes, at, fields);
        ASSERT_TRUE(tz2::writeFile(archive, bytes.data(), bytes.size()));

        const UnzipReport report = unzipArchive(archive, folder);
        EXPECT_EQ(report.result, UnzipReport::Result::Unpacked);
        EXPECT_EQ(report.files, 2u);
        EXPECT_EQ(report.failed, 1u);
        EXPECT_STREQ(report.messageKey(), "unzipincomplete");
        EXPECT_EQ(treeOf(folder), (std::vector<std::wstring>{L"after.txt", L"before.txt"}));
        EXPECT_EQ(readFileBytes(folder + L"/after.txt"), "after");
    }
}

// Raw deflate of `data`: flushed to a byte boundary, then finished with an
// empty last block (two bytes) unless `finish` is false.
std::string deflated(const std::string& data, bool finish)
{
    z_stream stream = {};
    EXPECT_EQ(deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY),
              Z_OK);
    // deflateBound allows for a single finishing call; the extra 64 bytes make room for the flush,
    // so one output buffer is enough and no loop is needed.
    std::string packed(deflateBound(&stream, uLong(data.size())) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    // Takes in the whole input and writes it out to a byte boundary without marking any block as
    // the last.
    EXPECT_EQ(deflate(&stream, Z_SYNC_FLUSH), Z_OK);
    if (finish) {
        EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    }
    // Cuts the buffer to the bytes really written.
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

// An archive with one deflated entry whose packed bytes are `packed` as
// they stand, declared to unpack to `data`.
void writeRawArchive(const std::wstring& path, const std::string& name, const std::string& packed,
                     const std::string& data)
{
    // Goes around the library's own compression, so the packed bytes can be cut short while the
    // headers still describe the complete data.
    ZipWriter writer(path);
    ASSERT_TRUE(writer.isOpen());
    zip_fileinfo info = {};
    info.dosDate = dosDate(2001, 2, 3, 4, 5, 6);
    info.external_fa = 0x20;
    // The argument 1 after the compression level selects raw mode: the bytes written next are
    // stored as they stand, though the method says deflated.
    ASSERT_EQ(zipOpenNewFileInZip4_64(writer.get(), name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                      Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr,
                                      0, 20, kZipUtf8NameFlag, 0),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(writer.get(), packed.data(), unsigned(packed.size())), 0);
    // Computed from the unpacked data and not from the packed bytes, so a cut stream still carries
    // the right size and checksum.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(data.data()), uInt(data.size()));
    // In raw mode the library never sees the unpacked data, so the size and the checksum have to
    // be given to it.
    ASSERT_EQ(zipCloseFileInZipRaw64(writer.get(), data.size(), crc), ZIP_OK);
    ASSERT_TRUE(writer.close(nullptr));
}

// A deflate stream must end inside the entry: one cut before its end is
// damaged even where the bytes it holds already unpack to the declared
// size with the declared CRC. A well-packed entry (one packed chunk gives
// many unpacked ones) and one that ends where it should are whole.
TEST_F(ZipTest, ADeflateStreamThatDoesNotEndInsideItsEntryIsRefused)
{
    // The long run of one letter packs very tightly, so a small piece of input unpacks to far more
    // than it takes; the letters before it pack less well.
    const std::string content = randomBytes(4000) + std::string(500000, 'z');
    const std::string whole = deflated(content, true);
    struct Row {
        const char* name;
        std::string packed;
        bool unpacked;
    };
    // Rows two and three still yield all 504,000 bytes with the right checksum and lack just the
    // end mark of the stream. Row four loses data as well.
    const Row rows[] = {
        {"the stream ends with the entry", whole, true},
        {"the stream's last block cut off", whole.substr(0, whole.size() - 2), false},
        {"the stream flushed and never finished", deflated(content, false), false},
        {"the stream cut inside its data", whole.substr(0, whole.size() / 2), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::wstring archive = m_Desk + L"/cut" + std::to_wstring(&row - rows) + L".zip";
        const std::wstring folder = unzipFolderFor(archive, m_Desk);
        writeRawArchive(archive, "data.bin", row.packed, content);
        const UnzipReport report = unzipArchive(archive, folder);
        EXPECT_EQ(report.result, UnzipReport::Result::Unpacked);
        EXPECT_EQ(report.files, row.unpacked ? 1u : 0u);
        EXPECT_EQ(report.failed, row.unpacked ? 0u : 1u);
        EXPECT_EQ(report.isComplete(), row.unpacked);
        if (row.unpacked) {
            EXPECT_EQ(treeOf(folder), (std::vector<std::wstring>{L"data.bin"}));
            EXPECT_EQ(readFileBytes(folder + L"/data.bin"), content);
        } else {
            EXPECT_STREQ(report.messageKey(), "unzipincomplete");
            // The folder itself is made, but nothing remains in it, not even a file under a
            // temporary name.
            EXPECT_EQ(treeOf(folder), std::vector<std::wstring>{});
        }
    }
}

// Each file is written under a temporary name and takes its own when it is
// whole: entries named as those temporary names are unpacked as they are,
// and none is left behind.
TEST_F(ZipTest, TemporaryNamesNeitherTakeNorLeaveAnyName)
{
    // The order matters: both temporary names of a.txt are taken before a.txt is written, while
    // b.txt.tmp comes after b.txt and would meet anything b.txt left behind.
    writeArchive(m_Archive,
                 {entry("a.txt.tmp", "an entry named as a's temporary file"), entry("a.txt.tmp1", "and as its second"),
                  entry("a.txt", "a"), entry("b.txt", "b"), entry("b.txt.tmp", "named as b's, after b")});
    const UnzipReport report = unzipArchive(m_Archive, m_Folder);
    EXPECT_TRUE(report.isComplete());
    EXPECT_EQ(report.files, 5u);
    EXPECT_EQ(treeOf(m_Folder),
              (std::vector<std::wstring>{L"a.txt", L"a.txt.tmp", L"a.txt.tmp1", L"b.txt", L"b.txt.tmp"}));
    EXPECT_EQ(readFileBytes(m_Folder + L"/a.txt"), "a");
    EXPECT_EQ(readFileBytes(m_Folder + L"/a.txt.tmp"), "an entry named as a's temporary file");
    EXPECT_EQ(readFileBytes(m_Folder + L"/a.txt.tmp1"), "and as its second");
    EXPECT_EQ(readFileBytes(m_Folder + L"/b.txt.tmp"), "named as b's, after b");
}

// This program started again with ORVIDE_UNZIP_CHILD="<archive>|<folder>"
// unpacks the archive and exits.
TEST(UnzipChild, DISABLED_Run)
{
    // Does the child's part for the test below. The DISABLED_ prefix keeps it out of ordinary
    // runs, where the variable is not set.
    wchar_t value[4096] = {};
    ASSERT_GT(GetEnvironmentVariableW(L"ORVIDE_UNZIP_CHILD", value, 4096), 0u);
    const std::wstring text = value;
    // A Windows path cannot contain "|", so the first one is the separator.
    const size_t bar = text.find(L'|');
    ASSERT_NE(bar, std::wstring::npos);
    // The report is dropped: the parent ends this process part-way and judges by what is in the
    // folder.
    unzipArchive(text.substr(0, bar), text.substr(bar + 1));
}

// An unpacking ended from outside while it writes a large entry (the
// program killed) leaves no cut file under the entry's name: what stands
// under an entry's name is whole.
TEST_F(ZipTest, AnUnzipKilledHalfwayLeavesNoCutFileUnderAnEntrysName)
{
    // 256 MiB of zeros: quick to store in a tiny archive, yet long enough in writing for the
    // parent to catch it.
    const std::string big(256u << 20, '\0'); // unpacks slowly from a small archive
    writeArchive(m_Archive, {entry("first.txt", "first"), entry("big.bin", big), entry("last.txt", "last")});
    const std::wstring bigPath = m_Folder + L"/big.bin";

    wchar_t self[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    // The child inherits this process's environment, so the variable must be set before it starts;
    // it is cleared right after, so nothing later sees it.
    SetEnvironmentVariableW(L"ORVIDE_UNZIP_CHILD", (m_Archive + L"|" + m_Folder).c_str());
    std::wstring command =
        L"\"" + std::wstring(self) + L"\" --gtest_filter=UnzipChild.DISABLED_Run --gtest_also_run_disabled_tests";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // CreateProcessW may write into the command line it is given, so it gets the string's own
    // buffer and not a constant.
    ASSERT_TRUE(
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    SetEnvironmentVariableW(L"ORVIDE_UNZIP_CHILD", nullptr);
    tz2::KernelHandle thread(process.hThread);
    tz2::KernelHandle child(process.hProcess);

    // As soon as the large entry's data is being written, under any name
    // beside its own, the child is ended.
    auto writing = [&] {
        // A listing that fails, as it may while the folder does not exist yet, counts as "not yet"
        // and the polling goes on.
        std::vector<std::wstring> files, folders;
        if (!tz2::listDirectoryTree(files, folders, m_Folder, true)) return false;
        for (const std::wstring& file : files)
            if (file.find(L"big.bin") != std::wstring::npos) return true;
        return false;
    };
    bool killedWhileRunning = false;
    // Polls with a pause of at least 1 ms, so the child has about a minute or more to reach the
    // large entry.
    for (int wait = 0; wait < 60000; ++wait) {
        // The child ended by itself; killedWhileRunning stays false and the check below reports
        // it.
        if (WaitForSingleObject(child.get(), 0) == WAIT_OBJECT_0) break;
        if (writing()) {
            killedWhileRunning = TerminateProcess(child.get(), 9) != 0;
            break;
        }
        Sleep(1);
    }
    // Makes sure on the other ways out of the loop, such as a timeout, that no child goes on
    // writing into the folder.
    if (!killedWhileRunning) TerminateProcess(child.get(), 9);
    // TerminateProcess returns before the process is gone. Waiting makes sure that its files are
    // closed before they are examined.
    ASSERT_EQ(WaitForSingleObject(child.get(), 60000), WAIT_OBJECT_0);
    EXPECT_TRUE(killedWhileRunning) << "the child ended before its large entry was written";

    // Entries are unpacked in archive order, so this one was finished before the large one began.
    EXPECT_EQ(readFileBytes(m_Folder + L"/first.txt"), "first");
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    // No file under the entry's name is fine, and so is a complete one of 268,435,456 bytes; any
    // other size is a cut file.
    if (GetFileAttributesExW(bigPath.c_str(), GetFileExInfoStandard, &data)) {
        const uint64_t size = uint64_t(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
        EXPECT_EQ(size, big.size()) << "a cut file stands under the entry's name";
    }
    // The child was ended during the entry before this one, so it was never reached.
    EXPECT_FALSE(tz2::pathExists(m_Folder + L"/last.txt"));
    // The large files go with the test.
    std::vector<std::wstring> files, folders;
    // Goes by the listing and not by known names, because the killed child may have left a file
    // under a temporary name.
    tz2::listDirectoryTree(files, folders, m_Folder, true);
    for (const std::wstring& file : files) DeleteFileW(file.c_str());
}

// Names the file system takes for one another are unpacked once, the
// first of them, and the others are reported; a folder entry given twice
// in one spelling is only a repeat.
TEST_F(ZipTest, NamesakesInAnyCaseAreUnpackedOnceAndTheRestReported)
{
    // Of the 9 entries, 3 files and 1 folder are made. Dir/C.txt, A.TXT, F/ and the file F are the
    // 4 namesakes, and the second "f/" is a plain repeat that is not counted.
    writeArchive(m_Archive, {entry("dir/c.txt", "first"), entry("Dir/C.txt", "second"), entry("a.txt", "lower"),
                             entry("A.TXT", "upper"), folderEntry("f/"), folderEntry("f/"), folderEntry("F/"),
                             entry("F", "a file named as the folder f"), entry("dir/d.txt", "beside c")});
    const UnzipReport report = unzipArchive(m_Archive, m_Folder);
    EXPECT_EQ(report.files, 3u);
    EXPECT_EQ(report.folders, 1u);
    EXPECT_EQ(report.namesakes, 4u);
    EXPECT_EQ(report.failed, 0u);
    EXPECT_STREQ(report.messageKey(), "unzipincomplete");
    // Folder parts are matched without regard to case as well, so there is one "dir" in the
    // spelling that came first.
    EXPECT_EQ(treeOf(m_Folder), (std::vector<std::wstring>{L"a.txt", L"dir/", L"dir/c.txt", L"dir/d.txt", L"f/"}));
    EXPECT_EQ(readFileBytes(m_Folder + L"/dir/c.txt"), "first");
    EXPECT_EQ(readFileBytes(m_Folder + L"/a.txt"), "lower");

    // A repeated folder entry alone leaves the unpacking complete.
    const std::wstring repeated = m_Desk + L"/repeated.zip";
    writeArchive(repeated, {folderEntry("g/"), entry("g/x.txt"), folderEntry("g/")});
    EXPECT_TRUE(unzipArchive(repeated, unzipFolderFor(repeated, m_Desk)).isComplete());
}

// The folder an archive unpacks into is named as the platform makes it.
TEST_F(ZipTest, TheFolderIsNamedAsThePlatformMakesIt)
{
    // Each row gives an archive's file name and the folder expected for it; an empty string means
    // that no usable name is left. For "x..zip", removing ".zip" leaves "x." and dropping the
    // final dot gives "x".
    const std::pair<const wchar_t*, std::wstring> rows[] = {
        {L"x..zip", m_Desk + L"/x"},
        {L"y .zip", m_Desk + L"/y"},
        {L"z. . .zip", m_Desk + L"/z"},
        {L"a.b.zip", m_Desk + L"/a.b"},
        {L"...zip", L""},
        {L"con.zip", L""},
        {L"nul.txt.zip", L""},
        {L"plain", m_Desk + L"/plain"},
    };
    for (const auto& [name, folder] : rows) EXPECT_EQ(unzipFolderFor(m_Desk + L"/" + name, m_Desk), folder) << name;

    // Unpacks into such a folder for real: the path worked out and the folder the system makes
    // must be the same one.
    const std::wstring dotted = m_Desk + L"/x..zip";
    writeArchive(dotted, {entry("inside.txt", "in x")});
    const UnzipReport report = unzipArchive(dotted, unzipFolderFor(dotted, m_Desk));
    EXPECT_TRUE(report.isComplete());
    EXPECT_EQ(readFileBytes(m_Desk + L"/x/inside.txt"), "in x");
}

// Starts each test with an archive of five different entries, its listing, and a file on disk to
// put into it.
class ZipRewriteTest : public ZipTest {
protected:
    void SetUp() override
    {
        // Has to come first, because it sets the folder and the archive path used below.
        ZipTest::SetUp();
        TestEntry a = entry("a.txt", "alpha");
        // Dates, attributes, comment and name flags differ between the entries, so a rewrite that
        // put in defaults would be noticed.
        a.date = dosDate(1999, 12, 31, 23, 59, 58);
        a.comment = "a's comment";
        TestEntry c = entry("c.txt", randomBytes(200000));
        c.attributes = 0x21; // read-only, archive
        c.date = dosDate(2010, 6, 7, 8, 9, 10);
        TestEntry oem = entry("\x81"
                              "ber.txt",
                              "cp437");
        oem.flags = 0;
        writeArchive(m_Archive, {a, entry("b.txt", "old b"), folderEntry("dir/"), c, oem}, "the archive's comment");
        // The indexes are used below: 0 is a.txt, 1 b.txt, 2 dir/, 3 c.txt and 4 the name in the
        // OEM code page.
        m_Before = listArchive(m_Archive);
        m_File = m_Desk + L"/new b.txt";
        ASSERT_TRUE(tz2::writeFile(m_File, "new b", 5));
    }

    std::vector<Listed> m_Before;
    std::wstring m_File;
};

TEST_F(ZipRewriteTest, ReplaceAddAndRemoveKeepTheOtherEntriesAsTheyWere)
{
    ASSERT_EQ(replaceFileInZip(m_Archive, L"b.txt", m_File), ZipRewriteResult::Rewritten);
    std::string comment;
    std::vector<Listed> after = listArchive(m_Archive, &comment);
    EXPECT_EQ(comment, "the archive's comment");
    // A replaced entry does not keep its place: b.txt moves from second to last and the others
    // close up.
    ASSERT_EQ(namesOf(after), (std::vector<std::string>{"a.txt", "dir/", "c.txt",
                                                        "\x81"
                                                        "ber.txt",
                                                        "b.txt"}));
    // With b.txt gone from index 1, the old entries 2, 3 and 4 are now 1, 2 and 3.
    EXPECT_TRUE(after[0] == m_Before[0]);
    EXPECT_TRUE(after[1] == m_Before[2]);
    EXPECT_TRUE(after[2] == m_Before[3]);
    EXPECT_TRUE(after[3] == m_Before[4]);
    EXPECT_EQ(after[0].comment, "a's comment");
    EXPECT_EQ(after[2].attributes, 0x21u);
    // The new entry: flagged UTF-8, with the file's date.
    EXPECT_EQ(after[4].flags & kZipUtf8NameFlag, kZipUtf8NameFlag);
    tz2::FileInformation information;
    ASSERT_TRUE(tz2::getFileInformation(m_File, information));
    // Splits the 64-bit time into the low and high halves that FILETIME wants.
    FILETIME written = {DWORD(information.lastWriteTime), DWORD(information.lastWriteTime >> 32)};
    FILETIME local;
    WORD date = 0;
    WORD time = 0;
    // ZIP dates are local time without a zone, so the file's time is converted to local time first
    // and then to the DOS form.
    ASSERT_TRUE(FileTimeToLocalFileTime(&written, &local) && FileTimeToDosDateTime(&local, &date, &time));
    EXPECT_EQ(after[4].date, uLong(date) << 16 | time);
    EXPECT_EQ(after[4].crc, crc32(0, reinterpret_cast<const Bytef*>("new b"), 5));

    // The rewritten archive unpacks: every entry's data survived the copy.
    ASSERT_TRUE(unzipArchive(m_Archive, m_Folder).isComplete());
    EXPECT_EQ(readFileBytes(m_Folder + L"/b.txt"), "new b");
    EXPECT_EQ(readFileBytes(m_Folder + L"/a.txt"), "alpha");
    EXPECT_EQ(readFileBytes(m_Folder + L"/c.txt"), randomBytes(200000));
    EXPECT_EQ(readFileBytes(m_Folder + L"/über.txt"), "cp437");

    // Removing one keeps the order of the rest; an entry it lacks is added
    // at the end; "\" in the entry's name is taken as "/".
    ASSERT_EQ(replaceFileInZip(m_Archive, L"a.txt", L""), ZipRewriteResult::Rewritten);
    ASSERT_EQ(replaceFileInZip(m_Archive, L"sub\\new.txt", m_File), ZipRewriteResult::Rewritten);
    // Removing a name that the archive lacks is no error, and the entries stay as they are.
    ASSERT_EQ(replaceFileInZip(m_Archive, L"not there", L""), ZipRewriteResult::Rewritten);
    after = listArchive(m_Archive);
    ASSERT_EQ(namesOf(after), (std::vector<std::string>{"dir/", "c.txt",
                                                        "\x81"
                                                        "ber.txt",
                                                        "b.txt", "sub/new.txt"}));
    EXPECT_TRUE(after[1] == m_Before[3]);
    EXPECT_FALSE(tz2::pathExists(m_Archive + L".tmp"));
}

TEST_F(ZipRewriteTest, AFailedRewriteKeepsTheOldArchive)
{
    // The bytes to compare with after each refusal. The cases all use the same archive, so one
    // that changed it would upset those after it.
    const std::string original = readFileBytes(m_Archive);
    // A user's file of the temporary name is left alone.
    ASSERT_TRUE(tz2::writeFile(m_Archive + L".tmp", "mine", 4));
    struct Case {
        const char* name;
        std::wstring entry;
        std::wstring file;
        ZipRewriteResult result;
    } cases[] = {
        {"a name of 65,536 bytes", std::wstring(65536, L'n'), m_File, ZipRewriteResult::NameRefused},
        {"a name of 21,846 euro signs", std::wstring(21846, L'\u20AC'), m_File, ZipRewriteResult::NameRefused},
        {"an empty name", L"", m_File, ZipRewriteResult::NameRefused},
        {"a missing file", L"b.txt", m_Desk + L"/missing.txt", ZipRewriteResult::NoFile},
        {"a folder as the file", L"b.txt", m_Desk, ZipRewriteResult::NoFile},
    };
    // The second check matters as much as the first: a refusal has to leave the archive the same
    // byte for byte.
    for (const Case& c : cases) {
        EXPECT_EQ(replaceFileInZip(m_Archive, c.entry, c.file), c.result) << c.name;
        EXPECT_EQ(readFileBytes(m_Archive), original) << c.name;
    }
    {
        // A file another program holds open for writing.
        tz2::FileHandle locked(
            CreateFileW(m_File.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        // The handle shares nothing, so other attempts to open the file fail until it closes at
        // the end of this block.
        ASSERT_TRUE(locked);
        EXPECT_EQ(replaceFileInZip(m_Archive, L"b.txt", m_File), ZipRewriteResult::NoFile);
        EXPECT_EQ(readFileBytes(m_Archive), original);
    }
    EXPECT_EQ(replaceFileInZip(m_Desk + L"/missing.zip", L"b.txt", m_File), ZipRewriteResult::NoArchive);
    const std::wstring notZip = m_Desk + L"/text.zip";
    ASSERT_TRUE(tz2::writeFile(notZip, "not an archive", 14));
    EXPECT_EQ(replaceFileInZip(notZip, L"b.txt", m_File), ZipRewriteResult::NoArchive);
    EXPECT_EQ(readFileBytes(notZip), "not an archive");

    // An entry whose data cannot be read fails the rewrite half-way.
    std::string damaged = original;
    // Starting at 1 passes over the first local header at offset 0 and finds the one of b.txt.
    const size_t header = damaged.find(std::string("PK\x03\x04", 4), 1);
    ASSERT_NE(header, std::string::npos);
    // Changes the last byte of the signature. The directory at the end is untouched, so the
    // archive still opens and the fault shows when b.txt is read.
    damaged[header + 3] = 0x7F; // the second entry's local header no longer is one
    ASSERT_TRUE(tz2::writeFile(m_Archive, damaged.data(), damaged.size()));
    // Replacing a.txt means copying b.txt, and that copy is what fails.
    EXPECT_EQ(replaceFileInZip(m_Archive, L"a.txt", m_File), ZipRewriteResult::WriteFailed);
    // The archive is compared with its damaged state: a failed rewrite must leave even that as it
    // was.
    EXPECT_EQ(readFileBytes(m_Archive), damaged);
    EXPECT_EQ(readFileBytes(m_Archive + L".tmp"), "mine");
    // With ".tmp" taken by the user's file, a numbered temporary name is the next choice, and it
    // must not be left behind either.
    EXPECT_FALSE(tz2::pathExists(m_Archive + L".tmp1"));
}

} // namespace
