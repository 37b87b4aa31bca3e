// A file-operations seam for tests: records every call as one line
// ("move <source> > <target>", "rename ...", "delete <path>", "restore
// <path>") and fails the calls a test asks it to fail. Without a backing
// seam every call that is not failed succeeds and changes nothing; with
// one (`DiskFileOperations` over a temporary folder) it is passed on and
// its answer kept.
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
    bool hasRecycleBin() const override { return m_bRecycleBin; }
    bool deleteToRecycleBin(const std::wstring& path) override;
    bool restoreFromRecycleBin(const std::wstring& path) override;

    // The call with this index (from 0, counting every call) fails without
    // reaching the backing seam.
    void failCall(size_t index) { m_FailingCalls.insert(index); }
    // Claims a recycle bin (its calls then succeed unless failed).
    void setRecycleBin(bool present) { m_bRecycleBin = present; }

    const std::vector<std::wstring>& calls() const { return m_Calls; }
    void clearCalls() { m_Calls.clear(); }

private:
    FileOperations* m_pBacking;
    bool m_bRecycleBin = false;
    std::set<size_t> m_FailingCalls;
    size_t m_CallCount = 0;
    std::vector<std::wstring> m_Calls;
};

} // namespace tz2test
