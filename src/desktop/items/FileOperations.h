// The seam through which the desktop changes the user's files: the replay of
// undo and redo records and every shell file operation of the desktop (new
// items, the recycle bin, shell moves and copies into a folder, opening).
// A test puts a recording version in its place.
//
// Each operation acts on one item (or, where it says so, a list of them)
// and answers what happened, checked on disk afterwards; none logs or
// shows anything of its own (only the shell's own questions, where the
// operation says so). Paths are full paths with either separator; every
// path handed to the shell is refused when it is MAX_PATH characters or
// longer (ShellPaths.h), never cut. Main thread; the shell's calls need COM
// initialised on it.
#pragma once

#include "desktop/base/ShellLink.h"
#include "desktop/items/ShellPaths.h"

#include <optional>
#include <string>
#include <vector>

// What an operation on one item came to.
enum class FileOutcome {
    Done,           // it happened, and the check on disk afterwards agrees
    PathTooLong,    // a path of MAX_PATH characters or more: nothing was done
    BadPath,        // an empty or relative path, or one holding a NUL: nothing was done
    Taken,          // something (file or folder) already is at the target: nothing was done
    Missing,        // nothing is at the source, or the bin holds no item from the path
    Kept,           // the shell's question was answered no or the shell aborted: the item stays
    DeletedForGood, // a delete the recycle bin could not take, allowed in the shell's question
    NotAFolder,     // the target of a move into a folder is no folder it may go into
    Failed,         // the shell or the file system refused, or the item is not where it should be
};

// The outcome of a path that toShellPath refuses (Done for None).
FileOutcome outcomeOfShellPath(ShellPathFault fault);

// What stands at a path, as a replay looks before it acts.
enum class ItemState {
    Unknown, // the seam cannot tell: a step there is tried
    Nothing,
    File,
    Folder,
};

class FileOperations {
public:
    virtual ~FileOperations() = default;

    // ---- Disk moves of the replay --------------------------------------
    // Moves the file or folder at `source` to the path `target` (in another
    // folder, or under another name); false when it did not move, for
    // instance because `target` exists.
    virtual bool moveItem(const std::wstring& source, const std::wstring& target) = 0;
    // Gives the file or folder at `source` the path `target` in its folder.
    virtual bool renameItem(const std::wstring& source, const std::wstring& target) = 0;

    // What stands at `path`; Unknown unless the seam looks at a disk.
    virtual ItemState itemAt(const std::wstring& path) const { return ItemState::Unknown; }

    // ---- New items, only where nothing is -------------------------------
    // Each is Taken when anything is at `path` already (it is neither
    // adopted nor emptied) and leaves nothing behind when it fails.
    virtual FileOutcome createFolder(const std::wstring& path) = 0;
    // A file holding the UTF-16LE byte-order mark FF FE alone.
    virtual FileOutcome createTextFile(const std::wstring& path) = 0;
    // A valid empty ZIP archive.
    virtual FileOutcome createEmptyArchive(const std::wstring& path) = 0;
    // A shell shortcut to `target` (absolute; "/" is given to the link as
    // "\"), with an empty description.
    virtual FileOutcome createShortcut(const std::wstring& path, const std::wstring& target) = 0;

    // ---- The recycle bin -----------------------------------------------
    // Until an implementation has one, it says so here and every operation
    // fails; a replay that needs them is refused before it starts.
    virtual bool hasRecycleBin() const { return false; }
    // Sends each item to the recycle bin, one shell call each, then looks
    // into the bin once: Done for an item that left its path for the bin,
    // DeletedForGood for one the bin could not take and the shell's
    // question let go, Kept for one the question kept; one answer per path.
    virtual std::vector<FileOutcome> deleteItems(const std::vector<std::wstring>& paths)
    {
        return std::vector<FileOutcome>(paths.size(), FileOutcome::Failed);
    }
    // The replay's steps: one item to the bin (true when it left its path),
    // and back from it (true when it is at `path` again). Between
    // beginRecycleBinBatch and endRecycleBinBatch the bin is read at most
    // once for them (again only to undo a delete of the same batch).
    virtual bool deleteToRecycleBin(const std::wstring& path) { return false; }
    virtual bool restoreFromRecycleBin(const std::wstring& path) { return false; }
    virtual void beginRecycleBinBatch() {}
    virtual void endRecycleBinBatch() {}
    // How many restores of `path` in a row would find their item in the
    // bin as it is: the items of the seam's own deletes of the path, newest
    // first, up to one that left the bin otherwise, then those of the path
    // no delete of the seam made. Empty where the seam cannot tell. In a
    // batch it takes the batch's one look.
    virtual std::optional<size_t> restorableItems(const std::wstring& path) { return std::nullopt; }
    // At the end of a run: what the seam remembers of its deletes kept for
    // the next run; false when that could not be written.
    virtual bool keepRecycleBinMemory() { return true; }
    // Whether the bin holds anything: from the last look into it and this
    // seam's own changes since, else from a look of its own (emptying ends
    // with a fresh look).
    virtual bool recycleBinHasItems() { return false; }
    // Deletes everything in the bin for good, without asking; false when
    // the shell refused. `left` counts the items still there afterwards
    // (the shell may leave some, folders under Wine).
    virtual bool emptyRecycleBin(size_t& left)
    {
        left = 0;
        return false;
    }

    // ---- Shell moves and copies ----------------------------------------
    // One shell call moving (copying) the item at `source` to the path
    // `target`, named in the call (FOF_MULTIDESTFILES), with the shell's
    // own questions (a name taken meanwhile asks before it is replaced).
    // Taken when `target` exists beforehand; Done when afterwards the
    // target exists and, for a move, the source is gone.
    virtual FileOutcome shellMoveItem(const std::wstring& source, const std::wstring& target, bool copy)
    {
        return FileOutcome::Failed;
    }

    // ---- Opening -------------------------------------------------------
    // The item with its default program.
    virtual FileOutcome openItem(const std::wstring& path) { return FileOutcome::Failed; }
    // Starts `program` once with `file` as its one argument (quoted as the
    // platform's command-line parser reads it back); BadPath for an empty
    // file: nothing starts with no argument.
    virtual FileOutcome openItemWith(const std::wstring& program, const std::wstring& file)
    {
        return FileOutcome::Failed;
    }
    // The shell's properties dialog of the item.
    virtual FileOutcome showProperties(const std::wstring& path) { return FileOutcome::Failed; }
};

// The file system itself: moves through the engine's file helpers
// (MoveFileW, which never replaces), new items created exclusively (the
// name is taken first, then filled; shortcuts through the link object of
// `linkFactory`, which needs COM).
class DiskFileOperations : public FileOperations {
public:
    explicit DiskFileOperations(ShellLinkFactory linkFactory = &createShellLinkObject) : m_LinkFactory(linkFactory) {}

    bool moveItem(const std::wstring& source, const std::wstring& target) override;
    bool renameItem(const std::wstring& source, const std::wstring& target) override;
    // From the file system; Unknown for a path the shell would refuse.
    ItemState itemAt(const std::wstring& path) const override;
    FileOutcome createFolder(const std::wstring& path) override;
    FileOutcome createTextFile(const std::wstring& path) override;
    FileOutcome createEmptyArchive(const std::wstring& path) override;
    FileOutcome createShortcut(const std::wstring& path, const std::wstring& target) override;

private:
    ShellLinkFactory m_LinkFactory;
};
