// The desktop's file commands on plain paths, through the file-operations
// seam: a new item under the next free copy name, moving or copying items
// into a folder, opening items and opening them with a program, and the
// message ("info" key) that tells the user what went wrong. `Tarvek`'s
// commands on marked icons gather the paths, call these, and bring icons
// and undo records into line with the answers: an item counts only where
// its answer is Done.
//
// Main thread; nothing here shows anything itself.
#pragma once

#include "desktop/items/FileOperations.h"
#include "desktop/items/FolderCopy.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace tz2 {
class Filename;
}

// ---- New items -----------------------------------------------------------

struct NewItem {
    FileOutcome outcome = FileOutcome::Failed;
    std::wstring path; // where it was made (or last tried)
};

// Names the item with makeUniqueCopyName (CopyName.h) and creates it with
// `create` at that path in the platform's form (PathRules.h: a trailing dot
// or blank of the extension goes; BadPath when it has none); a name taken
// meanwhile (Taken) goes on to the next free number, a few times at most.
// `name` gives directory, stem and extension.
NewItem createNewItem(const tz2::Filename& name, const std::wstring& copyWord,
                      const std::function<FileOutcome(const std::wstring&)>& create);

// ---- Copies beside the original -----------------------------------------

struct CopiedItem {
    NewItem item;
    // A folder's copy: what its tree copy did (Copied with counts), for
    // the caller's word on what is missing; untouched for a file.
    FolderCopyReport folder;
    // Done, and a folder's tree came whole.
    bool isComplete() const
    {
        return item.outcome == FileOutcome::Done &&
               (folder.result != FolderCopyReport::Result::Copied || folder.isComplete());
    }
};

// A copy of the file or folder `source` in its own folder under the next
// free copy name (createNewItem): a folder with its whole tree
// (copyDirectoryTree), a file never over something that is there.
CopiedItem copyItemBeside(const tz2::Filename& source, bool folder, const std::wstring& copyWord);

// ---- Moving and copying into a folder ------------------------------------

struct MovedItem {
    std::wstring source;
    std::wstring target; // the item's path in the folder
    FileOutcome outcome = FileOutcome::Failed;
    // False for a folder too big to look through first (its paths were left
    // to the shell's own checks).
    bool lengthsChecked = true;
};

struct FolderMove {
    // Done, or why nothing was tried: NotAFolder (the folder is no existing
    // directory, or one of the items or inside one), PathTooLong or BadPath.
    FileOutcome folder = FileOutcome::Done;
    std::vector<MovedItem> items; // one per source, in order
};

// Moves (with `copy`, copies) each item into `folder`, one shell call each
// under its own name, or under makeUniqueCopyName where that is taken; a
// name taken meanwhile goes on to the next. A move of an item that already
// lies in the folder is left alone (Kept), and a folder holding a path that
// would not fit below its target (MAX_PATH) is refused (PathTooLong): the
// shell would leave that part out unreported. That look stops at the first
// path too long and after 50,000 entries (`lengthsChecked` false), so it
// never holds the caller up for long. Records are the caller's: one move
// per item whose outcome is Done.
// What a look below a folder found of the paths its contents would take.
enum class RoomBelow {
    Fits,      // every path below fits in the room
    TooLong,   // one does not (the look stopped there)
    Unchecked, // the look gave up when `budget` ran out
};

// The look below a dropped or moved folder stops after this many entries,
// well under a second even under Wine, so that a huge tree never holds up
// the main thread: the shell's own checks (and the check of the result)
// stand for the rest.
constexpr size_t kMaxCheckedEntries = 50000;

// Whether every path below `folder` fits in `room` characters (the part
// after the folder's own path, separator included), looking at no more
// than `budget` entries, which it counts down; links to folders are not
// entered.
RoomBelow roomBelow(const std::wstring& folder, size_t room, size_t& budget);

FolderMove moveItemsIntoFolder(FileOperations& operations, const std::vector<std::wstring>& sources,
                               const std::wstring& folder, bool copy, const std::wstring& copyWord);

// ---- Opening ---------------------------------------------------------------

// Opens each item with its default program, an item named twice once (the
// later answers are Done without a second start).
std::vector<FileOutcome> openItems(FileOperations& operations, const std::vector<std::wstring>& paths);

// The target of a shortcut file, empty when it cannot be read.
using ShortcutReader = std::function<std::wstring(const std::wstring& linkFile)>;

// Starts `program`, in the platform's form (PathRules.h; none: BadPath for
// every file), once per file with that file as its one argument; a
// shortcut (extension "lnk", any case) gives its target instead, and one
// whose target cannot be read starts nothing (BadPath).
std::vector<FileOutcome> openItemsWith(FileOperations& operations, const std::wstring& program,
                                       const std::vector<std::wstring>& files, const ShortcutReader& readTarget);

// ---- Messages --------------------------------------------------------------

enum class FileCommand { Create, Delete, Move, Open, Properties, Replay };

// The "info" text that tells of a failed outcome of the command, null for
// an outcome that needs no word (Done; Kept of a move). PathTooLong is
// "pathtoolong" everywhere; otherwise "createfailed", "deletefailed" (or
// "deletedforgood"), "movefailed" (or "notafolder"), "openfailed",
// "propertiesfailed" and "undofailed".
const wchar_t* messageKeyFor(FileCommand command, FileOutcome outcome);

// The first message the answers call for (a command shows one), or null.
const wchar_t* firstMessageKey(FileCommand command, const std::vector<FileOutcome>& outcomes);
