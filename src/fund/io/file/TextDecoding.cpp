/*
 * Turns raw file bytes into wide text, choosing between UTF-16 and one character per byte by the
 * byte-order mark alone, and edits such text in place.
 */
#include "fund/io/file/TextDecoding.h"

#include "fund/io/file/File.h"

#include <algorithm>
#include <cwctype>
#include <vector>

namespace tz2 {

bool hasUtf16Bom(const void* bytes, size_t length)
{
    if (!bytes || length < 2) return false;
    const unsigned char* b = static_cast<const unsigned char*>(bytes);
    return b[0] == 0xFF && b[1] == 0xFE;
}

std::wstring toWideText(const void* bytes, size_t length)
{
    std::wstring out;
    if (!bytes) return out;
    const unsigned char* b = static_cast<const unsigned char*>(bytes);
    if (hasUtf16Bom(bytes, length)) {
        // Whole units only, so an odd last byte is dropped: 7 bytes give (7 - 2) / 2 = 2 units,
        // from bytes 2 to 5.
        size_t units = (length - 2) / 2;
        out.reserve(units);
        for (size_t i = 0; i < units; ++i) {
            wchar_t unit = static_cast<wchar_t>(b[2 + 2 * i] | (b[3 + 2 * i] << 8));
            if (unit == 0) break;
            out.push_back(unit);
        }
        return out;
    }
    out.reserve(length);
    for (size_t i = 0; i < length && b[i] != 0; ++i) out.push_back(static_cast<wchar_t>(b[i]));
    return out;
}

bool readTextFile(const std::wstring& path, std::wstring& text)
{
    std::vector<char> bytes;
    size_t size = 0;
    if (!readWholeFile(path, bytes, size)) return false;
    std::wstring decoded = toWideText(bytes.data(), size);
    // A file of nothing but the mark, or one that starts with a 0 byte, also ends here, before the
    // caller's text is touched.
    if (decoded.empty()) return false;
    text = std::move(decoded);
    return true;
}

void toForwardSlashes(std::wstring& text) { std::replace(text.begin(), text.end(), L'\\', L'/'); }

void toLowerInPlace(std::wstring& text)
{
    for (auto& c : text) c = static_cast<wchar_t>(std::towlower(c));
}

} // namespace tz2
