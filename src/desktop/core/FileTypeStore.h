// The add menu's file types as configaddfiles.ini holds them: the one place
// that reads, adds and removes them.
//
// The per-user copy lies in the named folder "configappdata", the installed
// default in "configdata". Loading reads the per-user copy; when it cannot
// be read, the installed one is read and saved at once as the per-user copy,
// which is then the one read from there on. Every change saves the whole
// file (`Ini::save` writes it whole or not at all).
//
// A type is a pair "file" N (its name) and "fileext" N (its extension
// without the dot) of group "addfiles" (FileTemplates.h); the menu lists the
// pairs N = 0 to 49 in index order, gaps skipped. Each listed type keeps its
// N, so that removing a row removes that row's own pair. Main thread only.
#pragma once

#include "fund/io/file/ini/Ini.h"

#include <memory>
#include <string>
#include <vector>

// One listed file type.
struct FileType {
    int index = -1; // the N of its pair
    std::wstring name;
    std::wstring extension;
};

class FileTypeStore {
public:
    static const wchar_t* const FileName; // "configaddfiles.ini"

    // The per-user copy, or the installed one copied to the per-user folder
    // (made with its parents). False, holding nothing, when a named folder
    // is not registered or neither file can be read.
    bool load();
    // The pairs 0 to 49 that have both keys, by index. A pair whose
    // extension could not be a file name's extension (FileTemplates.h) is
    // left out and logged: a new file is named with it.
    std::vector<FileType> list() const;
    // The pair at the lowest free index below 50 (`addFileTemplate`), then
    // the file saved. False, and nothing written, for a refused pair, when
    // every index is taken or when nothing is loaded.
    bool add(const std::wstring& name, const std::wstring& extension);
    // Removes pair `type.index` when it still holds that name and extension
    // (the file may have changed since the menu listed it), then saves.
    // False, and nothing written, when it does not.
    bool remove(const FileType& type);

private:
    bool saveUserCopy() const;

    std::unique_ptr<tz2::Ini> m_pFile; // null until loaded
};
