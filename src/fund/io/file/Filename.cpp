#include "fund/io/file/Filename.h"

#include "fund/io/file/File.h"

#include <algorithm>

namespace tz2 {
namespace {

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Position of the last separator of either kind, or npos.
size_t lastSeparator(const std::wstring& path) { return path.find_last_of(L"\\/"); }

// Start of the last path component (just after the last separator, or 0).
size_t lastComponentStart(const std::wstring& path)
{
    size_t sep = lastSeparator(path);
    return sep == std::wstring::npos ? 0 : sep + 1;
}

// True for the root of a network share ("//server/share") and for the
// device forms that look like one ("//?/C:", "//./pipe"): they have no parent
// that can be listed or created. Trailing separators are ignored by the caller.
bool isShareRoot(const std::wstring& path)
{
    if (path.size() < 3 || !isSeparator(path[0]) || !isSeparator(path[1]) || isSeparator(path[2])) return false;
    size_t serverEnd = path.find_first_of(L"\\/", 2);
    if (serverEnd == std::wstring::npos) return true; // "//server" alone
    return path.find_first_of(L"\\/", serverEnd + 1) == std::wstring::npos;
}

} // namespace

// ---- Filename ------------------------------------------------------------

Filename::Filename() = default;

Filename::Filename(const wchar_t* path) : m_FullPath(path ? path : L"")
{
    splitPath(m_Directory, m_Name, m_Extension, m_FullPath);
    toLowerInPlace(m_Extension);
}

Filename::Filename(const std::wstring& directory, const std::wstring& name, const std::wstring& extension)
    : m_Directory(directory), m_Name(name), m_Extension(extension)
{
    toLowerInPlace(m_Extension);
    compose();
}

bool Filename::operator==(const Filename& other) const { return m_FullPath == other.m_FullPath; }

void Filename::setDirectory(const std::wstring& directory, bool recompose)
{
    m_Directory = directory;
    if (recompose) compose();
}

void Filename::setName(const std::wstring& name, bool recompose)
{
    m_Name = name;
    if (recompose) compose();
}

void Filename::setExtension(const std::wstring& extension, bool recompose)
{
    m_Extension = extension;
    if (recompose) compose();
}

bool Filename::setFullPath(const std::wstring& path)
{
    // Parts of an earlier path must not survive into the new one.
    std::wstring directory, name, extension;
    bool all = splitPath(directory, name, extension, path);
    m_FullPath = path;
    m_Directory.swap(directory);
    m_Name.swap(name);
    m_Extension.swap(extension);
    return all;
}

void Filename::compose()
{
    m_FullPath = m_Directory;
    if (!m_FullPath.empty() && !isSeparator(m_FullPath.back())) m_FullPath += L'/';
    m_FullPath += m_Name;
    if (!m_Extension.empty()) m_FullPath += L'.' + m_Extension;
    toForwardSlashes();
}

void Filename::makeAbsolute()
{
    if (m_bRelative) {
        prependProgramFolder(m_Directory);
        m_bRelative = false;
    }
    compose();
}

void Filename::toForwardSlashes() { std::replace(m_FullPath.begin(), m_FullPath.end(), L'\\', L'/'); }

int Filename::getDiskSpace() const
{
    auto stringSize = [](const std::wstring& s) { return 4 + 2 * static_cast<int>(s.size()); };
    return stringSize(m_Name) + stringSize(m_Extension) + stringSize(m_Directory);
}

// ---- Path functions ------------------------------------------------------

void addTrailingBackslash(std::wstring& path)
{
    if (path.empty() || path.back() != L'\\') path += L'\\';
}

void addTrailingSlash(std::wstring& path)
{
    if (path.empty() || path.back() != L'/') path += L'/';
}

bool getExtension(std::wstring& out, const std::wstring& path)
{
    size_t start = lastComponentStart(path);
    size_t dot = path.rfind(L'.');
    if (dot == std::wstring::npos || dot < start || dot + 1 == path.size()) return false;
    out = path.substr(dot + 1);
    return true;
}

bool getFileTitle(std::wstring& out, const std::wstring& path)
{
    if (path.empty()) return false;
    size_t sep = lastSeparator(path);
    if (sep == std::wstring::npos) {
        out = path.substr(0, path.rfind(L'.'));
        return false;
    }
    if (sep + 1 == path.size()) return false;
    std::wstring component = path.substr(sep + 1);
    size_t dot = component.rfind(L'.');
    if (dot == std::wstring::npos) {
        out = component;
        return false;
    }
    out = component.substr(0, dot);
    return true;
}

bool getDirectoryPart(std::wstring& out, const std::wstring& path)
{
    size_t sep = lastSeparator(path);
    if (sep == std::wstring::npos) return false;
    out = path.substr(0, sep);
    return true;
}

bool getParentDirectory(std::wstring& out, const std::wstring& path)
{
    size_t end = path.size();
    while (end > 0 && isSeparator(path[end - 1])) --end;
    std::wstring trimmed = path.substr(0, end);
    if (trimmed.empty() || isShareRoot(trimmed)) return false;
    size_t sep = lastSeparator(trimmed);
    if (sep == std::wstring::npos) return false;
    // Several separators in a row count as one.
    size_t cut = sep;
    while (cut > 0 && isSeparator(trimmed[cut - 1])) --cut;
    if (cut == 0) return false; // "/x": the root has no name of its own to return
    out = trimmed.substr(0, cut);
    return true;
}

bool splitPath(std::wstring& directory, std::wstring& name, std::wstring& extension, const std::wstring& path)
{
    bool hasExtension = getExtension(extension, path);
    bool hasName = getFileTitle(name, path);
    bool hasDirectory = getDirectoryPart(directory, path);
    return hasExtension && hasName && hasDirectory;
}

void listPathAndParents(std::vector<size_t>& out, const std::wstring& path)
{
    // getParentDirectory applied again and again, on lengths instead of
    // copies: each parent is a prefix of the path, and the walk only moves
    // left, so the whole list costs one pass over the path.
    out.clear();
    out.push_back(path.size());
    // A prefix of the form "//server/share" is a share root (no parent) as
    // long as it ends before the separator after the share's name.
    const bool shareForm = path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]) && !isSeparator(path[2]);
    size_t shareEnd = path.size();
    if (shareForm) {
        const size_t serverEnd = path.find_first_of(L"\\/", 2);
        const size_t shareSeparator =
            serverEnd == std::wstring::npos ? serverEnd : path.find_first_of(L"\\/", serverEnd + 1);
        if (shareSeparator != std::wstring::npos) shareEnd = shareSeparator;
    }
    size_t end = path.size();
    while (true) {
        while (end > 0 && isSeparator(path[end - 1])) --end;
        if (end == 0 || (shareForm && end >= 3 && end <= shareEnd)) break;
        size_t separator = end;
        while (separator > 0 && !isSeparator(path[separator - 1])) --separator;
        if (separator == 0) break;
        // Several separators in a row count as one; "/x" has no parent.
        size_t cut = separator - 1;
        while (cut > 0 && isSeparator(path[cut - 1])) --cut;
        if (cut == 0) break;
        out.push_back(cut);
        end = cut;
    }
    std::reverse(out.begin(), out.end());
}

} // namespace tz2
