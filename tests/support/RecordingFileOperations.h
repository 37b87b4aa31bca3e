// A file-operations seam for tests: records every call as one line
// ("move <source> > <target>", "rename ...", "delete <path>", "restore
// <path>", "create folder <path>", "create text <path>", "create archive
// <path>", "create shortcut <path> > <target>", "delete items <path>" per
// path, "shell move <source> > <target>", "shell copy ...", "open <path>",
// "open <program> with <file>", "properties <path>", "empty bin") and fails the calls a test asks it to
// fail. Without a backing seam every call that is not failed succeeds and
// changes nothing; with one (`DiskFileOperations` over a temporary folder,
// `ShellFileOperations`) it is passed on and its answer kept. Recycle-bin
// batches are counted apart and passed on; the bin's look
// (`recycleBinHasItems`) is passed on only.
#pragma once

#include "desktop/items/FileOperations.h"

#include <set>
#include <string>
#include <vector>

namespace tz2test {

class RecordingFileOperations : public FileOperations {
public:
    explicit RecordingFileOperations(FileOperations* backing = nullptr) : m_pBacking(backing) {}

    bool moveItem(const std::wstring& source, const std::wstring& target) override;
    bool renameItem(const std::wstring& source, const std::wstring& target) override;
    FileOutcome createFolder(const std::wstring& path) override;
    FileOutcome createTextFile(const std::wstring& path) override;
    FileOutcome createEmptyArchive(const std::wstring& path) override;
    FileOutcome createShortcut(const std::wstring& path, const std::wstring& target) override;
    bool hasRecycleBin() const override { return m_bRecycleBin; }
    std::vector<FileOutcome> deleteItems(const std::vector<std::wstring>& paths) override;
    bool deleteToRecycleBin(const std::wstring& path) override;
    bool restoreFromRecycleBin(const std::wstring& path) override;
    void beginRecycleBinBatch() override;
    void endRecycleBinBatch() override;
    bool recycleBinHasItems() override;
    // Looks are passed on, never recorded nor failed; without a backing
    // seam nothing is known.
    ItemState itemAt(const std::wstring& path) const override;
    std::optional<size_t> restorableItems(const std::wstring& path) override;
    bool keepRecycleBinMemory() override { return !m_pBacking || m_pBacking->keepRecycleBinMemory(); }
    bool emptyRecycleBin(size_t& left) override;
    FileOutcome shellMoveItem(const std::wstring& source, const std::wstring& target, bool copy) override;
    FileOutcome openItem(const std::wstring& path) override;
    FileOutcome openItemWith(const std::wstring& program, const std::wstring& file) override;
    FileOutcome showProperties(const std::wstring& path) override;

    // The call with this index (from 0, counting every recorded call; each
    // path of deleteItems is one) fails without reaching the backing seam.
    void failCall(size_t index) { m_FailingCalls.insert(index); }
    // Claims a recycle bin (its calls then succeed unless failed); with a
    // backing seam, the backing's answer counts as well.
    void setRecycleBin(bool present) { m_bRecycleBin = present; }

    const std::vector<std::wstring>& calls() const { return m_Calls; }
    size_t batchesBegun() const { return m_BatchesBegun; }
    size_t batchesEnded() const { return m_BatchesEnded; }
    void clearCalls() { m_Calls.clear(); }

private:
    // Records the call; true when it is one to fail.
    bool record(const std::wstring& call);
    FileOutcome forward(const std::wstring& call, FileOutcome (FileOperations::*operation)(const std::wstring&),
                        const std::wstring& path);

    FileOperations* m_pBacking;
    bool m_bRecycleBin = false;
    std::set<size_t> m_FailingCalls;
    size_t m_CallCount = 0;
    size_t m_BatchesBegun = 0;
    size_t m_BatchesEnded = 0;
    std::vector<std::wstring> m_Calls;
};

} // namespace tz2test
