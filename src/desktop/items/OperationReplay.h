// The replay of recorded file changes for undo and redo: checks a whole list
// of records against the desktop folder, carries them out through the
// file-operations seam and, when one fails, undoes the ones already done.
//
// The result names what is in effect on disk afterwards, in the order it
// was done, so that the caller brings its icons into agreement (an icon at
// a record's source takes its target, or goes, or comes) without running
// anything twice. Nothing here touches icons, logs or shows messages.
// Main thread.
#pragma once

#include "desktop/items/FileOperationRecord.h"
#include "desktop/items/ReplayRehearsal.h"

#include <cstddef>
#include <string>
#include <vector>

class FileOperations;

enum class ReplayDirection {
    Back,    // undo: the back list, last pushed first
    Forward, // redo: the forward list in push order
};

enum class ReplayFault {
    None,
    OutsideRoot,        // a path outside the desktop folder (a move: both sides), or the folder itself
    HoldsRoot,          // a move's outside path is the desktop folder, a folder holding it or a drive
    RenameLeavesFolder, // a rename whose target lies in another folder
    NeedsRecycleBin,    // a delete or restore without a recycle bin
    NotPossible,        // a step cannot be done on the folder and the bin as they are
    StepFailed,         // the file system refused one step
};

struct ReplayResult {
    ReplayFault fault = ReplayFault::None;
    // The record at fault, as an index into the list given.
    size_t faultIndex = 0;
    // With NotPossible: why the rehearsal refused the step.
    RehearsalFault refusal = RehearsalFault::None;
    // False when a step done before the failure could not be undone: the
    // files then stand as `applied` says, and the caller resynchronises.
    bool rolledBack = true;
    // The records in effect on disk, in the order they were carried out:
    // every record after a success, none after a clean roll-back.
    std::vector<FileOperationRecord> applied;

    bool succeeded() const { return fault == ReplayFault::None; }
};

// The first fault of the list, before anything runs; `faultIndex` names the
// record. Records hold their paths in the platform's form (PathRules.h), so
// each path is checked as the steps will act on it. Every path must lie
// inside `root` (the desktop folder, never the folder itself or a folder
// holding it); a move needs only one side inside (it brings an item in or
// takes it out), and its other side is none of the desktop folder, a folder
// holding it or a drive; a rename keeps its folder; deletes and restores
// need the seam's recycle bin.
ReplayFault validateReplay(const std::vector<FileOperationRecord>& records, const std::wstring& root,
                           const FileOperations& operations, size_t& faultIndex);

// Carries out one record through the seam.
bool performRecord(FileOperations& operations, const FileOperationRecord& record);

// Validates, rehearses the whole list on the folder and the bin as the seam
// sees them (ReplayRehearsal.h), then carries out the records in the
// direction's order; at the first step that fails all the same, undoes the
// steps done, last first (each by its reversed record), and reports. A
// refused list changes nothing. A list with deletes or restores runs as one
// recycle-bin batch of the seam (the bin is read once for it, the
// rehearsal's look included).
ReplayResult replayRecords(const std::vector<FileOperationRecord>& records, ReplayDirection direction,
                           const std::wstring& root, FileOperations& operations);
