// The layout files in their folder: the save's plan (branch dropped, oldest
// trimmed, lowest free name, which operation files), its commit order with
// failing writes (the history in force never names a file that lost its
// meaning), reading whole files and setting a damaged history aside.
#include "desktop/items/LayoutStore.h"
#include "fund/io/file/File.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The number is the only variable part of a snapshot name, so the tests below speak of snapshots
// by number alone.
std::wstring icons(int n) { return L"icons" + std::to_wstring(n) + L".orv"; }

// Does not check that current is among the numbers, so a test has to pass a matching pair where
// that matters. names() relies on this: it passes 0 as a placeholder and uses only the list.
LayoutHistory history(int current, std::vector<int> numbers)
{
    LayoutHistory out;
    out.current = icons(current);
    for (int n : numbers) out.names.push_back(icons(n));
    return out;
}

std::vector<std::wstring> names(std::vector<int> numbers) { return history(0, numbers).names; }

TEST(LayoutSave, PlanDropsTheBranchTrimsAndTakesTheLowestFreeName)
{
    // Snapshots by number; a history as {current, names...}, {} for none;
    // previous -1 for "notset". `ops`: the back file is "opsback" + the
    // previous name and the forward file "opsforward" + the new one.
    struct Row {
        const char* name;
        // The first number is the current snapshot and the rest the names, oldest first: {1, 0, 1,
        // 2} is the list 0, 1, 2 after one undo.
        std::vector<int> onDisk;
        int previous;
        int maxEntries;
        int newName;
        std::vector<int> next;
        bool keptFirst;
        bool ops;
        std::vector<int> obsolete;
    };
    // In the fifth save three names are kept beside the new one: 0 is trimmed from 0, 1, 2, 3 and
    // its number is the lowest free, giving 1, 2, 3, 0. As the history on disk still names 0, the
    // kept history has to be written first. In the row below it, 4 is trimmed but 1 is free and
    // unnamed, so no early write is needed and the files of 4 become obsolete.
    const Row rows[] = {
        {"first save ever", {}, -1, 50, 0, {0}, false, false, {}},
        {"history, nothing restored yet", {0, 0}, -1, 50, 1, {0, 1}, false, false, {}},
        {"a save after the newest", {2, 0, 1, 2}, 2, 50, 3, {0, 1, 2, 3}, false, true, {}},
        {"after an undo: redo's name reused", {1, 0, 1, 2}, 1, 50, 2, {0, 1, 2}, true, true, {}},
        {"after two undos: the branch goes", {1, 0, 1, 2, 3}, 1, 50, 2, {0, 1, 2}, true, true, {3}},
        {"the fourth save with three kept", {2, 0, 1, 2}, 2, 3, 3, {0, 1, 2, 3}, false, true, {}},
        {"the fifth: the oldest's number back", {3, 0, 1, 2, 3}, 3, 3, 0, {1, 2, 3, 0}, true, true, {}},
        {"trimmed, number not reused", {5, 4, 0, 5}, 5, 2, 1, {0, 5, 1}, false, true, {4}},
        {"most kept below one counts as one", {0, 0}, 0, 0, 1, {0, 1}, false, true, {}},
        {"the application holds another", {1, 0, 1}, 0, 50, 2, {0, 1, 2}, false, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LayoutHistory onDisk;
        if (!row.onDisk.empty()) onDisk = history(row.onDisk[0], {row.onDisk.begin() + 1, row.onDisk.end()});
        const std::wstring previous = row.previous < 0 ? std::wstring(kNoSnapshotName) : icons(row.previous);
        const SavePlan plan = planSave(row.onDisk.empty() ? nullptr : &onDisk, previous, row.maxEntries);
        EXPECT_EQ(plan.newName, icons(row.newName));
        EXPECT_EQ(plan.next.current, icons(row.newName));
        EXPECT_EQ(plan.next.names, names(row.next));
        EXPECT_EQ(plan.writeKeptFirst, row.keptFirst);
        // Operation files are planned only if the snapshot the application holds is the current
        // one on disk. Otherwise the records do not describe the way between the two neighbours,
        // and both names stay empty.
        EXPECT_EQ(plan.backOperationsFile, row.ops ? L"opsback" + previous : L"");
        EXPECT_EQ(plan.forwardOperationsFile, row.ops ? L"opsforward" + icons(row.newName) : L"");
        std::vector<std::wstring> obsolete;
        // Each dropped number takes three files with it, in this order. A dropped number that the
        // new snapshot reuses is not listed, since its files are about to be written again.
        for (int n : row.obsolete)
            obsolete.insert(obsolete.end(), {icons(n), L"opsback" + icons(n), L"opsforward" + icons(n)});
        EXPECT_EQ(plan.obsoleteFiles, obsolete);
        // The kept history is the next one without its newest name, so it can be in force while
        // the files of the new name are being replaced.
        std::vector<std::wstring> kept = plan.next.names;
        kept.pop_back();
        EXPECT_EQ(plan.kept.names, kept);
    }
}

// true steps back and false forward. Both operation files carry the name of the snapshot stepped
// to, which fits how a save names them: back by the previous snapshot, forward by the new one.
// Only the current name changes, so the opposite step stays possible; at either end of the list
// there is no neighbour and the plan is refused.
TEST(LayoutSave, StepsGoToTheNeighbourAndReplayItsFile)
{
    StepPlan plan;
    ASSERT_TRUE(planStep(history(1, {0, 1, 2}), true, plan));
    EXPECT_EQ(plan.target, icons(0));
    EXPECT_EQ(plan.operationsFile, L"opsbackicons0.orv");
    EXPECT_TRUE(plan.next == history(0, {0, 1, 2}));
    ASSERT_TRUE(planStep(history(1, {0, 1, 2}), false, plan));
    EXPECT_EQ(plan.target, icons(2));
    EXPECT_EQ(plan.operationsFile, L"opsforwardicons2.orv");
    EXPECT_FALSE(planStep(history(0, {0, 1, 2}), true, plan));
    EXPECT_FALSE(planStep(history(2, {0, 1, 2}), false, plan));
    EXPECT_FALSE(planStep(history(0, {0}), false, plan));
}

// gtest builds a new fixture object for each test and runs SetUp first, so every test has its own
// store. The tests count on an empty folder, since the first save is expected to take icons0.
class LayoutFolder : public ::testing::Test {
protected:
    void SetUp() override { m_Store = std::make_unique<LayoutStore>(tz2test::makeTempFolder(L"layoutstore")); }

    std::string bytesOf(const std::wstring& name) const { return tz2test::readFileBytes(m_Store->pathOf(name)); }
    bool exists(const std::wstring& name) const { return tz2::fileExists(m_Store->pathOf(name)); }

    // The id goes into the record and its path, so comparing a file with snapshotWith(n) tells
    // which save wrote it.
    LayoutSnapshot snapshotWith(int id) const
    {
        LayoutSnapshot snapshot;
        IconRecord icon;
        icon.id = id;
        icon.path = L"C:/Users/test/Desktop/f" + std::to_wstring(id);
        icon.size = 0.02f;
        snapshot.icons.push_back(icon);
        return snapshot;
    }

    // One save as the application makes it: read the history, plan, commit.
    bool save(std::wstring& current, FileOperationLists& records, int id, int maxEntries = 50)
    {
        LayoutHistory onDisk;
        LayoutParseError error;
        const LayoutFileRead read = m_Store->readHistory(onDisk, error);
        // A missing and a damaged history are both treated as none. The names present in the
        // folder are not passed here; the test of a save without a history does that itself.
        const SavePlan plan = planSave(read == LayoutFileRead::Read ? &onDisk : nullptr, current, maxEntries);
        std::wstring failed;
        int left = 0;
        if (!m_Store->commitSave(plan, snapshotWith(id), records, failed, left)) {
            m_LastFailed = failed;
            return false;
        }
        EXPECT_EQ(left, 0);
        // Reached only after the commit. On a failure current and records stay as they are, so the
        // same step can be saved again; clearing them earlier would lose operations that no file
        // holds yet.
        current = plan.newName;
        records.clear();
        return true;
    }

    LayoutHistory readHistory() const
    {
        LayoutHistory out;
        LayoutParseError error;
        EXPECT_EQ(m_Store->readHistory(out, error), LayoutFileRead::Read) << error.reason;
        return out;
    }

    std::unique_ptr<LayoutStore> m_Store;
    // The file name commitSave reported at the last failure; a later successful save does not
    // reset it.
    std::wstring m_LastFailed;
};

TEST_F(LayoutFolder, SavesUndoAndASaveAfterItKeepEveryNamedFileMeaningful)
{
    std::wstring current = kNoSnapshotName;
    FileOperationLists records;
    ASSERT_TRUE(save(current, records, 1));
    EXPECT_EQ(current, icons(0));
    EXPECT_FALSE(exists(L"opsbacknotset"));
    // Recorded between the first and second save, so it belongs to the step from icons0 to icons1.
    // The delete below belongs to the step from icons1 to icons2.
    records.pushMove(L"D:/x", L"C:/Users/test/Desktop/x");
    ASSERT_TRUE(save(current, records, 2));
    records.pushDelete(L"C:/Users/test/Desktop/x");
    ASSERT_TRUE(save(current, records, 3));
    EXPECT_TRUE(readHistory() == history(2, {0, 1, 2}));

    std::vector<FileOperationRecord> back;
    LayoutParseError error;
    ASSERT_EQ(m_Store->readOperations(L"opsbackicons1.orv", back, error), LayoutFileRead::Read);
    ASSERT_EQ(back.size(), 1u);
    // The back file holds the inverse of what was recorded: the delete made after icons1 is undone
    // by a restore.
    EXPECT_TRUE(back[0] == *FileOperationRecord::makeRestore(L"C:/Users/test/Desktop/x"));
    LayoutSnapshot snapshot;
    ASSERT_EQ(m_Store->readSnapshot(icons(1), snapshot, error), LayoutFileRead::Read);
    EXPECT_TRUE(snapshot == snapshotWith(2));

    // Undo twice, then a change: icons1 and icons2 and their files go,
    // icons1 is written anew, the back file of icons0 holds the new step.
    StepPlan step;
    ASSERT_TRUE(planStep(readHistory(), true, step));
    // Only the history moves here; the operations of the step are not replayed, as the test looks
    // at the layout files alone.
    ASSERT_TRUE(m_Store->writeHistory(step.next));
    ASSERT_TRUE(planStep(readHistory(), true, step));
    ASSERT_TRUE(m_Store->writeHistory(step.next));
    current = step.target;
    records.pushRename(L"C:/Users/test/Desktop/a", L"C:/Users/test/Desktop/b", L"a", L"b");
    ASSERT_TRUE(save(current, records, 4));
    EXPECT_TRUE(readHistory() == history(1, {0, 1}));
    EXPECT_FALSE(exists(icons(2)));
    EXPECT_FALSE(exists(L"opsforward" + icons(2)));
    EXPECT_FALSE(exists(L"opsback" + icons(2)));
    ASSERT_EQ(m_Store->readSnapshot(icons(1), snapshot, error), LayoutFileRead::Read);
    EXPECT_TRUE(snapshot == snapshotWith(4));
    // Before this save the file held the undo of the move, also a single record, so the code is
    // what shows that it was written anew.
    ASSERT_EQ(m_Store->readOperations(L"opsbackicons0.orv", back, error), LayoutFileRead::Read);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].getCode(), FileOperationCode::Rename);
}

// A write made to fail by a folder where its temporary file must go: the
// history keeps its bytes, the new snapshot's files go again, the records
// stay for the next save, which then succeeds.
TEST_F(LayoutFolder, AFailedWriteKeepsHistoryAndRecords)
{
    std::wstring current = kNoSnapshotName;
    FileOperationLists records;
    ASSERT_TRUE(save(current, records, 1));
    const std::string historyBefore = bytesOf(kLayoutHistoryFileName);

    // Blocks in turn each of the four files a save writes here. Since icons1 is not named by the
    // history yet, no kept history is written first, and the history must stay the same byte for
    // byte.
    for (const std::wstring& blocked : {icons(1), std::wstring(L"opsforward") + icons(1),
                                        std::wstring(L"opsback") + icons(0), std::wstring(kLayoutHistoryFileName)}) {
        SCOPED_TRACE(std::string(blocked.begin(), blocked.end()));
        records.pushMove(L"D:/x", L"C:/Users/test/Desktop/x");
        const std::wstring tmp = m_Store->pathOf(blocked + L".tmp");
        ASSERT_TRUE(tz2::createDirectory(tmp, false));
        EXPECT_FALSE(save(current, records, 2));
        EXPECT_EQ(m_LastFailed, blocked);
        EXPECT_EQ(current, icons(0));
        EXPECT_FALSE(records.isEmpty());
        EXPECT_EQ(bytesOf(kLayoutHistoryFileName), historyBefore);
        EXPECT_FALSE(exists(icons(1)));
        EXPECT_FALSE(exists(L"opsforward" + icons(1)));
        // RemoveDirectoryW removes only an empty folder, so this also shows that nothing was put
        // inside. The records, kept after the failure, are then cleared so that the next round
        // does not hold two moves.
        ASSERT_TRUE(RemoveDirectoryW(tmp.c_str()));
        records.clear();
    }
    records.pushMove(L"D:/x", L"C:/Users/test/Desktop/x");
    ASSERT_TRUE(save(current, records, 2));
    EXPECT_TRUE(readHistory() == history(1, {0, 1}));
}

// With the kept history written first (after an undo), a later failure
// leaves that one: it names no file the failed save touched.
TEST_F(LayoutFolder, AFailureAfterTheKeptHistoryLeavesItInForce)
{
    std::wstring current = kNoSnapshotName;
    FileOperationLists records;
    for (int id = 1; id <= 3; ++id) ASSERT_TRUE(save(current, records, id));
    StepPlan step;
    ASSERT_TRUE(planStep(readHistory(), true, step));
    ASSERT_TRUE(m_Store->writeHistory(step.next));
    current = step.target; // icons1, with icons2 ahead
    // After the undo the lowest free number is 2, which the history on disk still names as the
    // redo. The save therefore first puts the history 0, 1 in force and then fails at the new
    // icons2.
    const std::wstring tmp = m_Store->pathOf(icons(2) + L".tmp");
    ASSERT_TRUE(tz2::createDirectory(tmp, false));
    EXPECT_FALSE(save(current, records, 9));
    EXPECT_TRUE(readHistory() == history(1, {0, 1}));
    // The old redo snapshot is gone as well, which does no harm because the history in force no
    // longer names it.
    EXPECT_FALSE(exists(icons(2)));
    ASSERT_TRUE(RemoveDirectoryW(tmp.c_str()));
    ASSERT_TRUE(save(current, records, 9));
    EXPECT_TRUE(readHistory() == history(2, {0, 1, 2}));
}

// With no history in force (set aside as damaged, or lost), a save never
// takes the name of a snapshot whose files are still in the folder.
TEST_F(LayoutFolder, ASaveWithoutAHistoryOverwritesNoSnapshotLeftInTheFolder)
{
    ASSERT_TRUE(writeLayoutFile(m_Store->pathOf(icons(0)), L"0|0|"));
    ASSERT_TRUE(writeLayoutFile(m_Store->pathOf(icons(1)), L"0|0|"));
    // An operation file alone is enough to make its number count as present, although there is no
    // icons2 snapshot. The unrelated .orv file does not count.
    ASSERT_TRUE(writeLayoutFile(m_Store->pathOf(L"opsforward" + icons(2)), L"0|"));
    ASSERT_TRUE(writeLayoutFile(m_Store->pathOf(L"unrelated.orv"), L"x"));
    std::vector<std::wstring> present = m_Store->presentSnapshotNames();
    // Sorted because the order in which the names are returned is not part of what is tested.
    std::sort(present.begin(), present.end());
    EXPECT_EQ(present, names({0, 1, 2}));
    const std::string before = bytesOf(icons(0));

    std::wstring current = kNoSnapshotName;
    FileOperationLists records;
    const SavePlan plan = planSave(nullptr, current, 50, m_Store->presentSnapshotNames());
    EXPECT_EQ(plan.newName, icons(3));
    std::wstring failed;
    int left = 0;
    ASSERT_TRUE(m_Store->commitSave(plan, snapshotWith(5), records, failed, left));
    EXPECT_EQ(bytesOf(icons(0)), before);
    // The new history lists only the new snapshot; those left in the folder are kept on disk but
    // not taken into it.
    EXPECT_TRUE(readHistory() == history(3, {3}));

    // The files a history names are its own: a save reuses their numbers as
    // before (here the dropped branch's).
    const LayoutHistory onDisk = history(0, {0, 1});
    // Number 1 is dropped as the branch after 0 and may be reused although its file is present. A
    // name counts as taken only if the history does not own it, as with 2 and 3 here.
    EXPECT_EQ(planSave(&onDisk, icons(0), 50, names({0, 1, 2, 3})).newName, icons(1));
}

TEST_F(LayoutFolder, DamagedFilesAreRefusedWholeAndTheHistorySetAside)
{
    const std::wstring historyPath = m_Store->pathOf(kLayoutHistoryFileName);
    // Given a value before the reads, so that a missing or damaged file can be shown to leave it
    // alone.
    LayoutHistory held = history(0, {0});
    LayoutParseError error;
    EXPECT_EQ(m_Store->readHistory(held, error), LayoutFileRead::Missing);
    ASSERT_TRUE(writeLayoutFile(historyPath, L"icons0.orv ..\\x "));
    EXPECT_EQ(m_Store->readHistory(held, error), LayoutFileRead::Damaged);
    EXPECT_STREQ(error.reason, "not a snapshot name");
    EXPECT_TRUE(held == history(0, {0}));
    ASSERT_TRUE(m_Store->setHistoryAside());
    EXPECT_EQ(m_Store->readHistory(held, error), LayoutFileRead::Missing);
    EXPECT_TRUE(exists(std::wstring(kLayoutHistoryFileName) + L".damaged"));
    // A second damaged history replaces the first one set aside.
    ASSERT_TRUE(writeLayoutFile(historyPath, L"x"));
    ASSERT_TRUE(m_Store->setHistoryAside());
    EXPECT_EQ(bytesOf(std::wstring(kLayoutHistoryFileName) + L".damaged"), tz2test::asUtf16("x"));

    LayoutSnapshot snapshot;
    ASSERT_TRUE(writeLayoutFile(m_Store->pathOf(icons(0)), L"0|1|"));
    EXPECT_EQ(m_Store->readSnapshot(icons(0), snapshot, error), LayoutFileRead::Damaged);
    EXPECT_TRUE(snapshot.icons.empty());
    // A name that is not a snapshot name is answered like an absent file, so a path leading out of
    // the folder is not read.
    EXPECT_EQ(m_Store->readSnapshot(L"../config.ini", snapshot, error), LayoutFileRead::Missing);
    std::vector<FileOperationRecord> records = {*FileOperationRecord::makeDelete(L"C:/a")};
    // The count and the path are fine but 4 is no operation code, so the whole file is refused and
    // the caller keeps its one record.
    ASSERT_TRUE(writeLayoutFile(m_Store->pathOf(L"opsbackicons0.orv"), L"1|4|C:/a|"));
    EXPECT_EQ(m_Store->readOperations(L"opsbackicons0.orv", records, error), LayoutFileRead::Damaged);
    EXPECT_EQ(records.size(), 1u);
}

} // namespace
