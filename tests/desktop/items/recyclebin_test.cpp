// The recycle bin in the build's own trash: files and folders go there and
// come back whole, the newest deletion of a path returns first (also of
// deletions within one second, whose dates the bin shows alike), nothing
// is restored over an item, replays of deletes and restores read the bin
// once and undo themselves by the items they remember, emptying says what
// the shell left, and an item the bin cannot take stays unless the shell's
// question lets it go for good.
#include "desktop/items/FileCommands.h"
#include "desktop/items/FileOperationRecord.h"
#include "desktop/items/LayoutCodec.h"
#include "desktop/items/OperationReplay.h"
#include "desktop/items/PathRules.h"
#include "desktop/items/RecycleBin.h"
#include "desktop/items/ShellFileOperations.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "support/PrivateTrash.h"
#include "support/RecordingFileOperations.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <shellapi.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using tz2test::RecordingFileOperations;

void writeText(const std::wstring& path, const std::string& text)
{
    ASSERT_TRUE(tz2::writeFile(path, text.data(), text.size())) << std::string(path.begin(), path.end());
}

std::string contentOf(const std::wstring& path) { return tz2test::readFileBytes(path); }

// How many items of the bin were deleted from `path`.
size_t binItemsFrom(RecycleBin& bin, const std::wstring& path)
{
    std::vector<RecycleBinItem> items;
    EXPECT_TRUE(bin.readItems(items));
    size_t count = 0;
    for (const RecycleBinItem& item : items)
        if (isSamePath(item.originalPath, path)) ++count;
    return count;
}

class RecycleBinTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        std::string why;
        ASSERT_TRUE(tz2test::isPrivateTrash(why)) << "refusing to touch the recycle bin: " << why;
        m_Desk = tz2test::makeTempFolder(L"bin");
    }
    void TearDown() override { CoUninitialize(); }

    std::wstring at(const std::wstring& name) const { return m_Desk + L"/" + name; }

    std::wstring m_Desk;
};

TEST_F(RecycleBinTest, FilesAndFoldersGoAndComeBackWhole)
{
    writeText(at(L"a b.txt"), "token-a");
    ASSERT_TRUE(CreateDirectoryW(at(L"D").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(at(L"D/empty").c_str(), nullptr));
    writeText(at(L"D/x.txt"), "token-x");
    ShellFileOperations operations;
    ASSERT_TRUE(operations.hasRecycleBin());
    RecycleBin& bin = operations.getRecycleBin();

    FileOperationLists records;
    const std::vector<std::wstring> paths = {at(L"a b.txt"), at(L"D")};
    const std::vector<FileOutcome> outcomes = operations.deleteItems(paths);
    ASSERT_EQ(outcomes, (std::vector<FileOutcome>{FileOutcome::Done, FileOutcome::Done}));
    for (const std::wstring& path : paths) {
        EXPECT_FALSE(tz2::fileExists(path));
        EXPECT_EQ(binItemsFrom(bin, path), 1u);
        records.pushDelete(path);
    }
    // The delete's own look tells the trash picture; no other look.
    const size_t readsAfterDelete = bin.getReadCount();
    EXPECT_TRUE(operations.recycleBinHasItems());
    EXPECT_EQ(bin.getReadCount(), readsAfterDelete);

    // Undo, redo and undo again: an undo reads the bin once, a redo's
    // deletes need no look (the next look finds their items).
    for (ReplayDirection direction : {ReplayDirection::Back, ReplayDirection::Forward, ReplayDirection::Back}) {
        const bool back = direction == ReplayDirection::Back;
        const size_t readsBefore = bin.getReadCount();
        const ReplayResult replay =
            replayRecords(back ? records.m_BackOps : records.m_ForwardOps, direction, m_Desk, operations);
        ASSERT_TRUE(replay.succeeded());
        EXPECT_EQ(bin.getReadCount() - readsBefore, back ? 1u : 0u);
        EXPECT_EQ(tz2::fileExists(at(L"a b.txt")), back);
        EXPECT_EQ(tz2::fileExists(at(L"D/empty")), back);
    }
    EXPECT_EQ(contentOf(at(L"a b.txt")), "token-a");
    EXPECT_EQ(contentOf(at(L"D/x.txt")), "token-x");
    EXPECT_EQ(binItemsFrom(bin, at(L"a b.txt")), 0u);
    EXPECT_EQ(binItemsFrom(bin, at(L"D")), 0u);
    // Nothing at a path, or a path the shell cannot take, is no delete.
    EXPECT_EQ(operations.deleteItems({at(L"missing"), m_Desk + L"/" + std::wstring(260, L'n')}),
              (std::vector<FileOutcome>{FileOutcome::Missing, FileOutcome::PathTooLong}));
}

TEST_F(RecycleBinTest, TheNewestDeletionOfAPathReturnsFirst)
{
    ShellFileOperations operations;
    RecycleBin& bin = operations.getRecycleBin();
    const std::wstring path = at(L"notes.txt");
    // Three versions deleted one after the other, all within one second:
    // the bin shows the same date for them.
    const auto start = std::chrono::steady_clock::now();
    for (const char* version : {"first", "second", "third"}) {
        writeText(path, version);
        ASSERT_EQ(bin.deleteItems({path}), std::vector<FileOutcome>{FileOutcome::Done});
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("seconds_for_three_deletes", std::to_string(seconds));
    EXPECT_EQ(binItemsFrom(bin, path), 3u);
    for (const char* version : {"third", "second", "first"}) {
        ASSERT_EQ(bin.restore(path), FileOutcome::Done) << version;
        EXPECT_EQ(contentOf(path), version);
        ASSERT_TRUE(tz2::moveFile(path, path + L"." + std::wstring(version, version + strlen(version))));
    }
    EXPECT_EQ(bin.restore(path), FileOutcome::Missing);
}

// Erases the bin's item holding `content` from the build's trash itself,
// as the user emptying one item of the bin would; false when none holds it.
bool eraseBinItemHolding(const std::string& content)
{
    const std::wstring trash = tz2test::privateTrashFolder();
    if (trash.empty()) return false;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((trash + L"/files/*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool erased = false;
    do {
        const std::wstring name = found.cFileName;
        if (erased || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        if (contentOf(trash + L"/files/" + name) != content) continue;
        erased = DeleteFileW((trash + L"/files/" + name).c_str()) &&
                 DeleteFileW((trash + L"/info/" + name + L".trashinfo").c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return erased;
}

// Two versions of one path deleted within a minute, by the delete command
// or by a replay (the undo of a new item), then brought back by replays:
// the newer comes back first, then the older, whichever way each went.
// When the item of the newer is no longer in the bin, its restore finds
// none and takes no namesake.
TEST_F(RecycleBinTest, EachRestoreBringsBackTheItemItsDeleteMadeAmongNamesakes)
{
    struct Row {
        const char* name;
        bool firstByCommand, secondByCommand;
    };
    const Row rows[] = {
        {"both by replays", false, false},
        {"the first by the command", true, false},
        {"the second by the command", false, true},
        {"both by the command", true, true},
    };
    int serial = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ShellFileOperations operations;
        const std::wstring path = at(L"New file - Copy " + std::to_wstring(++serial) + L".txt");
        const std::string older = "older " + std::to_string(serial), newer = "newer " + std::to_string(serial);
        FileOperationLists records;
        ASSERT_TRUE(records.pushCreation(path));
        auto binIt = [&](bool byCommand) {
            if (byCommand)
                ASSERT_EQ(operations.deleteItems({path}), std::vector<FileOutcome>{FileOutcome::Done});
            else
                ASSERT_TRUE(replayRecords(records.m_BackOps, ReplayDirection::Back, m_Desk, operations).succeeded());
        };
        writeText(path, older);
        binIt(row.firstByCommand);
        writeText(path, newer);
        binIt(row.secondByCommand);
        ASSERT_EQ(binItemsFrom(operations.getRecycleBin(), path), 2u);

        ASSERT_TRUE(replayRecords(records.m_ForwardOps, ReplayDirection::Forward, m_Desk, operations).succeeded());
        EXPECT_EQ(contentOf(path), newer);
        ASSERT_TRUE(tz2::moveFile(path, path + L".newer"));
        ASSERT_TRUE(replayRecords(records.m_ForwardOps, ReplayDirection::Forward, m_Desk, operations).succeeded());
        EXPECT_EQ(contentOf(path), older);
        EXPECT_EQ(binItemsFrom(operations.getRecycleBin(), path), 0u);
    }

    // The newer erased from the bin meanwhile: its restore refuses.
    ShellFileOperations operations;
    const std::wstring path = at(L"erased.txt");
    writeText(path, "erased older");
    ASSERT_EQ(operations.deleteItems({path}), std::vector<FileOutcome>{FileOutcome::Done});
    writeText(path, "erased newer");
    ASSERT_EQ(operations.deleteItems({path}), std::vector<FileOutcome>{FileOutcome::Done});
    ASSERT_TRUE(eraseBinItemHolding("erased newer"));
    EXPECT_EQ(operations.getRecycleBin().restore(path), FileOutcome::Missing);
    EXPECT_FALSE(tz2::fileExists(path));
    EXPECT_EQ(binItemsFrom(operations.getRecycleBin(), path), 1u);
    // Another object that never deleted the path takes the newest there.
    RecycleBin elsewhere;
    EXPECT_EQ(elsewhere.restore(path), FileOutcome::Done);
    EXPECT_EQ(contentOf(path), "erased older");
}

// What the bin remembers, as the text of its file: the lines come back as
// they went; any other text is refused whole.
TEST(BinMemoryText, RemembersEveryItemOfEveryPathAndRefusesAnythingElse)
{
    const BinMemory memory = {{L"C:/D/A.TXT", {L"one|a|C:\\D\\a.txt|1/2/2025 10:00", L""}},
                              {L"C:/D/B", {L"two|b|C:\\D\\b|1/2/2025 10:01"}}};
    BinMemory read = {{L"left over", {L"x"}}};
    ASSERT_TRUE(parseBinMemory(formatBinMemory(memory), read));
    EXPECT_EQ(read, memory);
    ASSERT_TRUE(parseBinMemory(L"orvide recycle bin 1\r\n", read));
    EXPECT_TRUE(read.empty());
    struct Row {
        const char* name;
        std::wstring text;
    };
    const Row rows[] = {
        {"empty", L""},
        {"another first line", L"orvide recycle bin 2\nK\tI\n"},
        {"a line without a tab", L"orvide recycle bin 1\nK I\n"},
        {"a line with two tabs", L"orvide recycle bin 1\nK\tI\tJ\n"},
        {"a line without a key", L"orvide recycle bin 1\n\tI\n"},
        {"a control character", L"orvide recycle bin 1\nK\tI\x01\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BinMemory kept = memory;
        EXPECT_FALSE(parseBinMemory(row.text, kept));
        EXPECT_EQ(kept, memory) << "a refused text changes nothing";
    }
}

// A run deletes two versions of one path within a minute, one by a replay
// whose item no look has matched yet; the next run, reading the memory the
// first kept, brings back the newer first, then the older. A damaged
// memory is set aside and nothing is taken from it.
TEST_F(RecycleBinTest, TheNextRunBringsBackTheItemsThisRunsDeletesMade)
{
    const std::wstring memory = at(L"binitems.orv");
    const std::wstring path = at(L"report.txt");
    {
        ShellFileOperations first;
        EXPECT_EQ(first.rememberDeletesIn(memory), BinMemoryRead::Missing);
        writeText(path, "older");
        ASSERT_EQ(first.deleteItems({path}), std::vector<FileOutcome>{FileOutcome::Done});
        writeText(path, "newer");
        ASSERT_TRUE(first.deleteToRecycleBin(path));
        const size_t reads = first.getRecycleBin().getReadCount();
        EXPECT_TRUE(first.keepRecycleBinMemory());
        EXPECT_EQ(first.getRecycleBin().getReadCount(), reads + 1) << "the waiting delete is matched by one look";
    }
    {
        ShellFileOperations next;
        ASSERT_EQ(next.rememberDeletesIn(memory), BinMemoryRead::Read);
        ASSERT_TRUE(next.restoreFromRecycleBin(path));
        EXPECT_EQ(contentOf(path), "newer");
        ASSERT_TRUE(tz2::moveFile(path, path + L".newer"));
        EXPECT_TRUE(next.keepRecycleBinMemory());
    }
    {
        ShellFileOperations last;
        ASSERT_EQ(last.rememberDeletesIn(memory), BinMemoryRead::Read);
        ASSERT_TRUE(last.restoreFromRecycleBin(path));
        EXPECT_EQ(contentOf(path), "older");
    }

    const std::string damaged = "orvide recycle bin 1\nno tab here\n";
    writeText(memory, damaged);
    ShellFileOperations reading;
    EXPECT_EQ(reading.rememberDeletesIn(memory), BinMemoryRead::Damaged);
    EXPECT_FALSE(tz2::fileExists(memory));
    EXPECT_EQ(contentOf(memory + L".damaged"), damaged);
}

// The memory keeps what a restore can still reach: the items of a path
// down to the newest that left the bin, so that a run of deletes and an
// emptied bin leave one line for the path, not one per delete ever made.
TEST_F(RecycleBinTest, TheMemoryForgetsItemsNoRestoreReachesAgain)
{
    const std::wstring memory = at(L"binitems.orv");
    const std::wstring path = at(L"report.txt");
    const auto remembered = [&] {
        std::wstring text;
        BinMemory read;
        EXPECT_EQ(readLayoutFile(memory, text), LayoutFileRead::Read);
        EXPECT_TRUE(parseBinMemory(text, read));
        const auto found = read.find(pathKey(path));
        return found == read.end() ? std::vector<std::wstring>{} : found->second;
    };
    ShellFileOperations operations;
    ASSERT_EQ(operations.rememberDeletesIn(memory), BinMemoryRead::Missing);
    for (const char* version : {"one", "two", "three"}) {
        writeText(path, version);
        ASSERT_TRUE(operations.deleteToRecycleBin(path));
    }
    ASSERT_TRUE(operations.keepRecycleBinMemory());
    EXPECT_EQ(remembered().size(), 3u);
    size_t left = 0; // Wine's shell leaves folders of other tests behind
    operations.emptyRecycleBin(left);
    ASSERT_EQ(binItemsFrom(operations.getRecycleBin(), path), 0u);
    ASSERT_TRUE(operations.keepRecycleBinMemory());
    EXPECT_EQ(remembered(), std::vector<std::wstring>{L""}) << "gone, and remembered as gone once";

    writeText(path, "four");
    ASSERT_TRUE(operations.deleteToRecycleBin(path));
    ASSERT_TRUE(operations.keepRecycleBinMemory());
    const std::vector<std::wstring> after = remembered();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_TRUE(after[0].empty());
    EXPECT_FALSE(after[1].empty());
    ASSERT_TRUE(operations.restoreFromRecycleBin(path));
    EXPECT_EQ(contentOf(path), "four");
    EXPECT_FALSE(operations.restoreFromRecycleBin(path)) << "the older ones left with the emptied bin";

    // A memory a former run wrote is trimmed as it is read.
    ASSERT_TRUE(writeLayoutFile(memory, formatBinMemory({{pathKey(path), {L"a", L"", L"b", L"", L"c"}}})));
    ShellFileOperations next;
    ASSERT_EQ(next.rememberDeletesIn(memory), BinMemoryRead::Read);
    ASSERT_TRUE(next.keepRecycleBinMemory());
    EXPECT_EQ(remembered(), (std::vector<std::wstring>{L"", L"c"}));
}

TEST_F(RecycleBinTest, NothingIsRestoredOverAnItem)
{
    ShellFileOperations operations;
    RecycleBin& bin = operations.getRecycleBin();
    const std::wstring path = at(L"report.txt");
    writeText(path, "binned");
    ASSERT_EQ(bin.deleteItems({path}), std::vector<FileOutcome>{FileOutcome::Done});
    writeText(path, "made since");
    EXPECT_EQ(bin.restore(path), FileOutcome::Taken);
    EXPECT_EQ(contentOf(path), "made since");
    EXPECT_EQ(binItemsFrom(bin, path), 1u);
    // Once the path is free again, the binned one comes back.
    ASSERT_TRUE(tz2::deleteFile(path));
    EXPECT_EQ(bin.restore(path), FileOutcome::Done);
    EXPECT_EQ(contentOf(path), "binned");
}

// Undo of two deletes after another program restored one of them: the
// step is refused before its first restore, nothing is lost.
TEST_F(RecycleBinTest, AnUndoThatFailsUndoesItselfAndLosesNothing)
{
    writeText(at(L"A.txt"), "token-A");
    writeText(at(L"B.txt"), "token-B");
    ShellFileOperations operations;
    FileOperationLists records;
    ASSERT_EQ(operations.deleteItems({at(L"A.txt"), at(L"B.txt")}),
              (std::vector<FileOutcome>{FileOutcome::Done, FileOutcome::Done}));
    records.pushDelete(at(L"A.txt"));
    records.pushDelete(at(L"B.txt"));
    RecycleBin elsewhere;
    ASSERT_EQ(elsewhere.restore(at(L"A.txt")), FileOutcome::Done);

    // Last first: B could come back, then A cannot (it is there).
    const ReplayResult undo = replayRecords(records.m_BackOps, ReplayDirection::Back, m_Desk, operations);
    EXPECT_EQ(undo.fault, ReplayFault::NotPossible);
    EXPECT_EQ(undo.refusal, RehearsalFault::TargetTaken);
    EXPECT_EQ(undo.faultIndex, 0u);
    EXPECT_TRUE(undo.rolledBack);
    EXPECT_EQ(std::wstring(messageKeyFor(FileCommand::Replay, FileOutcome::Failed)), L"undofailed");
    EXPECT_EQ(contentOf(at(L"A.txt")), "token-A");
    EXPECT_FALSE(tz2::fileExists(at(L"B.txt")));
    EXPECT_EQ(binItemsFrom(operations.getRecycleBin(), at(L"B.txt")), 1u);
    // The item it went back to is the one redo and undo find again.
    ASSERT_TRUE(tz2::deleteFile(at(L"A.txt")));
    const ReplayResult again = replayRecords({records.m_BackOps[1]}, ReplayDirection::Back, m_Desk, operations);
    EXPECT_TRUE(again.succeeded());
    EXPECT_EQ(contentOf(at(L"B.txt")), "token-B");
}

// Redo of two deletes whose second fails: the first item comes back from
// the bin, found among its namesakes as the one this replay made.
TEST_F(RecycleBinTest, AFailedDeleteOfAReplayBringsBackTheItemsItBinned)
{
    ShellFileOperations shell;
    // An older namesake in the bin, deleted in the same second.
    writeText(at(L"A.txt"), "older");
    ASSERT_EQ(shell.deleteItems({at(L"A.txt")}), std::vector<FileOutcome>{FileOutcome::Done});
    writeText(at(L"A.txt"), "token-A");
    writeText(at(L"B.txt"), "token-B");
    FileOperationLists records;
    records.pushDelete(at(L"A.txt"));
    records.pushDelete(at(L"B.txt"));
    RecordingFileOperations operations(&shell);
    operations.setRecycleBin(true);
    operations.failCall(1);
    const ReplayResult redo = replayRecords(records.m_ForwardOps, ReplayDirection::Forward, m_Desk, operations);
    EXPECT_EQ(redo.fault, ReplayFault::StepFailed);
    EXPECT_TRUE(redo.rolledBack);
    EXPECT_EQ(operations.calls(), (std::vector<std::wstring>{L"delete " + at(L"A.txt"), L"delete " + at(L"B.txt"),
                                                             L"restore " + at(L"A.txt")}));
    EXPECT_EQ(operations.batchesBegun(), 1u);
    EXPECT_EQ(operations.batchesEnded(), 1u);
    EXPECT_EQ(contentOf(at(L"A.txt")), "token-A");
    EXPECT_EQ(contentOf(at(L"B.txt")), "token-B");
    EXPECT_EQ(binItemsFrom(shell.getRecycleBin(), at(L"A.txt")), 1u);
}

// A new item's records: undo sends it to the bin, redo brings it back.
TEST_F(RecycleBinTest, ANewItemIsUndoneIntoTheBinAndRedoneFromIt)
{
    ShellFileOperations operations;
    const NewItem item = createNewItem(tz2::Filename(m_Desk, L"New folder", L""), L" - Copy",
                                       [&](const std::wstring& path) { return operations.createFolder(path); });
    ASSERT_EQ(item.outcome, FileOutcome::Done);
    writeText(item.path + L"/inside.txt", "token");
    FileOperationLists records;
    ASSERT_TRUE(records.pushCreation(item.path));
    ASSERT_EQ(records.m_BackOps[0].getCode(), FileOperationCode::Delete);
    ASSERT_EQ(records.m_ForwardOps[0].getCode(), FileOperationCode::Restore);
    ASSERT_TRUE(replayRecords(records.m_BackOps, ReplayDirection::Back, m_Desk, operations).succeeded());
    EXPECT_FALSE(tz2::fileExists(item.path));
    EXPECT_EQ(binItemsFrom(operations.getRecycleBin(), item.path), 1u);
    ASSERT_TRUE(replayRecords(records.m_ForwardOps, ReplayDirection::Forward, m_Desk, operations).succeeded());
    EXPECT_EQ(contentOf(item.path + L"/inside.txt"), "token");
}

TEST_F(RecycleBinTest, EmptyingSaysWhatTheShellLeft)
{
    writeText(at(L"f.txt"), "f");
    ASSERT_TRUE(CreateDirectoryW(at(L"G").c_str(), nullptr));
    writeText(at(L"G/g.txt"), "g");
    ShellFileOperations operations;
    ASSERT_EQ(operations.deleteItems({at(L"f.txt"), at(L"G")}),
              (std::vector<FileOutcome>{FileOutcome::Done, FileOutcome::Done}));
    size_t left = 99;
    EXPECT_TRUE(operations.emptyRecycleBin(left));
    std::vector<RecycleBinItem> items;
    ASSERT_TRUE(operations.getRecycleBin().readItems(items));
    EXPECT_EQ(left, items.size());
    EXPECT_EQ(binItemsFrom(operations.getRecycleBin(), at(L"f.txt")), 0u);
    // Wine's shell leaves folders behind: the bin then still shows full.
    EXPECT_EQ(operations.recycleBinHasItems(), left > 0);
    RecordProperty("items_left_after_empty", std::to_string(left));
    EXPECT_EQ(operations.getRecycleBin().restore(at(L"f.txt")), FileOutcome::Missing);
}

// The shell's question box takes the keyboard focus as it opens (it
// becomes GetFocus()), so this program runs under the display's focus lock.
//
// Answers the first question box of this process that appears within the
// time with the button `answer` (IDYES, IDNO); counts the boxes answered.
class QuestionAnswerer {
public:
    explicit QuestionAnswerer(int answer) : m_Answer(answer), m_Thread([this] { run(); }) {}
    ~QuestionAnswerer()
    {
        m_bStop = true;
        m_Thread.join();
    }
    int answered() const { return m_Answered; }

private:
    static BOOL CALLBACK visit(HWND window, LPARAM self)
    {
        auto* answerer = reinterpret_cast<QuestionAnswerer*>(self);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (process == GetCurrentProcessId() && lstrcmpW(name, L"#32770") == 0 && IsWindowVisible(window)) {
            PostMessageW(window, WM_COMMAND, WPARAM(answerer->m_Answer), 0);
            ++answerer->m_Answered;
            return FALSE;
        }
        return TRUE;
    }
    void run()
    {
        while (!m_bStop && m_Answered == 0) {
            EnumWindows(&QuestionAnswerer::visit, LPARAM(this));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }

    int m_Answer;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_Answered{0};
    std::thread m_Thread;
};

// Removes a folder tree for good (the test's own, outside the bin).
void removeTree(const std::wstring& folder)
{
    std::wstring list = folder;
    for (wchar_t& c : list)
        if (c == L'/') c = L'\\';
    list.append(2, L'\0');
    SHFILEOPSTRUCTW operation = {};
    operation.wFunc = FO_DELETE;
    operation.pFrom = list.c_str();
    operation.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    SHFileOperationW(&operation);
}

TEST_F(RecycleBinTest, AnItemTheBinCannotTakeStaysUnlessTheQuestionLetsItGo)
{
    // A folder on another file system than the trash: /dev/shm (tmpfs).
    if (!tz2::fileExists(L"Z:/dev/shm")) GTEST_SKIP() << "no /dev/shm: no second file system to try";
    const std::wstring outside = L"Z:/dev/shm/orvide-bin-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                 std::to_wstring(GetTickCount64());
    ASSERT_TRUE(CreateDirectoryW(outside.c_str(), nullptr));
    ShellFileOperations operations;
    struct Row {
        const char* name;
        int answer;
        FileOutcome outcome;
        bool stays;
    };
    const Row rows[] = {
        {"answered no", IDNO, FileOutcome::Kept, true},
        {"answered yes", IDYES, FileOutcome::DeletedForGood, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::wstring folder = outside + L"/" + std::wstring(row.name, row.name + strlen(row.name));
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
        writeText(folder + L"/inside.txt", "token");
        std::vector<FileOutcome> outcomes;
        int asked = 0;
        {
            QuestionAnswerer answerer(row.answer);
            outcomes = operations.deleteItems({folder});
            asked = answerer.answered();
        }
        if (asked == 0) {
            removeTree(outside);
            GTEST_SKIP() << "/dev/shm shares the trash's file system here: the bin took the folder unasked";
        }
        EXPECT_EQ(outcomes, std::vector<FileOutcome>{row.outcome});
        EXPECT_EQ(contentOf(folder + L"/inside.txt") == "token", row.stays);
        EXPECT_EQ(binItemsFrom(operations.getRecycleBin(), folder), 0u);
        EXPECT_EQ(std::wstring(messageKeyFor(FileCommand::Delete, outcomes[0])),
                  row.stays ? L"deletefailed" : L"deletedforgood");
    }
    removeTree(outside);
}

} // namespace
