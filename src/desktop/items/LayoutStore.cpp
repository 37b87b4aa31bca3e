// The layout files in their folder: names, reads, the save's plan and commit.
#include "desktop/items/LayoutStore.h"

#include "fund/io/file/File.h"

#include <windows.h>

#include <algorithm>
#include <utility>

const wchar_t kLayoutHistoryFileName[] = L"savediconslist.orv";
const wchar_t kNoSnapshotName[] = L"notset";

std::wstring backOperationsFileName(const std::wstring& snapshotName) { return L"opsback" + snapshotName; }

std::wstring forwardOperationsFileName(const std::wstring& snapshotName) { return L"opsforward" + snapshotName; }

namespace {

bool contains(const std::vector<std::wstring>& names, const std::wstring& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

// Works on copies and touches no file. Example: names icons0, icons1, icons2 with icons1 current
// and at most 5 entries. icons2 is dropped, kept ends at icons1, and the free name icons2.orv is
// used again, so kept must be written first; next lists all three and nothing is obsolete.
SavePlan planSave(const LayoutHistory* history, const std::wstring& previousName, int maxEntries,
                  const std::vector<std::wstring>& present)
{
    SavePlan plan;
    std::vector<std::wstring> dropped;
    if (history) {
        plan.kept = *history;
        std::vector<std::wstring>& names = plan.kept.names;
        const auto current = std::find(names.begin(), names.end(), history->current);
        // Cutting everything after the current snapshot makes it the last of names, which the
        // trimming below and the test against previousName rely on.
        if (current != names.end()) {
            dropped.assign(current + 1, names.end());
            names.erase(current + 1, names.end());
        }
        // Trimming takes from the front, and at least one entry stays, so the current snapshot
        // survives it. With 5 names and at most 3, the two oldest go; next then holds 4 with the
        // new one.
        const size_t most = size_t(std::max(maxEntries, 1));
        if (names.size() > most) {
            const size_t trimmed = names.size() - most;
            dropped.insert(dropped.end(), names.begin(), names.begin() + trimmed);
            names.erase(names.begin(), names.begin() + trimmed);
        }
    }
    // Files no history names are left alone: they may be all that is left
    // of a history set aside.
    auto isStray = [&](const std::wstring& name) {
        return contains(present, name) && !(history && contains(history->names, name));
    };
    // The loop ends because both lists are finite. A number freed by trimming is taken again: with
    // icons1 and icons2 kept after icons0 went, the new one is icons0. Age is therefore told by
    // the order in names, never by the number.
    for (int n = 0;; ++n) {
        plan.newName = L"icons" + std::to_wstring(n) + L".orv";
        if (!contains(plan.kept.names, plan.newName) && !isStray(plan.newName)) break;
    }
    plan.next.names = plan.kept.names;
    plan.next.names.push_back(plan.newName);
    plan.next.current = plan.newName;

    // Entries trimmed from the front need no early write by themselves: their files stay until
    // next is on disk. Only when the new snapshot takes over one of their names does the second
    // test ask for it.
    const bool branchDropped = history && !history->names.empty() && history->names.back() != history->current;
    plan.writeKeptFirst = history && (branchDropped || contains(history->names, plan.newName));

    // The two files describe the same step from its two ends: from icons1 to icons2 they are
    // opsbackicons1.orv and opsforwardicons2.orv. Left empty, the names tell commitSave to write
    // no records.
    if (!plan.kept.names.empty() && plan.kept.names.back() == previousName) {
        plan.backOperationsFile = backOperationsFileName(previousName);
        plan.forwardOperationsFile = forwardOperationsFileName(plan.newName);
    }
    for (const std::wstring& name : dropped) {
        // A dropped name that was used again now belongs to the new snapshot; deleting its files
        // after the commit would destroy what was just saved.
        if (contains(plan.next.names, name)) continue;
        plan.obsoleteFiles.push_back(name);
        plan.obsoleteFiles.push_back(backOperationsFileName(name));
        plan.obsoleteFiles.push_back(forwardOperationsFileName(name));
    }
    return plan;
}

// Only the current name moves; names stays whole, so an undone snapshot can be reached again until
// planSave cuts the branch. With icons1 current among icons0 to icons2, back gives icons0 and
// opsbackicons0.orv, forward gives icons2 and opsforwardicons2.orv. On false, plan is untouched.
bool planStep(const LayoutHistory& history, bool back, StepPlan& plan)
{
    const std::vector<std::wstring>& names = history.names;
    const auto current = std::find(names.begin(), names.end(), history.current);
    if (current == names.end()) return false;
    const size_t index = size_t(current - names.begin());
    // index is unsigned: without this check, index - 1 at the first entry would wrap round and
    // read far outside names.
    if (back ? index == 0 : index + 1 >= names.size()) return false;
    plan.target = names[back ? index - 1 : index + 1];
    plan.operationsFile = back ? backOperationsFileName(plan.target) : forwardOperationsFileName(plan.target);
    plan.next.names = names;
    plan.next.current = plan.target;
    return true;
}

namespace {

// Reads the file and hands its text to the parser; Damaged when it refuses.
template <class Value, class Parse>
LayoutFileRead readParsed(const std::wstring& path, Value& value, LayoutParseError& error, Parse parse)
{
    std::wstring text;
    const LayoutFileRead read = readLayoutFile(path, text);
    // This refusal comes from the decoding, before the parser has run, hence field 0. Missing and
    // Unreadable leave error as it was passed in, so callers must go by the result.
    if (read == LayoutFileRead::Damaged) error = {0, "not a text file (a NUL or half a character)"};
    if (read != LayoutFileRead::Read) return read;
    return parse(text, value, error) ? LayoutFileRead::Read : LayoutFileRead::Damaged;
}

} // namespace

LayoutFileRead LayoutStore::readHistory(LayoutHistory& history, LayoutParseError& error) const
{
    return readParsed(pathOf(kLayoutHistoryFileName), history, error, parseHistory);
}

LayoutFileRead LayoutStore::readSnapshot(const std::wstring& name, LayoutSnapshot& snapshot,
                                         LayoutParseError& error) const
{
    // Keeps names such as "notset" from being turned into a path and looked for.
    if (!isSnapshotName(name)) {
        error = {0, "not a snapshot name"};
        return LayoutFileRead::Missing;
    }
    return readParsed(pathOf(name), snapshot, error, parseSnapshot);
}

LayoutFileRead LayoutStore::readOperations(const std::wstring& fileName, std::vector<FileOperationRecord>& records,
                                           LayoutParseError& error) const
{
    return readParsed(pathOf(fileName), records, error, parseOperations);
}

std::vector<std::wstring> LayoutStore::presentSnapshotNames() const
{
    std::vector<std::wstring> names;
    // An empty snapshot name yields the bare prefixes, so these follow the two naming functions if
    // those change.
    const std::wstring operationPrefixes[] = {backOperationsFileName(L""), forwardOperationsFileName(L"")};
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(pathOf(L"*.orv").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        std::wstring name = found.cFileName;
        for (const std::wstring& prefix : operationPrefixes)
            if (name.compare(0, prefix.size(), prefix) == 0) name.erase(0, prefix.size());
        // "opsbackicons3.orv" has become "icons3.orv" by now, so a snapshot's three files give its
        // name once. The history's own file matches the search pattern too and is turned away
        // here.
        if (isSnapshotName(name) && !contains(names, name)) names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}

bool LayoutStore::writeHistory(const LayoutHistory& history) const
{
    std::wstring text;
    // The text is formed before the file is touched: a history the reader would refuse leaves the
    // one on disk in place.
    return formatHistory(history, text) && writeLayoutFile(pathOf(kLayoutHistoryFileName), text);
}

bool LayoutStore::writeSnapshot(const std::wstring& name, const LayoutSnapshot& snapshot) const
{
    std::wstring text;
    return isSnapshotName(name) && formatSnapshot(snapshot, text) && writeLayoutFile(pathOf(name), text);
}

bool LayoutStore::setHistoryAside() const
{
    const std::wstring aside = pathOf(std::wstring(kLayoutHistoryFileName) + L".damaged");
    // The result is ignored, since there may be no older file; the move alone decides the answer.
    tz2::deleteFile(aside);
    return tz2::moveFile(pathOf(kLayoutHistoryFileName), aside);
}

bool LayoutStore::commitSave(const SavePlan& plan, const LayoutSnapshot& snapshot, const FileOperationLists& records,
                             std::wstring& failedFile, int& obsoleteLeft) const
{
    obsoleteLeft = 0;
    if (plan.writeKeptFirst && !writeHistory(plan.kept)) {
        failedFile = kLayoutHistoryFileName;
        return false;
    }
    std::wstring snapshotText;
    // Formatted before any of the new snapshot's files is written, so a refused value needs no
    // undo.
    if (!formatSnapshot(snapshot, snapshotText)) {
        failedFile = plan.newName;
        return false;
    }
    // The new snapshot's own files, removed again when the commit fails
    // (no history in force names them).
    auto undoNewFiles = [&] {
        // The back file is not removed: it carries the previous snapshot's name. That snapshot is
        // the last one in the history then in force, so no step back reads the file before a later
        // save rewrites it.
        tz2::deleteFile(pathOf(plan.newName));
        if (!plan.forwardOperationsFile.empty()) tz2::deleteFile(pathOf(plan.forwardOperationsFile));
    };
    struct Write {
        // Refers to a string inside plan, which outlives the list; a temporary must not be passed
        // here.
        const std::wstring& file;
        std::wstring text;
    };
    std::vector<Write> writes;
    writes.push_back({plan.newName, std::move(snapshotText)});
    if (!plan.forwardOperationsFile.empty()) {
        writes.push_back({plan.forwardOperationsFile, formatOperations(records.m_ForwardOps)});
        writes.push_back({plan.backOperationsFile, formatOperations(records.m_BackOps)});
    }
    for (const Write& write : writes) {
        if (!writeLayoutFile(pathOf(write.file), write.text)) {
            failedFile = write.file;
            undoNewFiles();
            return false;
        }
    }
    // The commit point: up to here a failure can still be undone, and after it nothing makes the
    // save fail.
    if (!writeHistory(plan.next)) {
        failedFile = kLayoutHistoryFileName;
        undoNewFiles();
        return false;
    }
    // A dropped snapshot may never have had operation files, so a failed delete counts only when
    // the file is still there.
    for (const std::wstring& file : plan.obsoleteFiles)
        if (!tz2::deleteFile(pathOf(file)) && tz2::fileExists(pathOf(file))) ++obsoleteLeft;
    return true;
}
