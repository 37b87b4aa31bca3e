// ZIP archives of the desktop, on minizip over zlib. Archives are opened by
// their wide paths through minizip's Windows file functions (iowin32), so
// any name the desktop folder can hold works.
//
// Main thread; nothing here logs or shows a message.
#pragma once

#include <string>

// Writes a valid empty archive (no entries) at `path`, replacing a file
// already there: callers that must not replace anything reserve the name
// first (FileOperations::createEmptyArchive does). False when the archive
// could not be written whole; a partly written file is left to the caller.
bool createEmptyZipArchive(const std::wstring& path);
