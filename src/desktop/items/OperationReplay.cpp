// Replay of recorded file changes: validation, the steps, the roll-back.
#include "desktop/items/OperationReplay.h"

#include "desktop/items/FileOperations.h"
#include "desktop/items/PathRules.h"

namespace {

// The path is the desktop folder or a folder that holds it.
bool holdsRoot(const std::wstring& path, const std::wstring& root)
{
    return isSamePath(path, root) || isPathInside(root, path);
}

// Records hold paths in the platform's form (their makers see to it), and
// `root` is in that form too: what is checked here is what the steps act on.
ReplayFault checkRecord(const FileOperationRecord& record, const std::wstring& root, const FileOperations& operations)
{
    const std::wstring& source = record.getSource();
    const std::wstring& target = record.getTarget();
    switch (record.getCode()) {
    case FileOperationCode::Rename:
    case FileOperationCode::Move: {
        const bool sourceInside = isPathInside(source, root);
        const bool targetInside = isPathInside(target, root);
        if (record.getCode() == FileOperationCode::Move) {
            if (!sourceInside && !targetInside) return ReplayFault::OutsideRoot;
            // The one outside path brings an item in or takes one out; it
            // is never the desktop folder, a folder holding it or a drive.
            const std::wstring& outside = sourceInside ? target : source;
            if (!sourceInside || !targetInside)
                if (holdsRoot(outside, root) || isVolumeRoot(outside)) return ReplayFault::HoldsRoot;
            return ReplayFault::None;
        }
        if (!sourceInside || !targetInside) return ReplayFault::OutsideRoot;
        return isSamePath(parentPart(source), parentPart(target)) ? ReplayFault::None : ReplayFault::RenameLeavesFolder;
    }
    case FileOperationCode::Delete:
    case FileOperationCode::Restore: {
        const std::wstring& path = record.getCode() == FileOperationCode::Delete ? source : target;
        if (!isPathInside(path, root)) return ReplayFault::OutsideRoot;
        return operations.hasRecycleBin() ? ReplayFault::None : ReplayFault::NeedsRecycleBin;
    }
    }
    return ReplayFault::StepFailed;
}

bool needsRecycleBin(const std::vector<FileOperationRecord>& records)
{
    for (const FileOperationRecord& record : records)
        if (record.getCode() == FileOperationCode::Delete || record.getCode() == FileOperationCode::Restore)
            return true;
    return false;
}

// One recycle-bin batch for the length of a replay, its undoing included.
class RecycleBinBatch {
public:
    RecycleBinBatch(FileOperations& operations, bool active) : m_Operations(operations), m_bActive(active)
    {
        if (m_bActive) m_Operations.beginRecycleBinBatch();
    }
    ~RecycleBinBatch()
    {
        if (m_bActive) m_Operations.endRecycleBinBatch();
    }
    RecycleBinBatch(const RecycleBinBatch&) = delete;
    RecycleBinBatch& operator=(const RecycleBinBatch&) = delete;

private:
    FileOperations& m_Operations;
    bool m_bActive;
};

} // namespace

ReplayFault validateReplay(const std::vector<FileOperationRecord>& records, const std::wstring& root,
                           const FileOperations& operations, size_t& faultIndex)
{
    // Without a desktop folder in the platform's form nothing is inside it.
    std::wstring platformRoot;
    if (!toPlatformPath(root, platformRoot)) platformRoot.clear();
    for (size_t i = 0; i < records.size(); ++i) {
        const ReplayFault fault = checkRecord(records[i], platformRoot, operations);
        if (fault != ReplayFault::None) {
            faultIndex = i;
            return fault;
        }
    }
    return ReplayFault::None;
}

bool performRecord(FileOperations& operations, const FileOperationRecord& record)
{
    switch (record.getCode()) {
    case FileOperationCode::Rename:
        return operations.renameItem(record.getSource(), record.getTarget());
    case FileOperationCode::Move:
        return operations.moveItem(record.getSource(), record.getTarget());
    case FileOperationCode::Restore:
        return operations.restoreFromRecycleBin(record.getTarget());
    case FileOperationCode::Delete:
        return operations.deleteToRecycleBin(record.getSource());
    }
    return false;
}

ReplayResult replayRecords(const std::vector<FileOperationRecord>& records, ReplayDirection direction,
                           const std::wstring& root, FileOperations& operations)
{
    ReplayResult result;
    result.fault = validateReplay(records, root, operations, result.faultIndex);
    if (!result.succeeded()) return result;

    // Deletes and restores share one look into the recycle bin; an undone
    // delete brings back the very item it became.
    const RecycleBinBatch batch(operations, needsRecycleBin(records));
    const size_t count = records.size();
    auto indexOf = [&](size_t step) { return direction == ReplayDirection::Back ? count - 1 - step : step; };
    std::vector<const FileOperationRecord*> order;
    order.reserve(count);
    for (size_t step = 0; step < count; ++step) order.push_back(&records[indexOf(step)]);
    size_t refusedStep = 0;
    result.refusal = rehearseReplay(order, operations, refusedStep);
    if (result.refusal != RehearsalFault::None) {
        result.fault = ReplayFault::NotPossible;
        result.faultIndex = indexOf(refusedStep);
        return result;
    }
    for (size_t step = 0; step < count; ++step) {
        const size_t index = indexOf(step);
        if (performRecord(operations, records[index])) {
            result.applied.push_back(records[index]);
            continue;
        }
        result.fault = ReplayFault::StepFailed;
        result.faultIndex = index;
        // Undo last first; a step whose undo fails stays in effect, and the
        // steps before it are still tried (each undo stands on its own or
        // fails cleanly).
        std::vector<FileOperationRecord> stayed;
        for (size_t done = result.applied.size(); done-- > 0;)
            if (!performRecord(operations, result.applied[done].reversed()))
                stayed.insert(stayed.begin(), result.applied[done]);
        result.rolledBack = stayed.empty();
        result.applied = std::move(stayed);
        return result;
    }
    return result;
}
