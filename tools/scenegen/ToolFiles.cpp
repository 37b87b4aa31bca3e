/*
 * Reads files whole, writes them through a temporary file beside the target, and turns wide paths
 * into ASCII text and lower-case extensions.
 */
#include "ToolFiles.h"

#include <windows.h>

#include <cwctype>

namespace datatools {

// A successful read of 0 bytes marks the end of the file. After a failed read `out` may hold the
// part read so far.
bool readWholeFile(const std::wstring& path, std::string& out)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    out.clear();
    char buffer[65536];
    DWORD read = 0;
    bool good = true;
    while ((good = ReadFile(file, buffer, sizeof(buffer), &read, nullptr) != 0) && read > 0) out.append(buffer, read);
    CloseHandle(file);
    return good;
}

bool replaceFile(const std::wstring& path, const void* bytes, size_t size)
{
    const std::wstring temporary = path + L".tmp";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const char* at = static_cast<const char*>(bytes);
    bool good = true;
    while (good && size > 0) {
        DWORD written = 0;
        // WriteFile takes a 32-bit count, so larger buffers go out in pieces of at most 1 MiB.
        const DWORD chunk = size > 1u << 20 ? 1u << 20 : DWORD(size);
        good = WriteFile(file, at, chunk, &written, nullptr) && written == chunk;
        at += written;
        size -= written;
    }
    // The file is open without sharing, so it must be closed before it can be moved.
    good = CloseHandle(file) && good;
    if (good) good = MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    if (!good) DeleteFileW(temporary.c_str());
    return good;
}

std::string narrowPath(const std::wstring& path)
{
    std::string out;
    for (wchar_t c : path) out += c < 128 ? char(c) : '?';
    return out;
}

std::wstring lowerExtension(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"/\\");
    const size_t dot = path.find_last_of(L'.');
    // A dot before the last slash belongs to a folder: "a.b/c" has no extension.
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return std::wstring();
    std::wstring extension = path.substr(dot + 1);
    for (wchar_t& c : extension) c = wchar_t(std::towlower(c));
    return extension;
}

} // namespace datatools
