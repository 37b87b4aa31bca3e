// The desktop's files: the file commands on the marked icons (new items,
// the recycle bin, opening, moves into folders), the icon clipboard and the
// system clipboard, the dropped files with the helper window's drop target,
// the drag of the marked files out of the window, the archives, and the
// programs of the open-with menu.
//
// The part owns that state (what the drops and the clipboard keep, what the
// file commands keep between calls, the open-with programs) and the
// file-operations seam every file change of the desktop goes through. It
// gets at construction the icons it works on (`FileParts`) and `FileCalls`,
// the calls it makes into the other concerns; it never sees the
// application. An icon, a record and a change happen only for what the
// shell did and the disk shows afterwards; a command that failed for some
// item shows one message ("info", 2000 ms). Files by concern:
// FileItems.cpp, IconClipboard.cpp, FileDrops.cpp, OpenWith.cpp. Main
// thread only.
#pragma once

#include "desktop/base/IconKind.h"
#include "desktop/base/ShellLink.h"
#include "desktop/core/files/OpenWithState.h"
#include "desktop/core/files/DragDropState.h"
#include "desktop/items/DropReceiver.h"
#include "desktop/core/files/FileCommandState.h"
#include "desktop/items/FileOperations.h"
#include "desktop/items/LayoutApply.h"
#include "desktop/items/ShellFileOperations.h"
#include "fund/math/Vector2.h"
#include "fund/object/Ptr.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Group;
class Icon;
class IconPlacement;
class Selection;
struct DesktopPlaces;
struct GroupHost;
struct IconHost;
struct IconLists;

// What the files work on, borrowed from the desktop for the part's life.
struct FileParts {
    // The icon list, the marked icons and the trash icon.
    IconLists& items;
    Selection& selection;
    // Where new and pasted icons stand clear of the others.
    IconPlacement& placement;
    // New icons are made on it; the language texts, the views, the spaces,
    // the scene host and the undo records come from there.
    IconHost& icons;
    // A pasted group's copy is made on it; the ids and the pointer the
    // groups go by come from there.
    GroupHost& groups;
    // The recycle bin the start-up bound.
    const DesktopPlaces& places;
};

// What the files ask of the rest of the desktop, one slot each, filled by
// the application's constructor; an empty slot does nothing (a window
// answers null, a question false, a lookup nothing). A test puts recording
// ones in.
struct FileCalls {
    // The window: the helper window (the drop target's, the clipboard's
    // owner), the dialogs' owner, whether the window is in front, the loop
    // kept turning, the system cursor shown.
    std::function<HWND()> helperWindow;
    std::function<HWND()> dialogOwner;
    std::function<bool()> isWindowActive;
    std::function<void(bool keep)> setKeepRunning;
    std::function<void(bool visible)> setSystemCursorVisible;
    // The window's pointer, normalized (0 to 1 across the client area) and
    // in client pixels; a drop moves it to its point (client pixels).
    std::function<tz2::Vector2Float()> pointer;
    std::function<tz2::Vector2Float()> pointerPixel;
    std::function<void(const tz2::Vector2Float& pixel)> movePointerTo;
    // A centred message: a text of the language (`group`, `key`), or a
    // text as given, for that long.
    std::function<void(const wchar_t* group, const wchar_t* key, float milliseconds)> showMessage;
    std::function<void(const std::wstring& text, float milliseconds)> showMessageText;
    // The icons: one joins the icon list; one leaves its group (which goes
    // when it was its last member); the marked ones leave theirs; a group
    // dissolved and deleted; an icon or a group about to go taken out of
    // every list and pointer of the desktop; the icon of a path (any case);
    // the marked icons whose items vanished taken off (true when any went).
    std::function<void(const tz2::PtrOf<Icon>& icon)> addIcon;
    std::function<void(Icon* icon)> leaveGroup;
    std::function<void(bool wholeGroups)> ungroupMarked;
    std::function<void(Group* group)> deleteGroup;
    std::function<Icon*(const std::wstring& path)> findIconByPathNoCase;
    std::function<bool(bool toPointer)> pruneVanishedIcons;
    std::function<void(Icon* icon)> forgetIcon;
    std::function<void(Group* group)> forgetGroup;
    // The selection plates rebuilt for the marked icons.
    std::function<void()> buildSelectionRects;
    // The layout: a change marked (its snapshot saved shortly after), the
    // current snapshot loaded again.
    std::function<void()> markLayoutChanged;
    std::function<void()> reloadCurrentSnapshot;
    // The yes/no question (`action` a `YesNoAction`), and the move, copy or
    // link menu opened at the pointer and asked whether it is open.
    std::function<void(const std::wstring& text, int action)> showYesNoQuestion;
    std::function<void()> showMoveCopyPasteMenu;
    std::function<bool()> isMoveCopyPasteMenuOpen;
    // The input: whether a button or an arrangement is held; Ctrl let go
    // of (after a drop's import); the held marked icons and the buttons
    // let go of (after the drag out's loop).
    std::function<bool()> isInputBusy;
    std::function<void()> letGoOfCtrl;
    std::function<void()> letGoOfMarked;
    std::function<void()> letGoOfButtons;
};

class DesktopFiles final : public DropReceiver {
public:
    DesktopFiles(const FileParts& parts, FileCalls calls);
    DesktopFiles(const DesktopFiles&) = delete;
    DesktopFiles& operator=(const DesktopFiles&) = delete;

    // ---- The file-operations seam (FileItems.cpp) -----------------------
    // The file operations of the desktop (the file commands, renames and
    // the replays of undo and redo): the test's when one is set, else the
    // shell's, made on first use.
    FileOperations& fileOperations();
    // The shell's file operations as the desktop makes them: on the bound
    // recycle bin, remembering its deletes in "binitems.orv" of
    // "configappdata" from one run to the next.
    std::unique_ptr<ShellFileOperations> makeShellFileOperations();
    // A test's file operations in place of the shell's (null: the shell's
    // again); the object stays the caller's and outlives its use.
    void setFileOperations(FileOperations* operations) { m_pFileOperations = operations; }
    // Quit's part: the recycle bin's memory of the deletes kept for the
    // next run; true when nothing was made that keeps one.
    bool keepRecycleBinMemory();
    // The shell's objects go while COM is still there for them.
    void releaseShellOperations() { m_FileCommands.m_pShellOperations.reset(); }
    // What makes the shell links the commands read and make.
    void setShellLinkFactory(ShellLinkFactory factory) { m_ShellLinkFactory = factory; }

    // ---- New items, the recycle bin, opening, moves (FileItems.cpp) -----
    // A new folder, shortcut (to a program the chooser names) or empty file
    // of the add menu's `index`-th type in "root", under the next free copy
    // name and only where nothing is; its icon stands at the new-item point
    // (the file's at the pointer) in the active space. Undo sends it to the
    // recycle bin, redo brings it back. Nothing is marked or changed.
    void newFolder();
    void newLink();
    void newFile(int index);
    // The add menu's click: where a new folder or shortcut stands; and the
    // extensions of its file types, row for row.
    void setNewItemPoint(const tz2::Vector2Float& point) { m_FileCommands.m_NewItemPoint = point; }
    void setFileTypeExtensions(std::vector<std::wstring> extensions)
    {
        m_FileCommands.m_FileTypeExtensions = std::move(extensions);
    }
    // Some marked icon may be deleted; else "noiconstodel" or
    // "deliconsnotpossible".
    bool canDeleteMarked();
    // The marked items to the recycle bin (asks nothing): an icon goes, and
    // its records are pushed, only for an item that left its path for the
    // bin; one the shell deleted for good goes without records. Text icons
    // and jump locations just go. The marked list is emptied.
    void deleteMarkedIcons();
    // The newest recycle-bin item deleted from `path` back there (refused
    // onto a taken path); its icon comes with it. True when it is back.
    bool restoreFromRecycleBin(const std::wstring& path);
    // Empties the bin through the shell, without asking.
    void emptyRecycleBin();
    // The trash icon's picture by whether the bin holds anything.
    void updateTrashIcon();
    // With `ask` the question "reallyopenfiles"; else each marked item
    // once with its default program.
    void openMarkedFiles(bool ask);
    // The program once per marked item (a shortcut gives its target), then
    // with `reload` the current snapshot again.
    void openMarkedWith(const std::wstring& program, bool reload);
    // A path or shell name opened with the default verb (the platform's
    // separators), as a double click opens an icon; a refusal shows
    // "openfailed". Through the shell until a test sets its opener
    // (answering whether it opened).
    void shellOpen(const std::wstring& target);
    using ShellOpener = std::function<bool(const std::wstring& target)>;
    void setShellOpener(ShellOpener opener) { m_ShellOpener = std::move(opener); }
    // The shell's properties of the first marked file or folder.
    void showFileProperties();
    // The marked items into an existing folder that is none of them nor
    // inside one; with `copy` copied.
    void moveMarkedIntoFolder(const std::wstring& folder, bool copy);
    // Marked icons released over a shortcut: into the folder it leads to,
    // or opened with the program; then the current snapshot again.
    void dropMarkedOnIcon(Icon* icon, bool copy);
    // The chooser of a new shortcut's program, the system's dialog until a
    // test puts its own.
    void setShortcutTargetChooser(ShortcutTargetChooser chooser) { m_FileCommands.m_ChooseShortcutTarget = chooser; }
    const FileCommandState& fileCommands() const { return m_FileCommands; }

    // ---- The icon clipboard and the system clipboard (IconClipboard.cpp)
    void copyIcons();
    void cutIcons();
    void copyToClipboard();
    void cutToClipboard();
    // At the pointer: a cut moves its icons there (once), a copy duplicates
    // their files beside them; after another program's change of the
    // clipboard while the window was in the background, that program's
    // files are imported instead. Unless `force`, nothing while a button or
    // arrangement is held.
    void pasteIcons(bool force);
    void pasteFromClipboard();
    // The system clipboard changed (the window's event).
    void onClipboardUpdate();
    bool isInIconClipboard(const Icon* icon) const;
    // The icon clipboard holds something to paste.
    bool hasIconsToPaste() const { return !m_DragDrop.m_IconClipboard.empty(); }
    // An icon leaves the desktop: it leaves the icon clipboard too.
    void forgetIcon(const Icon* icon);

    // ---- Dropped files, the drag out, archives (FileDrops.cpp) ----------
    // The helper window's OLE drop target, for init and quit: a left-button
    // drop is imported at once (`importDrop`), a right-button one waits for
    // the move, copy or link menu (`askDropChoice`). Registering twice
    // keeps the first; revoking without one does nothing.
    bool registerDropTarget();
    void revokeDropTarget();
    // A drop begins at the point (client pixels); one dropped path.
    void onDropBegin(const tz2::Vector2Float& point);
    void onDropFile(const std::wstring& path);
    bool refuseWholeDrop();
    bool processDroppedFiles(bool copy, bool viaMenu);
    DWORD importDrop(const FileDrop& drop) override;
    bool importDroppedFiles(bool copy);
    void linkDroppedFiles();
    // A new icon at the drop point while a drop places its icons (exactly
    // on it for a drop of one item), else around the pointer.
    void placeAtDropPoint(Icon* icon);
    void dragMarkedOut();
    // The archive `archiveIcon` (the icon menu's) unpacked beside it.
    void unzipMenuIcon(Icon* archiveIcon);
    void addMarkedToZip(const std::wstring& archive);
    // A right-button drop: the move, copy or link menu at its point.
    void askDropChoice(const FileDrop& drop);
    // The menu closed, chosen or left: the waiting drop and the pending
    // files are let go.
    void forgetWaitingDrop() { m_DragDrop.forgetWaitingDrop(); }
    // The drops' and the clipboard's state (the frame's pointer-in-window
    // flag and the drag out among it).
    DragDropState& dragDrop() { return m_DragDrop; }
    const DragDropState& dragDrop() const { return m_DragDrop; }

    // ---- The open-with programs (OpenWith.cpp) --------------------------
    // The menu's row texts: the programs stored for the one marked icon's
    // extension; false (nothing to show) when configprograms.ini cannot be
    // read. With no or several marked icons the list is empty.
    bool listOpenWithPrograms(std::vector<std::wstring>& texts);
    void openMarkedWithProgram(int row);
    bool chooseOtherProgram();
    void removeProgram(int row);
    // The program chooser, the system's dialog until a test puts its own.
    void setProgramChooser(ProgramChooser chooser) { m_OpenWith.m_ChooseProgram = chooser; }

private:
    // The icon leaves the desktop, shrinking into `point` (scene units of
    // its space).
    void takeIconOff(Icon* icon, const tz2::Vector2Float& point);
    // A new item named from "info" / `nameKey` with `extension` in "root",
    // made by `create`; its icon of `kind` at the normalized `point`, and
    // its records. Null (after the message) when nothing was made.
    Icon* addNewItem(const wchar_t* nameKey, const std::wstring& extension,
                     const std::function<FileOutcome(const std::wstring&)>& create, IconKind kind,
                     const tz2::Vector2Float& point);
    // The copy paste's duplicate of `original` beside it under the next copy
    // name, with its icon (in the icon list and marked) at `size` and
    // `centre`; null, nothing made, when the copy failed. A folder copied
    // in part counts in `incomplete`.
    Icon* duplicateIcon(Icon* original, float size, const tz2::Vector2Float& centre,
                        std::vector<std::wstring>& incomplete);
    void pasteCut(const tz2::Vector2Float& point, bool screenSpace);
    void pasteCopies(const tz2::Vector2Float& point, bool screenSpace);
    // The icon marked, at the end of the marked list.
    void markIcon(Icon* icon);
    void unmarkAll();
    // A message of the "info" group.
    void showMessage(const wchar_t* key, float milliseconds);
    // What the retirement of an icon and the replays go by.
    LayoutApplyHost layoutApplyHost();
    // The undo and redo records of the changes since the last snapshot.
    FileOperationLists& records();

    IconLists& m_Items;
    Selection& m_Selection;
    IconPlacement& m_Placement;
    IconHost& m_IconHost;
    GroupHost& m_GroupHost;
    const DesktopPlaces& m_Places;
    FileCalls m_Calls;

    DragDropState m_DragDrop;
    FileCommandState m_FileCommands;
    OpenWithState m_OpenWith;
    // The test's file operations; null: the shell's (`m_FileCommands`).
    FileOperations* m_pFileOperations = nullptr;
    ShellLinkFactory m_ShellLinkFactory = &createShellLinkObject;
    // The test's opener; empty: the shell's default verb.
    ShellOpener m_ShellOpener;
};
