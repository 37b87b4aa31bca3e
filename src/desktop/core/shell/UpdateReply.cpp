// The update request's bytes, the reading of the server's reply and the checks on the page it names.
#include "desktop/core/shell/UpdateReply.h"

#include <cwctype>
#include <vector>

namespace {

// Zero characters separate words just as white space does, and runs of separators give no empty
// words, so the positions counted in readUpdateReply hold however the reply is spaced.
std::vector<std::wstring> splitWords(const std::wstring& text)
{
    std::vector<std::wstring> words;
    std::wstring word;
    for (wchar_t c : text) {
        if (std::iswspace(c) || c == L'\0') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no separator behind it, so the loop has not stored it yet.
    if (!word.empty()) words.push_back(word);
    return words;
}

// A decimal number of at most nine digits, nothing else.
bool readPlainNumber(const std::wstring& word, int& out)
{
    // Nine digits give at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow.
    if (word.empty() || word.size() > 9) return false;
    int value = 0;
    for (wchar_t c : word) {
        if (c < L'0' || c > L'9') return false;
        value = value * 10 + int(c - L'0');
    }
    // Written only on success: a word such as "12a" leaves the caller's value as it was.
    out = value;
    return true;
}

// Only the text is lowered, so `prefix` must be given in lower case.
bool startsWithNoCase(const std::wstring& text, const wchar_t* prefix)
{
    for (size_t i = 0; prefix[i]; ++i)
        if (i >= text.size() || std::towlower(text[i]) != prefix[i]) return false;
    return true;
}

bool isPathCharacter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'.' || c == L'_' ||
           c == L'-';
}

} // namespace

std::string buildUpdateRequest(const std::string& host)
{
    return "GET /versiondemo.html HTTP/1.1\nHost: " + host + "\n\n";
}

bool isPlainRelativePath(const std::wstring& path)
{
    if (path.empty()) return false;
    size_t begin = 0;
    // With `<=` a trailing "/" still yields one last, empty segment: "a/b.html" passes, while
    // "a/", "/a" and "a//b" are refused.
    while (begin <= path.size()) {
        size_t end = path.find(L'/', begin);
        if (end == std::wstring::npos) end = path.size();
        const std::wstring segment = path.substr(begin, end - begin);
        if (segment.empty() || segment == L"." || segment == L"..") return false;
        for (wchar_t c : segment)
            if (!isPathCharacter(c)) return false;
        begin = end + 1;
    }
    return true;
}

bool isWebBaseAddress(const std::wstring& base)
{
    size_t hostStart = 0;
    if (startsWithNoCase(base, L"http://"))
        hostStart = 7;
    else if (startsWithNoCase(base, L"https://"))
        hostStart = 8;
    else
        return false;
    if (base.size() <= hostStart + 1 || base.back() != L'/' || base[hostStart] == L'/') return false;
    for (wchar_t c : base)
        if (c <= L' ' || c == 0x7F || c == L'"' || c == L'<' || c == L'>' || c == L'\\') return false;
    return true;
}

UpdateOffer readUpdateReply(const std::wstring& reply, int ourMajor, const std::wstring& downloadBase)
{
    UpdateOffer offer;
    const std::vector<std::wstring> words = splitWords(reply);
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] != L"Version:") continue;
        // Only the first "Version:" counts, whatever follows it.
        if (i + 1 >= words.size() || !readPlainNumber(words[i + 1], offer.version)) return offer;
        // In "Version: 5 x new.html" the number is one word after the match and the page three;
        // the word between is skipped. A reply that ends early returns the version with `ask`
        // still false.
        if (i + 3 >= words.size()) return offer;
        const std::wstring& page = words[i + 3];
        // An equal version is no offer: with `ourMajor` 5, the number must be 6 or more.
        if (offer.version > ourMajor && isWebBaseAddress(downloadBase) && isPlainRelativePath(page)) {
            offer.ask = true;
            offer.pageUrl = downloadBase + page;
        }
        return offer;
    }
    return offer;
}
