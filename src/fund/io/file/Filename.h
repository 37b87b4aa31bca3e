// File names and the path functions they are built on.
//
// `tz2::Filename` keeps a full path together with its folder, name and
// extension. The free functions split path texts: they accept both
// separators, also mixed in one path, and look at the last path component
// only, so a dot in a folder name ("C:/Users/john.doe/AppData") never gives
// an extension or makes a folder look like a file. Texts the engine composes
// use "/".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tz2 {

class Filename {
public:
    // All parts empty, relative set.
    Filename();
    // The full path is the text unchanged; the parts are split from it with
    // splitPath and the extension is lower-cased.
    explicit Filename(const wchar_t* path);
    // Stores the parts (the extension lower-cased) and composes the full path.
    Filename(const std::wstring& directory, const std::wstring& name, const std::wstring& extension);

    // Equal when the full paths are equal character for character.
    bool operator==(const Filename& other) const;
    bool operator!=(const Filename& other) const { return !(*this == other); }

    const std::wstring& getDirectory() const { return m_Directory; }
    const std::wstring& getName() const { return m_Name; }
    const std::wstring& getExtension() const { return m_Extension; }
    const std::wstring& getFullPath() const { return m_FullPath; }

    // Replace one part as given (no lower-casing); compose again when asked.
    void setDirectory(const std::wstring& directory, bool recompose);
    void setName(const std::wstring& name, bool recompose);
    void setExtension(const std::wstring& extension, bool recompose);

    // The full path becomes the text, split into the parts with splitPath (the
    // extension's case as in the text); a part the text lacks becomes empty.
    // Answers whether all three parts were found.
    bool setFullPath(const std::wstring& path);

    // full path := directory + "/" (unless it is empty or ends with a
    // separator) + name + "." + extension (only with an extension), then every
    // backslash becomes "/".
    void compose();

    // When relative, the directory is prefixed with the program folder once and
    // the flag cleared, so a second call changes nothing; composes in every case.
    void makeAbsolute();

    bool isRelative() const { return m_bRelative; }
    void setRelative(bool relative) { m_bRelative = relative; }

    // Every backslash of the full path becomes "/"; the parts are unchanged.
    void toForwardSlashes();

    // Bytes of the stored form: name, extension and directory as three wide
    // strings of 4 + 2 x length bytes each.
    int getDiskSpace() const;

private:
    std::wstring m_Directory;
    std::wstring m_Name;
    std::wstring m_Extension;
    std::wstring m_FullPath;
    bool m_bRelative = true;
};

// Append the separator unless the text ends with that separator already; an
// empty text becomes the single separator.
void addTrailingBackslash(std::wstring& path);
void addTrailingSlash(std::wstring& path);

// The text after the last dot of the last path component; false (out
// unchanged) when that component has no dot or ends with it.
bool getExtension(std::wstring& out, const std::wstring& path);

// The last path component without its extension. An empty path or one ending
// with a separator: false, out unchanged. A path without any separator: out is
// the path cut at its last dot, false. Otherwise the component: true when it
// had a dot (and was cut there), false when it had none (and is given whole).
bool getFileTitle(std::wstring& out, const std::wstring& path);

// The text before the last separator (either kind); false (out unchanged) for
// an empty path or one without a separator.
bool getDirectoryPart(std::wstring& out, const std::wstring& path);

// The folder that holds the last path component; trailing separators are
// ignored, dots play no part. False (out unchanged) when there is no parent:
// no separator before the last component, a root ("/x" has none), or a
// network share root ("//server/share" or "\\?\C:").
bool getParentDirectory(std::wstring& out, const std::wstring& path);

// getExtension, getFileTitle and getDirectoryPart of the path, all three run;
// true only when all three succeed.
bool splitPath(std::wstring& directory, std::wstring& name, std::wstring& extension, const std::wstring& path);

// The path and each of its parents (as getParentDirectory gives them, one
// after the other), top-most first, the path itself last. Every one is a
// prefix of the path, so each is given by its length: level i is
// path.substr(0, out[i]). Time and memory grow with the path's length only.
void listPathAndParents(std::vector<size_t>& out, const std::wstring& path);

} // namespace tz2
