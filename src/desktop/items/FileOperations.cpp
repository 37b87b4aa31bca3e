// The file system behind the desktop's file-operations seam: moves and new
// items (folders, files, archives, shortcuts) created only where nothing is.
#include "desktop/items/FileOperations.h"

#include "desktop/items/ZipIo.h"
#include "fund/io/file/File.h"
#include "platform/UniqueHandle.h"

#include <windows.h>

namespace {

// A new empty file at `native` (a shell path), made exclusively; `file`
// holds it open for writing.
FileOutcome createNewFile(const std::wstring& native, tz2::FileHandle& file)
{
    // CREATE_NEW tests for the name and takes it in one step, so nothing can slip in between.
    // Share mode 0 keeps other opens out until the handle is closed.
    file.reset(CreateFileW(native.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.isValid()) return FileOutcome::Done;
    // Read at once, before the `fileExists` call below can change the thread's last error.
    const DWORD error = GetLastError();
    // The look on disk catches a name in use that was reported under some other error.
    if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS || tz2::fileExists(native))
        return FileOutcome::Taken;
    return FileOutcome::Failed;
}

} // namespace

FileOutcome outcomeOfShellPath(ShellPathFault fault)
{
    // There is no default case, so a compiler can warn when a new fault is not handled. The three
    // grouped faults leave the switch and share BadPath.
    switch (fault) {
    case ShellPathFault::None:
        return FileOutcome::Done;
    case ShellPathFault::TooLong:
        return FileOutcome::PathTooLong;
    case ShellPathFault::Empty:
    case ShellPathFault::NotAbsolute:
    case ShellPathFault::HoldsNul:
        break;
    }
    return FileOutcome::BadPath;
}

bool DiskFileOperations::moveItem(const std::wstring& source, const std::wstring& target)
{
    return tz2::moveFile(source, target);
}

bool DiskFileOperations::renameItem(const std::wstring& source, const std::wstring& target)
{
    // A rename is a move whose target lies in the same folder, so both operations use the same
    // call.
    return tz2::moveFile(source, target);
}

ItemState DiskFileOperations::itemAt(const std::wstring& path) const
{
    std::wstring native;
    // A path that cannot be asked about is Unknown, not Nothing, so a replay does not take it as
    // proof that the item is gone.
    if (toShellPath(path, native) != ShellPathFault::None) return ItemState::Unknown;
    const DWORD attributes = GetFileAttributesW(native.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? ItemState::Folder : ItemState::File;
    const DWORD error = GetLastError();
    // Only these two errors show that nothing is there; the second covers a missing parent folder.
    // Others, such as denied access, say nothing about the item and give Unknown.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ItemState::Nothing : ItemState::Unknown;
}

FileOutcome DiskFileOperations::createFolder(const std::wstring& path)
{
    std::wstring native;
    if (FileOutcome outcome = outcomeOfShellPath(toShellPath(path, native)); outcome != FileOutcome::Done)
        return outcome;
    // CreateDirectoryW fails on anything already there, file or folder.
    if (CreateDirectoryW(native.c_str(), nullptr)) return FileOutcome::Done;
    // The error is read before `fileExists` runs, as the left side of || is evaluated first. A
    // missing parent folder ends as Failed.
    return GetLastError() == ERROR_ALREADY_EXISTS || tz2::fileExists(native) ? FileOutcome::Taken : FileOutcome::Failed;
}

FileOutcome DiskFileOperations::createTextFile(const std::wstring& path)
{
    std::wstring native;
    if (FileOutcome outcome = outcomeOfShellPath(toShellPath(path, native)); outcome != FileOutcome::Done)
        return outcome;
    tz2::FileHandle file;
    // Past this line the file is one this call created, so the deletion on failure cannot remove a
    // file that was there before.
    if (FileOutcome outcome = createNewFile(native, file); outcome != FileOutcome::Done) return outcome;
    static const unsigned char kByteOrderMark[2] = {0xFF, 0xFE};
    DWORD written = 0;
    // A write that succeeds but stores fewer than 2 bytes also counts as a failure.
    const bool complete = WriteFile(file.get(), kByteOrderMark, 2, &written, nullptr) && written == 2;
    // The handle was opened without sharing, so DeleteFileW below would fail while it is still
    // open.
    file.reset();
    if (complete) return FileOutcome::Done;
    DeleteFileW(native.c_str());
    return FileOutcome::Failed;
}

FileOutcome DiskFileOperations::createEmptyArchive(const std::wstring& path)
{
    std::wstring native;
    if (FileOutcome outcome = outcomeOfShellPath(toShellPath(path, native)); outcome != FileOutcome::Done)
        return outcome;
    // The name is reserved first; the archive is then written into the
    // file this call made, and removed again when that fails.
    tz2::FileHandle file;
    if (FileOutcome outcome = createNewFile(native, file); outcome != FileOutcome::Done) return outcome;
    // Closed so that the archive writer can open the path, which the unshared handle would
    // prevent. The empty file stays and keeps the name taken meanwhile.
    file.reset();
    if (createEmptyZipArchive(native)) return FileOutcome::Done;
    DeleteFileW(native.c_str());
    return FileOutcome::Failed;
}

FileOutcome DiskFileOperations::createShortcut(const std::wstring& path, const std::wstring& target)
{
    std::wstring native, nativeTarget;
    if (FileOutcome outcome = outcomeOfShellPath(toShellPath(path, native)); outcome != FileOutcome::Done)
        return outcome;
    // Both paths are checked before anything is created, so a bad target leaves no empty shortcut
    // file behind.
    if (FileOutcome outcome = outcomeOfShellPath(toShellPath(target, nativeTarget)); outcome != FileOutcome::Done)
        return outcome;
    tz2::FileHandle file;
    if (FileOutcome outcome = createNewFile(native, file); outcome != FileOutcome::Done) return outcome;
    file.reset();
    // The leading :: picks the free function; without it the name would find this method. The link
    // is saved over the empty file that holds the name, so that file must be closed first.
    if (SUCCEEDED(::createShortcut(nativeTarget, native, L"", m_LinkFactory))) return FileOutcome::Done;
    // Removes the reserved file, or whatever part of the link was written to it, so that a failed
    // call leaves the name free again.
    DeleteFileW(native.c_str());
    return FileOutcome::Failed;
}
