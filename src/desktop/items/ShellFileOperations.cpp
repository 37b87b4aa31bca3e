// The desktop's file operations through the Windows shell.
#include "desktop/items/ShellFileOperations.h"

#include "fund/io/file/File.h"
#include "fund/version/CommandLine.h"

#include <shellapi.h>

namespace {

// ShellExecute's answer: above 32 the program started.
bool started(HINSTANCE result) { return reinterpret_cast<INT_PTR>(result) > 32; }

} // namespace

ShellFileOperations::ShellFileOperations(HWND owner, ShellLinkFactory linkFactory)
    : DiskFileOperations(linkFactory), m_Owner(owner)
{}

ShellFileOperations::ShellFileOperations(HWND owner, IShellFolder* recycleBinFolder, ShellLinkFactory linkFactory)
    : DiskFileOperations(linkFactory), m_Owner(owner), m_RecycleBin(recycleBinFolder)
{}

std::vector<FileOutcome> ShellFileOperations::deleteItems(const std::vector<std::wstring>& paths)
{
    return m_RecycleBin.deleteItems(paths);
}

bool ShellFileOperations::deleteToRecycleBin(const std::wstring& path)
{
    // Every outcome other than Done becomes false, so a caller that needs the reason has to use
    // deleteItems.
    return m_RecycleBin.deleteItem(path) == FileOutcome::Done;
}

bool ShellFileOperations::restoreFromRecycleBin(const std::wstring& path)
{
    return m_RecycleBin.restore(path) == FileOutcome::Done;
}

// No value means the count could not be taken. It is kept apart from 0, which would tell a
// rehearsed restore that the bin does not hold the item.
std::optional<size_t> ShellFileOperations::restorableItems(const std::wstring& path)
{
    size_t count = 0;
    if (!m_RecycleBin.countRestorable(path, count)) return std::nullopt;
    return count;
}

bool ShellFileOperations::recycleBinHasItems()
{
    size_t count = 0;
    // A known count answers without another look at the bin; hasItems is asked only when there is
    // none.
    return m_RecycleBin.getKnownItemCount(count) ? count > 0 : m_RecycleBin.hasItems();
}

// Judges the result by what stands at both paths before and after the shell ran, not by the
// shell's return value alone, since the user can cancel or answer its questions.
FileOutcome ShellFileOperations::shellMoveItem(const std::wstring& source, const std::wstring& target, bool copy)
{
    std::wstring from, to;
    // Each list holds exactly one path. FOF_MULTIDESTFILES pairs sources with targets one to one,
    // so the target names the new item itself and not the folder it goes into.
    if (FileOutcome outcome = outcomeOfShellPath(buildShellList({source}, from)); outcome != FileOutcome::Done)
        return outcome;
    if (FileOutcome outcome = outcomeOfShellPath(buildShellList({target}, to)); outcome != FileOutcome::Done)
        return outcome;
    if (!tz2::fileExists(source)) return FileOutcome::Missing;
    // A taken target is refused up front; otherwise its presence after the call would pass for an
    // arrival.
    if (tz2::fileExists(target)) return FileOutcome::Taken;
    SHFILEOPSTRUCTW operation = {};
    operation.hwnd = m_Owner;
    operation.wFunc = copy ? FO_COPY : FO_MOVE;
    // The structure only points into the two strings, which therefore have to live until
    // SHFileOperationW returns.
    operation.pFrom = from.c_str();
    operation.pTo = to.c_str();
    operation.fFlags = FOF_ALLOWUNDO | FOF_MULTIDESTFILES;
    const int result = SHFileOperationW(&operation);
    const bool arrived = tz2::fileExists(target);
    const bool left = !tz2::fileExists(source);
    // A copy needs only the target to be there; a move also needs the source to be gone.
    if (result == 0 && !operation.fAnyOperationsAborted && arrived && (copy || left)) return FileOutcome::Done;
    // Kept promises that nothing changed. A folder move cancelled after the target folder was made
    // has arrived set and falls through to Failed.
    if (operation.fAnyOperationsAborted && !left && !arrived) return FileOutcome::Kept;
    return FileOutcome::Failed;
}

FileOutcome ShellFileOperations::openItem(const std::wstring& path)
{
    std::wstring native;
    if (FileOutcome outcome = outcomeOfShellPath(toShellPath(path, native)); outcome != FileOutcome::Done)
        return outcome;
    return started(ShellExecuteW(m_Owner, nullptr, native.c_str(), nullptr, nullptr, SW_SHOWNORMAL))
               ? FileOutcome::Done
               : FileOutcome::Failed;
}

// Both paths are converted before anything starts, so a fault in either one launches nothing. The
// program is what the shell opens and the file is its only parameter.
FileOutcome ShellFileOperations::openItemWith(const std::wstring& program, const std::wstring& file)
{
    std::wstring nativeProgram, nativeFile;
    if (FileOutcome outcome = outcomeOfShellPath(toShellPath(program, nativeProgram)); outcome != FileOutcome::Done)
        return outcome;
    if (FileOutcome outcome = outcomeOfShellPath(toShellPath(file, nativeFile)); outcome != FileOutcome::Done)
        return outcome;
    // Exactly one argument, a path ending in "\\" too.
    const std::wstring argument = tz2::quoteCommandLineArgument(nativeFile);
    return started(ShellExecuteW(m_Owner, nullptr, nativeProgram.c_str(), argument.c_str(), nullptr, SW_SHOWDEFAULT))
               ? FileOutcome::Done
               : FileOutcome::Failed;
}

FileOutcome ShellFileOperations::showProperties(const std::wstring& path)
{
    std::wstring native;
    if (FileOutcome outcome = outcomeOfShellPath(toShellPath(path, native)); outcome != FileOutcome::Done)
        return outcome;
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    // The properties verb comes from the item's shortcut menu and not from a registered command,
    // which is why the ID list flag is needed. With the shell's error box off, the returned
    // outcome is the only sign of a failure.
    info.fMask = SEE_MASK_INVOKEIDLIST | SEE_MASK_FLAG_NO_UI;
    info.hwnd = m_Owner;
    info.lpVerb = L"properties";
    info.lpFile = native.c_str();
    info.nShow = SW_SHOW;
    return ShellExecuteExW(&info) ? FileOutcome::Done : FileOutcome::Failed;
}
