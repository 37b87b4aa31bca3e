// The desktop folder's entries with their kinds, the skip rules and the no-case path key.
#include "desktop/items/DesktopListing.h"

#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/TextDecoding.h"

#include <windows.h>

bool listDesktopFolder(const std::wstring& folder, std::vector<DesktopEntry>& entries)
{
    entries.clear();
    std::vector<tz2::ListedEntry> listed;
    if (!tz2::listFolderEntries(listed, folder)) return false;
    entries.reserve(listed.size());
    for (const bool folders : {false, true})
        for (tz2::ListedEntry& entry : listed) {
            if (entry.isFolder() != folders) continue;
            tz2::toForwardSlashes(entry.path);
            entries.push_back(DesktopEntry{std::move(entry.path), folders ? IconKind::Folder : IconKind::File,
                                           folders ? 0 : entry.size});
        }
    return true;
}

bool isSkippedEntry(const DesktopEntry& entry, ListingPass pass)
{
    if (entry.kind == IconKind::Folder && pass == ListingPass::Startup) return false;
    const tz2::Filename name(entry.path.c_str()); // the extension comes lower-cased
    const std::wstring& extension = name.getExtension();
    if (extension == L"db" || name.getName() == L"Thumbs") return true;
    return pass == ListingPass::Startup && extension == L"orv";
}

std::wstring noCasePathKey(const std::wstring& path)
{
    std::wstring key = path;
    tz2::toForwardSlashes(key);
    tz2::toLowerInPlace(key);
    // The C run-time lower-cases ASCII only; the system's table the rest
    // ("É" as "é"), as the file system folds names.
    if (!key.empty()) CharLowerBuffW(&key[0], DWORD(key.size()));
    return key;
}
