#include "fund/io/file/File.h"

#include "fund/io/file/Filename.h"
#include "fund/time/DateTime.h"
#include "platform/UniqueHandle.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>

namespace tz2 {
namespace {

// WriteFile takes at most a DWORD per call; larger buffers go in pieces.
bool writeAll(HANDLE file, const void* bytes, size_t size)
{
    const char* p = static_cast<const char*>(bytes);
    while (size > 0) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, p, chunk, &written, nullptr) || written != chunk) return false;
        p += chunk;
        size -= chunk;
    }
    return true;
}

uint64_t toUInt64(const FILETIME& t) { return (uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime; }

FILETIME toFileTime(uint64_t value)
{
    FILETIME t;
    t.dwLowDateTime = static_cast<DWORD>(value & 0xFFFFFFFFu);
    t.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return t;
}

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The form of a path handed to the platform, in `out`. Paths near or beyond
// MAX_PATH get the "\\?\" prefix (which lifts the limit) after
// GetFullPathNameW has made them absolute with backslashes, since the prefix
// turns off all other normalisation; shorter paths go through unchanged.
// False for a path holding a NUL: the platform reads a path only up to its
// first NUL, so it would act on a shorter path than the caller named.
bool toPlatformPath(std::wstring& out, const std::wstring& path)
{
    if (hasEmbeddedNul(path)) return false;
    out = path;
    // CreateDirectoryW's limit is the lowest: MAX_PATH minus room for an 8.3 name.
    const size_t kLimit = MAX_PATH - 12;
    if (path.size() < kLimit || path.compare(0, 4, L"\\\\?\\") == 0) return true;
    DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return true;
    std::wstring full(needed, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), needed, &full[0], nullptr);
    if (length == 0 || length >= needed) return true;
    full.resize(length);
    if (full.compare(0, 4, L"\\\\?\\") == 0 || full.compare(0, 4, L"\\\\.\\") == 0)
        out = full;
    else if (full.compare(0, 2, L"\\\\") == 0)
        out = L"\\\\?\\UNC\\" + full.substr(2);
    else
        out = L"\\\\?\\" + full;
    return true;
}

// CreateFileW on the platform form of the path; an invalid handle for a
// path toPlatformPath refuses.
HANDLE openFile(const std::wstring& path, DWORD access, DWORD share, DWORD disposition,
                DWORD flags = FILE_ATTRIBUTE_NORMAL)
{
    std::wstring native;
    if (!toPlatformPath(native, path)) return INVALID_HANDLE_VALUE;
    return CreateFileW(native.c_str(), access, share, nullptr, disposition, flags, nullptr);
}

DWORD attributesOf(const std::wstring& path)
{
    std::wstring native;
    return toPlatformPath(native, path) ? GetFileAttributesW(native.c_str()) : INVALID_FILE_ATTRIBUTES;
}

bool isFolder(const std::wstring& path)
{
    DWORD attributes = attributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Opens the file with the access and disposition given (others may read it
// meanwhile) and writes every byte; false for a null buffer or a size of 0.
bool openAndWrite(const std::wstring& path, const void* bytes, size_t size, DWORD access, DWORD disposition)
{
    if (!bytes || size < 1) return false;
    FileHandle file(openFile(path, access, FILE_SHARE_READ, disposition));
    if (!file.isValid()) return false;
    return writeAll(file.get(), bytes, size);
}

} // namespace

bool hasEmbeddedNul(const std::wstring& path) { return path.find(L'\0') != std::wstring::npos; }

// ---- Files ---------------------------------------------------------------

bool readWholeFile(const std::wstring& path, std::vector<char>& bytes, size_t& size)
{
    FileHandle file(openFile(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING));
    if (!file.isValid()) return false;
    LARGE_INTEGER length;
    if (!GetFileSizeEx(file.get(), &length) || length.QuadPart < 0) return false;
    uint64_t total = static_cast<uint64_t>(length.QuadPart);
    if (total >= SIZE_MAX) return false;
    std::vector<char> data;
    try {
        data.resize(static_cast<size_t>(total) + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    size_t done = 0;
    while (done < total) {
        DWORD chunk = static_cast<DWORD>(std::min<uint64_t>(total - done, 1u << 30));
        DWORD got = 0;
        if (!ReadFile(file.get(), data.data() + done, chunk, &got, nullptr)) return false;
        if (got == 0) return false; // the file shrank under us
        done += got;
    }
    data[done] = 0;
    bytes.swap(data);
    size = done;
    return true;
}

bool writeFile(const std::wstring& path, const void* bytes, size_t size)
{
    return openAndWrite(path, bytes, size, GENERIC_WRITE, CREATE_ALWAYS);
}

bool replaceFile(const std::wstring& path, const void* bytes, size_t size)
{
    if (!bytes && size > 0) return false;
    std::wstring target, temporary;
    if (!toPlatformPath(target, path) || !toPlatformPath(temporary, path + L".tmp")) return false;
    bool written;
    {
        FileHandle file(
            CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.isValid()) return false;
        written = writeAll(file.get(), bytes, size) && FlushFileBuffers(file.get());
    }
    if (written && MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileW(temporary.c_str());
    return false;
}

bool createUtf16File(const std::wstring& path)
{
    static const unsigned char kBom[2] = {0xFF, 0xFE};
    return writeFile(path, kBom, sizeof(kBom));
}

bool appendToFile(const std::wstring& path, const void* bytes, size_t size)
{
    return openAndWrite(path, bytes, size, FILE_APPEND_DATA, OPEN_EXISTING);
}

bool moveFile(const std::wstring& from, const std::wstring& to)
{
    std::wstring source, target;
    return toPlatformPath(source, from) && toPlatformPath(target, to) && MoveFileW(source.c_str(), target.c_str()) != 0;
}

bool deleteFile(const std::wstring& path)
{
    std::wstring native;
    return toPlatformPath(native, path) && DeleteFileW(native.c_str()) != 0;
}

bool copyFile(const std::wstring& destination, const std::wstring& source, bool failIfExists)
{
    std::wstring from, to;
    return toPlatformPath(from, source) && toPlatformPath(to, destination) &&
           CopyFileW(from.c_str(), to.c_str(), failIfExists ? TRUE : FALSE) != 0;
}

bool fileExists(const std::wstring& path) { return attributesOf(path) != INVALID_FILE_ATTRIBUTES; }

bool pathExists(const std::wstring& path) { return attributesOf(path) != INVALID_FILE_ATTRIBUTES; }

bool getFileInformation(const std::wstring& path, FileInformation& information)
{
    // Attribute access only, everything shared: the query must not fail on a
    // read-only file or lock out (or be locked out by) a program using it.
    // Backup semantics: a folder opens too.
    FileHandle file(openFile(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
    if (!file.isValid()) return false;
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!GetFileInformationByHandle(file.get(), &info)) return false;
    information.attributes = info.dwFileAttributes;
    information.creationTime = toUInt64(info.ftCreationTime);
    information.lastAccessTime = toUInt64(info.ftLastAccessTime);
    information.lastWriteTime = toUInt64(info.ftLastWriteTime);
    information.volumeSerialNumber = info.dwVolumeSerialNumber;
    information.size = (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    information.numberOfLinks = info.nNumberOfLinks;
    information.fileIndex = (uint64_t(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return true;
}

bool getFileLastWriteTime(DateTime& out, const std::wstring& path)
{
    FileInformation info;
    if (!getFileInformation(path, info)) return false;
    SYSTEMTIME utc = {}, local = {};
    FILETIME fileTime = toFileTime(info.lastWriteTime);
    if (!FileTimeToSystemTime(&fileTime, &utc)) return false;
    // The time zone's rules for that date, so summer time is applied as it was then.
    if (!SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) return false;
    systemTimeToDateTime(out, local);
    return true;
}

bool getFileSize(const std::wstring& path, uint32_t& high, uint32_t& low)
{
    if (!pathExists(path)) return false;
    FileInformation info;
    if (!getFileInformation(path, info)) return false;
    high = static_cast<uint32_t>(info.size >> 32);
    low = static_cast<uint32_t>(info.size & 0xFFFFFFFFu);
    return true;
}

void shellOpen(const std::wstring& path)
{
    if (hasEmbeddedNul(path)) return;
    ShellExecuteW(nullptr, nullptr, path.c_str(), nullptr, nullptr, SW_SHOWDEFAULT);
}

// ---- Folders -------------------------------------------------------------

bool createDirectory(const std::wstring& path, bool withParents)
{
    // The whole path is checked before any level is made.
    std::wstring native;
    if (!toPlatformPath(native, path)) return false;
    if (!withParents) {
        if (pathExists(path)) return true;
        return CreateDirectoryW(native.c_str(), nullptr) != 0;
    }
    std::vector<size_t> levels;
    listPathAndParents(levels, path);
    std::wstring level;
    for (size_t length : levels) {
        level.assign(path, 0, length);
        if (pathExists(level)) continue;
        // Another program may have made it meanwhile; that is as good.
        if (!toPlatformPath(native, level)) return false;
        if (!CreateDirectoryW(native.c_str(), nullptr) && !isFolder(level)) return false;
    }
    return true;
}

namespace {

// Calls `take` (prefix + name, find data) for every entry of the folder but
// ".", ".." and the other subfolders whose names start with "."; false when
// the folder cannot be listed or the enumeration ends with an error.
template <class Take>
bool forEachEntry(const std::wstring& folder, Take take)
{
    std::wstring prefix = folder;
    if (prefix.empty() || !isSeparator(prefix.back())) prefix += L'\\';
    std::wstring pattern;
    if (!toPlatformPath(pattern, prefix + L"*")) return false;
    WIN32_FIND_DATAW entry;
    FindHandle search(FindFirstFileW(pattern.c_str(), &entry));
    if (!search.isValid()) {
        // Only a folder that exists and has not even "." is truly empty; a
        // missing or unreadable folder must not pass for one.
        return GetLastError() == ERROR_FILE_NOT_FOUND && isFolder(folder);
    }
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && entry.cFileName[0] == L'.') continue;
        take(prefix + entry.cFileName, entry);
    } while (FindNextFileW(search.get(), &entry));
    return GetLastError() == ERROR_NO_MORE_FILES;
}

} // namespace

bool listFolderEntries(std::vector<ListedEntry>& entries, const std::wstring& folder)
{
    return forEachEntry(folder, [&](std::wstring path, const WIN32_FIND_DATAW& found) {
        ListedEntry entry;
        entry.path = std::move(path);
        entry.attributes = found.dwFileAttributes;
        entry.creationTime = toUInt64(found.ftCreationTime);
        entry.lastAccessTime = toUInt64(found.ftLastAccessTime);
        entry.lastWriteTime = toUInt64(found.ftLastWriteTime);
        entry.size = (uint64_t(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
        entries.push_back(std::move(entry));
    });
}

bool listDirectory(std::deque<std::wstring>& queue, std::vector<std::wstring>& files,
                   std::vector<std::wstring>& folders, const std::wstring& folder, bool recursive)
{
    return forEachEntry(folder, [&](std::wstring path, const WIN32_FIND_DATAW& found) {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            files.push_back(std::move(path));
            return;
        }
        if (recursive) queue.push_back(path);
        folders.push_back(std::move(path));
    });
}

bool listDirectoryTree(std::vector<std::wstring>& files, std::vector<std::wstring>& folders, const std::wstring& root,
                       bool recursive)
{
    std::deque<std::wstring> queue;
    queue.push_back(root);
    while (!queue.empty()) {
        std::wstring folder = queue.front();
        queue.pop_front();
        if (!listDirectory(queue, files, folders, folder, recursive)) return false;
    }
    return true;
}

} // namespace tz2
