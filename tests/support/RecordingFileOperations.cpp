// The recording file-operations seam of the tests.
#include "support/RecordingFileOperations.h"

namespace tz2test {

namespace {

// Whether the call with this index is one to fail; counts it.
bool takeFailure(std::set<size_t>& failing, size_t& count) { return failing.erase(count++) > 0; }

} // namespace

bool RecordingFileOperations::moveItem(const std::wstring& source, const std::wstring& target)
{
    m_Calls.push_back(L"move " + source + L" > " + target);
    if (takeFailure(m_FailingCalls, m_CallCount)) return false;
    return !m_pBacking || m_pBacking->moveItem(source, target);
}

bool RecordingFileOperations::renameItem(const std::wstring& source, const std::wstring& target)
{
    m_Calls.push_back(L"rename " + source + L" > " + target);
    if (takeFailure(m_FailingCalls, m_CallCount)) return false;
    return !m_pBacking || m_pBacking->renameItem(source, target);
}

bool RecordingFileOperations::deleteToRecycleBin(const std::wstring& path)
{
    m_Calls.push_back(L"delete " + path);
    if (takeFailure(m_FailingCalls, m_CallCount) || !m_bRecycleBin) return false;
    return !m_pBacking || m_pBacking->deleteToRecycleBin(path);
}

bool RecordingFileOperations::restoreFromRecycleBin(const std::wstring& path)
{
    m_Calls.push_back(L"restore " + path);
    if (takeFailure(m_FailingCalls, m_CallCount) || !m_bRecycleBin) return false;
    return !m_pBacking || m_pBacking->restoreFromRecycleBin(path);
}

} // namespace tz2test
