// One recorded file change as a value, and the two lists of them that the
// file operations fill between two layout snapshots.
//
// A record says what a replay does: give an item a new name in its folder,
// move it, send it to the recycle bin or bring it back from there. Records
// hold full paths in the platform's form (PathRules.h: "/" separators, as
// the platform resolves them, no device or stream) and names as given; they
// are made only through the makers below, which bring each path to that
// form and refuse one that has none, one with a "." or ".." part and any
// text holding a NUL, so every record in a list can be written and read
// back, and a replay acts on the very items a record names. Turning
// records into text is the layout codec's job alone (LayoutCodec.h).
//
// Plain values; main thread (like everything that pushes them).
#pragma once

#include <optional>
#include <string>
#include <vector>

// The stored operation codes.
enum class FileOperationCode : int {
    Rename = 0,  // the item at the source gets the target path (same folder)
    Move = 1,    // the item at the source moves to the target
    Restore = 2, // the recycle-bin item deleted from the target comes back there
    Delete = 3,  // the item at the source goes to the recycle bin
};

class FileOperationRecord {
public:
    // Each maker answers nothing for a path without the platform's form
    // (relative, a device, a stream, ...), one with a "." or ".." part, or a
    // NUL in any text.
    static std::optional<FileOperationRecord> makeRename(const std::wstring& source, const std::wstring& target,
                                                         const std::wstring& sourceName,
                                                         const std::wstring& targetName);
    static std::optional<FileOperationRecord> makeMove(const std::wstring& source, const std::wstring& target);
    static std::optional<FileOperationRecord> makeDelete(const std::wstring& path);
    static std::optional<FileOperationRecord> makeRestore(const std::wstring& path);

    FileOperationCode getCode() const { return m_Code; }
    // Where the item is before the change (empty for a restore) and after it
    // (empty for a delete).
    const std::wstring& getSource() const { return m_Source; }
    const std::wstring& getTarget() const { return m_Target; }
    // A rename's old and new display names; empty for the other codes.
    const std::wstring& getSourceName() const { return m_SourceName; }
    const std::wstring& getTargetName() const { return m_TargetName; }

    // The record that undoes this one: a rename or move the other way, a
    // delete for a restore and a restore for a delete.
    FileOperationRecord reversed() const;

    bool operator==(const FileOperationRecord& other) const;
    bool operator!=(const FileOperationRecord& other) const { return !(*this == other); }

private:
    FileOperationRecord(FileOperationCode code, std::wstring source, std::wstring target, std::wstring sourceName,
                        std::wstring targetName);

    FileOperationCode m_Code;
    std::wstring m_Source;
    std::wstring m_Target;
    std::wstring m_SourceName;
    std::wstring m_TargetName;
};

// The records pushed since the last snapshot: each file change adds the
// record that does it again to the forward list and the one that undoes it
// to the back list, both in push order (a replay of the back list runs it
// last first). A push that a maker refuses adds nothing to either list.
struct FileOperationLists {
    std::vector<FileOperationRecord> m_ForwardOps;
    std::vector<FileOperationRecord> m_BackOps;

    // The item at `source` (name `sourceName`) now is at `target` (name
    // `targetName`) in the same folder.
    bool pushRename(const std::wstring& source, const std::wstring& target, const std::wstring& sourceName,
                    const std::wstring& targetName);
    // The item at `source` now is at `target`.
    bool pushMove(const std::wstring& source, const std::wstring& target);
    // The item at `path` went to the recycle bin.
    bool pushDelete(const std::wstring& path);
    // The item at `path` is new: undo sends it to the recycle bin (back
    // "3|" + path), redo brings it back from there (forward "2|" + path).
    bool pushCreation(const std::wstring& path);

    bool isEmpty() const { return m_ForwardOps.empty() && m_BackOps.empty(); }
    void clear();
};
