// The seam through which the desktop changes the user's files: the replay of
// undo and redo records now, every shell file operation of the desktop as
// it comes (create, copy, delete to the recycle bin, restore, shell moves).
// A test puts a recording version in its place.
//
// Each operation acts on one item and answers whether it happened; none
// logs, asks or shows anything. Paths are full paths with either
// separator. Main thread.
#pragma once

#include <string>

class FileOperations {
public:
    virtual ~FileOperations() = default;

    // Moves the file or folder at `source` to the path `target` (in another
    // folder, or under another name); false when it did not move, for
    // instance because `target` exists.
    virtual bool moveItem(const std::wstring& source, const std::wstring& target) = 0;
    // Gives the file or folder at `source` the path `target` in its folder.
    virtual bool renameItem(const std::wstring& source, const std::wstring& target) = 0;

    // The recycle bin. Until an implementation has one, it says so here and
    // both operations fail; a replay that needs them is refused before it
    // starts.
    virtual bool hasRecycleBin() const { return false; }
    // Sends the item at `path` to the recycle bin.
    virtual bool deleteToRecycleBin(const std::wstring& path) { return false; }
    // Brings the recycle-bin item deleted from `path` back there.
    virtual bool restoreFromRecycleBin(const std::wstring& path) { return false; }
};

// The file system itself, through the engine's file helpers (MoveFileW).
class DiskFileOperations : public FileOperations {
public:
    bool moveItem(const std::wstring& source, const std::wstring& target) override;
    bool renameItem(const std::wstring& source, const std::wstring& target) override;
};
