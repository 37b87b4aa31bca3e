// A replay's steps tried first on a view of the folder and the recycle bin,
// so that a list which cannot be carried out whole is refused before any
// step changes anything.
//
// The view starts as the file-operations seam sees the disk and the bin
// (`FileOperations::itemAt`, `FileOperations::restorableItems`) and takes
// each rehearsed step: a moved folder takes what lies below it along, a
// deleted item adds one restorable item of its path, a restore takes one.
// Where the seam cannot tell, a step is let through (the replay's own
// roll-back answers for it). Nothing here changes a file. Main thread.
#pragma once

#include "desktop/items/FileOperationRecord.h"
#include "desktop/items/FileOperations.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

enum class RehearsalFault {
    None,
    ItemMissing,     // nothing is where a step takes an item from
    TargetTaken,     // something already is where a step puts an item
    NoTargetFolder,  // the folder a step puts an item into is not there
    IntoItself,      // a folder would move below itself
    NotInRecycleBin, // the bin does not hold the item a restore brings back
};

class ReplayRehearsal {
public:
    explicit ReplayRehearsal(FileOperations& operations) : m_Operations(operations) {}

    // Rehearses one step after those before it; None when it could run.
    RehearsalFault step(const FileOperationRecord& record);

private:
    // What stands at a path as the view sees it.
    enum class Seen {
        Unknown, // not known: steps there are let through
        Nothing,
        File,
        Folder,
        Something, // an item of a kind not known (one brought back from the bin)
    };
    // A path the rehearsal changed: what stands there now and, for an item
    // moved there, where its content lies on disk before the replay (empty:
    // not known).
    struct Entry {
        Seen seen = Seen::Unknown;
        std::wstring origin;
    };

    Seen seenAt(const std::wstring& path) const;
    // Where the content of what stands at `path` lies on disk; empty when
    // not known.
    std::wstring originOf(const std::wstring& path) const;
    // The entry of the path or of its nearest changed folder above; null
    // when none. `below` gets the rest of the path after that entry's.
    const Entry* nearest(const std::wstring& path, std::wstring& below) const;
    Seen fromDisk(const std::wstring& path) const;
    RehearsalFault checkTarget(const std::wstring& target) const;
    // The item at `source` (and what lies below it) now stands at `target`.
    void move(const std::wstring& source, const std::wstring& target);
    // `path` and everything below it take `entry`.
    void put(const std::wstring& path, const Entry& entry);

    // The bin's items of one path: as the seam counts them before the
    // replay (asked once, at the first restore that needs them), plus those
    // the rehearsed deletes made, less those the rehearsed restores took.
    struct Restorable {
        bool fetched = false;
        std::optional<size_t> before;
        size_t added = 0;
        size_t taken = 0;
    };

    FileOperations& m_Operations;
    std::map<std::wstring, Entry> m_Entries; // by path key
    std::map<std::wstring, Restorable> m_Restorable;
};

// Rehearses the records in the order given (the replay's order); the first
// fault and the index into `order` of its record in `faultStep`.
RehearsalFault rehearseReplay(const std::vector<const FileOperationRecord*>& order, FileOperations& operations,
                              size_t& faultStep);
