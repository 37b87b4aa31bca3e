// The layout files in their folder ("configappdata"): their names, reading
// each kind whole into values, the way undo and redo step through the
// history, and the order in which a save commits.
//
// The history is the commit. A save first decides everything (`planSave`,
// pure), then writes so that at every moment the history on disk names
// only files that hold what it means: the history without the dropped
// snapshots goes first when a file the save writes is still named by the
// old one, then the new snapshot and its operation files, then the history
// with the new snapshot; files of dropped snapshots are deleted only after
// that. Nothing here logs or shows a message; results say what happened.
// Main thread.
#pragma once

#include "desktop/items/FileOperationRecord.h"
#include "desktop/items/LayoutCodec.h"
#include "desktop/items/LayoutSnapshot.h"

#include <string>
#include <vector>

extern const wchar_t kLayoutHistoryFileName[]; // "savediconslist.orv"
// The name the application holds before its first snapshot; never a file.
extern const wchar_t kNoSnapshotName[]; // "notset"

// "opsback" + a snapshot's name: the records that lead from the snapshot
// after it back to it; "opsforward" + a snapshot's name: the records that
// lead from the snapshot before it forward to it.
std::wstring backOperationsFileName(const std::wstring& snapshotName);
std::wstring forwardOperationsFileName(const std::wstring& snapshotName);

// What one save writes and deletes.
struct SavePlan {
    // The history without the branch after its current snapshot and without
    // the oldest entries beyond the most kept. Written first when
    // `writeKeptFirst`: the old history names the new snapshot's file (a
    // reused name) or still leads from the previous snapshot to a dropped
    // one through the back file this save rewrites.
    LayoutHistory kept;
    bool writeKeptFirst = false;
    // `kept` with the new snapshot appended and current: the commit.
    LayoutHistory next;
    std::wstring newName;
    // The operation files for the records; both empty when the previous
    // snapshot does not come right before the new one (the first save, a
    // history that lost it): nothing could replay the records then.
    std::wstring backOperationsFile;
    std::wstring forwardOperationsFile;
    // The files of dropped snapshots that `next` does not name: each
    // snapshot with its two operation files.
    std::vector<std::wstring> obsoleteFiles;
};

// `history`: the history on disk, null when there is none (missing, or
// damaged and set aside). `previousName`: the current snapshot the
// application holds (kNoSnapshotName before the first save or restore).
// `maxEntries`: the most entries kept before the new one is added (below 1
// counts as 1). `present`: the snapshot names whose files lie in the folder
// (LayoutStore::presentSnapshotNames). The new name is "icons" + the
// smallest number from 0 up that `kept` does not carry, nor a present name
// the history does not name (a snapshot of a history set aside, which the
// save must not overwrite) + ".orv".
SavePlan planSave(const LayoutHistory* history, const std::wstring& previousName, int maxEntries,
                  const std::vector<std::wstring>& present = {});

// One step of undo (back) or redo: the snapshot that becomes current, the
// operation file to replay ("opsback" + target, or "opsforward" + target)
// and the history to write once the step is done.
struct StepPlan {
    std::wstring target;
    std::wstring operationsFile;
    LayoutHistory next;
};
// False when there is no snapshot before (after) the current one.
bool planStep(const LayoutHistory& history, bool back, StepPlan& plan);

class LayoutStore {
public:
    // `folder`: where the files lie, without a trailing separator.
    explicit LayoutStore(std::wstring folder) : m_Folder(std::move(folder)) {}

    const std::wstring& getFolder() const { return m_Folder; }
    std::wstring pathOf(const std::wstring& fileName) const { return m_Folder + L"/" + fileName; }

    // Whole files read and parsed; the output changes only with Read. A
    // text the parser refuses gives Damaged and the parser's `error`.
    LayoutFileRead readHistory(LayoutHistory& history, LayoutParseError& error) const;
    LayoutFileRead readSnapshot(const std::wstring& name, LayoutSnapshot& snapshot, LayoutParseError& error) const;
    LayoutFileRead readOperations(const std::wstring& fileName, std::vector<FileOperationRecord>& records,
                                  LayoutParseError& error) const;

    // Every snapshot name of which a file lies in the folder: the snapshot
    // itself or one of its operation files.
    std::vector<std::wstring> presentSnapshotNames() const;

    bool writeHistory(const LayoutHistory& history) const;
    // Replaces a snapshot file whole (or leaves it as it was).
    bool writeSnapshot(const std::wstring& name, const LayoutSnapshot& snapshot) const;
    // Moves a damaged history to "savediconslist.orv.damaged" (replacing an
    // older one there), so that it no longer counts and stays for a look.
    bool setHistoryAside() const;

    // Carries out the plan in the commit order: `kept` (when asked), the
    // snapshot, the forward and back files, `next`, then the obsolete files.
    // A failed write stops it and answers false with the file's name in
    // `failedFile`: the history stays as it was (or as `kept` after that was
    // written), the new snapshot's own files are removed again, and the
    // caller keeps its records for the next save. A delete that fails does
    // not fail the save; `obsoleteLeft` counts them.
    bool commitSave(const SavePlan& plan, const LayoutSnapshot& snapshot, const FileOperationLists& records,
                    std::wstring& failedFile, int& obsoleteLeft) const;

private:
    std::wstring m_Folder;
};
