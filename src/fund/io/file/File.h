// File utilities of the engine: the one place that touches the Windows file
// system for the rest of the program (reading, writing, replacing, moving,
// copying and deleting files; their information; making and listing folders).
//
// Paths are wide strings and may use either separator; texts the engine
// composes use "/". A path holding a NUL character is refused by every
// function here (false, or the failure value, and nothing touched): the
// platform would read it only up to the NUL and act on a path the caller
// never named. Every function reports failure by its result only: none
// logs or shows a message, and every handle a function opens is closed before
// it returns. The functions keep no state and may be called from any thread.
//
// The decoding of text files (TextDecoding.h) and the special folders with
// the program folder (SpecialFolder.h) are included here, so that one include
// gives a caller the whole file toolbox.
#pragma once

#include "fund/io/file/SpecialFolder.h"
#include "fund/io/file/TextDecoding.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace tz2 {

class DateTime;

// True when the path holds a NUL character anywhere. The functions here
// refuse such a path; code that hands a path to the platform itself (rather
// than through them) refuses it with this too.
bool hasEmbeddedNul(const std::wstring& path);

// ---- Files ---------------------------------------------------------------

// Reads the whole file. On success `bytes` holds size + 1 bytes, the last one
// a 0 after the data, and `size` the file's length; an empty file gives size 0
// and the single 0 byte. False when the file cannot be opened or read; the
// outputs are left unchanged then. Other programs may read the file meanwhile.
bool readWholeFile(const std::wstring& path, std::vector<char>& bytes, size_t& size);

// Creates or truncates the file and writes the bytes. False for a null buffer,
// for a size of 0, when the file cannot be created or when not every byte
// was written.
bool writeFile(const std::wstring& path, const void* bytes, size_t size);

// Replaces the file's contents as a whole: writes the bytes to `path` +
// ".tmp", forces them to the disk and only then moves that file over `path`,
// so that a crash or a full disk at any moment leaves either the old or the
// new file, never a part of one. The temporary file is removed again when
// anything fails. False then, and for a null buffer with a size above 0.
bool replaceFile(const std::wstring& path, const void* bytes, size_t size);

// Creates or truncates the file and writes the UTF-16 little-endian byte-order
// mark (FF FE); text is then added with appendToFile.
bool createUtf16File(const std::wstring& path);

// Writes the bytes at the end of an existing file; a missing file is never
// created. False for a null buffer, a size of 0, a file that cannot be opened
// or a write that did not complete.
bool appendToFile(const std::wstring& path, const void* bytes, size_t size);

bool moveFile(const std::wstring& from, const std::wstring& to);
bool deleteFile(const std::wstring& path);
// Note the order: destination first.
bool copyFile(const std::wstring& destination, const std::wstring& source, bool failIfExists);

// Both answer true for files and folders alike.
bool fileExists(const std::wstring& path);
bool pathExists(const std::wstring& path);

// What the platform reports for an opened file or folder. Times are FILETIME
// values (100 ns ticks since 1601-01-01, UTC).
struct FileInformation {
    uint32_t attributes = 0;
    uint64_t creationTime = 0;
    uint64_t lastAccessTime = 0;
    uint64_t lastWriteTime = 0;
    uint32_t volumeSerialNumber = 0;
    uint64_t size = 0;
    uint32_t numberOfLinks = 0;
    uint64_t fileIndex = 0;
};

// Queries the file's information. The file is opened for attribute reading
// only, sharing everything, so read-only files and files another program
// holds open are answered too. False when the path cannot be opened.
bool getFileInformation(const std::wstring& path, FileInformation& information);

// The last-write time in local time, as a date meant for display; of a
// folder too. False (out unchanged) when the information cannot be read.
bool getFileLastWriteTime(DateTime& out, const std::wstring& path);

// The file's size as two 32-bit halves. False (outputs unchanged) when the
// path does not exist or its information cannot be read.
bool getFileSize(const std::wstring& path, uint32_t& high, uint32_t& low);

// Asks the Windows shell to open the path with its default verb; the result
// is not reported. A path holding a NUL is not opened.
void shellOpen(const std::wstring& path);

// ---- Folders -------------------------------------------------------------

// Without parents: true when the path exists, else the result of creating that
// one folder. With parents: every level of the path, top-most first, that does
// not exist yet is created; false at the first level that cannot be.
bool createDirectory(const std::wstring& path, bool withParents);

// What a folder listing tells of one entry without opening it: its path (the
// folder, a backslash unless the folder ends with a separator, the name), its
// attributes, its three times (as FileInformation holds them) and its size.
struct ListedEntry {
    std::wstring path;
    uint32_t attributes = 0;
    uint64_t creationTime = 0;
    uint64_t lastAccessTime = 0;
    uint64_t lastWriteTime = 0;
    uint64_t size = 0;

    bool isFolder() const { return (attributes & kDirectoryAttribute) != 0; }
    static constexpr uint32_t kDirectoryAttribute = 0x10; // FILE_ATTRIBUTE_DIRECTORY
};

// Lists one folder, not its subfolders, appending its entries to `entries` in
// the platform's enumeration order, files and subfolders mixed; subfolders
// whose names start with "." are left out. False as for `listDirectory`.
bool listFolderEntries(std::vector<ListedEntry>& entries, const std::wstring& folder);

// Lists one folder: files are appended to `files`, subfolders whose names do
// not start with "." to `folders` and, when `recursive`, also to the end of
// `queue`. Each entry is the folder, a backslash (unless the folder already
// ends with a separator) and the name, in the platform's enumeration order.
// False when the folder cannot be listed (missing, not a folder, no access)
// or the enumeration ends with an error.
bool listDirectory(std::deque<std::wstring>& queue, std::vector<std::wstring>& files,
                   std::vector<std::wstring>& folders, const std::wstring& folder, bool recursive);

// Lists `root` and, when `recursive`, its subfolders breadth-first; stops with
// false at the first folder that cannot be listed.
bool listDirectoryTree(std::vector<std::wstring>& files, std::vector<std::wstring>& folders, const std::wstring& root,
                       bool recursive);

} // namespace tz2
