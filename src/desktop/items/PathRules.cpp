// Rules for the paths and names of desktop items.
#include "desktop/items/PathRules.h"

#include <windows.h>

#include <cwchar>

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

bool isValidItemName(const std::wstring& name)
{
    if (name.empty() || name == L"." || name == L"..") return false;
    for (wchar_t c : name)
        if (c < 0x20 || std::wcschr(L"\\/:*?\"<>|", c)) return false;
    return name.back() != L'.' && name.back() != L' ';
}
