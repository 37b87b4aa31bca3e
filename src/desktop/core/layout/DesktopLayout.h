// The icons' layout on disk: the snapshots saved after changes, the restore
// at start-up, loading, undo and redo with their replays, and the icon and
// group ids (nexticonid.txt).
//
// The part owns the layout's state (the layout-changed flag and its timer,
// the current snapshot's name, the file-operation records that wait for the
// next save, the failed saves' retry) and the id counter, and their
// operations. It gets at construction the icons it captures and applies
// snapshots to (`LayoutParts`) and `LayoutCalls`, the few calls it makes
// into the rest of the desktop; it never sees the application. Files by
// concern: DesktopLayout.cpp (saving, loading, undo), LayoutIds.cpp (the
// ids). Main thread only.
#pragma once

#include "desktop/base/IconIdCounter.h"
#include "desktop/items/LayoutApply.h"
#include "desktop/items/LayoutState.h"

#include <functional>
#include <string>
#include <vector>

class FileOperations;
class Group;
class Icon;
struct DesktopSettings;
struct GroupHost;
struct IconHost;
struct IconLists;

// What the layout works on, borrowed from the desktop.
struct LayoutParts {
    // The icons and groups a snapshot captures and is applied to, and what
    // icons and groups made by an apply get.
    IconLists& items;
    IconHost& iconHost;
    GroupHost& groupHost;
    // How many snapshots the history keeps (m_iMaxHistoryEntry).
    const DesktopSettings& settings;
};

// What the layout asks of the rest of the desktop, one slot each, filled by
// the application's constructor; an empty slot does nothing (a question
// answers false, a folder empty). A test puts recording ones in.
struct LayoutCalls {
    // The input's one question: the save waits while a gesture of the mouse
    // runs.
    std::function<bool()> isGestureRunning;
    // A change keeps the loop running until its save.
    std::function<void()> keepRunning;
    // The folder of the layout files and of nexticonid.txt ("configappdata",
    // no trailing separator, created when missing with `create`), and the
    // desktop folder ("root"); empty when not registered.
    std::function<std::wstring(bool create)> layoutFolder;
    std::function<std::wstring()> desktopFolder;
    // The centred message of the language text (`group`, `key`), and
    // whether one holds the screen.
    std::function<void(const wchar_t* group, const wchar_t* key, float milliseconds)> showMessage;
    std::function<bool()> isMessageShown;
    // An apply takes icons and groups off: the icon out of every list and
    // pointer (kept alive by the caller meanwhile), every pointer to a group
    // about to be deleted cleared; a group under re-arrangement given up
    // first.
    std::function<void(Icon*)> forgetIcon;
    std::function<void(Group*)> forgetGroup;
    std::function<void()> forgetArrangedGroup;
    // Icons of items that came while the program did not run take free
    // places near the origin.
    std::function<void(const std::vector<Icon*>&)> placeNearOrigin;
    // The file operations the replays go through; the recycle bin's icon
    // after a replay changed the bin; the folder listed again after a
    // replay that stayed half done.
    std::function<FileOperations&()> fileOperations;
    std::function<void()> updateTrashIcon;
    std::function<void()> syncDesktopFolder;
    // At quit: the recycle bin's memory of the deletes kept for the next
    // run's undo; false when that write failed.
    std::function<bool()> keepRecycleBinMemory;
};

class DesktopLayout {
public:
    DesktopLayout(LayoutParts parts, LayoutCalls calls);

    // ---- Saving (DesktopLayout.cpp) --------------------------------------
    // Sets the layout-changed flag, keeps the loop running and restarts the
    // layout timer: the update saves a snapshot 600 ms later.
    void markLayoutChanged();
    // The per-frame update's part: the save once the flag has been set for
    // 600 ms and no gesture of the mouse runs, or a failed save's retry.
    void saveLayoutWhenDue();
    // One save now; the user hears of a failed save once per run of
    // failures.
    void saveSnapshot();
    // Saves when the flag is set or records wait; false when that save
    // failed.
    bool flushLayout();
    // Quit's flush: the recycle bin's memory, flushLayout, then the places
    // of icons the current snapshot does not list kept in it. False when a
    // layout write failed.
    bool flushAtQuit();

    // ---- Restoring and loading (DesktopLayout.cpp) -----------------------
    // Init, after the listing and before the first save: the history's
    // current snapshot applied without replay or glide.
    void restoreLayoutAtStartup();
    // replay: 0 none, 1 back, 2 forward. False when it was not applied.
    bool loadSnapshot(const std::wstring& name, bool glide, int replay);
    // The current snapshot again, at once, without replay.
    void reloadCurrentSnapshot();
    // What applying a snapshot works on (also the file commands' retire and
    // restore).
    LayoutApplyHost layoutApplyHost();

    // ---- Undo and redo (DesktopLayout.cpp) -------------------------------
    void undoLayout();
    void redoLayout();

    // ---- Ids (LayoutIds.cpp) ---------------------------------------------
    // The next icon or group id (nexticonid.txt rewritten).
    int allocateIconId();
    // The start-up's read of nexticonid.txt.
    void loadNextIconId();

    // The file changes since the last save, pushed by the file commands.
    FileOperationLists& fileOperationRecords() { return m_State.m_Ops; }
    // The flag, the timer and the retry the frame's deadline reads; a test
    // drives them.
    LayoutState& state() { return m_State; }
    const LayoutState& state() const { return m_State; }
    IconIdCounter& iconIds() { return m_IconIds; }

private:
    // Undo (back) or redo.
    void stepLayout(bool back);
    // One save of the icons' layout with its records; false (logged,
    // records kept) when it failed.
    bool commitLayoutSave();
    std::wstring folder() const;
    void showMessage(const wchar_t* key, float milliseconds) const;

    LayoutParts m_Parts;
    LayoutCalls m_Calls;
    LayoutState m_State;
    IconIdCounter m_IconIds;
};
