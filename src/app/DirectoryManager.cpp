/*
 * Keeps two maps under the same names, one with the path as registered and one with a closing
 * slash. The subdirectory and special-folder forms build a full path and hand it to addDirectory,
 * which alone fills the maps. Lookups meet in lookUp, and copyPath reaches it through getPath. A
 * base has to be registered before the folders placed under it.
 */
#include "app/DirectoryManager.h"

#include "fund/io/file/File.h"

#include <cwchar>

namespace tz2 {

bool DirectoryManager::addDirectory(const std::string& name, const std::wstring& path)
{
    // Testing one map is enough, because both are filled together below.
    if (m_Paths.count(name)) return false;
    std::wstring forward = path;
    toForwardSlashes(forward);
    std::wstring withSlash = forward;
    // "C:/data" is stored as "C:/data" and "C:/data/"; an empty path becomes "/" in the second
    // map.
    if (withSlash.empty() || withSlash.back() != L'/') withSlash += L'/';
    m_Paths[name] = forward;
    m_PathsWithSlash[name] = withSlash;
    return true;
}

bool DirectoryManager::addSubdirectory(const std::string& name, const std::string& baseName,
                                       const std::wstring& relativePath)
{
    std::wstring base;
    if (!getPathWithSlash(base, baseName, true)) return false;
    return addDirectory(name, base + relativePath);
}

bool DirectoryManager::addSpecialFolder(const std::string& name, int specialFolder, const std::wstring& relativePath)
{
    std::wstring folder;
    if (!getSpecialFolder(folder, specialFolder, true)) return false;
    return addDirectory(name, folder + L"/" + relativePath);
}

bool DirectoryManager::lookUp(std::wstring& out, const std::map<std::string, std::wstring>& paths,
                              const std::string& name, bool create) const
{
    auto found = paths.find(name);
    if (found == paths.end()) return false;
    // The at() cannot throw, since a name found in either map is in m_Paths too.
    if (create) createDirectory(m_Paths.at(name), true);
    out = found->second;
    return true;
}

bool DirectoryManager::getPath(std::wstring& out, const std::string& name, bool create) const
{
    return lookUp(out, m_Paths, name, create);
}

bool DirectoryManager::getPathWithSlash(std::wstring& out, const std::string& name, bool create) const
{
    return lookUp(out, m_PathsWithSlash, name, create);
}

bool DirectoryManager::copyPath(wchar_t* buffer, size_t capacity, const std::string& name, bool create) const
{
    if (!buffer || capacity == 0) return false;
    // Emptied before the lookup, so a failure further down leaves a terminated text.
    buffer[0] = 0;
    std::wstring path;
    if (!getPath(path, name, create)) return false;
    // A path of 259 characters needs a capacity of 260.
    if (path.size() + 1 > capacity) return false;
    wmemcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}

DirectoryManager& getDirectoryManager()
{
    static DirectoryManager manager;
    return manager;
}

} // namespace tz2
