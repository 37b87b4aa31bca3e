/*
 * Runs the file functions, folder functions and BMP, INI, table, language, stream and log loaders
 * against real files below a temp folder made for each test. The names are chosen to be difficult:
 * dots in folders, non-Latin letters, both separators and paths beyond MAX_PATH. Outputs are
 * filled with marker values before a call that should fail, so a changed output is noticed. Where
 * a function could confirm its own mistake, the expected state comes from Windows calls instead,
 * as in snapshotTree. Tests that create long paths clean up with removeTree once they are done.
 */
#include "fund/io/file/File.h"
#include "fund/image/Image.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/ini/Ini.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/io/file/pixeldata/BmpLayout.h"
#include "fund/io/file/serialization/Stream.h"
#include "fund/io/file/table/Table.h"
#include "fund/time/DateTime.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Makes a path printable in test messages. Anything outside ASCII becomes a question mark, so
// different paths can give the same text; it is not for opening files.
std::string narrow(const std::wstring& s)
{
    std::string out;
    for (wchar_t c : s) out += (c < 128 ? static_cast<char>(c) : '?');
    return out;
}

// Appends levels of about 32 characters until the whole path has at least 300, beyond the 260 of
// MAX_PATH, while each single name stays well below the 255 a file system allows. It only builds
// the text and creates nothing.
std::wstring makeLongFolder(const std::wstring& base)
{
    std::wstring folder = base;
    for (int i = 0; folder.size() < 300; ++i) folder += L"/level." + std::to_wstring(i) + L".with-a-rather-long-name";
    return folder;
}

// Names the listing and file functions are run with: plain, dotted,
// non-Latin, and a path well beyond MAX_PATH.
std::vector<std::wstring> awkwardFolders(const std::wstring& temp)
{
    // The folder john.doe is followed by one without a dot, so code that looks for an extension in
    // the whole path instead of its last part goes wrong here.
    return {
        temp + L"/plain",
        temp + L"/john.doe/AppData",
        temp + L"/Пользователь.Иван/文档",
        makeLongFolder(temp + L"/long"),
    };
}

// The "\\?\" form, which lifts MAX_PATH for RemoveDirectoryW.
std::wstring extended(const std::wstring& path)
{
    // 32767 characters is the longest path Windows handles in the extended form, plus one for the
    // terminator.
    wchar_t full[32768];
    // A path that already has the prefix is returned as it is; removeTree relies on this when it
    // passes extended paths to itself.
    if (path.compare(0, 4, L"\\\\?\\") == 0) return path;
    // The prefix switches off the usual clean-up of a path, so forward slashes and relative parts
    // must be resolved first. If that fails, the path is returned unchanged.
    DWORD n = GetFullPathNameW(path.c_str(), 32768, full, nullptr);
    return n ? L"\\\\?\\" + std::wstring(full, n) : path;
}

// Removes what a test made below `root` (a test's own temp folder: paths
// beyond MAX_PATH are best not left behind). Refuses an empty or relative
// root and never follows a linked folder out of the tree.
void removeTree(const std::wstring& root)
{
    // Accepts the extended form or a drive letter, colon and separator. "C:temp" is refused
    // because it depends on the current folder of that drive. The length is tested first so that
    // the indexing stays inside the text.
    const bool absolute = root.compare(0, 4, L"\\\\?\\") == 0 ||
                          (root.size() >= 3 && root[1] == L':' && (root[2] == L'\\' || root[2] == L'/'));
    if (!absolute) {
        // Marks the test as failed but does not throw, so the caller runs on with nothing deleted.
        ADD_FAILURE() << "removeTree needs an absolute folder";
        return;
    }
    const std::wstring base = extended(root);
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((base + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = entry.cFileName;
            // The listing contains the folder itself and its parent; following them would recurse
            // without end or leave the tree.
            if (name == L"." || name == L"..") continue;
            const std::wstring path = base + L"\\" + name;
            const DWORD attributes = entry.dwFileAttributes;
            const bool folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            // A linked folder goes as the link, its target stays.
            if (folder && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
                removeTree(path);
            else if (folder)
                RemoveDirectoryW(path.c_str());
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(search, &entry));
        // The search must be closed before the folder is removed, because an open search handle
        // keeps Windows from deleting it.
        FindClose(search);
    }
    // Works only on an empty folder, so it has to come after the loop. Results are not checked: a
    // read-only file would stay, and its folders with it, which is why tests reset that attribute
    // first.
    RemoveDirectoryW(base.c_str());
}

TEST(File, ReadWholeFileTerminatesAndKeepsBytes)
{
    const std::wstring temp = tz2test::makeTempFolder(L"read");
    // The third text is built with its length, as a plain literal would end at the zero byte. The
    // last one is longer than 64 KiB, so reading in 16-bit sized pieces would show.
    const std::string contents[] = {"", "abc", std::string("a\0b", 3), std::string(70000, 'x')};
    for (const auto& content : contents) {
        SCOPED_TRACE(content.size());
        const std::wstring path = temp + L"/f.bin";
        // The file is made with Windows calls because tz2::writeFile refuses empty content, and an
        // empty file is one of the cases.
        HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        if (!content.empty()) WriteFile(h, content.data(), DWORD(content.size()), &written, nullptr);
        CloseHandle(h);

        std::vector<char> bytes;
        size_t size = 99;
        ASSERT_TRUE(tz2::readWholeFile(path, bytes, size));
        EXPECT_EQ(size, content.size());
        // One byte more than the content: the buffer ends in a zero so it can be used as text,
        // while size counts only the content. An empty file thus gives a buffer of one byte.
        ASSERT_EQ(bytes.size(), content.size() + 1);
        EXPECT_EQ(bytes.back(), 0);
        EXPECT_EQ(std::string(bytes.data(), size), content);
    }

    std::vector<char> bytes = {'k'};
    size_t size = 7;
    // A failed read must leave both outputs alone, so a caller may keep its earlier content.
    EXPECT_FALSE(tz2::readWholeFile(temp + L"/missing.txt", bytes, size));
    EXPECT_EQ(bytes, std::vector<char>{'k'});
    EXPECT_EQ(size, 7u);
}

TEST(File, WriteAndAppendRefuseWhatTheyCannotDo)
{
    const std::wstring temp = tz2test::makeTempFolder(L"write");
    const std::wstring path = temp + L"/a.txt";
    // A null pointer and a length of 0 are both refused before the file is created, so no empty
    // file appears.
    EXPECT_FALSE(tz2::writeFile(path, nullptr, 3));
    EXPECT_FALSE(tz2::writeFile(path, "abc", 0));
    EXPECT_FALSE(tz2::fileExists(path));
    EXPECT_FALSE(tz2::writeFile(temp + L"/no/such/folder/a.txt", "abc", 3));

    EXPECT_FALSE(tz2::appendToFile(path, "abc", 3));
    EXPECT_FALSE(tz2::fileExists(path)) << "append must never create the file";

    ASSERT_TRUE(tz2::writeFile(path, "abc", 3));
    // The refused appends run against a file with content, and the next check reads "abcde", so
    // neither of them added anything.
    EXPECT_FALSE(tz2::appendToFile(path, nullptr, 2));
    EXPECT_FALSE(tz2::appendToFile(path, "de", 0));
    ASSERT_TRUE(tz2::appendToFile(path, "de", 2));
    EXPECT_EQ(tz2test::readFileBytes(path), "abcde");
    ASSERT_TRUE(tz2::writeFile(path, "x", 1));
    EXPECT_EQ(tz2test::readFileBytes(path), "x") << "writing truncates";
}

TEST(File, Utf16FileWithByteOrderMark)
{
    const std::wstring temp = tz2test::makeTempFolder(L"utf16");
    const std::wstring path = temp + L"/Grüße.Привет.ini";
    const std::wstring text = L"[группа]\r\nkey=Größe 写真\r\n";
    ASSERT_TRUE(tz2::createUtf16File(path));
    // A new UTF-16 file consists of just the mark FF FE; text is appended behind it as raw units.
    EXPECT_EQ(tz2test::readFileBytes(path), "\xFF\xFE");
    // The length is in bytes, so the number of characters is multiplied by the size of wchar_t,
    // which is 2 on Windows.
    ASSERT_TRUE(tz2::appendToFile(path, text.data(), text.size() * sizeof(wchar_t)));

    std::vector<char> bytes;
    size_t size = 0;
    ASSERT_TRUE(tz2::readWholeFile(path, bytes, size));
    EXPECT_TRUE(tz2::hasUtf16Bom(bytes.data(), size));
    EXPECT_EQ(tz2::toWideText(bytes.data(), size), text);

    // Without the mark the same bytes are read as 8-bit text, up to the first 0.
    const std::wstring bare = temp + L"/bare.txt";
    // The text begins with "[", stored as 5B 00. Read byte by byte, the second byte is already the
    // end, so one character is left.
    ASSERT_TRUE(tz2::writeFile(bare, text.data(), text.size() * sizeof(wchar_t)));
    ASSERT_TRUE(tz2::readWholeFile(bare, bytes, size));
    EXPECT_FALSE(tz2::hasUtf16Bom(bytes.data(), size));
    EXPECT_EQ(tz2::toWideText(bytes.data(), size), L"[");
}

TEST(File, DecodeBytes)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool bom;
        std::wstring text;
    };
    // With the mark, units are two bytes, low byte first: 1F 04 is U+041F. A leftover single byte
    // is dropped, and a zero unit ends the text. Without the mark, each byte becomes the character
    // of the same number, so E9 stays E9. A lone FF is too short to be a mark and counts as text.
    const Case cases[] = {
        {"bom and A", std::string("\xFF\xFE\x41\x00", 4), true, L"A"},
        {"plain AB", "AB", false, L"AB"},
        {"bom only", "\xFF\xFE", true, L""},
        {"bom and half a unit", "\xFF\xFE\x41", true, L""},
        {"bom, stops at 0 unit", std::string("\xFF\xFE\x41\x00\x00\x00\x42\x00", 8), true, L"A"},
        {"non-Latin unit", std::string("\xFF\xFE\x1F\x04", 4), true, L"\x041F"},
        {"Latin-1", "caf\xE9", false, L"caf\xE9"},
        {"stops at 0 byte", std::string("ab\0cd", 5), false, L"ab"},
        {"big-endian mark is not a mark", "\xFE\xFF", false, L"\xFE\xFF"},
        {"one byte", "\xFF", false, L"\xFF"},
        {"empty", "", false, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tz2::hasUtf16Bom(c.bytes.data(), c.bytes.size()), c.bom);
        EXPECT_EQ(tz2::toWideText(c.bytes.data(), c.bytes.size()), c.text);
    }
    // A null pointer is accepted even with a length other than 0 and counts as no text.
    EXPECT_EQ(tz2::toWideText(nullptr, 4), L"");
    EXPECT_FALSE(tz2::hasUtf16Bom(nullptr, 4));
}

TEST(File, CopyMoveDeleteWithAwkwardNames)
{
    const std::wstring temp = tz2test::makeTempFolder(L"cmd");
    for (const auto& folder : awkwardFolders(temp)) {
        SCOPED_TRACE(narrow(folder));
        ASSERT_TRUE(tz2::createDirectory(folder, true));
        const std::wstring a = folder + L"/файл.v1.txt";
        const std::wstring b = folder + L"/copy.of.файл";
        const std::wstring c = folder + L"/moved";
        ASSERT_TRUE(tz2::writeFile(a, "one", 3));
        EXPECT_TRUE(tz2::fileExists(a));

        // The third argument refuses to overwrite. This call works because the destination does
        // not exist yet; the same call further down fails, and with false it replaces the content.
        EXPECT_TRUE(tz2::copyFile(b, a, true)) << "destination comes first";
        EXPECT_EQ(tz2test::readFileBytes(b), "one");
        // The source changes first, so the destination's content tells whether the refused copy
        // wrote anything.
        ASSERT_TRUE(tz2::writeFile(a, "two", 3));
        EXPECT_FALSE(tz2::copyFile(b, a, true));
        EXPECT_EQ(tz2test::readFileBytes(b), "one");
        EXPECT_TRUE(tz2::copyFile(b, a, false));
        EXPECT_EQ(tz2test::readFileBytes(b), "two");

        EXPECT_TRUE(tz2::moveFile(b, c));
        EXPECT_FALSE(tz2::fileExists(b));
        EXPECT_EQ(tz2test::readFileBytes(c), "two");
        EXPECT_TRUE(tz2::deleteFile(c));
        EXPECT_FALSE(tz2::pathExists(c));
        // Deleting or moving a file that is gone answers false, so a caller can tell it from
        // success.
        EXPECT_FALSE(tz2::deleteFile(c));
        EXPECT_FALSE(tz2::moveFile(c, b));
    }
    removeTree(temp);
}

TEST(File, ExistenceOfFilesAndFolders)
{
    const std::wstring temp = tz2test::makeTempFolder(L"exists");
    ASSERT_TRUE(tz2::writeFile(temp + L"/f.txt", "x", 1));
    struct Case {
        std::wstring path;
        bool exists;
    };
    // Both functions answer alike on each row, so fileExists is true for a folder too and cannot
    // be used to tell files from folders. The last row goes through a file as if it were a folder.
    const Case cases[] = {
        {temp, true},
        {temp + L"/", true},
        {temp + L"/f.txt", true},
        {temp + L"\\f.txt", true},
        {temp + L"/missing", false},
        {temp + L"/f.txt/inside", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.path));
        EXPECT_EQ(tz2::fileExists(c.path), c.exists);
        EXPECT_EQ(tz2::pathExists(c.path), c.exists);
    }
}

TEST(File, SizeAndDateOfReadOnlyAndOpenFiles)
{
    const std::wstring temp = tz2test::makeTempFolder(L"size");
    std::string content(5000, 'z');
    const std::wstring readOnly = temp + L"/read.only.txt";
    ASSERT_TRUE(tz2::writeFile(readOnly, content.data(), content.size()));
    // A read-only file cannot be opened for writing, so a size or date query that asks for write
    // access would fail here.
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));

    const std::wstring held = temp + L"/held.open.txt";
    ASSERT_TRUE(tz2::writeFile(held, content.data(), 1234));
    // Another program writing the file and sharing nothing.
    HANDLE holder = CreateFileW(held.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);

    struct Case {
        std::wstring path;
        uint32_t size;
    };
    const Case cases[] = {{readOnly, 5000}, {held, 1234}};
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.path));
        uint32_t high = 7, low = 7;
        EXPECT_TRUE(tz2::getFileSize(c.path, high, low));
        EXPECT_EQ(high, 0u);
        EXPECT_EQ(low, c.size);
        tz2::FileInformation info;
        EXPECT_TRUE(tz2::getFileInformation(c.path, info));
        EXPECT_EQ(info.size, c.size);
        tz2::DateTime date;
        // An old date is set first; the year check below would fail if the call answered true
        // without filling it in.
        date.set(1700, 2, 3, 4, 5, 6, 7, 8);
        EXPECT_TRUE(tz2::getFileLastWriteTime(date, c.path));
        EXPECT_GE(date.getYear(), 2020);
    }
    // A folder answers too: its attributes, its own date and no size.
    const std::wstring folder = temp + L"/sub";
    ASSERT_TRUE(tz2::createDirectory(folder, false));
    FILETIME written2019 = {};
    SYSTEMTIME utc = {};
    utc.wYear = 2019;
    utc.wMonth = 5;
    utc.wDay = 6;
    utc.wHour = 12;
    // Noon in the middle of a year is far enough from a month's edge that the local date is still
    // May 2019 in each time zone.
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &written2019));
    // CreateFileW opens a folder only with FILE_FLAG_BACKUP_SEMANTICS, and the right to write
    // attributes is enough for SetFileTime.
    HANDLE folderHandle = CreateFileW(folder.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(folderHandle, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SetFileTime(folderHandle, nullptr, nullptr, &written2019));
    CloseHandle(folderHandle);
    tz2::FileInformation folderInfo;
    ASSERT_TRUE(tz2::getFileInformation(folder, folderInfo));
    EXPECT_NE(folderInfo.attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    // A FILETIME is two 32-bit halves; joined, they give the UTC count of 100-nanosecond ticks.
    // The raw value is compared here, while getFileLastWriteTime below gives local time.
    EXPECT_EQ(folderInfo.lastWriteTime,
              (uint64_t(written2019.dwHighDateTime) << 32) | uint64_t(written2019.dwLowDateTime));
    EXPECT_EQ(folderInfo.size, 0u);
    tz2::DateTime folderDate;
    folderDate.set(1700, 2, 3, 4, 5, 6, 7, 8);
    ASSERT_TRUE(tz2::getFileLastWriteTime(folderDate, folder));
    EXPECT_EQ(folderDate.getYear(), 2019);
    EXPECT_EQ(folderDate.getMonth(), 5);

    // The holder still writes undisturbed.
    DWORD written = 0;
    // Queries that left a conflicting lock or broke the holder's handle would make this write
    // fail.
    EXPECT_TRUE(WriteFile(holder, "abc", 3, &written, nullptr));
    CloseHandle(holder);
    // A read-only file cannot be deleted, so the attribute is cleared before the folder is left
    // for clean-up.
    SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);

    uint32_t high = 7, low = 7;
    // For a missing path both outputs keep the marker 7, so a failed query never looks like a size
    // of 0.
    EXPECT_FALSE(tz2::getFileSize(temp + L"/missing", high, low));
    EXPECT_EQ(high, 7u);
    EXPECT_EQ(low, 7u);
    tz2::DateTime untouched;
    untouched.set(1999, 12, 5, 31, 23, 59, 58, 1);
    tz2::DateTime date = untouched;
    EXPECT_FALSE(tz2::getFileLastWriteTime(date, temp + L"/missing"));
    EXPECT_EQ(date, untouched);
}

TEST(File, SizesAboveFourGigabytesKeepTheHighPart)
{
    const std::wstring path = tz2test::makeTempFolder(L"big") + L"/sparse.bin";
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end;
    // 5 GiB is one full 4 GiB plus 1 GiB, so the high part must be 1 and the low part
    // 1,073,741,824 + 17 = 1,073,741,841. Code that keeps only the low part would report about 1
    // GiB.
    end.QuadPart = (5ll << 30) + 17; // 5 GiB + 17, left sparse by the file system
    // Moving the position and setting the end gives the file its length without writing 5 GiB of
    // data.
    ASSERT_TRUE(SetFilePointerEx(h, end, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(h));
    CloseHandle(h);
    uint32_t high = 0, low = 0;
    ASSERT_TRUE(tz2::getFileSize(path, high, low));
    EXPECT_EQ((uint64_t(high) << 32) | low, uint64_t(end.QuadPart));
    // Removed at once, so a file of this nominal size does not stay in the temp folder.
    DeleteFileW(path.c_str());
}

TEST(File, LastWriteTimeIsLocalTime)
{
    const std::wstring path = tz2test::makeTempFolder(L"date") + L"/now.txt";
    ASSERT_TRUE(tz2::writeFile(path, "x", 1));
    SYSTEMTIME local;
    GetLocalTime(&local);
    tz2::DateTime date;
    ASSERT_TRUE(tz2::getFileLastWriteTime(date, path));
    // Same local day and within a few minutes of the local clock.
    auto minutes = [](int day, int hour, int minute) { return (day * 24 + hour) * 60 + minute; };
    int expected = minutes(local.wDay, local.wHour, local.wMinute);
    int got = minutes(date.getDay(), date.getHour(), date.getMinute());
    EXPECT_EQ(date.getYear(), local.wYear);
    EXPECT_EQ(date.getMonth(), local.wMonth);
    // A result left in UTC would be off by the zone's whole offset, far more than two minutes,
    // wherever that offset is not 0.
    EXPECT_LE(std::abs(got - expected), 2);
}

TEST(Folders, CreateWithParentsUnderDottedFolders)
{
    const std::wstring temp = tz2test::makeTempFolder(L"mkdir");
    // Each path lacks at least two levels, so creating only the last one has to fail. One mixes
    // both separators and one ends in a separator, which must not count as a further, nameless
    // level.
    const std::wstring deep[] = {
        temp + L"/Users/john.doe/AppData/Roaming/Kavio/Orvide",
        temp + L"\\mixed.sep/a.b\\c",
        temp + L"/trailing.sep/x/",
        temp + L"/Пользователи/Иван.Петров/データ",
        makeLongFolder(temp + L"/long"),
    };
    for (const auto& path : deep) {
        SCOPED_TRACE(narrow(path));
        EXPECT_FALSE(tz2::createDirectory(path, false)) << "one level only without parents";
        ASSERT_TRUE(tz2::createDirectory(path, true));
        std::vector<size_t> levels;
        // The answer is a list of lengths: cutting the path at each gives one of its levels, so
        // the loop can check that the parents were really made.
        tz2::listPathAndParents(levels, path);
        for (size_t length : levels) EXPECT_TRUE(tz2::pathExists(path.substr(0, length))) << length;
        EXPECT_TRUE(tz2::createDirectory(path, true)) << "an existing path is fine";
        EXPECT_TRUE(tz2::createDirectory(path, false));
    }

    // c:/a/b/c where only c:/a exists.
    ASSERT_TRUE(tz2::createDirectory(temp + L"/a", false));
    // Creation has to pass over the level that exists and go on with the missing ones.
    ASSERT_TRUE(tz2::createDirectory(temp + L"/a/b/c", true));
    EXPECT_TRUE(tz2::pathExists(temp + L"/a/b"));
    EXPECT_TRUE(tz2::pathExists(temp + L"/a/b/c"));

    // A level that is a file cannot become a folder.
    ASSERT_TRUE(tz2::writeFile(temp + L"/file.txt", "x", 1));
    // Asking for parents does not help: the file stays in the way, and it must not be replaced.
    EXPECT_FALSE(tz2::createDirectory(temp + L"/file.txt/sub", true));
    EXPECT_FALSE(tz2::createDirectory(temp + L"/file.txt/sub", false));
    removeTree(temp);
}

TEST(Folders, ListTreeBreadthFirstSkippingDotFolders)
{
    const std::wstring temp = tz2test::makeTempFolder(L"list");
    for (const auto& root : awkwardFolders(temp)) {
        SCOPED_TRACE(narrow(root));
        // The folder with the leading dot holds a file, so a listing that only hid its name but
        // still entered it would show "hidden".
        ASSERT_TRUE(tz2::createDirectory(root + L"/.svn", true));
        ASSERT_TRUE(tz2::createDirectory(root + L"/sub.d/deeper", true));
        ASSERT_TRUE(tz2::writeFile(root + L"/f", "x", 1));
        ASSERT_TRUE(tz2::writeFile(root + L"/.svn/hidden", "x", 1));
        ASSERT_TRUE(tz2::writeFile(root + L"/sub.d/g.txt", "x", 1));
        ASSERT_TRUE(tz2::writeFile(root + L"/sub.d/deeper/h", "x", 1));

        std::vector<std::wstring> files, folders;
        ASSERT_TRUE(tz2::listDirectoryTree(files, folders, root, false));
        // The results are the root as it was given plus a backslash and the name; the separators
        // inside the root are not changed.
        EXPECT_EQ(files, std::vector<std::wstring>{root + L"\\f"});
        EXPECT_EQ(folders, std::vector<std::wstring>{root + L"\\sub.d"});

        files.clear();
        folders.clear();
        ASSERT_TRUE(tz2::listDirectoryTree(files, folders, root, true));
        // Breadth first: the file in sub.d comes before the one in deeper, since a folder's own
        // files are listed before its subfolders are entered.
        EXPECT_EQ(files,
                  (std::vector<std::wstring>{root + L"\\f", root + L"\\sub.d\\g.txt", root + L"\\sub.d\\deeper\\h"}));
        EXPECT_EQ(folders, (std::vector<std::wstring>{root + L"\\sub.d", root + L"\\sub.d\\deeper"}));

        // A folder given with a trailing separator is not doubled.
        files.clear();
        folders.clear();
        ASSERT_TRUE(tz2::listDirectoryTree(files, folders, root + L"/", false));
        // The separator already there is kept as it is, so this result has a forward slash where
        // the one above has a backslash.
        EXPECT_EQ(files, std::vector<std::wstring>{root + L"/f"});
    }
    removeTree(temp);
}

TEST(Folders, FolderEntriesCarryWhatTheFileInformationSays)
{
    const std::wstring root = tz2test::makeTempFolder(L"entries");
    ASSERT_TRUE(tz2::createDirectory(root + L"/.hidden folder", false));
    ASSERT_TRUE(tz2::createDirectory(root + L"/sub", false));
    ASSERT_TRUE(tz2::writeFile(root + L"/sub/inner.txt", "x", 1));
    ASSERT_TRUE(tz2::writeFile(root + L"/.dotfile", "abc", 3));
    ASSERT_TRUE(tz2::writeFile(root + L"/five.bin", "12345", 5));
    ASSERT_TRUE(tz2::writeFile(root + L"/one", "1", 1));
    // Gives one entry an attribute that the others lack, so mixed-up attributes between entries
    // would be seen.
    ASSERT_TRUE(SetFileAttributesW((root + L"/five.bin").c_str(), FILE_ATTRIBUTE_READONLY));

    std::vector<tz2::ListedEntry> entries;
    ASSERT_TRUE(tz2::listFolderEntries(entries, root));
    std::vector<std::wstring> names;
    for (const tz2::ListedEntry& entry : entries) {
        SCOPED_TRACE(narrow(entry.path));
        names.push_back(entry.path.substr(root.size() + 1));
        EXPECT_EQ(entry.path.substr(0, root.size() + 1), root + L"\\");
        // What the system says of the path itself (also of a folder).
        WIN32_FILE_ATTRIBUTE_DATA information = {};
        // Asks Windows again by path, so what the listing collected is compared with a second
        // source. That works for folders as well as files.
        ASSERT_TRUE(GetFileAttributesExW(entry.path.c_str(), GetFileExInfoStandard, &information));
        const auto ticks = [](const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
        EXPECT_EQ(entry.attributes, information.dwFileAttributes);
        EXPECT_EQ(entry.isFolder(), (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
        EXPECT_EQ(entry.lastWriteTime, ticks(information.ftLastWriteTime));
        EXPECT_EQ(entry.creationTime, ticks(information.ftCreationTime));
        // The size is compared for files only; for folders the test makes no demand.
        if (!entry.isFolder()) {
            EXPECT_EQ(entry.size, (uint64_t(information.nFileSizeHigh) << 32) | information.nFileSizeLow);
        }
    }
    // The order in which a file system lists names is not fixed, so the names are sorted before
    // comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L".dotfile", L"five.bin", L"one", L"sub"}))
        << "files and folders, not the contents of folders, nor folders named with a leading dot";
    SetFileAttributesW((root + L"/five.bin").c_str(), FILE_ATTRIBUTE_NORMAL);

    // Puts in one empty entry to see what a call does to existing content. The failed call leaves
    // it, and the next adds inner.txt behind it, giving two.
    entries.assign(1, tz2::ListedEntry());
    EXPECT_FALSE(tz2::listFolderEntries(entries, root + L"/missing"));
    EXPECT_TRUE(tz2::listFolderEntries(entries, root + L"/sub")) << "appends";
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].size, 1u);
    removeTree(root);
}

TEST(Folders, ListingOrderIsBreadthFirstAcrossManyEntries)
{
    const std::wstring root = tz2test::makeTempFolder(L"order");
    for (int i = 0; i < 3; ++i) {
        std::wstring folder = root + L"/d" + std::to_wstring(i);
        ASSERT_TRUE(tz2::createDirectory(folder + L"/inner", true));
        ASSERT_TRUE(tz2::writeFile(folder + L"/file", "x", 1));
        ASSERT_TRUE(tz2::writeFile(folder + L"/inner/file", "x", 1));
        // The files at the top are created among the folders, so the order of creation differs
        // from the order the listing must give.
        ASSERT_TRUE(tz2::writeFile(root + L"/top" + std::to_wstring(i), "x", 1));
    }
    std::vector<std::wstring> files, folders;
    ASSERT_TRUE(tz2::listDirectoryTree(files, folders, root, true));
    // Three files at the top, three in the d folders and three in their inner folders; the folders
    // are the three d and the three inner.
    ASSERT_EQ(files.size(), 9u);
    ASSERT_EQ(folders.size(), 6u);
    // Counts the backslashes after the root only, so the temp folder's own path does not matter. A
    // file at the top has 1, one in d0 has 2 and one in d0\inner has 3.
    auto depth = [&](const std::wstring& p) { return std::count(p.begin() + root.size(), p.end(), L'\\'); };
    // Only the depth may not decrease. The order inside one level is left open because it depends
    // on the file system.
    for (size_t i = 1; i < files.size(); ++i) EXPECT_LE(depth(files[i - 1]), depth(files[i])) << narrow(files[i]);
    for (size_t i = 1; i < folders.size(); ++i)
        EXPECT_LE(depth(folders[i - 1]), depth(folders[i])) << narrow(folders[i]);
}

TEST(Folders, UnlistableFolderIsAFailureNotEmpty)
{
    const std::wstring temp = tz2test::makeTempFolder(L"unlistable");
    ASSERT_TRUE(tz2::writeFile(temp + L"/plain.file", "x", 1));
    // A path that is missing, one that is a plain file and one below a missing folder must all
    // answer false, so callers can tell them from an empty folder, which succeeds with empty
    // lists.
    const std::wstring bad[] = {temp + L"/missing", temp + L"/plain.file", temp + L"/missing/deeper"};
    for (const auto& path : bad) {
        SCOPED_TRACE(narrow(path));
        std::vector<std::wstring> files, folders;
        EXPECT_FALSE(tz2::listDirectoryTree(files, folders, path, true));
        EXPECT_TRUE(files.empty());
    }
    ASSERT_TRUE(tz2::createDirectory(temp + L"/empty", false));
    std::vector<std::wstring> files, folders;
    EXPECT_TRUE(tz2::listDirectoryTree(files, folders, temp + L"/empty", true));
    EXPECT_TRUE(files.empty());
    EXPECT_TRUE(folders.empty());
}

TEST(Folders, SpecialFoldersInsideThePrefix)
{
    std::wstring out = L"untouched";
    // Both indexes lie outside the accepted range, one on each side. They must be refused with the
    // output unchanged.
    EXPECT_FALSE(tz2::getSpecialFolder(out, 37, false));
    EXPECT_FALSE(tz2::getSpecialFolder(out, -1, false));
    EXPECT_EQ(out, L"untouched");

    // Virtual shell folders have no file-system path: answered false, not an unset text.
    const int virtualFolders[] = {tz2::SpecialFolderDrives, tz2::SpecialFolderControls};
    for (int index : virtualFolders) {
        out = L"untouched";
        EXPECT_FALSE(tz2::getSpecialFolder(out, index, false)) << index;
        EXPECT_EQ(out, L"untouched") << index;
    }

    // The expected program folder is worked out from the running module's path, not from the
    // function under test. Slashes are turned because the engine's folders use forward ones.
    wchar_t module[MAX_PATH * 4] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH * 4);
    std::wstring expected;
    ASSERT_TRUE(tz2::getDirectoryPart(expected, module));
    tz2::toForwardSlashes(expected);
    ASSERT_TRUE(tz2::getSpecialFolder(out, tz2::SpecialFolderProgram, false));
    EXPECT_EQ(out, expected);
    EXPECT_EQ(out.find(L'\\'), std::wstring::npos);
    EXPECT_EQ(tz2::getProgramFolder(), expected);

    // The user's folders belong to the Wine prefix's C: drive, never the real home.
    const int userFolders[] = {tz2::SpecialFolderAppData, tz2::SpecialFolderLocalAppData, tz2::SpecialFolderDesktop,
                               tz2::SpecialFolderStartup};
    for (int index : userFolders) {
        SCOPED_TRACE(index);
        out.clear();
        ASSERT_TRUE(tz2::getSpecialFolder(out, index, true));
        // The length is tested before the characters are read. A path not starting with drive C:
        // would mean that the folder lies outside the prefix.
        EXPECT_TRUE(out.size() > 3 && (out[0] == L'C' || out[0] == L'c') && out[1] == L':') << narrow(out);
        EXPECT_TRUE(tz2::pathExists(out)) << narrow(out);
    }
}

TEST(Folders, StripProgramFolderOnlyAtTheFront)
{
    const std::wstring program = tz2::getProgramFolder();
    ASSERT_FALSE(program.empty());
    // Upper case and backslashes describe the same folder to Windows, so both variants must be
    // recognised at the front of a path.
    std::wstring upper = program, back = program;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::towupper);
    std::replace(back.begin(), back.end(), L'/', L'\\');
    std::wstring lower = program;
    tz2::toLowerInPlace(lower);

    struct Case {
        std::wstring path;
        bool stripped;
        std::wstring result;
    };
    // The path is lowered whether or not something is stripped. The D: row contains the program
    // folder without its drive in the middle, and the row with "2" continues the folder's name, so
    // neither may match. The program folder alone has nothing after it and is kept. Remaining
    // separators are not turned, as the backslash row shows.
    const Case cases[] = {
        {program + L"/Data/A.TXT", true, L"data/a.txt"},
        {upper + L"/Data/A.TXT", true, L"data/a.txt"},
        {back + L"\\Data\\A.TXT", true, L"data\\a.txt"},
        {L"D:/Copy" + program.substr(2) + L"/a.txt", false, L"d:/copy" + lower.substr(2) + L"/a.txt"},
        {program + L"2/a.txt", false, lower + L"2/a.txt"},
        {program, false, lower},
        {L"E:/Other/File.TXT", false, L"e:/other/file.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(narrow(c.path));
        // A copy, because stripProgramFolder changes its argument in place.
        std::wstring path = c.path;
        EXPECT_EQ(tz2::stripProgramFolder(path), c.stripped);
        EXPECT_EQ(path, c.result);
    }

    std::wstring relative = L"data/x.ini";
    // The reverse step adds the separator between folder and relative path itself.
    tz2::prependProgramFolder(relative);
    EXPECT_EQ(relative, program + L"/data/x.ini");
}

// Every file and folder below `root` with its bytes ("<folder>" for a
// folder), read with the platform's calls directly, so that the functions
// under test play no part in telling what they changed.
void snapshotTree(std::map<std::wstring, std::string>& out, const std::wstring& root, const std::wstring& relative)
{
    WIN32_FIND_DATAW entry;
    // The extended form is needed here too, or the picture beyond MAX_PATH would be missing from
    // the snapshot.
    HANDLE search = FindFirstFileW((extended(root + relative) + L"\\*").c_str(), &entry);
    // A folder that cannot be listed adds nothing and reports nothing; the test therefore checks
    // that the expected names are present before it trusts a snapshot.
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring path = relative + L"/" + name;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            out[path] = "<folder>";
            // Only the relative part grows from level to level, so keys look like "/dir/inner" and
            // do not depend on the root.
            snapshotTree(out, root, path);
            continue;
        }
        std::string bytes;
        HANDLE file = CreateFileW(extended(root + path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  0, nullptr);
        char buffer[4096];
        DWORD got = 0;
        // Stops at the end of the file, on a read error, or at once when the file could not be
        // opened; in that last case the file is still recorded, with empty content.
        while (file != INVALID_HANDLE_VALUE && ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0)
            bytes.append(buffer, got);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        out[path] = bytes;
    } while (FindNextFileW(search, &entry));
    FindClose(search);
}

// Starts the recursion at the root with an empty relative path. The root itself is not an entry.
std::map<std::wstring, std::string> snapshotTree(const std::wstring& root)
{
    std::map<std::wstring, std::string> out;
    snapshotTree(out, root, L"");
    return out;
}

tz2::Filename asFilename(const std::wstring& path)
{
    tz2::Filename file;
    file.setFullPath(path); // not the wchar_t* constructor, which would stop at the NUL
    return file;
}

// The platform reads a path only up to its first NUL: "pic.bmp\0x.bmp" would
// act on "pic.bmp". Each row runs one function on such paths whose part before the NUL
// is an existing picture (also one beyond MAX_PATH), an existing folder or
// nothing, and answers whether the function acted: answered success or
// changed its outputs. None may, and nothing on the disk may change.
TEST(File, PathsHoldingANulAreRefusedByEveryFileFunction)
{
    // Built by count, because the literal L"\0" would be taken as an empty text when appended.
    const std::wstring nul(1, L'\0');
    struct Row {
        const char* name;
        std::function<bool(const std::wstring& path, const std::wstring& root)> acted;
    };
    // Functions with outputs compare them with marker values, so a call that answers false but
    // wrote something still counts as acted. In the move and copy rows the other path is an
    // ordinary one below the root, so only the NUL can be the reason for a refusal.
    const Row rows[] = {
        {"readWholeFile",
         [](const std::wstring& p, const std::wstring&) {
             std::vector<char> bytes = {'k'};
             size_t size = 7;
             return tz2::readWholeFile(p, bytes, size) || bytes != std::vector<char>{'k'} || size != 7;
         }},
        {"writeFile", [](const std::wstring& p, const std::wstring&) { return tz2::writeFile(p, "new!", 4); }},
        {"replaceFile", [](const std::wstring& p, const std::wstring&) { return tz2::replaceFile(p, "new!", 4); }},
        {"createUtf16File", [](const std::wstring& p, const std::wstring&) { return tz2::createUtf16File(p); }},
        {"appendToFile", [](const std::wstring& p, const std::wstring&) { return tz2::appendToFile(p, "new!", 4); }},
        {"moveFile from",
         [](const std::wstring& p, const std::wstring& root) { return tz2::moveFile(p, root + L"/moved"); }},
        {"moveFile to", [](const std::wstring& p, const std::wstring& root) { return tz2::moveFile(root + L"/src", p); }},
        {"copyFile from",
         [](const std::wstring& p, const std::wstring& root) { return tz2::copyFile(root + L"/copied", p, false); }},
        {"copyFile to",
         [](const std::wstring& p, const std::wstring& root) { return tz2::copyFile(p, root + L"/src", false); }},
        {"deleteFile", [](const std::wstring& p, const std::wstring&) { return tz2::deleteFile(p); }},
        {"fileExists", [](const std::wstring& p, const std::wstring&) { return tz2::fileExists(p); }},
        {"pathExists", [](const std::wstring& p, const std::wstring&) { return tz2::pathExists(p); }},
        {"getFileInformation",
         [](const std::wstring& p, const std::wstring&) {
             tz2::FileInformation info;
             return tz2::getFileInformation(p, info);
         }},
        {"getFileLastWriteTime",
         [](const std::wstring& p, const std::wstring&) {
             tz2::DateTime untouched;
             untouched.set(1999, 12, 5, 31, 23, 59, 58, 1);
             tz2::DateTime date = untouched;
             return tz2::getFileLastWriteTime(date, p) || !(date == untouched);
         }},
        {"getFileSize",
         [](const std::wstring& p, const std::wstring&) {
             uint32_t high = 7, low = 7;
             return tz2::getFileSize(p, high, low) || high != 7 || low != 7;
         }},
        {"createDirectory",
         [](const std::wstring& p, const std::wstring&) { return tz2::createDirectory(p, false); }},
        {"createDirectory with parents",
         [](const std::wstring& p, const std::wstring&) { return tz2::createDirectory(p + L"/sub", true); }},
        {"listDirectory",
         [](const std::wstring& p, const std::wstring&) {
             // The queue of folders still to visit is an output as well: a refused call must not
             // leave work in it.
             std::deque<std::wstring> queue;
             std::vector<std::wstring> files, folders;
             return tz2::listDirectory(queue, files, folders, p, true) || !queue.empty() || !files.empty() ||
                    !folders.empty();
         }},
        {"listDirectoryTree",
         [](const std::wstring& p, const std::wstring&) {
             std::vector<std::wstring> files, folders;
             return tz2::listDirectoryTree(files, folders, p, true) || !files.empty() || !folders.empty();
         }},
        {"listFolderEntries",
         [](const std::wstring& p, const std::wstring&) {
             std::vector<tz2::ListedEntry> entries;
             return tz2::listFolderEntries(entries, p) || !entries.empty();
         }},
        {"readTextFile",
         [](const std::wstring& p, const std::wstring&) {
             std::wstring text = L"untouched";
             return tz2::readTextFile(p, text) || text != L"untouched";
         }},
        {"isSoundBmpFile", [](const std::wstring& p, const std::wstring&) { return tz2::isSoundBmpFile(p); }},
        {"Image::load",
         [](const std::wstring& p, const std::wstring&) {
             // The pictures on disk are 2 x 2, so a width other than 1 shows that one was loaded.
             tz2::Image image(1, 1);
             return image.load(asFilename(p)) || image.getWidth() != 1;
         }},
        {"Image::save",
         [](const std::wstring& p, const std::wstring&) { return tz2::Image(1, 1).save(asFilename(p)); }},
        {"Stream::loadFile",
         [](const std::wstring& p, const std::wstring&) {
             tz2::Stream stream;
             return stream.loadFile(asFilename(p));
         }},
        {"Stream::saveFile",
         [](const std::wstring& p, const std::wstring&) {
             tz2::Stream stream(4);
             // Gives the stream some content, so that a refusal is not merely down to having
             // nothing to save.
             stream.writeInt(1);
             return stream.saveFile(asFilename(p));
         }},
        {"Ini::load",
         [](const std::wstring& p, const std::wstring&) {
             tz2::Ini ini;
             return ini.load(asFilename(p));
         }},
        {"Ini::save", [](const std::wstring& p, const std::wstring&) { return tz2::Ini().save(asFilename(p)); }},
        {"Table::load",
         [](const std::wstring& p, const std::wstring&) {
             tz2::Table table;
             return table.load(asFilename(p));
         }},
        {"Lang::Load",
         [](const std::wstring& p, const std::wstring&) {
             tz2::Lang lang;
             return lang.Load(asFilename(p));
         }},
        {"Logger::init",
         [](const std::wstring& p, const std::wstring&) {
             tz2::Logger logger;
             return logger.init(asFilename(p));
         }},
    };
    const std::wstring temp = tz2test::makeTempFolder(L"nul");
    int index = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh tree per row: a picture (which also reads as text), a
        // folder with a file, a source for moves and copies, and a picture
        // beyond MAX_PATH.
        const std::wstring root = temp + L"/" + std::to_wstring(index++);
        const std::wstring deep = makeLongFolder(root + L"/long");
        ASSERT_TRUE(tz2::createDirectory(root + L"/dir", true));
        ASSERT_TRUE(tz2::createDirectory(deep, true));
        tz2::Image picture(2, 2);
        picture.setPixel(1, 0, tz2::ColorRGBAUChar(200, 100, 50, 0));
        ASSERT_TRUE(picture.save(asFilename(root + L"/pic.bmp")));
        // The destination comes first: this puts a copy of the picture into the long folder.
        ASSERT_TRUE(tz2::copyFile(deep + L"/pic.bmp", root + L"/pic.bmp", true));
        ASSERT_TRUE(tz2::writeFile(root + L"/dir/inner", "keep", 4));
        ASSERT_TRUE(tz2::writeFile(root + L"/src", "source", 6));
        // Confirms that the plain path is accepted. Without this, a refusal below could come from
        // a bad picture instead of the NUL.
        ASSERT_TRUE(tz2::isSoundBmpFile(root + L"/pic.bmp"));

        // Cut at the NUL, these name the picture, the folder, a file that does not exist and the
        // deep picture. The text after the NUL ends in .bmp, so a check of the extension alone
        // lets them through.
        const std::wstring paths[] = {root + L"/pic.bmp" + nul + L"x.bmp", root + L"/dir" + nul + L"x.bmp",
                                      root + L"/new" + nul + L"x.bmp", deep + L"/pic.bmp" + nul + L"x.bmp"};
        const char* const kinds[] = {"file", "folder", "nothing", "file beyond MAX_PATH"};
        std::map<std::wstring, std::string> before = snapshotTree(root);
        const std::wstring deepPicture = deep.substr(root.size()) + L"/pic.bmp";
        // Since the snapshot leaves out what it cannot open, a missing deep picture would make
        // "nothing changed" true for the wrong reason.
        for (const std::wstring& name : {std::wstring(L"/pic.bmp"), std::wstring(L"/dir/inner"), deepPicture})
            ASSERT_EQ(before.count(name), 1u) << narrow(name);
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(kinds[i]);
            EXPECT_FALSE(row.acted(paths[i], root));
            tz2test::takeAssertions(); // the loaders report a failed load
            const std::map<std::wstring, std::string> after = snapshotTree(root);
            // Compared as a plain condition so that a failure does not print the bytes of the
            // whole tree.
            EXPECT_TRUE(after == before);
            // The next path is judged against the present state, so one unwanted change is
            // reported once and not again for each later path.
            before = after;
        }
    }
    removeTree(temp);
}

} // namespace
