// The recording file-operations seam of the tests.
#include "support/RecordingFileOperations.h"

namespace tz2test {

bool RecordingFileOperations::record(const std::wstring& call)
{
    m_Calls.push_back(call);
    // erase answers 1 when this index was set to fail and removes it, so each failure fires once.
    // clearCalls leaves the count alone: after three calls and a clear, the next index is still 3.
    return m_FailingCalls.erase(m_CallCount++) > 0;
}

FileOutcome RecordingFileOperations::forward(const std::wstring& call,
                                             FileOutcome (FileOperations::*operation)(const std::wstring&),
                                             const std::wstring& path)
{
    // The call is recorded first, so a failed one still shows in the list and uses up its index.
    // The member pointer is virtual, so the backing's own override runs.
    if (record(call)) return FileOutcome::Failed;
    return m_pBacking ? (m_pBacking->*operation)(path) : FileOutcome::Done;
}

bool RecordingFileOperations::moveItem(const std::wstring& source, const std::wstring& target)
{
    // A true from record means the call is to fail, hence the false; without a backing seam the
    // move counts as done.
    if (record(L"move " + source + L" > " + target)) return false;
    return !m_pBacking || m_pBacking->moveItem(source, target);
}

bool RecordingFileOperations::renameItem(const std::wstring& source, const std::wstring& target)
{
    if (record(L"rename " + source + L" > " + target)) return false;
    return !m_pBacking || m_pBacking->renameItem(source, target);
}

FileOutcome RecordingFileOperations::createFolder(const std::wstring& path)
{
    return forward(L"create folder " + path, &FileOperations::createFolder, path);
}

FileOutcome RecordingFileOperations::createTextFile(const std::wstring& path)
{
    return forward(L"create text " + path, &FileOperations::createTextFile, path);
}

FileOutcome RecordingFileOperations::createEmptyArchive(const std::wstring& path)
{
    return forward(L"create archive " + path, &FileOperations::createEmptyArchive, path);
}

FileOutcome RecordingFileOperations::createShortcut(const std::wstring& path, const std::wstring& target)
{
    // An operation with two paths does not fit the pointer type forward takes, so the same steps
    // are written out here.
    if (record(L"create shortcut " + path + L" > " + target)) return FileOutcome::Failed;
    return m_pBacking ? m_pBacking->createShortcut(path, target) : FileOutcome::Done;
}

std::vector<FileOutcome> RecordingFileOperations::deleteItems(const std::vector<std::wstring>& paths)
{
    // The failed paths never reach the backing seam; the others go on in
    // one call, as the caller made it.
    std::vector<FileOutcome> outcomes(paths.size(), FileOutcome::Done);
    std::vector<std::wstring> passed;
    // slots[k] is the place in `paths` of passed[k]: when b of a, b, c fails, passed is a, c and
    // slots is 0, 2, so the second answer lands in outcomes[2].
    std::vector<size_t> slots;
    for (size_t i = 0; i < paths.size(); ++i) {
        // record stands first in the condition, so each path takes a call index even when there is
        // no bin and all of them fail.
        if (record(L"delete items " + paths[i]) || !m_bRecycleBin) {
            outcomes[i] = FileOutcome::Failed;
            continue;
        }
        passed.push_back(paths[i]);
        slots.push_back(i);
    }
    if (m_pBacking && !passed.empty()) {
        const std::vector<FileOutcome> answers = m_pBacking->deleteItems(passed);
        // Should the backing give fewer answers than paths, the slots left over keep Done.
        for (size_t i = 0; i < slots.size() && i < answers.size(); ++i) outcomes[slots[i]] = answers[i];
    }
    return outcomes;
}

bool RecordingFileOperations::deleteToRecycleBin(const std::wstring& path)
{
    // Without a claimed bin the delete fails, but it is recorded and counted before that.
    if (record(L"delete " + path) || !m_bRecycleBin) return false;
    return !m_pBacking || m_pBacking->deleteToRecycleBin(path);
}

bool RecordingFileOperations::restoreFromRecycleBin(const std::wstring& path)
{
    if (record(L"restore " + path) || !m_bRecycleBin) return false;
    return !m_pBacking || m_pBacking->restoreFromRecycleBin(path);
}

void RecordingFileOperations::beginRecycleBinBatch()
{
    // A batch takes no call index and leaves no line in calls(), so it does not shift the indices
    // given to failCall.
    ++m_BatchesBegun;
    if (m_pBacking) m_pBacking->beginRecycleBinBatch();
}

void RecordingFileOperations::endRecycleBinBatch()
{
    ++m_BatchesEnded;
    if (m_pBacking) m_pBacking->endRecycleBinBatch();
}

// Only the backing is asked: setRecycleBin has no say here, and without a backing the bin counts
// as empty.
bool RecordingFileOperations::recycleBinHasItems() { return m_pBacking && m_pBacking->recycleBinHasItems(); }

ItemState RecordingFileOperations::itemAt(const std::wstring& path) const
{
    return m_pBacking ? m_pBacking->itemAt(path) : ItemState::Unknown;
}

std::optional<size_t> RecordingFileOperations::restorableItems(const std::wstring& path)
{
    // Without a backing or a claimed bin there is no answer at all, which differs from an answer
    // of zero items.
    if (!m_pBacking || !m_bRecycleBin) return std::nullopt;
    return m_pBacking->restorableItems(path);
}

bool RecordingFileOperations::emptyRecycleBin(size_t& left)
{
    // Set before the early return, so that a failed call does not leave the caller with an old
    // count; a backing may then overwrite it.
    left = 0;
    if (record(L"empty bin") || !m_bRecycleBin) return false;
    return !m_pBacking || m_pBacking->emptyRecycleBin(left);
}

FileOutcome RecordingFileOperations::shellMoveItem(const std::wstring& source, const std::wstring& target, bool copy)
{
    if (record((copy ? L"shell copy " : L"shell move ") + source + L" > " + target)) return FileOutcome::Failed;
    return m_pBacking ? m_pBacking->shellMoveItem(source, target, copy) : FileOutcome::Done;
}

FileOutcome RecordingFileOperations::openItem(const std::wstring& path)
{
    return forward(L"open " + path, &FileOperations::openItem, path);
}

FileOutcome RecordingFileOperations::openItemWith(const std::wstring& program, const std::wstring& file)
{
    if (record(L"open " + program + L" with " + file)) return FileOutcome::Failed;
    return m_pBacking ? m_pBacking->openItemWith(program, file) : FileOutcome::Done;
}

FileOutcome RecordingFileOperations::showProperties(const std::wstring& path)
{
    return forward(L"properties " + path, &FileOperations::showProperties, path);
}

} // namespace tz2test
