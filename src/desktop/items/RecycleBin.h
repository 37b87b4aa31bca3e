// The Windows recycle bin as the desktop uses it: its shell folder (the
// special folder CSIDL_BITBUCKET bound as an IShellFolder2), one
// enumeration listing every item with the path it was deleted from, its
// deletion date (both from the item's details) and its id list, deletes
// into it by the shell, restores by the item's own context-menu command,
// and emptying by the shell.
//
// Items are found by their original path, compared as PathRules.h does.
// The bin shows bare names and dates to the minute only (under Wine every
// display and parsing name is the bare file name, and two items of one path
// may share a date), so the bin remembers the item (its identity) each of
// this object's deletes became: a restore of a path takes the item of the
// newest delete of it not yet restored, and finds none when that item left
// the bin otherwise (it never takes a namesake instead); a path this
// object never deleted gives the newest item by date. A delete is matched
// to its item by the next enumeration, as the item of that path that was
// not there before it (a second delete of a path still unmatched looks
// first, so that each finds its own).
//
// Reading the bin is the expensive part (about a second for 10,000 items
// under Wine): a batch (the replay of one undo or redo step) reads it at
// most once; `deleteItems` reads it once after its deletes (and once
// before, the first time and when the bin may hold items of its paths, to
// know what was there).
//
// What the bin remembers can be kept for the next run in a file of its
// own (`keepMemoryIn`), rewritten whole after each change; the deletes
// still waiting for their look are matched first when it is saved at the
// end of a run (`saveMemory`).
//
// Main thread, COM initialised on it. Nothing here logs or shows anything;
// only the shell's own question for an item the bin cannot take (delete it
// for good?) may appear.
#pragma once

#include "desktop/items/FileOperations.h"
#include "platform/ComPtr.h"

#include <windows.h>
#include <shobjidl.h>

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct RecycleBinItem {
    // The full path the item was deleted from, as the shell shows it ("\").
    std::wstring originalPath;
    // The deletion date as an OLE date in local time; 0 when unreadable.
    double deletedAt = 0;
    // What tells the item from its namesakes in every enumeration: its
    // parsing name (unique on Windows), the name its id list ends with
    // (Wine's name of the item's file in the trash), its original path and
    // date as shown. The id list itself is no identity: Wine's holds
    // uninitialised bytes that change from one enumeration to the next.
    std::wstring identity;
    // The item's id list relative to the bin, as the enumeration gave it.
    std::string idList;
};

// The bin's memory as text: the line "orvide recycle bin 1", then one line
// per remembered item, oldest first for each path: the path's key, a tab
// and the item's identity (empty for one that left the bin). The parser
// refuses any other text whole.
using BinMemory = std::map<std::wstring, std::vector<std::wstring>>;
std::wstring formatBinMemory(const BinMemory& memory);
bool parseBinMemory(const std::wstring& text, BinMemory& memory);

enum class BinMemoryRead {
    Read,
    Missing,    // no file yet: nothing remembered
    Unreadable, // there, but not readable now: nothing remembered, the file is left
    Damaged,    // refused: set aside as the file's name + ".damaged", nothing remembered
};

class RecycleBin {
public:
    // Binds the shell's recycle bin; `isBound` tells whether that worked.
    RecycleBin();
    // The bin folder bound elsewhere; one that is no IShellFolder2 is none.
    explicit RecycleBin(IShellFolder* folder);

    bool isBound() const { return m_Folder.get() != nullptr; }

    // One enumeration of every item, in the shell's order; false when the
    // bin is not bound or cannot be enumerated.
    bool readItems(std::vector<RecycleBinItem>& items);
    // Whether the bin holds anything; stops at the first item (under Wine
    // that still reads the whole bin).
    bool hasItems() const;
    // The items the last enumeration saw, counted on with this object's own
    // deletes and restores since; false before the first enumeration.
    bool getKnownItemCount(size_t& count) const;

    // Sends one item to the bin: one SHFileOperationW (FO_DELETE,
    // FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_WANTNUKEWARNING | FOF_SILENT |
    // FOF_NOERRORUI). Done when the shell answered 0 unaborted and the path
    // is gone (its item is looked up later); Kept when the shell's question
    // or an abort kept it; Missing when nothing is at the path.
    FileOutcome deleteItem(const std::wstring& path);
    // deleteItem for each path, then one look into the bin: an item that
    // left its path but arrived nowhere in the bin was deleted for good.
    // Where the bin held items of one of the paths at the last look, or
    // this object remembers or has yet to match some, it looks first too.
    std::vector<FileOutcome> deleteItems(const std::vector<std::wstring>& paths);
    // Brings the item deleted from `path` back there by its own command:
    // Taken when something is at the path (the bin is not read), Missing
    // when the bin holds no item from it or not the one this object's last
    // delete of it made, Done when the path exists after.
    FileOutcome restore(const std::wstring& path);
    // How many restores of `path` in a row would find their item, as
    // `restore` chooses it (see above); false when the bin cannot be read.
    // In a batch it takes the batch's look (a fresh one after a delete of
    // the path).
    bool countRestorable(const std::wstring& path, size_t& count);
    // SHEmptyRecycleBinW without confirmation, progress or sound, then one
    // look: `left` counts what the shell left. False when the shell refused
    // and items are left.
    bool empty(size_t& left);

    // Between the two, restores share one enumeration.
    void beginBatch();
    void endBatch();

    // Takes what `file` remembers (replacing what this object remembers)
    // and writes it there whole after every change from now on.
    BinMemoryRead keepMemoryIn(const std::wstring& file);
    // Matches the deletes still waiting for a look (one enumeration, when
    // any wait) and writes the memory when it has not been written since
    // its last change; false when that write failed (it is tried again at
    // the next change).
    bool saveMemory();

    // The enumerations made so far (for tests and the benchmark).
    size_t getReadCount() const { return m_ReadCount; }

private:
    // One enumeration, indexed.
    struct Listing {
        std::vector<RecycleBinItem> items;
        std::vector<bool> gone; // taken out of the bin by this object since
        std::unordered_map<std::wstring, std::vector<size_t>> byPath;
        std::unordered_map<std::wstring, size_t> byIdentity;
    };
    // A delete whose item the next enumeration finds: the items of its
    // path that were there before it are not it.
    struct PendingDelete {
        std::wstring key;
        std::unordered_set<std::wstring> before;
        size_t slot; // its answer in deleteItems
    };

    void findColumns();
    bool enumerate(std::vector<RecycleBinItem>& items);
    bool readItem(const ITEMIDLIST* child, RecycleBinItem& item) const;
    // Enumerates into `m_Listing`, matching the pending deletes; the slots
    // of the deletes that found no item go to `unmatched` when given.
    bool refresh(std::vector<size_t>* unmatched = nullptr);
    // The item a restore of the path takes, or null.
    const RecycleBinItem* chooseItem(const std::wstring& key) const;
    bool invokeRestore(const RecycleBinItem& item) const;
    // The look a restore of the key takes: the batch's, unless a delete of
    // the key came after it; false when it cannot be read.
    bool lookFor(const std::wstring& key);
    void forget(const RecycleBinItem& item);
    // Writes the memory when it changed and no batch runs.
    void settleMemory();

    tz2::ComPtr<IShellFolder2> m_Folder;
    UINT m_OriginColumn = 1; // the detail columns of the original folder
    UINT m_DateColumn = 2;   // and the deletion date
    std::optional<Listing> m_Listing;
    std::vector<PendingDelete> m_Pending;
    // The items this object's deletes became, per path key, oldest first,
    // until this object restores them; an empty identity stands for one
    // that left the bin otherwise.
    std::unordered_map<std::wstring, std::vector<std::wstring>> m_Remembered;
    std::wstring m_MemoryFile;
    bool m_bMemoryChanged = false;
    bool m_bInBatch = false;
    bool m_bReadInBatch = false;
    size_t m_ReadCount = 0;
    std::optional<size_t> m_KnownCount;
};
