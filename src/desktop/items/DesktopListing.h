// The desktop folder as a list of entries, as the start-up listing and the
// resynchronisation see it: files first, then folders, each in the order the
// file system reports them, with "/" separators and the kind the listing
// gave (a folder stays a folder whatever its name, a file stays a file) and
// the size it reported, so that nothing looks at each file a second time.
//
// Folders whose names begin with "." are never listed. The skip rules keep
// the thumbnail caches and, at start-up only, the program's own "orv" files
// from getting icons. Pure functions over the file system; any thread.
#pragma once

#include "desktop/base/IconKind.h"

#include <cstdint>
#include <string>
#include <vector>

struct DesktopEntry {
    std::wstring path; // the folder's path, "/", the entry's name
    IconKind kind = IconKind::File;
    std::uint64_t size = 0; // in bytes; 0 for folders
};

// Which pass asks: the start-up listing skips more than a resynchronisation.
enum class ListingPass { Startup, Resync };

// Lists `folder` (not recursively) into `entries` (cleared first). False,
// `entries` left empty, when the folder cannot be listed: a failed listing
// must never pass for an empty folder.
bool listDesktopFolder(const std::wstring& folder, std::vector<DesktopEntry>& entries);

// Files with the extension "db" (any case), or named "Thumbs" without their
// extension (exact case), get no icon; at start-up neither do files with the
// extension "orv". Folders are skipped by the same two tests, but only on a
// resynchronisation.
bool isSkippedEntry(const DesktopEntry& entry, ListingPass pass);

// The key a path is looked up by without regard to case: "/" separators,
// lower case (`tz2::toLowerInPlace`, and beyond ASCII the system's
// lower-casing).
std::wstring noCasePathKey(const std::wstring& path);
