// Copying a folder tree entry by entry, following no reparse point.
#include "desktop/items/FolderCopy.h"

#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Backslashes, and the "\\?\" prefix on a drive path, so that no length
// limit of the plain functions applies below the destination.
std::wstring longPath(std::wstring path)
{
    // Separators are changed before the prefix goes on, because Windows takes a "\\?\" path
    // literally and no longer turns "/" into a backslash.
    std::replace(path.begin(), path.end(), L'/', L'\\');
    while (path.size() > 3 && path.back() == L'\\') path.pop_back();
    // "C:/a/b/" arrives here as "C:\a\b" and leaves as "\\?\C:\a\b". A path without a drive letter
    // is returned with its separators changed only.
    if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') return L"\\\\?\\" + path;
    return path;
}

bool isFolder(const std::wstring& path)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

FolderCopyReport copyDirectoryTree(const std::wstring& source, const std::wstring& destination)
{
    FolderCopyReport report;
    const std::wstring from = longPath(source);
    const std::wstring to = longPath(destination);
    if (!isFolder(from)) {
        report.result = FolderCopyReport::Result::NotFolder;
        return report;
    }
    // Readable attributes mean that a file or a folder has the name already; both count as taken.
    if (GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES) {
        report.result = FolderCopyReport::Result::Taken;
        return report;
    }
    // The name can still be taken between the test above and this call, so the error code is read
    // to tell that case from a real failure.
    if (!CreateDirectoryW(to.c_str(), nullptr)) {
        report.result =
            GetLastError() == ERROR_ALREADY_EXISTS ? FolderCopyReport::Result::Taken : FolderCopyReport::Result::Failed;
        return report;
    }
    report.result = FolderCopyReport::Result::Copied;

    // Folders still to list, each with its copy (made already).
    std::vector<std::pair<std::wstring, std::wstring>> pending = {{from, to}};
    while (!pending.empty()) {
        // Moved out before the pop destroys the entry; the pushes at the end of the pass may also
        // reallocate the stack.
        const std::pair<std::wstring, std::wstring> folder = std::move(pending.back());
        pending.pop_back();
        WIN32_FIND_DATAW entry = {};
        HANDLE find = FindFirstFileW((folder.first + L"\\*").c_str(), &entry);
        // The copy of this folder exists already and stays empty. This holds for the top folder
        // too: the result is then Copied with one failure.
        if (find == INVALID_HANDLE_VALUE) {
            ++report.failed;
            continue;
        }
        // Gathered apart and pushed in reverse: a, b, c go on the stack as c, b, a, so a comes off
        // first and its own subfolders land above b.
        std::vector<std::pair<std::wstring, std::wstring>> subfolders;
        do {
            const std::wstring name = entry.cFileName;
            // In a do-while loop `continue` jumps to the condition, so the next entry is still
            // fetched.
            if (name == L"." || name == L"..") continue;
            const std::wstring itemFrom = folder.first + L"\\" + name;
            const std::wstring itemTo = folder.second + L"\\" + name;
            // Tested before the directory bit, since a junction or a link to a folder carries both
            // bits and would otherwise be entered.
            if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                ++report.links;
            } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // A subfolder is queued only once its copy exists. If it cannot be made,
                // everything below it is skipped and counts as a single failure.
                if (CreateDirectoryW(itemTo.c_str(), nullptr)) {
                    ++report.folders;
                    subfolders.emplace_back(itemFrom, itemTo);
                } else {
                    ++report.failed;
                }
            } else if (CopyFileW(itemFrom.c_str(), itemTo.c_str(), TRUE)) {
                ++report.files;
            } else {
                ++report.failed;
            }
        } while (FindNextFileW(find, &entry));
        // Closed before any subfolder is listed, so one search handle at most is open however deep
        // the tree is.
        FindClose(find);
        // Depth first, in listing order.
        for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it) pending.push_back(std::move(*it));
    }
    return report;
}
