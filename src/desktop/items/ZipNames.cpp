// ZIP entry names: their code page and the rules for unpacking them.
#include "desktop/items/ZipNames.h"

#include "desktop/items/PathRules.h"

#include <windows.h>

#include <climits>

namespace {

// Converts entry names between stored bytes and text, and decides which names may become paths
// below an unpack folder. Decoding picks the code page from the entry's flags, encoding yields
// UTF-8, and the target check works on decoded text, part by part. Nothing is kept between calls.
bool isSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

wchar_t upper(wchar_t c) { return (c >= L'a' && c <= L'z') ? wchar_t(c - L'a' + L'A') : c; }

bool equalsUpper(const std::wstring& text, const wchar_t* upperCase)
{
    size_t i = 0;
    for (; upperCase[i]; ++i)
        if (i >= text.size() || upper(text[i]) != upperCase[i]) return false;
    return i == text.size();
}

} // namespace

bool decodeZipEntryName(const std::string& bytes, unsigned long flags, std::wstring& name)
{
    name.clear();
    // MultiByteToWideChar fails on a length of 0, so an empty name is answered here;
    // zipEntryTarget refuses it later.
    if (bytes.empty()) return true;
    if (bytes.size() > INT_MAX) return false;
    const UINT codePage = (flags & kZipUtf8NameFlag) ? CP_UTF8 : CP_OEMCP;
    const int length = static_cast<int>(bytes.size());
    const int wide = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    if (wide <= 0) return false;
    name.resize(static_cast<size_t>(wide));
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), length, name.data(), wide);
    return true;
}

bool encodeZipEntryName(const std::wstring& name, std::string& bytes)
{
    bytes.clear();
    // Each UTF-16 unit takes at least one UTF-8 byte, so a longer name cannot fit; this also keeps
    // the cast to int in range.
    if (name.empty() || name.find(L'\0') != std::wstring::npos || name.size() > kMaxZipNameBytes) return false;
    const int length = static_cast<int>(name.size());
    const int size =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, name.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0 || static_cast<size_t>(size) > kMaxZipNameBytes) return false;
    bytes.resize(static_cast<size_t>(size));
    WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, name.data(), length, bytes.data(), size, nullptr, nullptr);
    return true;
}

bool zipEntryTarget(const std::wstring& name, std::wstring& relativePath, bool& isFolder)
{
    relativePath.clear();
    isFolder = !name.empty() && isSeparator(name.back());
    // Only one separator comes off: "a/b/" gives "a/b", but "a//" leaves "a/", whose last part is
    // empty.
    const std::wstring path = isFolder ? name.substr(0, name.size() - 1) : name;
    if (path.empty() || path.find(L':') != std::wstring::npos) return false;
    std::wstring result;
    size_t start = 0;
    while (true) {
        size_t end = start;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        const std::wstring part = path.substr(start, end - start);
        if (!isValidItemName(part) || isDeviceName(part)) return false;
        if (!result.empty()) result += L'\\';
        result += part;
        if (end == path.size()) break;
        start = end + 1;
    }
    // Set only when every part has passed; a refused name leaves it empty.
    relativePath = std::move(result);
    return true;
}

bool isZipArchivePath(const std::wstring& path)
{
    const size_t dot = path.find_last_of(L"./\\");
    // The last dot must follow the last separator and a character of the name: "C:\x.zip" passes,
    // "C:\.zip" and "a.zip\b" do not.
    if (dot == std::wstring::npos || dot == 0 || path[dot] != L'.' || isSeparator(path[dot - 1])) return false;
    return equalsUpper(path.substr(dot + 1), L"ZIP");
}
