// Rules for the paths and names of desktop items.
#include "desktop/items/PathRules.h"

#include <windows.h>

#include <cwchar>
#include <vector>

namespace {

bool isSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

// "\" to "/", trailing separators dropped (a drive root keeps its one).
std::wstring normalised(const std::wstring& path)
{
    std::wstring result = path;
    for (wchar_t& c : result)
        if (c == L'\\') c = L'/';
    while (result.size() > 1 && result.back() == L'/' && !(result.size() == 3 && result[1] == L':')) result.pop_back();
    return result;
}

bool equalFolded(const wchar_t* a, size_t aLength, const wchar_t* b, size_t bLength)
{
    if (aLength != bLength) return false;
    if (aLength == 0) return true;
    return CompareStringOrdinal(a, int(aLength), b, int(bLength), TRUE) == CSTR_EQUAL;
}

bool equalsFolded(const std::wstring& text, const wchar_t* other)
{
    return equalFolded(text.data(), text.size(), other, std::wcslen(other));
}

// GetFullPathNameW's answer, empty when it gives none.
std::wstring fullPathName(const std::wstring& path)
{
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    for (int attempt = 0; size > 0 && attempt < 2; ++attempt) {
        std::vector<wchar_t> buffer(size);
        const DWORD written = GetFullPathNameW(path.c_str(), size, buffer.data(), nullptr);
        if (written > 0 && written < size) return std::wstring(buffer.data(), written);
        size = written;
    }
    return std::wstring();
}

// One part of a resolved path that names an item as it stands: the
// resolving would change nothing of it, and it is no device or stream.
bool isPlainPart(const std::wstring& part)
{
    if (part.empty() || part.back() == L'.' || part.back() == L' ') return false;
    for (wchar_t c : part)
        if (c < 0x20 || std::wcschr(L"\\/:*?\"<>|", c)) return false;
    return !isDeviceName(part);
}

// The parts after the root ("C:\\" or "\\\\server\\share\\") of a
// resolved path, each plain; false otherwise.
bool hasPlainParts(const std::wstring& path, size_t rootLength)
{
    size_t start = rootLength;
    while (start < path.size()) {
        size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos) end = path.size();
        if (!isPlainPart(path.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

// The length of the root of a resolved path without a trailing separator:
// 3 for "C:\\", for a share "\\\\server\\share" and the separator after it
// (the whole path for the share itself); 0 for none (a device or "\\?\"
// path among them).
size_t rootLengthOf(const std::wstring& path)
{
    if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') {
        const wchar_t drive = path[0];
        return (drive >= L'A' && drive <= L'Z') || (drive >= L'a' && drive <= L'z') ? 3 : 0;
    }
    if (path.size() < 5 || path[0] != L'\\' || path[1] != L'\\') return 0;
    const size_t server = path.find(L'\\', 2);
    if (server == std::wstring::npos || server == 2) return 0;
    if (!isPlainPart(path.substr(2, server - 2))) return 0;
    const size_t share = path.find(L'\\', server + 1);
    if (share == server + 1) return 0;
    if (!isPlainPart(path.substr(server + 1, (share == std::wstring::npos ? path.size() : share) - server - 1)))
        return 0;
    return share == std::wstring::npos ? path.size() : share + 1;
}

} // namespace

bool isAbsolutePath(const std::wstring& path)
{
    if (path.size() >= 3 && path[1] == L':' && isSeparator(path[2])) {
        const wchar_t drive = path[0];
        return (drive >= L'A' && drive <= L'Z') || (drive >= L'a' && drive <= L'z');
    }
    return path.size() > 2 && isSeparator(path[0]) && isSeparator(path[1]);
}

bool hasDotComponent(const std::wstring& path)
{
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        const size_t length = end - start;
        if ((length == 1 && path[start] == L'.') || (length == 2 && path[start] == L'.' && path[start + 1] == L'.'))
            return true;
        start = end + 1;
    }
    return false;
}

bool isSamePath(const std::wstring& a, const std::wstring& b)
{
    const std::wstring na = normalised(a);
    const std::wstring nb = normalised(b);
    return equalFolded(na.data(), na.size(), nb.data(), nb.size());
}

std::wstring pathKey(const std::wstring& path)
{
    std::wstring key = normalised(path);
    if (!key.empty()) CharUpperBuffW(&key[0], DWORD(key.size()));
    return key;
}

bool isPathInside(const std::wstring& path, const std::wstring& folder)
{
    std::wstring base = normalised(folder);
    if (base.empty()) return false;
    if (base.back() != L'/') base += L'/';
    const std::wstring inner = normalised(path);
    return inner.size() > base.size() && equalFolded(inner.data(), base.size(), base.data(), base.size());
}

std::wstring parentPart(const std::wstring& path)
{
    const size_t at = path.find_last_of(L"/\\");
    return at == std::wstring::npos ? std::wstring() : path.substr(0, at);
}

std::wstring lastComponent(const std::wstring& path)
{
    const size_t at = path.find_last_of(L"/\\");
    return at == std::wstring::npos ? path : path.substr(at + 1);
}

bool toPlatformPath(const std::wstring& path, std::wstring& platform)
{
    if (!isAbsolutePath(path) || path.find(L'\0') != std::wstring::npos) return false;
    // "\\?\" and "\\.\" paths skip the resolving, and a device is no item.
    if (path.size() > 3 && isSeparator(path[0]) && (path[2] == L'?' || path[2] == L'.') && isSeparator(path[3]))
        return false;
    std::wstring resolved = fullPathName(path);
    // No trailing separator but a drive root's.
    while (resolved.size() > 3 && resolved.back() == L'\\') resolved.pop_back();
    const size_t root = rootLengthOf(resolved);
    if (root == 0 || !hasPlainParts(resolved, root)) return false;
    // The platform reads the answer as itself: a second resolving changes
    // nothing.
    if (fullPathName(resolved) != resolved) return false;
    for (wchar_t& c : resolved)
        if (c == L'\\') c = L'/';
    platform = std::move(resolved);
    return true;
}

std::wstring spelledOnDisk(const std::wstring& platformPath)
{
    if (platformPath.empty() || isVolumeRoot(platformPath) || platformPath.find_first_of(L"*?") != std::wstring::npos)
        return platformPath;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(platformPath.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return platformPath;
    FindClose(search);
    const size_t at = platformPath.find_last_of(L"/\\");
    const std::wstring name = found.cFileName;
    if (at == std::wstring::npos || name.empty() || name == L"." || name == L"..") return platformPath;
    return platformPath.substr(0, at + 1) + name;
}

bool findEntryExactly(const std::wstring& path, std::wstring& spelled, bool& isFolder)
{
    const std::wstring name = lastComponent(path);
    if (name.empty() || name == L"." || name == L"..") return false;
    for (wchar_t c : name)
        if (c < 0x20 || std::wcschr(L"\\/:*?\"<>|", c)) return false;
    std::wstring parent = parentPart(path);
    if (parent.size() == 2 && parent[1] == L':') parent += L'/';
    std::wstring folder;
    if (!toPlatformPath(parent, folder)) return false;
    for (wchar_t& c : folder)
        if (c == L'/') c = L'\\';
    if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    // The "\\?\" form hands the name to the file system as it stands.
    const std::wstring exact =
        (folder.compare(0, 2, L"\\\\") == 0 ? L"\\\\?\\UNC\\" + folder.substr(2) : L"\\\\?\\" + folder) + L"\\" + name;
    // Some file systems still match "a." to "a": only an entry of the very
    // name (its long or its short one, in any case) counts.
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(exact.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    bool match = false;
    do {
        match = equalsFolded(name, found.cFileName) || equalsFolded(name, found.cAlternateFileName);
    } while (!match && FindNextFileW(search, &found));
    FindClose(search);
    if (!match) return false;
    spelled = found.cFileName;
    isFolder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return !spelled.empty();
}

bool isVolumeRoot(const std::wstring& path)
{
    const std::wstring normal = normalised(path);
    if (normal.size() == 3 && normal[1] == L':' && normal[2] == L'/') return true;
    if (normal.size() < 5 || normal[0] != L'/' || normal[1] != L'/') return false;
    const size_t server = normal.find(L'/', 2);
    return server != std::wstring::npos && server > 2 && server + 1 < normal.size() &&
           normal.find(L'/', server + 1) == std::wstring::npos;
}

bool isDeviceName(const std::wstring& part)
{
    // The name before the first dot, trailing blanks dropped, as Windows
    // reads a device name.
    std::wstring base = part.substr(0, part.find(L'.'));
    while (!base.empty() && base.back() == L' ') base.pop_back();
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"})
        if (equalsFolded(base, device)) return true;
    if (base.size() != 4) return false;
    const std::wstring stem = base.substr(0, 3);
    if (!equalsFolded(stem, L"COM") && !equalsFolded(stem, L"LPT")) return false;
    const wchar_t digit = base[3];
    return (digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3';
}

bool isValidItemName(const std::wstring& name)
{
    if (name.empty() || name == L"." || name == L"..") return false;
    for (wchar_t c : name)
        if (c < 0x20 || std::wcschr(L"\\/:*?\"<>|", c)) return false;
    return name.back() != L'.' && name.back() != L' ';
}
