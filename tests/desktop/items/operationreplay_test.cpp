// File-operation records and their replay: the makers refuse what cannot be
// replayed, pushers push pairs, a replay is checked whole and rehearsed on
// the folder and the bin before any step, runs the back list last first,
// and undoes what it did when a step fails;
// a seeded model over a real folder keeps files and records in agreement.
#include "desktop/items/FileOperationRecord.h"
#include "desktop/items/FileOperations.h"
#include "desktop/items/LayoutCodec.h"
#include "desktop/items/OperationReplay.h"
#include "desktop/items/PathRules.h"
#include "fund/io/file/File.h"
#include "platform/UniqueHandle.h"
#include "support/RecordingFileOperations.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using tz2test::RecordingFileOperations;

const std::wstring kRoot = L"C:/Users/test/Desktop";
const std::wstring kDesk = kRoot + L"/";

FileOperationRecord rename(const std::wstring& from, const std::wstring& to)
{
    return *FileOperationRecord::makeRename(kDesk + from, kDesk + to, from, to);
}

FileOperationRecord move(const std::wstring& from, const std::wstring& to)
{
    return *FileOperationRecord::makeMove(from, to);
}

TEST(FileOperationRecords, MakersTakeThePlatformsFormAndRefuseWhatHasNone)
{
    const std::wstring nul(L"C:/a\0b", 6);
    const std::wstring refused[] = {L"", L"a.txt", L"Desktop/a", L"C:a", L"/a", L"\\a", L"1:/a", nul,
                                    // Written with "." or ".." parts: no record is.
                                    L"C:/a/../b", L"C:\\a\\.\\b", L"C:/a/..",
                                    // Devices, streams, paths the platform does not resolve.
                                    L"C:/x/con", L"C:/x/nul.txt", L"C:/x/COM1.log", L"C:/x/a.txt:s",
                                    L"C:/x/a.txt::$DATA", L"\\\\?\\C:\\x", L"\\\\.\\C:\\x", L"//./pipe/x",
                                    // Parts that the platform keeps ending in a blank or made of dots.
                                    L"C:/x. /a", L"C:/x/.../a", L"C:/x/a*b", L"C:/x/a?b", L"C:/x/a\"b", L"C:/x/a|b",
                                    L"C:/x/b\x07", L"C:/x/a<b"};
    for (const std::wstring& path : refused) {
        EXPECT_FALSE(FileOperationRecord::makeDelete(path)) << path;
        EXPECT_FALSE(FileOperationRecord::makeRestore(path)) << path;
        EXPECT_FALSE(FileOperationRecord::makeMove(path, kDesk + L"a")) << path;
        EXPECT_FALSE(FileOperationRecord::makeMove(kDesk + L"a", path)) << path;
        EXPECT_FALSE(FileOperationRecord::makeRename(path, kDesk + L"a", L"x", L"a")) << path;
    }
    EXPECT_FALSE(FileOperationRecord::makeRename(kDesk + L"a", kDesk + L"b", L"a", std::wstring(L"b\0", 2)));

    // What the platform acts on is what the record holds.
    struct Row {
        const wchar_t* written;
        std::wstring platform;
    };
    const Row rows[] = {
        {L"C:/a", L"C:/a"},
        {L"c:\\a", L"c:/a"},
        {L"\\\\server\\share\\a", L"//server/share/a"},
        {L"//server/share/a", L"//server/share/a"},
        {L"C:/Users/test/Desktop/a.txt.", kDesk + L"a.txt"},
        {L"C:/Users/test/Desktop/a.txt ", kDesk + L"a.txt"},
        {L"C:/Users/test/Desktop/a.txt...  ..", kDesk + L"a.txt"},
        {L"C:/Users/test/Desktop/....", kRoot},
        {L"C:/Users/test/Desktop/. .", kRoot},
        {L"C:/Users/test/Desktop/sub/", kDesk + L"sub"},
        {L"C:/Users//test/Desktop.\\x", kDesk + L"x"},
        {L"C:\\", L"C:/"},
    };
    for (const Row& row : rows) {
        const std::optional<FileOperationRecord> deleted = FileOperationRecord::makeDelete(row.written);
        ASSERT_TRUE(deleted) << row.written;
        EXPECT_EQ(deleted->getSource(), row.platform) << row.written;
        const std::optional<FileOperationRecord> moved = FileOperationRecord::makeMove(L"D:/o", row.written);
        ASSERT_TRUE(moved) << row.written;
        EXPECT_EQ(moved->getTarget(), row.platform) << row.written;
        EXPECT_EQ(FileOperationRecord::makeRestore(row.written)->getTarget(), row.platform) << row.written;
    }
}

TEST(FileOperationRecords, PushersPushTheRedoingRecordForwardAndTheUndoingOneBack)
{
    FileOperationLists lists;
    ASSERT_TRUE(lists.pushRename(kDesk + L"P1", kDesk + L"P2", L"N1", L"N2"));
    ASSERT_TRUE(lists.pushMove(L"D:/S", kDesk + L"T"));
    ASSERT_TRUE(lists.pushDelete(kDesk + L"P"));
    EXPECT_FALSE(lists.pushMove(L"relative", kDesk + L"T"));
    EXPECT_FALSE(lists.pushRename(kDesk + L"a", L"b", L"a", L"b"));
    ASSERT_EQ(lists.m_ForwardOps.size(), 3u);
    ASSERT_EQ(lists.m_BackOps.size(), 3u);
    EXPECT_TRUE(lists.m_ForwardOps[0] == *FileOperationRecord::makeRename(kDesk + L"P1", kDesk + L"P2", L"N1", L"N2"));
    EXPECT_TRUE(lists.m_BackOps[0] == *FileOperationRecord::makeRename(kDesk + L"P2", kDesk + L"P1", L"N2", L"N1"));
    EXPECT_TRUE(lists.m_ForwardOps[1] == move(L"D:/S", kDesk + L"T"));
    EXPECT_TRUE(lists.m_BackOps[1] == move(kDesk + L"T", L"D:/S"));
    EXPECT_TRUE(lists.m_ForwardOps[2] == *FileOperationRecord::makeDelete(kDesk + L"P"));
    EXPECT_TRUE(lists.m_BackOps[2] == *FileOperationRecord::makeRestore(kDesk + L"P"));
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(lists.m_BackOps[i].reversed() == lists.m_ForwardOps[i]);
    lists.clear();
    EXPECT_TRUE(lists.isEmpty());
}

TEST(PathRules, ItemNamesAndPlacesUnderTheRoot)
{
    for (const wchar_t* name : {L"a", L"Отчёт.txt", L"文件", L"x\U0001F600", L".hidden", L"a.b.c", L"a b", L"~$x"})
        EXPECT_TRUE(isValidItemName(name)) << name;
    for (const wchar_t* name : {L"", L".", L"..", L"a\\b", L"a/b", L"a:b", L"a*", L"a?", L"a\"", L"a<", L"a>", L"a|b",
                                L"a\tb", L"a\nb", L"\x1F", L"end.", L"end ", L"x. "})
        EXPECT_FALSE(isValidItemName(name)) << name;

    struct Row {
        const wchar_t* path;
        bool inside;
    };
    const Row rows[] = {
        {L"C:/Users/test/Desktop/a", true},     {L"c:\\users\\TEST\\desktop\\a", true},
        {L"C:/Users/test/Desktop/sub/a", true}, {L"C:/Users/test/Desktop", false},
        {L"C:/Users/test/Desktop/", false},     {L"C:/Users/test/Desktop2/a", false},
        {L"C:/Users/test/Deskto", false},       {L"D:/Users/test/Desktop/a", false},
        {L"C:/Users/test/Desktop/ПАПКА", true},
    };
    for (const Row& row : rows) EXPECT_EQ(isPathInside(row.path, kRoot), row.inside) << row.path;
    // The platform's form resolves what a record may not hold as written.
    const std::pair<const wchar_t*, const wchar_t*> resolved[] = {{L"C:/a/../b", L"C:/b"},
                                                                  {L"C:/a/./b", L"C:/a/b"},
                                                                  {L"C:/..", L"C:/"},
                                                                  {L"C:/a/b/../../..", L"C:/"},
                                                                  {L"//server/share/", L"//server/share"},
                                                                  {L"//server/share/x/../..", L"//server/share"}};
    for (const auto& [path, expected] : resolved) {
        std::wstring platform;
        EXPECT_TRUE(toPlatformPath(path, platform)) << path;
        EXPECT_EQ(platform, expected) << path;
    }
    for (const wchar_t* path : {L"C:/", L"c:\\", L"//server/share", L"\\\\server\\share\\"})
        EXPECT_TRUE(isVolumeRoot(path)) << path;
    for (const wchar_t* path : {L"C:/a", L"//server/share/a", L"//server", L"C:"})
        EXPECT_FALSE(isVolumeRoot(path)) << path;
    EXPECT_TRUE(hasDotComponent(L"C:/a/../b"));
    EXPECT_TRUE(hasDotComponent(L"C:\\a\\.\\b"));
    EXPECT_TRUE(hasDotComponent(L"C:/a/.."));
    EXPECT_FALSE(hasDotComponent(L"C:/a/..b/.c/b."));
}

// An entry is found by its name as written, also where the platform would
// read that name as another one or as a device; what is no entry's name (a
// stream, a wildcard, "." and "..") finds nothing.
TEST(PathRules, EntriesAreFoundByTheirExactNames)
{
    const std::wstring folder = tz2test::makeTempFolder(L"exactnames");
    std::wstring exactFolder = L"\\\\?\\" + folder;
    std::replace(exactFolder.begin(), exactFolder.end(), L'/', L'\\');
    for (const wchar_t* name : {L"a.", L"a ", L"COM1.log", L"Mixed.TXT", L"both.", L"both"}) {
        tz2::FileHandle file(
            CreateFileW((exactFolder + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        ASSERT_TRUE(file) << name;
    }
    ASSERT_TRUE(CreateDirectoryW((exactFolder + L"\\nul.d.").c_str(), nullptr));
    struct Row {
        const wchar_t* name;
        const wchar_t* spelled; // null: nothing found
        bool folder;
    };
    const Row rows[] = {
        {L"a.", L"a.", false},
        {L"a ", L"a ", false},
        {L"a", nullptr, false},
        {L"COM1.log", L"COM1.log", false},
        {L"mixed.txt", L"Mixed.TXT", false},
        {L"nul.d.", L"nul.d.", true},
        {L"nul.d", nullptr, false},
        {L"Mixed.TXT.", nullptr, false},
        {L"both.", L"both.", false},
        {L"both", L"both", false},
        {L"COM1.log ", nullptr, false},
        {L"a.:s", nullptr, false},
        {L"a*", nullptr, false},
        {L"a?", nullptr, false},
        {L".", nullptr, false},
        {L"..", nullptr, false},
        {L"", nullptr, false},
    };
    for (const Row& row : rows) {
        std::wstring spelled = L"left over";
        bool isFolder = !row.folder;
        const bool found = findEntryExactly(folder + L"/" + row.name, spelled, isFolder);
        EXPECT_EQ(found, row.spelled != nullptr) << row.name;
        if (!found || !row.spelled) continue;
        EXPECT_EQ(spelled, row.spelled) << row.name;
        EXPECT_EQ(isFolder, row.folder) << row.name;
    }
    // Entries of a folder the platform cannot name are not looked for.
    std::wstring spelled;
    bool isFolder = false;
    EXPECT_FALSE(findEntryExactly(folder + L"/a./x", spelled, isFolder));
    for (const wchar_t* name : {L"a.", L"a ", L"COM1.log", L"Mixed.TXT", L"both.", L"both"})
        DeleteFileW((exactFolder + L"\\" + name).c_str());
    RemoveDirectoryW((exactFolder + L"\\nul.d.").c_str());
}

TEST(OperationReplay, AWholeListIsCheckedBeforeAnyStep)
{
    struct Row {
        const char* name;
        FileOperationRecord record;
        ReplayFault fault;
    };
    const Row rows[] = {
        {"move of the folder itself out", move(kRoot, L"D:/x"), ReplayFault::OutsideRoot},
        {"move of the folder's parent in", move(L"C:/Users/test", kDesk + L"x"), ReplayFault::HoldsRoot},
        {"move of a drive holding it in", move(L"C:/", kDesk + L"x"), ReplayFault::HoldsRoot},
        {"move of another drive in", move(L"D:/", kDesk + L"x"), ReplayFault::HoldsRoot},
        {"move out onto the folder's parent", move(kDesk + L"x", L"C:/Users/test"), ReplayFault::HoldsRoot},
        {"move with both sides outside", move(L"D:/a", L"D:/b"), ReplayFault::OutsideRoot},
        {"move beside the root's name", move(L"C:/Users/test/Desktop2/a", L"D:/b"), ReplayFault::OutsideRoot},
        {"rename outside", *FileOperationRecord::makeRename(L"D:/x/a", L"D:/x/b", L"a", L"b"),
         ReplayFault::OutsideRoot},
        {"rename into another folder", rename(L"a", L"sub/a"), ReplayFault::RenameLeavesFolder},
        {"rename to a name of dots only", rename(L"a", L"...."), ReplayFault::OutsideRoot},
        {"rename of the folder itself", *FileOperationRecord::makeRename(kDesk + L". .", kDesk + L"b", L"", L"b"),
         ReplayFault::OutsideRoot},
        {"rename to the folder", *FileOperationRecord::makeRename(kDesk + L"a", kRoot, L"a", L""),
         ReplayFault::OutsideRoot},
        {"delete without a recycle bin", *FileOperationRecord::makeDelete(kDesk + L"a"), ReplayFault::NeedsRecycleBin},
        {"restore without a recycle bin", *FileOperationRecord::makeRestore(kDesk + L"a"),
         ReplayFault::NeedsRecycleBin},
        {"delete outside", *FileOperationRecord::makeDelete(L"C:/Windows/x"), ReplayFault::OutsideRoot},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingFileOperations operations;
        // A good record first: nothing may run before the bad one is found.
        const std::vector<FileOperationRecord> records = {rename(L"ok", L"fine"), row.record};
        for (ReplayDirection direction : {ReplayDirection::Back, ReplayDirection::Forward}) {
            const ReplayResult result = replayRecords(records, direction, kRoot, operations);
            EXPECT_EQ(result.fault, row.fault);
            EXPECT_EQ(result.faultIndex, 1u);
            EXPECT_TRUE(result.applied.empty());
        }
        EXPECT_TRUE(operations.calls().empty());
    }
    // What the rules let through: moves in from and out to elsewhere, a
    // rename differing in case and separators only, a move deeper in.
    const std::vector<FileOperationRecord> fine = {
        move(L"D:/Elsewhere/a", kDesk + L"a"),
        move(kDesk + L"a", L"D:/Elsewhere/a"),
        *FileOperationRecord::makeRename(kDesk + L"a", L"c:\\users\\test\\desktop\\B", L"a", L"B"),
        move(kDesk + L"a", kDesk + L"sub/deeper/a"),
    };
    RecordingFileOperations operations;
    size_t index = 9;
    EXPECT_EQ(validateReplay(fine, kRoot, operations, index), ReplayFault::None);
    operations.setRecycleBin(true);
    EXPECT_EQ(validateReplay({*FileOperationRecord::makeDelete(kDesk + L"a")}, kRoot, operations, index),
              ReplayFault::None);
}

// Operation files as a damage (or a hand) may leave them: each is either
// refused as it is read or refused whole by the replay, and no step runs;
// never does a record reach the desktop folder itself, a folder holding it
// or a drive. The paths are read as the platform will read them.
TEST(OperationReplay, DamagedOperationFilesNeverReachTheDesktopFolderItself)
{
    struct Row {
        const char* name;
        std::wstring text;
    };
    const Row rows[] = {
        {"delete of a last part of dots", L"1|3|" + kDesk + L"....|"},
        {"delete of a last part of dots and blanks", L"1|3|" + kDesk + L". .|"},
        {"delete of a part of dots and blanks with a separator", L"1|3|" + kDesk + L". ./|"},
        {"restore onto the folder", L"1|2|" + kRoot + L"|"},
        {"move of the folder out", L"1|1|D:/Elsewhere/x|" + kDesk + L". .|"},
        {"move of the folder out by a doubled separator", L"1|1|D:/Elsewhere/x|" + kRoot + L"//|"},
        {"move of its parent in", L"1|1|" + kDesk + L"x|C:/Users/test/.|"},
        {"move of its parent in, dots", L"1|1|" + kDesk + L"x|C:/Users/test/...|"},
        {"move of the drive in", L"1|1|" + kDesk + L"x|C:|"},
        {"move onto a device", L"1|1|D:/con|" + kDesk + L"x|"},
        {"move into a stream", L"1|1|" + kDesk + L"x:hidden|D:/x|"},
        {"move through a long path prefix", L"1|1|\\\\?\\D:\\x|" + kDesk + L"x|"},
        {"rename onto the folder", L"1|0|" + kDesk + L"a|" + kDesk + L"..  .|a||"},
        {"rename of its parent", L"1|0|C:/Users/test/Desktop/..|C:/Users/test/x|Desktop|x|"},
        {"a good record, then the folder", L"2|3|" + kDesk + L"a.txt|3|" + kDesk + L"....|"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<FileOperationRecord> records;
        LayoutParseError error;
        if (!parseOperations(row.text, records, error)) continue;
        RecordingFileOperations operations;
        operations.setRecycleBin(true);
        for (ReplayDirection direction : {ReplayDirection::Back, ReplayDirection::Forward}) {
            const ReplayResult result = replayRecords(records, direction, kRoot, operations);
            EXPECT_FALSE(result.succeeded());
            EXPECT_TRUE(result.applied.empty());
        }
        EXPECT_TRUE(operations.calls().empty());
    }

    // Names the platform would change come out as it changes them, so an
    // icon that follows the step is spelled as the file it stands for.
    std::vector<FileOperationRecord> records;
    LayoutParseError error;
    ASSERT_TRUE(parseOperations(L"2|1|" + kDesk + L"a.txt.|D:/o/a.txt|0|" + kDesk + L"b |" + kDesk + L"c. |b|c|",
                                records, error));
    RecordingFileOperations operations;
    const ReplayResult result = replayRecords(records, ReplayDirection::Forward, kRoot, operations);
    ASSERT_TRUE(result.succeeded());
    EXPECT_EQ(operations.calls(), (std::vector<std::wstring>{L"move D:/o/a.txt > " + kDesk + L"a.txt",
                                                             L"rename " + kDesk + L"b > " + kDesk + L"c"}));
    EXPECT_EQ(formatOperations(records), L"2|1|" + kDesk + L"a.txt|D:/o/a.txt|0|" + kDesk + L"b|" + kDesk + L"c|b|c|");
}

// Rename folder F to G, then move A into it: undo must move A out before
// the folder gets its old name back, redo the other way round.
TEST(OperationReplay, TwoDependentOperationsInOneStepRunInTheRightOrder)
{
    FileOperationLists lists;
    lists.pushRename(kDesk + L"F", kDesk + L"G", L"F", L"G");
    lists.pushMove(kDesk + L"A", kDesk + L"G/A");
    RecordingFileOperations operations;
    ReplayResult undo = replayRecords(lists.m_BackOps, ReplayDirection::Back, kRoot, operations);
    ASSERT_TRUE(undo.succeeded());
    EXPECT_EQ(operations.calls(), (std::vector<std::wstring>{L"move " + kDesk + L"G/A > " + kDesk + L"A",
                                                             L"rename " + kDesk + L"G > " + kDesk + L"F"}));
    ASSERT_EQ(undo.applied.size(), 2u);
    EXPECT_TRUE(undo.applied[0] == lists.m_BackOps[1]);
    EXPECT_TRUE(undo.applied[1] == lists.m_BackOps[0]);
    operations.clearCalls();
    ReplayResult redo = replayRecords(lists.m_ForwardOps, ReplayDirection::Forward, kRoot, operations);
    ASSERT_TRUE(redo.succeeded());
    EXPECT_EQ(operations.calls(), (std::vector<std::wstring>{L"rename " + kDesk + L"F > " + kDesk + L"G",
                                                             L"move " + kDesk + L"A > " + kDesk + L"G/A"}));
}

TEST(OperationReplay, AFailedStepUndoesTheStepsDoneLastFirst)
{
    FileOperationLists lists;
    lists.pushMove(kDesk + L"a", kDesk + L"sub/a");
    lists.pushRename(kDesk + L"b", kDesk + L"c", L"b", L"c");
    lists.pushMove(L"D:/o", kDesk + L"o");
    lists.pushDelete(kDesk + L"d");

    struct Row {
        const char* name;
        std::vector<size_t> failing; // call indexes
        bool bin;
        ReplayFault fault;
        size_t faultIndex;
        bool rolledBack;
        std::vector<std::wstring> calls;
        size_t applied;
    };
    const std::wstring m1 = L"move " + kDesk + L"a > " + kDesk + L"sub/a";
    const std::wstring m1back = L"move " + kDesk + L"sub/a > " + kDesk + L"a";
    const std::wstring r = L"rename " + kDesk + L"b > " + kDesk + L"c";
    const std::wstring rback = L"rename " + kDesk + L"c > " + kDesk + L"b";
    const std::wstring m2 = L"move D:/o > " + kDesk + L"o";
    const std::wstring m2back = L"move " + kDesk + L"o > D:/o";
    const std::wstring del = L"delete " + kDesk + L"d";
    const Row rows[] = {
        {"all succeed", {}, true, ReplayFault::None, 0, true, {m1, r, m2, del}, 4},
        {"the first fails", {0}, true, ReplayFault::StepFailed, 0, true, {m1}, 0},
        {"the third fails", {2}, true, ReplayFault::StepFailed, 2, true, {m1, r, m2, rback, m1back}, 0},
        {"the delete fails", {3}, true, ReplayFault::StepFailed, 3, true, {m1, r, m2, del, m2back, rback, m1back}, 0},
        {"an undo fails too", {2, 3}, true, ReplayFault::StepFailed, 2, false, {m1, r, m2, rback, m1back}, 1},
        {"no recycle bin", {}, false, ReplayFault::NeedsRecycleBin, 3, true, {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingFileOperations operations;
        operations.setRecycleBin(row.bin);
        for (size_t call : row.failing) operations.failCall(call);
        const ReplayResult result = replayRecords(lists.m_ForwardOps, ReplayDirection::Forward, kRoot, operations);
        EXPECT_EQ(result.fault, row.fault);
        EXPECT_EQ(result.faultIndex, row.faultIndex);
        EXPECT_EQ(result.rolledBack, row.rolledBack);
        EXPECT_EQ(operations.calls(), row.calls);
        EXPECT_EQ(result.applied.size(), row.applied);
    }
    // The undo that failed leaves its step in effect: the rename.
    RecordingFileOperations operations;
    operations.setRecycleBin(true);
    operations.failCall(2);
    operations.failCall(3);
    const ReplayResult result = replayRecords(lists.m_ForwardOps, ReplayDirection::Forward, kRoot, operations);
    ASSERT_EQ(result.applied.size(), 1u);
    EXPECT_TRUE(result.applied[0] == lists.m_ForwardOps[1]);
    // A back replay names the record at fault in the list as given.
    RecordingFileOperations back;
    back.setRecycleBin(true);
    back.failCall(1);
    const ReplayResult backResult = replayRecords(lists.m_BackOps, ReplayDirection::Back, kRoot, back);
    EXPECT_EQ(backResult.faultIndex, 2u);
    EXPECT_EQ(back.calls(), (std::vector<std::wstring>{L"restore " + kDesk + L"d", m2back, del}));
}

// The disk of a temporary folder as it is, and a recycle bin that holds as
// many items of each path as the test says; every step fails, changing
// nothing.
class CountedBin : public DiskFileOperations {
public:
    bool moveItem(const std::wstring&, const std::wstring&) override { return false; }
    bool renameItem(const std::wstring&, const std::wstring&) override { return false; }
    bool hasRecycleBin() const override { return true; }
    std::optional<size_t> restorableItems(const std::wstring& path) override
    {
        ++asked;
        const auto found = items.find(lastComponent(path));
        return found == items.end() ? 0 : found->second;
    }
    bool deleteToRecycleBin(const std::wstring&) override { return false; }
    bool restoreFromRecycleBin(const std::wstring&) override { return false; }

    std::map<std::wstring, size_t> items; // by name
    size_t asked = 0;
};

// Every list is rehearsed on the folder and the bin before its first step:
// one that cannot run whole is refused at its first impossible step (and
// nothing runs: every step of this seam would fail), one that can is let
// through to its steps, which see each other's changes (a folder renamed
// or moved takes what lies below it along; a delete puts an item into the
// bin that a later restore of the same list takes).
TEST(OperationReplay, AListIsRehearsedOnTheFolderAndTheBinBeforeItsFirstStep)
{
    const std::wstring root = tz2test::makeTempFolder(L"rehearsal");
    ASSERT_TRUE(tz2::createDirectory(root + L"/F", false));
    ASSERT_TRUE(tz2::createDirectory(root + L"/F/sub", false));
    for (const wchar_t* name : {L"/a", L"/b", L"/F/x", L"/F/sub/y"}) ASSERT_TRUE(tz2::writeFile(root + name, "t", 1));
    auto at = [&](const std::wstring& name) { return root + L"/" + name; };
    auto mv = [&](const std::wstring& from, const std::wstring& to) { return move(at(from), at(to)); };
    auto rn = [&](const std::wstring& from, const std::wstring& to) {
        return *FileOperationRecord::makeRename(at(from), at(to), from, to);
    };
    auto del = [&](const std::wstring& name) { return *FileOperationRecord::makeDelete(at(name)); };
    auto back = [&](const std::wstring& name) { return *FileOperationRecord::makeRestore(at(name)); };
    struct Row {
        const char* name;
        std::vector<FileOperationRecord> records; // in the order they run
        std::map<std::wstring, size_t> bin;
        RehearsalFault refusal;
        size_t faultIndex;
    };
    const Row rows[] = {
        {"all there", {rn(L"a", L"c"), mv(L"b", L"F/b"), del(L"F/x")}, {}, RehearsalFault::None, 0},
        {"the third's item is not there",
         {rn(L"a", L"c"), mv(L"b", L"F/b"), mv(L"q", L"F/q")},
         {},
         RehearsalFault::ItemMissing,
         2},
        {"an item a step before took away", {mv(L"a", L"F/a"), rn(L"a", L"c")}, {}, RehearsalFault::ItemMissing, 1},
        {"a taken target", {mv(L"a", L"b")}, {}, RehearsalFault::TargetTaken, 0},
        {"a target a step before filled", {rn(L"a", L"c"), rn(L"b", L"c")}, {}, RehearsalFault::TargetTaken, 1},
        {"into a folder that is not there", {mv(L"a", L"G/a")}, {}, RehearsalFault::NoTargetFolder, 0},
        {"into a file", {mv(L"a", L"b/a")}, {}, RehearsalFault::NoTargetFolder, 0},
        {"a folder into itself", {mv(L"F", L"F/sub/F")}, {}, RehearsalFault::IntoItself, 0},
        {"into a folder a step before made", {rn(L"F", L"G"), mv(L"a", L"G/a")}, {}, RehearsalFault::None, 0},
        {"below a renamed folder", {rn(L"F", L"G"), mv(L"G/x", L"x2"), del(L"G/sub/y")}, {}, RehearsalFault::None, 0},
        {"below a renamed folder, gone", {rn(L"F", L"G"), mv(L"F/x", L"x2")}, {}, RehearsalFault::ItemMissing, 1},
        {"what left a folder does not come along",
         {mv(L"F/x", L"x2"), rn(L"F", L"G"), del(L"G/x")},
         {},
         RehearsalFault::ItemMissing,
         2},
        {"a case of its own", {rn(L"a", L"A")}, {}, RehearsalFault::None, 0},
        {"a restore the bin can answer", {back(L"n")}, {{L"n", 1}}, RehearsalFault::None, 0},
        {"a restore it cannot", {back(L"n")}, {}, RehearsalFault::NotInRecycleBin, 0},
        {"two restores of one item",
         {back(L"n"), rn(L"n", L"m"), back(L"n")},
         {{L"n", 1}},
         RehearsalFault::NotInRecycleBin,
         2},
        {"the item a delete before made", {del(L"a"), back(L"a")}, {}, RehearsalFault::None, 0},
        {"a restore onto an item", {back(L"a")}, {{L"a", 1}}, RehearsalFault::TargetTaken, 0},
        {"a restore into a deleted folder", {del(L"F"), back(L"F/x")}, {{L"x", 1}}, RehearsalFault::NoTargetFolder, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CountedBin disk;
        disk.items = row.bin;
        RecordingFileOperations operations(&disk);
        operations.setRecycleBin(true);
        const ReplayResult result = replayRecords(row.records, ReplayDirection::Forward, root, operations);
        if (row.refusal == RehearsalFault::None) {
            // Let through: the first step runs (and fails: the seam moves nothing).
            EXPECT_NE(result.fault, ReplayFault::NotPossible);
            EXPECT_FALSE(operations.calls().empty());
            continue;
        }
        EXPECT_EQ(result.fault, ReplayFault::NotPossible);
        EXPECT_EQ(result.refusal, row.refusal);
        EXPECT_EQ(result.faultIndex, row.faultIndex);
        EXPECT_TRUE(operations.calls().empty()) << "nothing runs";
    }
    // The back list is rehearsed in its own order, last first; the bin is
    // asked once per path.
    FileOperationLists lists;
    lists.pushMove(at(L"x3"), at(L"G/x")); // x3 went into G, then G became F
    lists.pushRename(at(L"G"), at(L"F"), L"G", L"F");
    CountedBin disk;
    RecordingFileOperations operations(&disk);
    operations.setRecycleBin(true);
    EXPECT_NE(replayRecords(lists.m_BackOps, ReplayDirection::Back, root, operations).fault, ReplayFault::NotPossible);
    ASSERT_FALSE(operations.calls().empty());
    EXPECT_EQ(operations.calls().front(), L"rename " + at(L"F") + L" > " + at(L"G"));
    const std::vector<FileOperationRecord> restores = {back(L"n"), rn(L"n", L"m"), back(L"n")};
    disk.items = {{L"n", 2}};
    EXPECT_NE(replayRecords(restores, ReplayDirection::Forward, root, operations).fault, ReplayFault::NotPossible);
    EXPECT_EQ(disk.asked, 1u);
}

// ---- A model over a real folder ------------------------------------------------

// Every file and folder below the two folders, relative, "/" separators.
std::set<std::wstring> listing(const std::wstring& root, const std::wstring& outside)
{
    std::set<std::wstring> out;
    for (const std::wstring& base : {root, outside}) {
        std::vector<std::wstring> files, folders;
        EXPECT_TRUE(tz2::listDirectoryTree(files, folders, base, true));
        const std::wstring tag = base == root ? L"root:" : L"outside:";
        for (std::wstring path : files) {
            for (wchar_t& c : path)
                if (c == L'\\') c = L'/';
            out.insert(tag + path.substr(base.size() + 1));
        }
        for (std::wstring path : folders) {
            for (wchar_t& c : path)
                if (c == L'\\') c = L'/';
            out.insert(tag + path.substr(base.size() + 1) + L"/");
        }
    }
    return out;
}

struct Step {
    FileOperationLists lists;
    std::set<std::wstring> before;
    std::set<std::wstring> after;
};

// Seeded random steps of renames and moves (into a subfolder, out of it, in
// from outside, out to outside) made on disk and recorded as the desktop
// records them; then every step undone and redone by replay, each also
// once with a failure injected at a random call, which must leave the files
// as they were. After every replay the files match the state recorded.
TEST(OperationReplay, SeededModelOverARealFolderKeepsFilesAndRecordsInAgreement)
{
    // The fixed seeds are known to make enough changes; the last one is new
    // each run, so its count is only printed.
    const unsigned randomSeed = std::random_device{}();
    const unsigned seeds[] = {1u, 2u, 3u, 17u, 2024u, randomSeed};
    const wchar_t* names[] = {L"Отчёт", L"文件", L"x\U0001F600", L"plain", L"Ünï", L"b c", L"z.txt", L"q"};
    for (unsigned seed : seeds) {
        std::printf("replay model seed %u\n", seed);
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed);
        auto pick = [&](size_t count) { return size_t(random() % count); };
        const std::wstring base = tz2test::makeTempFolder(L"replay" + std::to_wstring(seed));
        const std::wstring root = base + L"/Desktop", outside = base + L"/Elsewhere";
        ASSERT_TRUE(tz2::createDirectory(root + L"/sub", true));
        ASSERT_TRUE(tz2::createDirectory(root + L"/folder", true));
        ASSERT_TRUE(tz2::createDirectory(outside, true));
        for (const wchar_t* file : {L"/a.txt", L"/b.txt", L"/folder/inner.txt"})
            ASSERT_TRUE(tz2::writeFile(root + file, "x", 1));
        for (const wchar_t* file : {L"/o1.txt", L"/o2.txt"}) ASSERT_TRUE(tz2::writeFile(outside + file, "y", 1));

        DiskFileOperations disk;
        int fresh = 0;
        auto freshName = [&] { return std::wstring(names[pick(8)]) + L" " + std::to_wstring(fresh++); };
        // The files (and, with foldersToo, the folders but "sub") of one
        // folder, sorted.
        auto entries = [&](const std::wstring& folder, bool foldersToo) {
            std::vector<std::wstring> files, folders;
            std::deque<std::wstring> queue;
            tz2::listDirectory(queue, files, folders, folder, false);
            if (foldersToo)
                for (const std::wstring& path : folders)
                    if (lastComponent(path) != L"sub") files.push_back(path);
            for (std::wstring& path : files)
                for (wchar_t& c : path)
                    if (c == L'\\') c = L'/';
            std::sort(files.begin(), files.end());
            return files;
        };

        std::vector<Step> steps;
        for (int s = 0; s < 6; ++s) {
            Step step;
            step.before = listing(root, outside);
            const int actions = 1 + int(pick(3));
            for (int a = 0; a < actions; ++a) {
                const std::vector<std::wstring> top = entries(root, true);
                const std::vector<std::wstring> topFiles = entries(root, false);
                const std::vector<std::wstring> inSub = entries(root + L"/sub", true);
                const std::vector<std::wstring> away = entries(outside, false);
                std::wstring source, target;
                bool isRename = false;
                switch (pick(5)) {
                case 0: // rename an item of the desktop
                    if (top.empty()) continue;
                    source = top[pick(top.size())];
                    target = parentPart(source) + L"/" + freshName();
                    isRename = true;
                    break;
                case 1: // into the subfolder
                    if (top.empty()) continue;
                    source = top[pick(top.size())];
                    target = root + L"/sub/" + lastComponent(source);
                    break;
                case 2: // out of the subfolder
                    if (inSub.empty()) continue;
                    source = inSub[pick(inSub.size())];
                    target = root + L"/" + lastComponent(source);
                    break;
                case 3: // in from outside
                    if (away.empty()) continue;
                    source = away[pick(away.size())];
                    target = root + L"/" + lastComponent(source);
                    break;
                default: // out to outside, files only
                    if (topFiles.empty()) continue;
                    source = topFiles[pick(topFiles.size())];
                    target = outside + L"/" + lastComponent(source);
                    break;
                }
                if (tz2::pathExists(target)) continue;
                ASSERT_TRUE(disk.moveItem(source, target));
                if (isRename)
                    ASSERT_TRUE(step.lists.pushRename(source, target, lastComponent(source), lastComponent(target)));
                else
                    ASSERT_TRUE(step.lists.pushMove(source, target));
            }
            step.after = listing(root, outside);
            steps.push_back(step);
        }

        size_t recorded = 0;
        for (const Step& step : steps) recorded += step.lists.m_ForwardOps.size();
        if (seed != randomSeed) {
            EXPECT_GE(recorded, 6u);
        } // most attempts make a change
        std::printf("  %u records in %u steps\n", unsigned(recorded), unsigned(steps.size()));

        auto replayAndCheck = [&](const Step& step, bool back) {
            const std::vector<FileOperationRecord>& records = back ? step.lists.m_BackOps : step.lists.m_ForwardOps;
            const std::set<std::wstring>& from = back ? step.after : step.before;
            const std::set<std::wstring>& to = back ? step.before : step.after;
            const ReplayDirection direction = back ? ReplayDirection::Back : ReplayDirection::Forward;
            if (!records.empty()) {
                RecordingFileOperations failing(&disk);
                failing.failCall(pick(records.size()));
                const ReplayResult failed = replayRecords(records, direction, root, failing);
                EXPECT_EQ(failed.fault, ReplayFault::StepFailed);
                EXPECT_TRUE(failed.rolledBack);
                EXPECT_TRUE(failed.applied.empty());
                EXPECT_EQ(listing(root, outside), from);
            }
            const ReplayResult result = replayRecords(records, direction, root, disk);
            EXPECT_TRUE(result.succeeded()) << int(result.fault) << " at " << result.faultIndex;
            EXPECT_EQ(result.applied.size(), records.size());
            EXPECT_EQ(listing(root, outside), to);
        };
        for (size_t s = steps.size(); s-- > 0;) replayAndCheck(steps[s], true);
        for (const Step& step : steps) replayAndCheck(step, false);
    }
}

// A file removed by another program between the step and its undo: the
// replay is refused at it before any step runs.
TEST(OperationReplay, AFileRemovedMeanwhileFailsTheUndoAndLeavesTheRest)
{
    const std::wstring root = tz2test::makeTempFolder(L"replaygone");
    ASSERT_TRUE(tz2::createDirectory(root + L"/G", false));
    ASSERT_TRUE(tz2::writeFile(root + L"/G/A", "a", 1));
    ASSERT_TRUE(tz2::writeFile(root + L"/G/B", "b", 1));
    FileOperationLists lists;
    // Recorded: A and B were moved into G, which was renamed from F.
    lists.pushRename(root + L"/F", root + L"/G", L"F", L"G");
    lists.pushMove(root + L"/A", root + L"/G/A");
    lists.pushMove(root + L"/B", root + L"/G/B");
    ASSERT_TRUE(tz2::deleteFile(root + L"/G/A"));
    DiskFileOperations disk;
    const ReplayResult result = replayRecords(lists.m_BackOps, ReplayDirection::Back, root, disk);
    EXPECT_EQ(result.fault, ReplayFault::NotPossible);
    EXPECT_EQ(result.refusal, RehearsalFault::ItemMissing);
    EXPECT_EQ(result.faultIndex, 1u);
    EXPECT_TRUE(result.rolledBack);
    EXPECT_TRUE(result.applied.empty());
    EXPECT_TRUE(tz2::fileExists(root + L"/G/B"));
    EXPECT_FALSE(tz2::fileExists(root + L"/B"));
    EXPECT_FALSE(tz2::fileExists(root + L"/F"));
}

} // namespace
