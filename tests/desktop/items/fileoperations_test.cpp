// The shell layer of the desktop's file commands, without the recycle bin:
// shell lists refuse what the shell would cut, copy names count up and
// reuse gaps, new items are made only where nothing is (a name taken
// meanwhile gets the next number), moves into a folder go only into a
// folder and never over a name, open with starts a program once per file
// with that file as its one argument, and every failure has its message.
#include "data/InstalledData.h"
#include "desktop/items/ShellShortcut.h"
#include "desktop/items/ZipIo.h"
#include "desktop/items/CopyName.h"
#include "desktop/items/FileCommands.h"
#include "desktop/items/FileOperations.h"
#include "desktop/items/PathRules.h"
#include "desktop/items/ShellFileOperations.h"
#include "desktop/items/ShellPaths.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/lang/Lang.h"
#include "support/RecordingFileOperations.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cwchar>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using tz2test::RecordingFileOperations;

// Holds its leading blank and hyphen. The naming code adds another blank and the number, so the
// stem a becomes "a - Copy 1".
const std::wstring kCopyWord = L" - Copy";

// Shortcuts are read and written through COM, which must be running on the calling thread. Declare
// it before the objects that use COM: locals are destroyed in reverse order, so COM then ends
// after them.
struct ComScope {
    ComScope() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    ~ComScope() { CoUninitialize(); }
};

// An ASSERT in a helper leaves only the helper: a failed write marks the test as failed, but the
// caller goes on. ASSERT also needs a function that returns void.
void writeText(const std::wstring& path, const std::string& text)
{
    ASSERT_TRUE(tz2::writeFile(path, text.data(), text.size())) << std::string(path.begin(), path.end());
}

bool isFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so a missing path would
    // count as a folder without the first comparison.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The tests build their paths with slashes while the shell hands back backslashes; this gives the
// form to expect.
std::wstring backslashed(std::wstring path)
{
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

// A path of exactly `length` UTF-16 units in `folder` (which it must fit).
std::wstring pathOfLength(const std::wstring& folder, size_t length)
{
    std::wstring path = folder + L"/";
    // C:/Users/test/Desktop and its slash are 22 units, so a length of 259 adds 237 letters.
    path += std::wstring(length - path.size(), L'n');
    return path;
}

// One bad path refuses the whole list: with the third of three too long, the fault names index 2
// and no shortened list is handed out.
TEST(ShellLists, PathsAsTheShellTakesThemOrRefused)
{
    const std::wstring base = L"C:/Users/test/Desktop";
    const std::wstring long259 = pathOfLength(base, 259);
    const std::wstring long260 = pathOfLength(base, 260);
    // 258 units and a character beyond the BMP (two units) make 260.
    const std::wstring surrogateAt260 = pathOfLength(base, 258) + L"\U0001F600";
    struct Row {
        const char* name;
        std::vector<std::wstring> paths;
        ShellPathFault fault;
        size_t faultIndex;
        // Compared with its zeros, one after each path and one more at the end. The literals need
        // the s suffix, since a string made from a plain literal would end at its first zero.
        std::wstring bytes; // the list, zeros included
    };
    using namespace std::string_literals;
    const Row rows[] = {
        {"blanks", {L"C:/My Files/a b.txt"}, ShellPathFault::None, 0, L"C:\\My Files\\a b.txt\0\0"s},
        {"beyond the BMP", {L"C:/x/\U0001F600 ü.txt"}, ShellPathFault::None, 0, L"C:\\x\\\U0001F600 ü.txt\0\0"s},
        {"259 units", {long259}, ShellPathFault::None, 0, backslashed(long259) + L"\0\0"s},
        {"260 units", {long260}, ShellPathFault::TooLong, 0, L""},
        {"259 units and a surrogate pair", {surrogateAt260}, ShellPathFault::TooLong, 0, L""},
        {"mixed separators", {L"C:/a\\b/c"}, ShellPathFault::None, 0, L"C:\\a\\b\\c\0\0"s},
        {"a share", {L"//server/share/a"}, ShellPathFault::None, 0, L"\\\\server\\share\\a\0\0"s},
        {"several", {L"C:/a", L"D:\\b c", L"C:/d/e"}, ShellPathFault::None, 0, L"C:\\a\0D:\\b c\0C:\\d\\e\0\0"s},
        {"the third of several too long", {L"C:/a", L"C:/b", long260}, ShellPathFault::TooLong, 2, L""},
        {"no path", {}, ShellPathFault::Empty, 0, L""},
        {"an empty path among them", {L"C:/a", L""}, ShellPathFault::Empty, 1, L""},
        {"relative", {L"a.txt"}, ShellPathFault::NotAbsolute, 0, L""},
        {"drive-relative", {L"C:a.txt"}, ShellPathFault::NotAbsolute, 0, L""},
        {"a NUL inside", {L"C:/a\0b"s}, ShellPathFault::HoldsNul, 0, L""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Recognisable start values: a refused list must leave the text as it was, and 99 is no
        // row's index, so an index that was never set shows up.
        std::wstring list = L"untouched";
        size_t faultIndex = 99;
        EXPECT_EQ(buildShellList(row.paths, list, &faultIndex), row.fault);
        if (row.fault == ShellPathFault::None) {
            EXPECT_EQ(list, row.bytes);
        } else {
            EXPECT_EQ(list, L"untouched");
            EXPECT_EQ(faultIndex, row.faultIndex);
        }
    }
    // A list of any length: 2,000 paths of 200 units each.
    std::vector<std::wstring> many(2000, pathOfLength(base, 200));
    std::wstring list;
    ASSERT_EQ(buildShellList(many, list), ShellPathFault::None);
    // Each of the 2,000 paths takes 200 units and its zero, and one zero closes the list: 402,001
    // units, far beyond what a single path may have.
    EXPECT_EQ(list.size(), 2000u * 201u + 1u);
    // The way from a refused list to the user: the fault becomes an outcome, and the outcome
    // together with the command gives the key of the text to show.
    EXPECT_EQ(outcomeOfShellPath(ShellPathFault::TooLong), FileOutcome::PathTooLong);
    EXPECT_EQ(std::wstring(messageKeyFor(FileCommand::Move, FileOutcome::PathTooLong)), L"pathtoolong");
}

TEST(CopyNames, TheLowestFreeNumberAfterTheCopyWord)
{
    const std::wstring folder = tz2test::makeTempFolder(L"copynames");
    for (const wchar_t* file :
         {L"taken - Copy 1.txt", L"gap - Copy 1.txt", L"gap - Copy 3.txt", L"four - Copy 2.txt", L"Shape - Copy 1.png"})
        writeText(folder + L"/" + file, "x");
    // Only the numbered name exists, not dir itself; the next number must come from looking at
    // folders as well as files.
    ASSERT_TRUE(CreateDirectoryW((folder + L"/dir - Copy 1").c_str(), nullptr));
    struct Row {
        const char* name;
        const wchar_t* given;
        const wchar_t* copyWord;
        const wchar_t* expected;
    };
    // For gap.txt numbers 1 and 3 exist, so 2 is the first free one. For "four - Copy 4.txt" the
    // copy word and its number are cut off first; the stem four then gets 1, although 2 is on
    // disk.
    const Row rows[] = {
        {"a free name is numbered", L"New folder", L" - Copy", L"New folder - Copy 1"},
        {"the next number", L"taken.txt", L" - Copy", L"taken - Copy 2.txt"},
        {"a gap is reused", L"gap.txt", L" - Copy", L"gap - Copy 2.txt"},
        {"the copy word in the stem starts again", L"four - Copy 4.txt", L" - Copy", L"four - Copy 1.txt"},
        {"a folder takes the name too", L"dir", L" - Copy", L"dir - Copy 2"},
        {"names fold case, the extension keeps its own", L"Shape.PNG", L" - Copy", L"Shape - Copy 2.PNG"},
        {"without a copy word", L"plain.txt", L"", L"plain 1.txt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        tz2::Filename name;
        name.setFullPath(folder + L"/" + row.given);
        // Changes the name in place and numbers it even when the given name is free, as the first
        // row shows. None of the given names exists on disk; only the numbered ones do.
        makeUniqueCopyName(name, row.copyWord);
        EXPECT_EQ(name.getFullPath(), folder + L"/" + row.expected);
    }
}

// What a creator makes, checked on disk.
struct Creator {
    // Also becomes part of the file names on disk, widened character by character, so it has to be
    // plain ASCII without characters that a file name cannot hold.
    const char* name;
    std::function<FileOutcome(FileOperations&, const std::wstring&)> create;
    std::function<bool(const std::wstring&)> isMade;
};

std::vector<Creator> creators(const std::wstring& linkTarget)
{
    // A new text file is not quite empty: it holds FF FE, the byte order mark of UTF-16 with the
    // low byte first. The shortcut's functions capture the target by value, so they do not depend
    // on the caller's string.
    return {
        {"folder", [](FileOperations& ops, const std::wstring& p) { return ops.createFolder(p); }, isFolder},
        {"text file", [](FileOperations& ops, const std::wstring& p) { return ops.createTextFile(p); },
         [](const std::wstring& p) { return tz2test::readFileBytes(p) == "\xFF\xFE"; }},
        {"empty archive", [](FileOperations& ops, const std::wstring& p) { return ops.createEmptyArchive(p); },
         [](const std::wstring& p) {
             // Starts as "?" so that a check which never sets the comment cannot pass for one that
             // found an empty comment.
             std::string comment = "?";
             return isEmptyZipArchive(p, comment) && comment.empty();
         }},
        {"shortcut",
         [linkTarget](FileOperations& ops, const std::wstring& p) { return ops.createShortcut(p, linkTarget); },
         [linkTarget](const std::wstring& p) { return getLinkTarget(p) == backslashed(linkTarget); }},
    };
}

// Runs the four creators through the same cases, so a new kind of item only needs a row in
// creators(): how to make it and how to tell on disk that it was made.
TEST(NewItems, MadeOnlyWhereNothingIs)
{
    ComScope com;
    const std::wstring folder = tz2test::makeTempFolder(L"newitems");
    const std::wstring linkTarget = folder + L"/target.exe";
    // The target only has to exist for the shortcut to lead to it; it is never started.
    writeText(linkTarget, "MZ");
    DiskFileOperations disk;
    for (const Creator& creator : creators(linkTarget)) {
        SCOPED_TRACE(creator.name);
        const std::wstring stem = folder + L"/" + std::wstring(creator.name, creator.name + strlen(creator.name));
        // A free path.
        EXPECT_EQ(creator.create(disk, stem + L" new"), FileOutcome::Done);
        EXPECT_TRUE(creator.isMade(stem + L" new"));
        // Over a file: neither adopted nor emptied.
        writeText(stem + L" file", "keep");
        // Taken is kept apart from Failed because createNewItem goes on to the next number on
        // Taken and gives up on Failed.
        EXPECT_EQ(creator.create(disk, stem + L" file"), FileOutcome::Taken);
        EXPECT_EQ(tz2test::readFileBytes(stem + L" file"), "keep");
        // Over a folder: left as it is.
        ASSERT_TRUE(CreateDirectoryW((stem + L" dir").c_str(), nullptr));
        // The file inside would be lost if the folder were removed and made again, which a check
        // of the folder alone would not show.
        writeText(stem + L" dir/inside", "keep");
        EXPECT_EQ(creator.create(disk, stem + L" dir"), FileOutcome::Taken);
        EXPECT_EQ(tz2test::readFileBytes(stem + L" dir/inside"), "keep");
        // Refused paths leave nothing.
        const std::wstring tooLong = pathOfLength(folder, 260);
        EXPECT_EQ(creator.create(disk, tooLong), FileOutcome::PathTooLong);
        EXPECT_FALSE(tz2::fileExists(tooLong));
        // A relative path is refused instead of being resolved against the current directory of
        // the process.
        EXPECT_EQ(creator.create(disk, L"relative"), FileOutcome::BadPath);
    }
    // A shortcut whose link object fails leaves no file behind.
    DiskFileOperations brokenLinks([](IShellLinkW** out) -> HRESULT {
        *out = nullptr;
        // Stands in for the creation of the link object and fails as COM does, with a null pointer
        // and an error code. Path and target are both good, so nothing else can make the shortcut
        // fail.
        return E_OUTOFMEMORY;
    });
    EXPECT_EQ(brokenLinks.createShortcut(folder + L"/broken.lnk", linkTarget), FileOutcome::Failed);
    EXPECT_FALSE(tz2::fileExists(folder + L"/broken.lnk"));
}

TEST(NewItems, ANameTakenMeanwhileGetsTheNextNumberAndFailuresLeaveNothing)
{
    const std::wstring folder = tz2test::makeTempFolder(L"newnames");
    DiskFileOperations disk;
    // Passes each call on to the disk operations, notes it as text, and can be told to fail a call
    // by its index.
    RecordingFileOperations operations(&disk);
    const tz2::Filename name(folder, L"New folder", L"");

    // Another program takes " - Copy 1" between the choice and the creation.
    bool raced = false;
    // createNewItem chooses a name and leaves the making to this function. The first call gets
    // Copy 1, puts a file there and so gets Taken from createFolder; the second call gets Copy 2
    // and succeeds.
    NewItem item = createNewItem(name, kCopyWord, [&](const std::wstring& path) {
        if (!raced) {
            raced = true;
            writeText(path, "theirs");
        }
        return operations.createFolder(path);
    });
    EXPECT_EQ(item.outcome, FileOutcome::Done);
    EXPECT_EQ(item.path, folder + L"/New folder - Copy 2");
    EXPECT_TRUE(isFolder(item.path));
    EXPECT_EQ(tz2test::readFileBytes(folder + L"/New folder - Copy 1"), "theirs");

    // A creation the file system refuses: no item, the message of creation.
    operations.failCall(operations.calls().size());
    // Calls are counted from 0, so the number of calls made so far is the index of the next one,
    // and that is the one that fails here.
    item = createNewItem(tz2::Filename(folder, L"New file", L"txt"), kCopyWord,
                         [&](const std::wstring& path) { return operations.createTextFile(path); });
    EXPECT_EQ(item.outcome, FileOutcome::Failed);
    // The item keeps the path that was tried even though nothing was made, so the check looks at
    // the right place.
    EXPECT_FALSE(tz2::fileExists(item.path));
    EXPECT_EQ(std::wstring(messageKeyFor(FileCommand::Create, item.outcome)), L"createfailed");
    // The failed call is recorded too. That the last one is still Copy 1 shows that a failure,
    // unlike a taken name, is not tried again with the next number.
    EXPECT_EQ(operations.calls().back(), L"create text " + folder + L"/New file - Copy 1.txt");

    // A type whose extension ends in a dot or a blank: the item, its path
    // and the next free name are as the platform makes them.
    const std::pair<const wchar_t*, const wchar_t*> dotted[] = {
        {L"txt.", L"Note - Copy 1.txt"}, {L"txt ", L"Note - Copy 2.txt"}, {L"txt. .", L"Note - Copy 3.txt"}};
    // Windows drops dots and blanks at the end of a name, so "Note - Copy 1.txt." would really be
    // "Note - Copy 1.txt". The rows build on each other: each leaves its file behind, and the next
    // must see it under its real name to reach 2 and then 3.
    for (const auto& [extension, made] : dotted) {
        operations.clearCalls();
        item = createNewItem(tz2::Filename(folder, L"Note", extension), kCopyWord,
                             [&](const std::wstring& path) { return operations.createTextFile(path); });
        EXPECT_EQ(item.outcome, FileOutcome::Done) << extension;
        EXPECT_EQ(item.path, folder + L"/" + made) << extension;
        // Exactly one call: the name was right at the first choice and not found by running into
        // Taken.
        EXPECT_EQ(operations.calls(), std::vector<std::wstring>{L"create text " + folder + L"/" + made}) << extension;
        EXPECT_TRUE(tz2::fileExists(item.path)) << extension;
    }
}

// The desktop folder of the move table: files a.txt, b.txt and file.txt,
// folder D (with D/x.txt and D/sub), the target folder F (holding a.txt of
// its own when asked), and a shortcut to F.
class FolderMoves : public ::testing::Test {
protected:
    // Also called by hand between the rows to replace m_Desk with a new folder, so nothing a row
    // moved reaches the next one. The folders must not exist yet, or CreateDirectoryW fails.
    void SetUp() override
    {
        m_Desk = tz2test::makeTempFolder(L"moves");
        writeText(m_Desk + L"/a.txt", "token-a");
        writeText(m_Desk + L"/b.txt", "token-b");
        writeText(m_Desk + L"/file.txt", "token-file");
        ASSERT_TRUE(CreateDirectoryW((m_Desk + L"/D").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW((m_Desk + L"/D/sub").c_str(), nullptr));
        writeText(m_Desk + L"/D/x.txt", "token-x");
        ASSERT_TRUE(CreateDirectoryW((m_Desk + L"/F").c_str(), nullptr));
    }

    std::wstring at(const std::wstring& name) const { return m_Desk + L"/" + name; }

    // A member, so COM is running before SetUp and until the test body and its shell operations
    // are gone.
    ComScope m_Com;
    std::wstring m_Desk;
};

TEST_F(FolderMoves, OnlyIntoAFolderAndNeverOverAName)
{
    ShellFileOperations shell;
    struct Row {
        const char* name;
        std::vector<std::wstring> sources;
        // In the desk; "@link to F" and "@link to file.txt": what a shortcut
        // there leads to.
        std::wstring folder;
        bool copy;
        // Indexes count from 0: {1} fails the second call, which is the move of b.txt, while a.txt
        // and file.txt still go.
        std::vector<size_t> failing; // calls of the seam to fail
        // The verdict on the target folder comes first. Unless it is Done no item is tried, and
        // the list of items is empty.
        FileOutcome folderOutcome;
        std::vector<FileOutcome> outcomes;
        // One for each item, also for those that failed or were kept: then it is the path the item
        // would have had.
        std::vector<std::wstring> targets;
        std::vector<std::pair<std::wstring, std::string>> files; // afterwards; "" a folder, "-" nothing
    };
    const std::wstring F = L"F";
    const Row rows[] = {
        {"a file and a folder with its content",
         {L"a.txt", L"D"},
         F,
         false,
         {},
         FileOutcome::Done,
         {FileOutcome::Done, FileOutcome::Done},
         {L"F/a.txt", L"F/D"},
         {{L"F/a.txt", "token-a"}, {L"F/D/x.txt", "token-x"}, {L"F/D/sub", ""}, {L"a.txt", "-"}, {L"D", "-"}}},
        {"a taken name gets the copy name",
         {L"a.txt"},
         F,
         false,
         {},
         FileOutcome::Done,
         {FileOutcome::Done},
         {L"F/a - Copy 1.txt"},
         {{L"F/a - Copy 1.txt", "token-a"}, {L"F/a.txt", "theirs"}, {L"a.txt", "-"}}},
        {"Ctrl copies and the original stays",
         {L"a.txt"},
         F,
         true,
         {},
         FileOutcome::Done,
         {FileOutcome::Done},
         {L"F/a.txt"},
         {{L"F/a.txt", "token-a"}, {L"a.txt", "token-a"}}},
        {"the folder a shortcut leads to",
         {L"b.txt"},
         L"@link to F",
         false,
         {},
         FileOutcome::Done,
         {FileOutcome::Done},
         {L"F/b.txt"},
         {{L"F/b.txt", "token-b"}, {L"b.txt", "-"}}},
        {"the file a shortcut leads to is refused",
         {L"a.txt"},
         L"@link to file.txt",
         false,
         {},
         FileOutcome::NotAFolder,
         {},
         {},
         {{L"a.txt", "token-a"}, {L"file.txt", "token-file"}}},
        {"nothing at the folder's path",
         {L"a.txt"},
         L"missing",
         false,
         {},
         FileOutcome::NotAFolder,
         {},
         {},
         {{L"a.txt", "token-a"}, {L"missing", "-"}}},
        {"into a subfolder of a moved folder",
         {L"a.txt", L"D"},
         L"D/sub",
         false,
         {},
         FileOutcome::NotAFolder,
         {},
         {},
         {{L"a.txt", "token-a"}, {L"D/x.txt", "token-x"}}},
        {"into a moved folder itself",
         {L"D"},
         L"D",
         false,
         {},
         FileOutcome::NotAFolder,
         {},
         {},
         {{L"D/x.txt", "token-x"}}},
        {"an injected failure keeps that item only",
         {L"a.txt", L"b.txt", L"file.txt"},
         F,
         false,
         {1},
         FileOutcome::Done,
         {FileOutcome::Done, FileOutcome::Failed, FileOutcome::Done},
         {L"F/a.txt", L"F/b.txt", L"F/file.txt"},
         {{L"F/a.txt", "token-a"}, {L"b.txt", "token-b"}, {L"F/b.txt", "-"}, {L"F/file.txt", "token-file"}}},
        {"a move within its own folder is left alone",
         {L"F/own.txt"},
         F,
         false,
         {},
         FileOutcome::Done,
         {FileOutcome::Kept},
         {L"F/own.txt"},
         {{L"F/own.txt", "token-own"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp(); // a fresh desk for every row
        writeText(at(L"F/own.txt"), "token-own");
        // The row is recognised by the word in its name, so renaming it would take away the file
        // that makes the name taken.
        if (std::string(row.name).find("taken") != std::string::npos) writeText(at(L"F/a.txt"), "theirs");
        std::wstring folder = at(row.folder);
        if (row.folder[0] == L'@') {
            // "@link to " is 9 characters, so substr(9) leaves F or file.txt, the name on the desk
            // that the shortcut gets as its target.
            ASSERT_EQ(shell.createShortcut(at(L"link.lnk"), at(row.folder.substr(9))), FileOutcome::Done);
            folder = getLinkTarget(at(L"link.lnk"));
        }
        RecordingFileOperations operations(&shell);
        for (size_t call : row.failing) operations.failCall(call);
        std::vector<std::wstring> sources;
        for (const std::wstring& source : row.sources) sources.push_back(at(source));
        const FolderMove move = moveItemsIntoFolder(operations, sources, folder, row.copy, kCopyWord);
        EXPECT_EQ(move.folder, row.folderOutcome);
        // Ends the test on a wrong count, because the loop below indexes the row's lists by the
        // items that came back.
        ASSERT_EQ(move.items.size(), row.outcomes.size());
        for (size_t i = 0; i < move.items.size(); ++i) {
            EXPECT_EQ(move.items[i].outcome, row.outcomes[i]) << i;
            // Compared as paths and not as text: a target below a folder taken from a shortcut has
            // backslashes, while the row's path is built with slashes.
            EXPECT_TRUE(isSamePath(move.items[i].target, at(row.targets[i])))
                << std::string(move.items[i].target.begin(), move.items[i].target.end());
        }
        for (const auto& file : row.files) {
            const std::wstring path = at(file.first);
            const std::string where(path.begin(), path.end());
            if (file.second == "-")
                EXPECT_FALSE(tz2::fileExists(path)) << where;
            else if (file.second.empty())
                EXPECT_TRUE(isFolder(path)) << where;
            else
                EXPECT_EQ(tz2test::readFileBytes(path), file.second) << where;
        }
    }

    // A target the shell cannot take: that item stays, the others go.
    SetUp();
    // Makes the path below F one unit longer than the shell takes. On the desk itself the same
    // name lacks the two units of F/ and comes to kMaxShellPathLength - 1, so only the target is
    // at fault.
    const std::wstring longName = std::wstring(kMaxShellPathLength + 1 - at(L"F/").size(), L'L');
    writeText(at(longName), "token-long");
    FolderMove move = moveItemsIntoFolder(shell, {at(longName), at(L"a.txt")}, at(L"F"), false, kCopyWord);
    ASSERT_EQ(move.items.size(), 2u);
    EXPECT_EQ(move.items[0].outcome, FileOutcome::PathTooLong);
    EXPECT_EQ(move.items[1].outcome, FileOutcome::Done);
    EXPECT_EQ(tz2test::readFileBytes(at(longName)), "token-long");
    // An item left where it was has no message of its own for a move, so the search goes on to the
    // path that is too long; with nothing but Done and Kept it ends with no key at all.
    EXPECT_EQ(std::wstring(firstMessageKey(FileCommand::Move, {FileOutcome::Kept, FileOutcome::PathTooLong})),
              L"pathtoolong");
    EXPECT_EQ(firstMessageKey(FileCommand::Move, {FileOutcome::Done, FileOutcome::Kept}), nullptr);

    // A folder whose contents would not all fit below the target (the
    // shell would skip what does not) is refused; one unit less fits.
    for (const bool copy : {true, false}) {
        SetUp();
        const std::wstring inner = L"/D/x.txt";
        for (const size_t spare : {size_t(0), size_t(1)}) {
            // The letters fill up what the desk and the inner path leave. With spare 0 the file
            // x.txt would end one unit beyond the limit, with spare 1 exactly on it. The two
            // folders differ in length, so both can stand in F.
            const std::wstring deep =
                L"F/" + std::wstring(kMaxShellPathLength + 1 - spare - at(L"F/").size() - inner.size(), L'd');
            ASSERT_TRUE(CreateDirectoryW(at(deep).c_str(), nullptr));
            const FolderMove deepMove = moveItemsIntoFolder(shell, {at(L"D")}, at(deep), copy, kCopyWord);
            ASSERT_EQ(deepMove.items.size(), 1u);
            // The tight folder comes first: its refusal must leave D complete, because the second
            // round moves or copies the same D.
            EXPECT_EQ(deepMove.items[0].outcome, spare ? FileOutcome::Done : FileOutcome::PathTooLong) << copy << spare;
            if (spare)
                EXPECT_EQ(tz2test::readFileBytes(at(deep + inner)), "token-x") << copy;
            else
                EXPECT_FALSE(tz2::fileExists(at(deep + L"/D"))) << copy;
            // The original may be gone only after a move that succeeded; a copy and a refusal both
            // leave it.
            if (copy || !spare)
                EXPECT_EQ(tz2test::readFileBytes(at(L"D/x.txt")), "token-x") << copy << spare;
            else
                EXPECT_FALSE(tz2::fileExists(at(L"D")));
        }
    }

    // The look below a folder stops at the first path too long, and when
    // its budget of entries runs out.
    SetUp();
    const std::wstring tree = at(L"tree");
    ASSERT_TRUE(tz2::createDirectory(tree + L"/sub/deep", true));
    writeText(tree + L"/a.txt", "a");
    writeText(tree + L"/sub/deep/f.txt", "f"); // "/sub/deep/f.txt": 15 units
    const std::wstring wide = at(L"wide");
    // A name of 40 units needs 41 with its separator, one more than the room of 40 in its row. The
    // look has to end there, without listing the 50 files inside.
    const std::wstring wideName(40, L'W');
    ASSERT_TRUE(tz2::createDirectory(wide + L"/" + wideName, true));
    for (int i = 0; i < 50; ++i) writeText(wide + L"/" + wideName + L"/f" + std::to_wstring(i), "x");
    struct RoomRow {
        const char* name;
        std::wstring folder;
        size_t room, budget;
        RoomBelow result;
        size_t looked; // entries taken from the budget; kAny: any (the order of a listing is the file system's)
    };
    constexpr size_t kAny = ~size_t(0);
    // The tree has four entries: a.txt, sub, deep and f.txt. With room 14 the look ends at f.txt
    // after three or four of them, depending on whether a.txt was listed before. A budget that
    // runs out gives Unchecked and not Fits, so an unfinished look is never taken for room.
    const RoomRow roomRows[] = {
        {"everything fits", tree, 15, 100, RoomBelow::Fits, 4},
        {"the deepest path is one too long", tree, 14, 100, RoomBelow::TooLong, kAny},
        {"the budget runs out", tree, 15, 2, RoomBelow::Unchecked, 2},
        {"no budget at all", tree, 15, 0, RoomBelow::Unchecked, 0},
        {"a long name ends the look before its folder", wide, 40, 1000, RoomBelow::TooLong, 1},
        {"a file is no folder", tree + L"/a.txt", 0, 10, RoomBelow::Fits, 0},
    };
    for (const RoomRow& row : roomRows) {
        // Counted down by the call, so each row works on its own copy and the difference tells how
        // many entries were looked at.
        size_t budget = row.budget;
        EXPECT_EQ(roomBelow(row.folder, row.room, budget), row.result) << row.name;
        if (row.looked != kAny) {
            EXPECT_EQ(row.budget - budget, row.looked) << row.name;
        }
    }

    // A name taken between the choice and the shell call goes on to the next.
    SetUp();
    struct Racing : RecordingFileOperations {
        using RecordingFileOperations::RecordingFileOperations;
        // Puts a file at the chosen target just before the first real call, which then finds the
        // name taken. Later calls go straight through, so the second choice succeeds.
        FileOutcome shellMoveItem(const std::wstring& source, const std::wstring& target, bool copy) override
        {
            if (!raced) {
                raced = true;
                tz2::writeFile(target, "theirs", 6);
            }
            return RecordingFileOperations::shellMoveItem(source, target, copy);
        }
        bool raced = false;
    } racing(&shell);
    move = moveItemsIntoFolder(racing, {at(L"a.txt")}, at(L"F"), false, kCopyWord);
    ASSERT_EQ(move.items.size(), 1u);
    EXPECT_EQ(move.items[0].outcome, FileOutcome::Done);
    // The first choice was the item's own name; only when that was taken did the copy word come
    // in. New items differ here, as they are numbered from the start.
    EXPECT_EQ(tz2test::readFileBytes(at(L"F/a - Copy 1.txt")), "token-a");
    EXPECT_EQ(tz2test::readFileBytes(at(L"F/a.txt")), "theirs");
}

// The lines argrecorder wrote, each split at its tabs, once `count` lines
// are there (or after 20 s).
std::vector<std::vector<std::wstring>> recordedStarts(const std::wstring& file, size_t count)
{
    std::vector<std::vector<std::wstring>> lines;
    for (int wait = 0; wait < 400; ++wait) {
        // Each round reads the whole file again, so the lines of the round before are dropped
        // first.
        lines.clear();
        const std::string bytes = tz2test::readFileBytes(file);
        // Until the first program has written its line there may be no file to read; the loop then
        // simply waits for the next round.
        if (bytes != "<unreadable>") {
            size_t start = 0;
            while (start < bytes.size()) {
                const size_t end = bytes.find('\n', start);
                // A line without its line feed is still being written and is left for a later
                // round.
                if (end == std::string::npos) break;
                std::vector<std::wstring> fields;
                size_t field = start;
                // The comparison includes end, so an empty last field still counts. For "1", a
                // tab, C:\a and a line feed at 6, the fields start at 0 and 2, and 7 ends the
                // loop.
                while (field <= end) {
                    size_t stop = bytes.find('\t', field);
                    // The search for a tab does not stop at the line feed, so a tab found in a
                    // later line is cut back to the end of this one.
                    if (stop == std::string::npos || stop > end) stop = end;
                    const std::string text = bytes.substr(field, stop - field);
                    // UTF-8 never has fewer bytes than UTF-16 has units, so a buffer of
                    // text.size() is enough; it is then cut to the count the conversion returns.
                    // An ü takes two bytes and becomes one unit.
                    std::wstring wide(text.size(), L'\0');
                    wide.resize(size_t(
                        MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), &wide[0], int(wide.size()))));
                    fields.push_back(wide);
                    field = stop + 1;
                }
                lines.push_back(fields);
                start = end + 1;
            }
        }
        // There may be more lines than asked for, and after the last round fewer, so callers check
        // the number themselves.
        if (lines.size() >= count) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return lines;
}

TEST(Opening, OpenWithStartsTheProgramOncePerFileWithThatFileAsItsOneArgument)
{
    ComScope com;
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring program = self;
    // The recording program is expected in the same directory as the running test program.
    program = program.substr(0, program.find_last_of(L"\\/")) + L"\\argrecorder.exe";
    ASSERT_TRUE(tz2::fileExists(program));
    const std::wstring folder = tz2test::makeTempFolder(L"openwith");
    const std::wstring record = folder + L"/starts.txt";
    // The started programs inherit the environment of the test program and learn from it where to
    // write, so it is set before the first start.
    ASSERT_TRUE(SetEnvironmentVariableW(L"ORVIDE_ARGRECORDER_FILE", record.c_str()));

    ShellFileOperations shell;
    ASSERT_TRUE(CreateDirectoryW((folder + L"/with blanks").c_str(), nullptr));
    const std::wstring blanks = folder + L"/with blanks/a b ü.txt";
    const std::wstring plain = folder + L"/plain.txt";
    const std::wstring target = folder + L"/target file.txt";
    for (const std::wstring& file : {blanks, plain, target}) writeText(file, "x");
    // The upper-case extension shows that a shortcut is recognised whatever the case of its
    // ending.
    ASSERT_EQ(shell.createShortcut(folder + L"/link.LNK", target), FileOutcome::Done);
    writeText(folder + L"/broken.lnk", "no shortcut");

    RecordingFileOperations operations(&shell);
    // A file path ending in a separator (a folder, a shortcut to a drive)
    // is still its one argument.
    const std::wstring endsInSeparator = folder + L"/with blanks/";
    ASSERT_EQ(shell.createShortcut(folder + L"/drive.lnk", L"C:\\"), FileOutcome::Done);
    // Shortcuts are followed through the function passed in, and the program gets the target's
    // path, not the shortcut's. The outcomes come back in the order of the files, the refused ones
    // included.
    const std::vector<FileOutcome> outcomes = openItemsWith(
        operations, program,
        {blanks, plain, folder + L"/link.LNK", folder + L"/broken.lnk", L"", endsInSeparator, folder + L"/drive.lnk"},
        [](const std::wstring& link) { return getLinkTarget(link); });
    EXPECT_EQ(outcomes,
              (std::vector<FileOutcome>{FileOutcome::Done, FileOutcome::Done, FileOutcome::Done, FileOutcome::BadPath,
                                        FileOutcome::BadPath, FileOutcome::Done, FileOutcome::Done}));
    // The broken shortcut and the empty path never reach the shell.
    EXPECT_EQ(operations.calls().size(), 5u);
    EXPECT_EQ(std::wstring(firstMessageKey(FileCommand::Open, outcomes)), L"openfailed");
    // A program path that names no item starts nothing.
    EXPECT_EQ(openItemsWith(operations, program + L":stream", {plain}, nullptr),
              std::vector<FileOutcome>{FileOutcome::BadPath});
    // Still five: the name with a stream behind it was refused before any call, though the file to
    // open was good.
    EXPECT_EQ(operations.calls().size(), 5u);

    std::vector<std::vector<std::wstring>> starts = recordedStarts(record, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The first wait returns as soon as five lines are there. A sixth start could still be on its
    // way, so the file is read again after a pause and must then hold exactly five.
    starts = recordedStarts(record, 5);
    ASSERT_EQ(starts.size(), 5u);
    std::vector<std::wstring> arguments;
    for (const std::vector<std::wstring>& start : starts) {
        // A line holds the number of arguments and then each argument. Unquoted, the path with
        // blanks would arrive as several arguments and give more than two fields.
        ASSERT_EQ(start.size(), 2u);
        EXPECT_EQ(start[0], L"1");
        arguments.push_back(start[1]);
    }
    // The starts run side by side: their lines come in any order.
    std::sort(arguments.begin(), arguments.end());
    std::vector<std::wstring> expected = {backslashed(blanks), backslashed(plain), backslashed(target),
                                          backslashed(endsInSeparator), L"C:\\"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(arguments, expected);

    // Opening: a file named twice starts once (the program itself, here);
    // a missing file fails without the shell's box, so do its properties.
    DeleteFileW(record.c_str());
    // Both entries report Done although the program runs once: the second takes the outcome of the
    // first. The record was deleted before, so the lines read below come from this call alone.
    EXPECT_EQ(openItems(shell, {program, program}), (std::vector<FileOutcome>{FileOutcome::Done, FileOutcome::Done}));
    starts = recordedStarts(record, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    starts = recordedStarts(record, 1);
    ASSERT_EQ(starts.size(), 1u);
    // A program that is opened itself gets no arguments, so its line is the count 0 and nothing
    // else.
    EXPECT_EQ(starts[0], (std::vector<std::wstring>{L"0"}));
    EXPECT_EQ(shell.openItem(folder + L"/missing.txt"), FileOutcome::Failed);
    EXPECT_EQ(shell.showProperties(folder + L"/missing.txt"), FileOutcome::Failed);
    // The file's path is held to the same limit as a path in a shell list: 259 units pass, 260 are
    // refused.
    EXPECT_EQ(shell.openItemWith(program, pathOfLength(folder, 260)), FileOutcome::PathTooLong);
    // Takes the variable out of the environment again, so programs started by later tests do not
    // inherit it.
    SetEnvironmentVariableW(L"ORVIDE_ARGRECORDER_FILE", nullptr);
}

// Goes through every pair of the listed commands and failures, 6 times 8, so a key returned by
// messageKeyFor without a text in the installed language file is found here and not on the user's
// screen.
TEST(FileMessages, EveryMessageIsAnInstalledText)
{
    tz2::Lang lang;
    ASSERT_TRUE(lang.Load(tz2::Filename((datatest::installedData() + L"/lang/english.txt").c_str())));
    lang.selectGroup(L"info");
    const FileOutcome failures[] = {FileOutcome::PathTooLong, FileOutcome::BadPath, FileOutcome::Taken,
                                    FileOutcome::Missing,     FileOutcome::Kept,    FileOutcome::DeletedForGood,
                                    FileOutcome::NotAFolder,  FileOutcome::Failed};
    for (FileCommand command : {FileCommand::Create, FileCommand::Delete, FileCommand::Move, FileCommand::Open,
                                FileCommand::Properties, FileCommand::Replay})
        for (FileOutcome outcome : failures) {
            const wchar_t* key = messageKeyFor(command, outcome);
            // Not every pair has a message: a move that leaves its item where it was, for one, has
            // nothing to tell.
            if (!key) continue;
            // A missing key does not fail; getText answers with this marker, which would otherwise
            // be shown as the message.
            EXPECT_NE(lang.getText(key), L"!langnoentry!") << std::string(key, key + wcslen(key));
        }
    // The copy word comes from the language file with its leading blank and hyphen; kCopyWord in
    // the tests above is the same text.
    EXPECT_EQ(copyWordOf(lang), L" - Copy");
}

} // namespace
