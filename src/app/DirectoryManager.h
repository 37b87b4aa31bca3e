// The one registry of named folders ("data", "lang", "configappdata", ...).
// Code never builds the program's folder paths itself: it asks for a folder
// by name and gets its absolute path, optionally creating it on the way.
//
// Names are narrow and compared exactly (case matters); paths use "/" (a
// registered path has its backslashes turned into "/"). A name is registered
// once: the first registration stays. Registration happens on the main thread
// during start-up; lookups afterwards only read.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace tz2 {

class DirectoryManager {
public:
    // name -> path, and name -> path with one "/" appended unless it ends in
    // one; false (nothing changes) for a name registered already.
    bool addDirectory(const std::string& name, const std::wstring& path);

    // name -> base path + "/" + relative path. The base is looked up with
    // creation, so the base folder exists afterwards (the new one is not
    // created). False when the base is not registered.
    bool addSubdirectory(const std::string& name, const std::string& baseName, const std::wstring& relativePath);

    // name -> special folder (File.h, created when missing) + "/" + relative
    // path. False for an index outside the table and when the folder cannot
    // be found.
    bool addSpecialFolder(const std::string& name, int specialFolder, const std::wstring& relativePath);

    // The registered path, without a trailing "/" unless it was registered
    // with one. With `create`, the folder and every missing parent are created
    // first; a failed creation does not change the answer (the following file
    // operation fails instead). Without it the disk is never touched. False
    // for a name that is not registered.
    bool getPath(std::wstring& out, const std::string& name, bool create) const;
    // The same, always ending in exactly one "/".
    bool getPathWithSlash(std::wstring& out, const std::string& name, bool create) const;
    // getPath into a caller buffer of `capacity` wide characters. False, with
    // an empty text in the buffer, when the path and its terminating 0 do not
    // fit.
    bool copyPath(wchar_t* buffer, size_t capacity, const std::string& name, bool create) const;

    bool isInitialized() const { return m_bInitialized; }
    void setInitialized(bool initialized) { m_bInitialized = initialized; }

private:
    bool lookUp(std::wstring& out, const std::map<std::string, std::wstring>& paths, const std::string& name,
                bool create) const;

    std::map<std::string, std::wstring> m_Paths;
    std::map<std::string, std::wstring> m_PathsWithSlash;
    bool m_bInitialized = false;
};

// The program's one directory manager, made on first use.
DirectoryManager& getDirectoryManager();

} // namespace tz2
