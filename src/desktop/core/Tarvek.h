// Tarvek: the desktop application, the one object that holds the desktop's
// state, reached through `Tarvek::getInstance`.
//
// This header is a table of contents. Each section names a concern, its
// operations and the file that holds them; the state lives in member
// groups (small structs, each in its own header, that keep the members'
// names) and in helper objects that never include this header and get what
// they need through their constructors, so that they can be tested without
// a window. `getInstance` is for the edges only: event handlers, the OLE
// drop target, worker completions.
//
// How a change adds an operation:
// - Put the logic in the helper of its concept (core/, items/ or
//   interaction/; a new concept gets a new file pair that takes the Ini,
//   Lang, icon list or shell seam it needs by reference) and test it there.
// - Declare the operation in its section below and define it, as a short
//   forward to the helper, in the Tarvek<Concern>.cpp file the section
//   names (a new concern gets a new Tarvek<Concern>.cpp, under ~800 lines,
//   opening with one line of what it holds).
// - New state goes into the member group of its concern, not loose here.
// - A family (menus, colour commands) is one row more in its X-macro list.
// Operations declared here without a definition belong to concerns not
// built yet; the file their section names is where they go. The popup
// menus' rows, which call back into the application (new folder, rename,
// sort), stand in one glue file, TarvekMenuRows.cpp, so that the menu frame
// stays generic.
//
// Threads: everything here runs on the main thread. The workers (picture
// loader, folder watcher, update check) are owned by `m_Workers`, wake the
// message pump when they have something for it, and are stopped and joined
// by `stopWorkers`, from quit and
// from the destructor, before what they use is deleted.
#pragma once

#include "app/WindowApplication.h"
#include "desktop/base/CameraViews.h"
#include "desktop/base/ColorScheme.h"
#include "desktop/base/DesktopSettings.h"
#include "desktop/base/IconIdCounter.h"
#include "desktop/base/IconKind.h"
#include "desktop/base/LabelFont.h"
#include "desktop/base/SaveRetry.h"
#include "desktop/base/SceneElements.h"
#include "desktop/base/ShellLink.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/core/AppClock.h"
#include "desktop/core/CursorMode.h"
#include "desktop/core/DesktopCalls.h"
#include "desktop/core/DesktopDialogs.h"
#include "desktop/core/EditorHost.h"
#include "desktop/core/FileTypeStore.h"
#include "desktop/core/OpenWithState.h"
#include "desktop/core/OverlayState.h"
#include "desktop/core/TrayIcon.h"
#include "desktop/core/WorkerThreads.h"
#include "desktop/interaction/DialogWindow.h"
#include "desktop/interaction/GestureHost.h"
#include "desktop/interaction/GestureState.h"
#include "desktop/interaction/HandlerNesting.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/IconMenuConditions.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/input/InputCommands.h"
#include "desktop/interaction/input/KeyHandler.h"
#include "desktop/interaction/input/WindowsKeyRelay.h"
#include "desktop/interaction/PopupMenus.h"
#include "desktop/interaction/RadialGesture.h"
#include "desktop/interaction/SelectionPlates.h"
#include "desktop/interaction/SettingsMenus.h"
#include "desktop/interaction/TopBarState.h"
#include "desktop/interaction/input/MouseDesk.h"
#include "desktop/interaction/input/MouseRouter.h"
#include "desktop/items/DragDropState.h"
#include "desktop/items/DropReceiver.h"
#include "desktop/items/FileCommandState.h"
#include "desktop/items/FileOperations.h"
#include "desktop/items/GroupHost.h"
#include "desktop/items/IconFrameState.h"
#include "desktop/items/IconHost.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/LabelAtlas.h"
#include "desktop/items/LabelPainter.h"
#include "desktop/items/LabelQueue.h"
#include "desktop/items/LayoutState.h"
#include "desktop/items/Selection.h"
#include "desktop/items/SortOptions.h"
#include "editor/SceneEditor.h"
#include "fund/math/Color.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"
#include "fund/object/ObjectManager.h"
#include "platform/ComPtr.h"

#include <windows.h>

#include <commdlg.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct IShellFolder;
class Group;
class Icon;
struct LayoutApplyHost;
class ScreenRectIndex;

namespace tz2 {
class Line;
class Sprite;
class Texture;
struct StartupRecord;
namespace events {
class Event;
}
} // namespace tz2

// `IconServices` is what the icons ask of the application (TarvekIcons.cpp),
// `GroupServices` what the groups ask (TarvekIcons.cpp, TarvekSettings.cpp),
// `DropReceiver` what the OLE drop target hands it (TarvekDrops.cpp).
class Tarvek : public tz2::WindowApplication, public IconServices, public GroupServices, public DropReceiver {
    TZ2_DECLARE_CLASS(Tarvek)

public:
    // ---- Construction and the one instance (TarvekStartup.cpp) ----------
    // Product "Orvide" of "Kavio", version of the build; window title
    // "Orvide", icon 157, menu 101. Every member at its default, no thread
    // started. The destructor stops and joins the workers and clears the
    // instance pointer.
    Tarvek(const tz2::CommandLine& commandLine, const tz2::StartupRecord& startup);
    ~Tarvek() override;

    // The one instance; null before it is made and after it is deleted.
    static Tarvek* getInstance();
    // The first of the first `count` characters equal to `c`; null when
    // there is none or `count` is 0.
    static const wchar_t* findWideChar(const wchar_t* chars, wchar_t c, size_t count);

    // ---- Life cycle (TarvekStartup.cpp) ---------------------------------
    // The desktop's start-up: the window application, the monitors, the
    // settings (a missing [options], [graphics] or "themedirectory" fails),
    // the label font, colours and ids, the recycle bin, the device
    // callbacks, the drop target, the bindings, the scene (a scene file
    // that cannot drive the desktop fails), the desktop folder's icons with
    // the last run's layout, the first snapshot, the workers and one warm-up
    // frame. Any failure after the window application's start shows the
    // shell's icon list again, leaves no drop target and starts no thread.
    bool init() override;
    // Revokes the drop target, stops and joins the workers, flushes a
    // pending layout save, shows the icon list, ends OLE, deletes the
    // renderer and ends the main loop; a second quit does nothing.
    void quit() override;
    // The icons and groups (the workers have ended), then the scene.
    bool exit() override;
    void updateFrame() override;
    // Every icon gives its label and badge textures' device objects back,
    // and draws them again after the reset (TarvekIcons.cpp).
    void onDeviceLost() override;
    void onDeviceReset() override;

    // ---- Dropped files and OLE drag-and-drop (TarvekDrops.cpp) -----------
    // The helper window's OLE drop target, for init and quit: file lists
    // only; a left-button drop is imported at once (`importDrop`), a
    // right-button one waits in `m_DragDrop.m_DropChoice` for the move,
    // copy or link menu (`askDropChoice`).
    // Registering twice keeps the first; revoking without one does nothing.
    bool registerDropTarget();
    void revokeDropTarget();
    // A drop begins at the point (client pixels): the pointer goes there,
    // nothing stays marked, the pending list empties.
    void onDropBegin(const tz2::Vector2Float& point) override;
    // One dropped path, in the platform's form: a desktop file already is
    // only marked, any other joins the pending list; a drive, the desktop
    // folder, a folder holding it or a path naming no item refuses the drop
    // whole (`refuseWholeDrop`).
    void onDropFile(const std::wstring& path) override;
    // When the drop holds a path that refuses it: nothing is taken in, the
    // pending list empties and "dropfailed" names the path. Answers whether
    // it was refused.
    bool refuseWholeDrop();
    // The drop is complete: with `viaMenu` the move, copy or link menu opens,
    // else the pending files are imported. Answers whether every pending
    // file arrived (true with none pending).
    virtual bool processDroppedFiles(bool copy, bool viaMenu);
    // A left-button drop of the drop target: begin, the files, the import.
    // Answers the drop's effect when every file arrived, else
    // DROPEFFECT_NONE (a desktop file only marked, a path left out, a file
    // that did not arrive): the source deletes what it hears was moved.
    DWORD importDrop(const FileDrop& drop) override;
    // Each pending file into the desktop folder, one shell call each under
    // its own name, or the next copy name where that is taken, checked on
    // disk after: the ones that arrived get icons at the drop point (kind
    // from the item) and, moved, a record pair; the rest are named
    // ("dropfailed"). Answers whether all arrived.
    bool importDroppedFiles(bool copy);
    // A shortcut in the desktop folder for each pending file, named with the
    // copy word, with a creation record pair (undo parks it in the recycle
    // bin); icons at the pointer; the ones not made are named ("dropfailed").
    void linkDroppedFiles();
    // The marked files dragged out of the window (OLE's loop runs until the
    // drop or the cancel): files the target moved away take their icons
    // with them, the others stay marked and go back to their places.
    void dragMarkedOut();

    // ---- Move, copy or link menu after a drop (TarvekDropMenu.cpp) --------
    // The menu's rows (TarvekMenuRows.cpp) link, move and copy the pending
    // files; each closes the menu and changes the layout.
    // A right-button drop of the drop target (the hook of
    // `m_DragDrop.m_DropChoice`): begin, the files, and the menu at the drop
    // point when any file is pending; a drop of desktop files only marks
    // them. A menu that cannot open lets the drop go (logged).
    void askDropChoice(const FileDrop& drop);
    // The menu closed, chosen or left: the waiting drop and the pending
    // files are let go.
    void forgetWaitingDrop();

    // ---- Archives (TarvekDrops.cpp) ----------------------------------------
    // The menu icon's ZIP archive ("zip" in any case) unpacked into a new
    // folder of its name beside it: "diralreadyexists" when the name is
    // taken, "cantopenarchive" before any folder is made, "unzipincomplete"
    // when entries were refused or failed; the folder gets an icon at the
    // pointer (kept as the new-item point), the only marked one, and a
    // creation record pair.
    void unzipMenuIcon();
    // Every marked file into the archive (`replaceFileInZip`: an entry of
    // its name is replaced, else it is added at the end), in marked order,
    // then the current snapshot again. Folders and items that are no files
    // are left out (logged), the archive itself too. Nothing calls it.
    void addMarkedToZip(const std::wstring& archive);

    // ---- Icon clipboard and system clipboard (TarvekClipboard.cpp) -------
    // Copy and cut fill the icon clipboard from the marked icons and put
    // their files on the system clipboard (for a cut with "Preferred
    // DropEffect" 2), opened for the helper window.
    void copyIcons();
    void cutIcons();
    void copyToClipboard();
    void cutToClipboard();
    // At the pointer: a cut moves its icons there (once), a copy duplicates
    // their files beside them (copy names) with icons there; a failed
    // duplicate gets no icon, a folder copied in part says
    // "copyincomplete". After another program's change of the clipboard
    // while the window was in the background it imports that program's
    // files instead. Unless `force`, nothing while a button or arrangement
    // is held.
    void pasteIcons(bool force);
    void pasteFromClipboard();
    // The system clipboard changed: the next paste takes it when the window
    // was in the background and the change was not ours (the helper window
    // owns the clipboard after our copies and cuts).
    void onClipboardUpdate() override;

    // ---- Workers (TarvekWorkers.cpp, TarvekShell.cpp) -------------------
    // Asks every worker to stop and joins each within one bound; answers
    // whether all ended. Quit and the destructor call it.
    bool stopWorkers();
    // The picture loader on the window's renderer, waking the helper window;
    // false without a renderer or when the thread cannot start.
    bool startPictureLoader();
    // The folder watcher's notifications on the folder registered as "root"
    // (created when missing), waking the helper window; a change from then
    // on is seen, however late its thread runs. False when "root" is not
    // registered or the folder cannot be watched.
    bool watchDesktopFolder();
    // The folder watcher's thread, on the notifications of
    // `watchDesktopFolder` (set up now when there are none); false when
    // they cannot be set up or the thread cannot start.
    bool startFolderWatcher();
    // The update's collection of finished pictures: each one with a texture
    // joins the picture cache and is offered to every icon.
    void deliverLoadedPictures();
    // The update's folder poll: when the watcher saw a change since the last
    // poll, the icons are brought in line with the folder.
    void pollFolderWatcher();
    // One update check with the [update] settings; nothing without a server
    // or while a check runs.
    void startUpdateCheck();
    // The start-up's check: skipped with "--no-update-check" on the command
    // line or [update] checkatstartup=0.
    void startUpdateCheckAtStartup();

    // ---- The per-frame update (TarvekFrame.cpp) ------------------------
    // `updateFrame` runs these phases in this order once per turn of the
    // run loop (the number is the phase's place); phases 2, 14 to 17, 19
    // and 21 to 24 are the selection aids' and help texts' sections.
    void sampleBackSpace();        // 4: marked icons in the back space, once per drag
    void checkPointerLeftWindow(); // 5: the pointer left: one drag-out per exit
    void collectLoadedPictures();  // 6: finished pictures, every 500 ms
    void drawPendingLabels();      //    labels the listing left, after the first frame
    void samplePicturesWaiting();  // 7: loaded pictures wait for the next poll
    void updateMenuOrModeActive(); // 10
    void updateControls();         // 11: the top bar, menus, gestures, question
    void sortForFrame();           // 12: depth order of icons and blocks
    void storeFramePointer();      // 17: the frame's pointer, "infotext"
    void updateIconsAndHover();    // 18: icon updates, removals, the hover pick
    void updateCarryAndGroups();   // 20: carrying to a jump location, groups
    void pollFolderWhenDue();      // 25: the folder watcher, every 500 ms
    void updateLayoutSaveDelay();  // 26: the save 600 ms after the last change, saves that wait
    void decideKeepRunning();      // 27: keep rendering, else sleep to a deadline
    // The next deadline of a sleeping loop (a save, a removal, a throttled
    // folder change, the centred message, the camera path), in ms.
    std::optional<double> millisecondsToNextDeadline() const;
    // The helper window's one-shot timer is set (tests count it).
    bool isDeadlineTimerSet() const { return m_bDeadlineTimerSet; }

    // ---- Settings and the user's files (TarvekSettings.cpp) -------------
    // Adds to the user's config.ini the groups and keys of the installed one
    // that it lacks (values kept) and saves it when any were added; before
    // the settings are read.
    void upgradeUserConfig();
    // The desktop's settings of config.ini in the start-up order; false at
    // a missing group or "themedirectory".
    bool readSettings();
    // Saves config.ini into "configappdata"; a save that fails is logged
    // and tried again (`m_ConfigSave`) until one goes through.
    bool saveConfig();
    // The per-frame update's try of a config.ini save that waits.
    void retryConfigSaveWhenDue();
    // The 25 colour settings from the user's config.ini, or with true from
    // the installed one; nothing is saved.
    void loadColors(bool fromDefaults);
    // Writes the 25 colour settings (existing keys only) and saves config.ini.
    void saveColors();
    // The font dialog (through `m_FontChooser`); on OK a new label font,
    // the icons' labels redrawn, "font" and "fontheight" saved.
    void chooseFont();
    // The label font from a face and height; the icons redraw their labels.
    void createLabelFont(const std::wstring& face, int height);
    // Icon and group ids: the next one (nexticonid.txt rewritten), the
    // start-up's read, and the high-water mark of the ids a snapshot holds.
    int allocateIconId() override;
    void loadNextIconId();
    void raiseNextIconId(int seen);
    // The start-up shortcut in the user's Startup folder; false on failure.
    bool setStartupShortcut(bool create);
    bool hasStartupShortcut() const;

    // ---- Shell: tray icon and menu (TarvekShell.cpp) --------------------
    // The notification-area icon (icon 157, callback 0x8000), for init and
    // quit; added again when the taskbar is made anew.
    void installTrayIcon();
    void removeTrayIcon();
    void showTrayMenu(HWND window) override;
    void onTrayShow() override;
    void onTrayToggleStartup() override;
    void onTrayExit() override;
    void onTaskbarCreated() override;

    // ---- Input handlers, bound in the event channel "normal" (TarvekInput.cpp,
    // the pointer's move TarvekMouse.cpp, the middle and right buttons, the
    // wheel and the X buttons TarvekButtons.cpp, the keys TarvekKeys.cpp as
    // forwards to the key handler `m_Keys`)
    // They change state only (`m_Input`, interaction/InteractionState.h) and
    // keep the loop running where something must animate; the next frame
    // draws. The left press decides what the drag and release do (menus,
    // top-bar toggles and pin, carry, arrangement anchors, resize handles,
    // selections); the move does all continuous work (menus follow, carry,
    // depth scaling, re-arrangement of groups by their markers, pan, middle
    // drags, selection tools).
    void onMouseMove(int eventId, tz2::events::Event* event);
    void onLeftButtonDown(int eventId, tz2::events::Event* event);
    void onLeftButtonUp(int eventId, tz2::events::Event* event);
    void onMiddleButtonDown(int eventId, tz2::events::Event* event);
    void onMiddleButtonUp(int eventId, tz2::events::Event* event);
    void onRightButtonDown(int eventId, tz2::events::Event* event);
    void onRightButtonUp(int eventId, tz2::events::Event* event);
    void onMouseWheel(int eventId, tz2::events::Event* event);
    using tz2::input::Keyboard::onKeyDown;
    using tz2::input::Keyboard::onKeyUp;
    void onKeyDown(int eventId, tz2::events::Event* event);
    void onKeyUp(int eventId, tz2::events::Event* event);

    // X button 1 steps the view history back, 2 forward (TarvekButtons.cpp).
    void onXButtonDown(int eventId, tz2::events::Event* event);
    // Marked icons dragged by the left button take the nearest icon's size;
    // else the camera flies to the icon under the pointer (TarvekButtons.cpp).
    void onMiddleButtonDoubleClick(int eventId, tz2::events::Event* event);

    // ---- Bindings and the core's handlers (TarvekBindings.cpp) -----------
    // The channel "normal" (priority 5) with the 25 handlers; init's step.
    static const char* const kInputChannel;
    bool bindInputHandlers();
    // Opens the hovered file or folder (a jump location flies, the trash and
    // the computer open their folders, the scene's other icons open
    // nothing); leaves back-space mode, or on empty space screen-space mode.
    // Nothing while a menu other than the move, copy or link menu is open.
    void onLeftButtonDoubleClick(int eventId, tz2::events::Event* event);
    // Every bound handler counts in `m_Nesting`: reached inside another's
    // modal loop it only lets go of held flags and latches. Handlers that
    // run another button's steps (the keys M and Z, the top bar's move and
    // zoom buttons) call the inner steps below, not the bound entry.
    // The keys (interaction/input/KeyHandler.h, the table
    // interaction/KeyTable.h): a key acts once per press (its latch), Ctrl,
    // Shift and S follow every key event first, and with the yes/no question
    // up only Escape, Enter, M and Z act.
    // The Escape and Enter chains: ordered rungs, the first that applies acts.
    void onEscape();
    void onEnter();
    // Bound to events that change nothing.
    using tz2::input::Keyboard::onKeyHeld;
    using tz2::input::Keyboard::onKeyStroke;
    using tz2::input::Mouse::onMouseLeave;
    using tz2::Window::onCommand;
    void onCommand(int eventId, tz2::events::Event* event);
    void onMouseLeave(int eventId, tz2::events::Event* event);
    void onMouseDelta(int eventId, tz2::events::Event* event);
    void onRightButtonDoubleClick(int eventId, tz2::events::Event* event);
    void onXButtonDoubleClick(int eventId, tz2::events::Event* event);
    void onXButtonUp(int eventId, tz2::events::Event* event);
    void onKeyHeld(int eventId, tz2::events::Event* event);
    void onKeyStroke(int eventId, tz2::events::Event* event);
    void onPadAxisHeld(int eventId, tz2::events::Event* event);
    void onPadButtonDown(int eventId, tz2::events::Event* event);
    void onPadButtonHeld(int eventId, tz2::events::Event* event);
    void onPadButtonUp(int eventId, tz2::events::Event* event);
    // The keyboard's hook filters: nothing is filtered.
    bool filterHookKeyDown(int key) override;
    bool filterHookKeyUp(int key) override;
    // Opens a path or shell name with the default verb (backslashes);
    // through `m_ShellOpen` when a test set one.
    void shellOpen(const std::wstring& target);
    static bool openWithShell(const std::wstring& target);
    std::function<void(const std::wstring&)> m_ShellOpen;

    // ---- Scene build, special icons and the top bar (TarvekScene.cpp) ----
    // Loads the scene file, finds the elements the desktop drives
    // (`m_Scene`), links the icons' blocks and the cursor sprite as drawn
    // under their layers, registers "root" and "trash" and builds the
    // scene's controls. A scene that cannot be loaded or lacks a required
    // element (its name is logged) answers false before anything is built.
    bool createScene();
    // The origin, trash and computer icons, the top bar and the popup
    // menus; the path is not used.
    void createSceneGui(const std::wstring& rootPath);
    // At the pointer, in the active space; help texts from group "info".
    void createTrashIcon();
    void createComputerIcon();
    // At the pointer, with a new id; a jump location keeps the current view,
    // a note made in back-space mode goes to the back space.
    void createJumpIcon();
    void createTextIcon();
    // Seams: the scene file (default data/scene/scene.qv beside the
    // program) and the folder registered as "root" (default: the user's
    // desktop; `--desktop-folder`).
    void setSceneFile(const std::wstring& file);
    void setDesktopFolder(const std::wstring& folder);

    // ---- Icons and groups (TarvekIcons.cpp) ------------------------------
    // The icon joins the icon list (which then owns it) and the labels to draw.
    void addIcon(const tz2::PtrOf<Icon>& icon);
    // The frame's value the icons' updates read (`m_IconFrame`): the
    // update fills it once before it updates the icons, from the input
    // state, the pick's hover state and the derived values.
    void prepareIconFrame();
    // The resize handles the pick found this frame, for the icons' drawing.
    void noteHoveredHandles();
    // One icon's update, its answer taken into the hover state (the
    // icon-hover byte, the hovered marker's group).
    void updateIcon(Icon& icon);
    // The icon list in drawing order (`compareIconsForFrame`; equal keys
    // keep their order), and each icon's place in it for the render blocks'
    // order of equal depths.
    void sortIconsForFrame();
    Icon* findIconById(int id) const;
    Group* findGroupById(int id) const;
    Icon* findIconByPath(const std::wstring& path) const;
    // The first icon whose full path, with "/" separators and lower-cased,
    // equals the key made the same way from the argument.
    Icon* findIconByPathNoCase(const std::wstring& lowerCasePath) const;
    Group* findHoveredGroup(Group* excluded) const;
    // Takes the group out of the group list (a layout change); the caller
    // holds it while it needs it.
    void removeGroup(Group* group);
    void leaveGroup(Icon* icon);
    void ungroupMarked(bool wholeGroups);
    bool isInIconClipboard(const Icon* icon) const override;
    // Placement: a new or returning icon takes a place where it meets no
    // other icon of its space (desktop, screen or back space), neither where
    // that one stands nor where it glides to (their settled screen
    // rectangles; touching counts).
    // Around the origin, ring after ring of 4 sizes; with the glide only the
    // displayed place starts at the origin.
    void placeNearOrigin(Icon* icon, bool glideFromOrigin);
    // Each icon (in the icon list, not yet placed) around the origin, in
    // order, as one batch (below).
    void placeNewIconsNearOrigin(const std::vector<Icon*>& icons, bool glideFromOrigin);
    // Around the drop point or the pointer in the active space, on rings of
    // 1.5 to 2 sizes growing by 1.5 sizes; an exact drop on the point itself
    // when that is free.
    void placeAtDropPoint(Icon* icon);
    // On the point (the icon's space, its size already given) when that is
    // free, else around it as a drop.
    void placeAtOrNear(Icon* icon, const tz2::Vector2Float& point);
    // An icon whose target meets another icon goes around it as a drop; it
    // glides on from where it is shown. True when it moved.
    bool moveOffOtherIcons(Icon* icon);
    // Each of the icons in order, as one batch (below).
    void moveOffOtherIcons(const std::vector<Icon*>& icons);
    // While one lives, the placements test an index of the settled
    // rectangles made at the first of them, not a scan of the icon list per
    // try: for operations that place many icons at once. Nested batches
    // share the outermost one's index.
    class PlacementBatch {
    public:
        explicit PlacementBatch(Tarvek& tarvek);
        ~PlacementBatch();
        PlacementBatch(const PlacementBatch&) = delete;
        PlacementBatch& operator=(const PlacementBatch&) = delete;

    private:
        Tarvek& m_Tarvek;
    };
    void beginDeleteGesture();
    void cancelDeleteGesture();
    tz2::Line* takePooledLine();

    // ---- The desktop folder's icons (TarvekListing.cpp) ------------------
    // The start-up listing of "root": files first, then folders, each an
    // icon of the kind the listing gave, placed around the origin; then the
    // camera path. A folder that cannot be listed makes no icon (logged).
    void collectDesktopIcons();
    // The icons brought in line with "root" after the watcher saw a change:
    // new entries get icons gliding out of the origin, icons of vanished
    // entries shrink away on the removal list, groups left empty dissolve;
    // the count of the added (else the removed) shows. A folder that cannot
    // be listed changes nothing (logged).
    void syncDesktopFolder();
    // After a drag out or a move into a folder: the marked icons whose files
    // are gone fly to the pointer (or shrink) and go; true when any went.
    bool pruneVanishedIcons(bool toPointer);
    // Takes the icon out of the icon list and every list and pointer of the
    // application that borrows it (the marked icons too with the flag); a
    // layout change. The caller keeps it alive while it needs it.
    void forgetIcon(Icon* icon, bool alsoFromMarked);
    // Clears every pointer of the application to the group, before it goes.
    void forgetGroup(Group* group);
    // The group dissolved (its markers forgotten and deleted), forgotten and
    // taken out of the group list; deleted with the caller's last reference.
    void deleteGroup(Group* group);

    // ---- Marking and selection (TarvekSelection.cpp) --------------------
    // `m_Items.m_MarkedIcons` and the icons' marked flags stay in step
    // through these and `m_Selection`; "the active space" is the screen
    // space in screen-space mode, else the desktop and back space.
    // Nothing marked, the plates rebuilt.
    void unmarkAll();
    void collectMarkedIcons();
    void restoreMarkFlags();
    void removeFromMarked(Icon* icon);
    // The select-all family: the icons of the active space (in view, of
    // the menu icon's exact size) become the marked ones, all others
    // unmarked, and the marking remembered at the last switch of the space
    // mode is forgotten; the same-size ones do nothing without a menu icon.
    void selectAll();
    void selectAllInView();
    void selectAllSameSize();
    void selectAllSameSizeInView();
    // Unmarks all, then marks every icon whose file name without extension
    // begins with the text (case-sensitive; the empty text marks none).
    void selectByName(const std::wstring& text);
    // "<count>found" as the centred message for 2000 ms.
    void showFoundCount();
    // The end of a rectangle selection (`m_Input.m_SelectionRect`): each
    // selectable icon of the active space it meets is marked with Ctrl,
    // unmarked with Shift, else toggled; a group's line markers only when
    // the whole group lies under it. The caller collects the marked icons.
    void applySelectionRectangle();
    // The first icon under the point (normalized) that the rules allow, or
    // null; `m_Hover.m_pPickedIcon` then holds it, or else the allowed icon
    // nearest to the point on the screen (each measured through the view of
    // its own space).
    Icon* pickIcon(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly, bool includeText);
    // After a brush, free-hand or click selection: a group's markers follow
    // whether all its members are marked.
    void refreshGroupMarks();
    // Queries on the marked icons; "every" and "no" hold for none marked.
    bool areMarkedAllInScreenSpace() const;
    bool areMarkedAllInBackSpace() const;
    bool areMarkedInDesktopSpace() const;
    bool noMarkedInBackSpace() const;
    bool areMarkedAllPictures() const;
    bool isSingleMarkedGroupMarker() const;
    bool isMarkedOneWholeGroup() const;
    // The largest marked back-space icon (the first of equal sizes); null
    // when none is marked there.
    Icon* largestMarkedBackSpaceIcon() const;
    // One of the top bar's six buttons, or the pointer on its close sprite
    // (a right release then opens no icon menu).
    bool isTopBarElement(Icon* icon) const;
    // False only for a group's marker in the screen space while the desktop
    // space is active: the update's pick passes it by.
    bool isPickableInMode(const Icon* icon) const;
    bool isMenuOrModeActive() const { return m_bMenuOrModeActive; }
    // The plates behind the marked icons (interaction/SelectionPlates.h):
    // the build gathers them and makes missing frames and plates, hidden;
    // the update (the frame's phase 13) builds and shows one pair per
    // plate (the frame's phase 2 colours them).
    void buildSelectionRects();
    void updateSelectionRects();

    // ---- Spaces and arrangement (TarvekSpaces.cpp) ----------------------
    void setScreenSpaceMode(bool on);
    void setMarkedInScreenSpace(bool on);
    void moveMarkedToDesktopSpace();
    // Runs the arrange menu's move of the marked icons into another space;
    // those that changed space and belong to no group are then moved off
    // the icons they landed on.
    void moveMarkedKeepingThemApart(const std::function<void()>& move);
    // The screen-space edge while icons are dragged (the update's phase 16):
    // the pointer at the left edge (in screen-space mode also the right one)
    // switches the mode once per visit; the corner label "infotr" fades in
    // with the approach.
    void updateScreenEdges();
    // The grid's cell: twice the marked icons' average size; answers their
    // number (0: nothing marked, nothing set).
    int averageMarkedSize();
    // The marked icons as a grid in the rectangle from the grid anchor to
    // the pointer (the mouse-move and wheel handlers).
    void arrangeMarkedInRect();

    // ---- Arranging the marked icons (TarvekArrangement.cpp) --------------
    // Ends the first running line, grid or stroke arrangement (its two
    // flags cleared), unmarking all with `unmark`; false when none ran.
    bool cancelGroupDrawing(bool unmark);
    // With a sort key set: the marked icons' file data read again and, for
    // two or more, the marked list sorted by the current keys.
    void sortMarkedIcons();
    void storeMarkedSizes();
    // The marked icons at equal steps from the line anchor to the pointer
    // (interaction/LineArrangement.h); answers their number.
    int arrangeMarkedOnLine();
    // The marked icons along the stroke (interaction/StrokeArrangement.h),
    // the last at the pointer; `clearStroke` empties the stroke.
    void arrangeAlongStroke();
    void clearStroke();
    // The marked icons take the reference's size and space, moving about
    // the pointer by the same factor; the nearest variant takes the
    // unmarked icon of the active space under the pointer, else the one
    // nearest to it on the screen, else the arrangement's anchor.
    void resizeMarkedLike(Icon* icon);
    void resizeMarkedLikeNearest();

    // ---- Pictures and labels (TarvekIcons.cpp) -------------------------
    // True on a cache hit, which reaches the icon at once through
    // `Icon::applyLoadedPicture`; a miss is queued for the picture loader.
    // False, nothing asked, while previews are off and no full size is
    // wanted.
    bool requestIconPicture(Icon* icon, bool fromTarget, bool fullSize) override;
    void releaseFullSizePicture(Icon* icon, bool fromTarget) override;
    void loadAllPreviews();
    void unloadAllPreviews();
    void refreshAllLabels();
    void setSystemCursorVisible(bool visible);

    // ---- Overlays: centred message, info panel, hover help (TarvekOverlays.cpp)
    // The message box of the scene, centred on the monitor under the pointer;
    // dropped while another is shown. Its fades keep frames coming, its hold
    // does not: the deadline timer wakes the loop for the fade out
    // (`CentredMessage::millisecondsToDeadline`).
    void showCentredMessage(const std::wstring& text, float milliseconds);
    // The same with the text of `key` in the language group `group`.
    void showCentredMessage(const wchar_t* group, const wchar_t* key, float milliseconds);
    // Starts the fade out now (a click, a camera move).
    void hideCentredMessage();
    void updateCentredMessage();
    void showFileInfoPanel(const std::wstring& text);
    void hideFileInfoPanel();
    void updateFileInfoPanel();
    // The info panel follows the frame's panel text: a changed text hides it
    // for one frame, an unchanged one leaves it alone.
    void showInfoPanelText(const std::wstring& text);
    // The hover help next to the pointer; the empty text hides it.
    void setHelpText(const std::wstring& text);

    // ---- The frame's selection aids, cursor and screen effects (TarvekSelectionAids.cpp)
    // Phases of `updateFrame`, each named by its place in the frame. The
    // logic is base/SelectionAids.h, core/CursorMode.h and
    // core/ScreenEffects.h; a scene element the scene lacks is skipped.
    // Phase 2: the rubber band, the brush's outer ring and the selection
    // plates' frames in the selection colour of the frame (plates at alpha 60).
    void colourSelectionAids();
    // Phase 14: `m_Scene.m_iCursorMode` from the buttons, drags and the top
    // bar (still the previous frame's hovered icon).
    void updateCursorMode();
    // Phase 16: the zoom rectangle's parameters, the corner label "infotr"
    // made transparent, the screen edges and the back-space edge (which may
    // show it again), then the zoom-out rectangle's parameters.
    void updateEdgesAndZoomEffect();
    // Phase 17: the rubber band and `m_Input.m_SelectionRect` of a running
    // rectangle selection; both frames empty otherwise.
    void updateSelectionRectangle();
    // Phase 21: the brush's start point and rings, the free-line stroke's
    // lines (taken from the line pool).
    void updateBrushAndStroke();
    // Phase 23: the cursor sprite's picture, size and place, and which of it
    // and the system cursor is seen.
    void updateCursorSprite();
    // Phase 24: the clear colour, the scene bounds, the part of the view the
    // scene covers and the world's tint.
    void updateSceneEffects();

    // ---- The frame's help texts (TarvekFrameHelp.cpp) --------------------
    // The help rules (core/HelpRules.h) run on `helpFrame`. Phase 15: before
    // the hover pick, the focal-depth hint (which may turn the cursor to
    // zoom) and the early hover help; phase 19: the info panel's text and
    // the hover help after the pick; phase 22: the group-drawing hints.
    void updateFirstHelpTexts();
    void updateInfoPanelText();
    void updateGroupDrawingHints();

    // ---- Popup menus and the top bar (TarvekMenus.cpp) -------------------
    // Each popup menu's operations forward to its frame in `m_Menus`
    // (interaction/PopupMenuFrame.h): build once at scene construction;
    // close starts the closing fade; is-open is opening or open; update is
    // the per-frame step; hover the hit test (also after a press or release,
    // so that the pressed colours follow the button); track a pointer move.
#define TARVEK_POPUP_MENU_OPERATIONS(Name) \
    void build##Name##Menu();              \
    void close##Name##Menu();              \
    bool is##Name##MenuOpen() const;       \
    void update##Name##Menu();             \
    void hover##Name##Menu();              \
    void track##Name##Menu();
    ORVIDE_POPUP_MENUS(TARVEK_POPUP_MENU_OPERATIONS)
#undef TARVEK_POPUP_MENU_OPERATIONS
    // Fill the menu's rows and open it at the pointer (or refresh it in
    // place); a menu without rows does not open.
    // Opens the icon menu for the marked icons and the menu icon (nothing
    // while it is open or just closed); its rows follow the conditions,
    // evaluated at the show and in every frame.
    void showIconPropsMenu();
    void evaluateIconMenuConditions();
    // The menu icon is forgotten: the icon menu closes with its sub-menus.
    void forgetMenuIcon();
    // The delete question for the marked icons' files (nothing when none
    // may be deleted).
    void askDeleteFiles();
    void showSizeMenu();
    // The arrange menu (TarvekArrangeMenu.cpp): its rows follow the marked
    // icons' spaces in every frame; nothing while it is open.
    void showArrangeMenu();
    void showMoveCopyPasteMenu();
    void showSortingGroupMenu();
    void showScreenPropsMenu();
    // The change-colour menu (TarvekChangeColorMenu.cpp) for the settings
    // or (icon mode) the marked icons; nothing while it is open, so an open
    // menu keeps its mode. Every close saves the colours.
    void showChangeColorMenu(bool iconMode);
    // The release's step after the menu's row: once a colour was chosen a
    // click outside closes it with the menus it came from; a chosen cell
    // saves the colours and keeps it open.
    void afterChangeColorRelease(int row);
    void showOptionsMenu();
    void showAddMenu();
    void showOpenWithMenu();
    void showLanguageMenu();
    void showThemeMenu();
    // Some popup menu is opening or open.
    bool isAnyPopupMenuOpen() const;
    // Each menu's table (TarvekMenuRows.cpp): its rows, each with its id,
    // text, condition and what a click on it runs, and the menu's departures
    // from the frame; asked once per menu by `m_Menus`.
    PopupMenuDescription menuTable(PopupMenuId id);
#define TARVEK_POPUP_MENU_TABLE(Name) PopupMenuDescription tableOf##Name##Menu();
    ORVIDE_POPUP_MENUS(TARVEK_POPUP_MENU_TABLE)
#undef TARVEK_POPUP_MENU_TABLE
    // The release's popup-menu stage: the first open menu of the release
    // order runs its hovered row's entry (then the menus it closes and the
    // layout change) and is hovered again; false when no menu is open.
    // `clickHandled` is set by an entry that counts as the handled click.
    bool releaseOnPopupMenu(bool& clickHandled);
    // A middle or right press closes one level of each family of menus and
    // records what it closed, so that its release neither clicks nor opens
    // the menu again (TarvekButtons.cpp).
    void closePopupMenus();

    // ---- Options, language and theme menus (TarvekOptionsMenu.cpp) ------
    // What the options menu's rows run; the language and theme menus' rows,
    // read from the program folder at every showing.
    // A switch of [graphics] inverted, written into its key (an existing one
    // only) and config.ini saved whole.
    void toggleGraphicsSwitch(bool DesktopSettings::*member);
    // The update check, or the centred message that none is configured.
    void checkForUpdatesFromMenu();
    // A language or theme row: its name stored in [graphics] (`key`),
    // config.ini saved, and the restart question; Yes quits and asks for the
    // restart (the entry starts the program again).
    void chooseSettingsListRow(const std::vector<std::wstring>& names, int row, const wchar_t* key);
    // The folder the language and theme menus list.
    std::wstring settingsProgramFolder() const;

    // ---- The open-with menu (TarvekOpenWith.cpp) -------------------------
    // `showOpenWithMenu` lists the programs stored for the one marked icon's
    // extension, then the other-program row, and refreshes an open menu in
    // place; with no or several marked icons, or configprograms.ini
    // unreadable, nothing opens.
    // The extension programs are stored under: the first marked icon's, for
    // a shortcut its target's (as the icon holds it), lower-cased. False
    // without a marked file-system item or for a shortcut whose target
    // could not be read.
    bool openWithExtension(std::wstring& extension) const;
    // The marked files with the program of that row.
    void openMarkedWithProgram(int row);
    // Another program through the chooser: a shortcut gives its target (an
    // unreadable one: nothing stored or opened); the program is stored for
    // the extension where it can be a key with a free index, and the marked
    // files are opened with it. True when they were opened.
    bool chooseOtherProgram();
    // The row's program leaves the list of the extension (the lowest index
    // holding that path); the menu is refilled by its caller.
    void removeProgram(int row);
    // The standard open dialog (GetOpenFileNameW) or a stand-in.
    void setProgramChooser(ProgramChooser chooser) { m_OpenWith.m_ChooseProgram = chooser; }

    // ---- The screen menu of the empty desktop (TarvekScreenMenu.cpp) -----
    // Its rows (TarvekMenuRows.cpp): new and options open their sub-menus
    // and keep it open; paste, the selection tool, search, select all and
    // select all in view close it.
    // The icon clipboard holds an icon: the paste row is shown.
    bool screenMenuCanPaste() const;

    // ---- Top bar and back-space edge (TarvekTopBar.cpp) -----------------
    // The bar's slide, layout and colours (interaction/TopBarMotion.h,
    // TopBarLayout.h) over the elements in `m_TopBar`; without them the bar
    // does nothing. The move and zoom buttons are toggles: their marked flag.
    // On: not while the left (middle) button is held.
    bool isMoveButtonOn() const;
    bool isZoomButtonOn() const;
    bool isMoveOrZoomButton(const Icon* icon) const;
    // A marked button is unmarked and leaves the marked icons; the bar's
    // release takes move, zoom, about, undo and redo.
    void releaseMoveButton();
    void releaseZoomButton();
    void releaseBarButtons();
    // Start the opening or closing (a running one turns back where it
    // stands); toggle opens a closing or closed bar and closes the others.
    void showTopBar();
    void closeTopBar();
    void toggleTopBar();
    // A pointer move: an unpinned bar opens near the top edge's middle and
    // closes away from it; nothing while the right button is held.
    void trackTopBar();
    // Per frame and once at the scene build: the close sprite's colour and
    // hover flag, the animation, the layout (in frames that animate, and the
    // first), the circles' and the bar's colours and "ppaddbar".
    void updateTopBar();
    // Back-space mode with its label "Back Space"; not while a camera move
    // runs or a popup menu is open. Leaving it without a drag unmarks the
    // back-space icons; during a left drag the dragged icons follow.
    void setBackSpaceMode(bool on);
    // The marked pictures and notes (and their groups) into or out of the
    // back space; with on, out of the screen space first. Nothing when none
    // is marked.
    void setMarkedInBackSpace(bool on);
    // Per frame (the update's phase 16): the edge gesture while marked icons
    // are dragged (interaction/BackSpaceEdge.h) and the hint "back" in the
    // corner of the monitor under the pointer.
    void updateBackSpaceEdge();

    // ---- Gesture menus and the yes/no question (TarvekGestures.cpp) -----
    // Each gesture menu forwards to its `GestureMenu` in `m_Gestures`
    // (interaction/GestureMenu.h): show opens it at the pointer; close starts
    // the closing (the handlers test the open flag first); update is the
    // per-frame step; pick is a left-button release while it is open.
#define TARVEK_GESTURE_MENU_OPERATIONS(Name) \
    void show##Name##GestureMenu();          \
    void close##Name##GestureMenu();         \
    void update##Name##GestureMenu();        \
    void pick##Name##GestureMenu();
    ORVIDE_GESTURE_MENUS(TARVEK_GESTURE_MENU_OPERATIONS)
#undef TARVEK_GESTURE_MENU_OPERATIONS
    // The navigation close, only while open and not closing (the middle
    // button's double click).
    void closeNavigationGestureMenuIfOpen();
    // A pointer move while the group-shape menu is open: nothing.
    void trackSelectGroupGestureMenu();
    // The question at the pointer (interaction/YesNoQuestion.h); `action` is
    // a `YesNoAction`, not asked while another question is shown or when
    // its action is not bound. One answer per question.
    void showYesNoQuestion(const std::wstring& text, int action);
    void answerYesNoQuestion(bool yes);
    void closeYesNoQuestion();
    void hideYesNoQuestion();
    void pickYesNoQuestion();
    void updateYesNoQuestion();
    // A pointer move while the question is shown: nothing.
    void trackYesNoQuestion();
    // A pointer move while the delete gesture runs.
    void trackDeleteGesture();

    // ---- Sorting circle (TarvekSortingCircle.cpp) ------------------------
    // A radial chooser of the hovered icon's group's sort options around
    // the pointer; nothing calls `showSortingCircleMenu`, so in use its
    // shown flag stays false. Show (only for an icon of a group) takes the
    // group's options as the current ones and shows them; track (a pointer
    // move) lights the item under the pointer; pick (a left release)
    // toggles it, gives the options back to the group and arranges it, or
    // ungroups or leaves; hide clears the flag and hides its sprites.
    void showSortingCircleMenu();
    void hideSortingCircleMenu();
    void trackSortingCircleMenu();
    void pickSortingCircleMenu();

    // ---- Colour commands (TarvekColors.cpp) ------------------------------
    // The colour dialog for one slot, seeded with the setting: OK stores the
    // chosen colour, and for the icons' default slots first gives it to
    // every icon still showing the old one. In icon mode
    // (`m_bColorMenuIconMode`) an icon slot is the marked icons' instead.
    // The named commands forward to it.
    void chooseColor(ColorSlot slot);
    // The colour dialog seeded from the menu icon's slot; OK gives every
    // marked icon the colour there. Nothing without a menu icon.
    void chooseMarkedColor(IconColorSlot slot);
    void chooseMarkedIconColor() { chooseMarkedColor(IconColorSlot::Icon); }
    void chooseMarkedIconOverColor() { chooseMarkedColor(IconColorSlot::IconOver); }
    void chooseMarkedIconMarkedColor() { chooseMarkedColor(IconColorSlot::IconMarked); }
    void chooseMarkedIconHighlightColor() { chooseMarkedColor(IconColorSlot::HIcon); }
    void chooseMarkedIconHighlightOverColor() { chooseMarkedColor(IconColorSlot::HIconOver); }
    void chooseMarkedIconHighlightMarkedColor() { chooseMarkedColor(IconColorSlot::HIconMarked); }
    // General mode: the installed colour settings, saved; icon mode: the
    // marked icons take the default colours.
    void resetColors();
    // The colours question's yes: in general mode the built-in scheme
    // (`ColorScheme::applyBuiltInScheme`), and every icon takes the default
    // colours; in icon mode only the marked icons take the defaults. The
    // caller saves.
    void applyDefaultColorScheme();
    // The system cursor shown, one frame rendered, then the colour dialog
    // (`m_ColorDialog`) for the application window: true on OK with the
    // colour (alpha 255); Cancel is silent, a failure logged.
    bool runColorDialog(const tz2::ColorRGBAUChar& seed, tz2::ColorRGBAUChar& chosen);
    // The colour dialog itself, ChooseColorW unless a test puts another.
    std::function<BOOL(CHOOSECOLORW*)> m_ColorDialog = [](CHOOSECOLORW* choice) { return ChooseColorW(choice); };
    // The colour command of id `id` in the change-colour menu's mode: a
    // cell's, the second ids of the menu colours (47 to 52), the top bar
    // (7) and the extra colours (100 to 102), the reset (4), or the
    // question of the built-in scheme (34, whose yes applies it and saves).
    void runColorCommand(int id);
    static constexpr int kColorSchemeQuestionId = 34;
    // The change-colour menu was opened for the marked icons.
    bool m_bColorMenuIconMode = false;
    // A cell of the change-colour menu was clicked since it opened: pointer
    // moves no longer close it.
    bool m_bColorChosen = false;
#define TARVEK_COLOR_COMMAND_KEYED(Slot, key, member, r, g, b, help, menuId, otherId, variant, iconSlot) \
    void choose##Slot##Color() { chooseColor(ColorSlot::Slot); }
#define TARVEK_COLOR_COMMAND_UNKEYED(Slot, member, r, g, b, menuId, otherId, variant, iconSlot) \
    void choose##Slot##Color() { chooseColor(ColorSlot::Slot); }
    ORVIDE_COLOR_SETTINGS(TARVEK_COLOR_COMMAND_KEYED)
    ORVIDE_COLORS_WITHOUT_KEY(TARVEK_COLOR_COMMAND_UNKEYED)
#undef TARVEK_COLOR_COMMAND_KEYED
#undef TARVEK_COLOR_COMMAND_UNKEYED

    // ---- Size and sorting menus (TarvekSortMenus.cpp) --------------------
    // The size menu's rows fit the menu icon's back-space picture to the view
    // or give it its own aspect again, and close the menu with the icon menu.
    // The sorting menu's rows switch the current sort keys
    // (`SortingMenuRow`) and stay open; after each the first marked icon's
    // group takes the keys. Its show (declared with the menus) is here too.
    // A key inverted, or the direction set, by the sorting menu's row.
    void setSortOption(int row);
    // The row's key is on (for "descended": ascending is off); a row's
    // check marker shows while it holds.
    bool isSortOptionOn(int row) const;
    // The current keys go to the first marked icon's group, which is
    // arranged again (a layout change); false without marked icons or when
    // the first is in no group.
    bool sortMarkedGroup();

    // ---- Add menu and file types (TarvekAddMenu.cpp) ---------------------
    // The add menu's file types come from configaddfiles.ini
    // (core/FileTypeStore.h) at every show, between "note" and "other",
    // each with its remove mark; the file fails to load: the menu does not
    // open. Its rows (stage D of the release): every click first
    // stores the pointer as `newItemPoint` and lets the menu's hold go;
    // "directory", "link", "jumper", "note" and a file type close it with
    // the screen menu (a layout change); "other" opens the Add Filetype
    // dialog and a remove mark removes its type, both leaving it open. The
    // hold: while the Add Filetype dialog is open, pointer moves neither
    // hover nor close the menu; after the dialog opened or closed, the
    // menu stays open until the pointer has entered it once.
    // Removes the file type of file-type row `row` from configaddfiles.ini,
    // only where its pair still holds the name and extension listed; then
    // the open menu is refreshed in place.
    void removeFileType(int row);
    // Adds a file type to configaddfiles.ini (per user; refused above the
    // 50 the menu lists, for an extension that cannot end a file name, or
    // a name with a line break: false, nothing written); then
    // `m_ReopenAddMenu`, or without one the open add menu refreshed.
    bool addNewFileTemplate(const std::wstring& name, const std::wstring& extension);

    // ---- Camera views and bounds (TarvekCamera.cpp) ----------------------
    // The active view (the screen-space view in screen-space mode); the
    // offsets are stored as given, the zooms not below `minimumViewZoom`.
    float getViewOffsetX() const;
    float getViewOffsetY() const;
    void setViewOffsetX(float offset);
    void setViewOffsetY(float offset);
    float getViewZoomX() const;
    float getViewZoomY() const;
    void setViewZoomX(float zoom);
    void setViewZoomY(float zoom);
    float minimumViewZoom() const;
    // Multiplies the active zoom by 1 + step about the zoom drag's anchor.
    void zoomViewAtPointer(float step);
    void computeSceneBounds();
    void extendSceneBounds(const tz2::Vector2Float& point, float margin);
    // The monitor under the pointer, its rectangle mapped into renderer
    // pixels; the pending camera move's target squeezed into it.
    int monitorAtPointer() const;
    void fitViewToMonitor();
    float depthRangeFactor() const;
    float depthRange() const;
    float narrowDepthRange() const;

    // ---- Camera moves and jumps (TarvekCamera.cpp) -----------------------
    // Every jump is one animated move of 500 ms (interaction/CameraMoves.h).
    // The update's phase 13: lifts icons dragged during a move into the
    // other space, advances the move, lands it and puts them back.
    void animateCameraMove();
    void beginCarryingMarkedIcons();
    void endCarryingMarkedIcons();
    // The active view to the whole scene ("totop"); restarts a running move,
    // which then drives the active view.
    void zoomOutToTop();
    // The view of the icons' space so that they fill it ("tomarkedicons"
    // when the view changes); icons in two spaces only show
    // "iconsdifspaces"; nothing while a move runs; without icons the whole
    // scene.
    void zoomToMarkedIcons();
    // The same for `m_Views.m_ZoomTargets`, without a message.
    void zoomToTargetIcons();
    void zoomToOriginIcon();
    void zoomToTrashIcon();
    // To the picked icon (with its whole group), or the nearest allowed one
    // when none is under the point; answers whether a flight started.
    bool zoomToIconAt(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly, bool includeText);
    // To the marked icon after the last one flown to, cyclic.
    void flyToNextMarked();
    void flyToComputerIcon();
    void carryMarkedToJumper();

    // ---- Camera path (TarvekCamera.cpp) ----------------------------------
    // The update's phase 3: records the views the user rests on
    // (base/CameraPath.h) and writes cam.orv once when it did.
    void recordCameraPath();
    // cam.orv written whole; with `onlyWhenChanged` only when it would
    // differ from what the file holds.
    void saveCameraPath(bool onlyWhenChanged = false);
    // The start-up listing's "Load camera path": cam.orv read all or
    // nothing; a damaged file gives the default views, an empty history and
    // one log line.
    void loadCameraPath();
    // The X buttons, the arrow keys, the navigation menu: fly one entry
    // older or newer; nothing while a move runs or the middle or right
    // button is held.
    void stepCameraPathBack();
    void stepCameraPathForward();
    // A wheel step: the view is not still yet.
    void restartCameraPathStillTimer();
    // For the run loop's deadline timer: when a change waiting for the
    // view's stillness is due; none when nothing waits.
    std::optional<double> millisecondsToCameraPathDeadline() const;
    // Quit: a change still waiting is recorded now, and cam.orv written
    // when it differs from the file (a step's index and where its flight
    // landed), so that the next start shows the view the user left.
    void recordCameraPathAtQuit();

    // ---- Hotkey groups (TarvekKeyShortcuts.cpp) --------------------------
    // The keys bound to icons (`m_Items.m_KeyShortcuts`,
    // items/KeyShortcutTable.h). Binding shows "keyres" for a reserved key
    // and "noiconsmarked" without marked icons (1000 ms) and answers false;
    // a lone marked group marker is unmarked afterwards. The caller marks
    // the layout changed.
    bool assignKeyShortcut(int key, const std::vector<Icon*>& marked);
    // Flies to the key's icons: a lone group marker's whole group, a lone
    // jump location's stored view; false when the key is not bound.
    bool zoomToKeyShortcutIcons(int key);
    // The same icons become the marked ones; false when the key is not bound.
    bool selectKeyShortcutIcons(int key);
    // The icons leave every hotkey group; their keys stay.
    void removeFromKeyShortcutGroups(const std::vector<Icon*>& icons);
    bool hasKeyShortcutGroup(int key) const;

    // ---- Dialogs (TarvekDialogs.cpp) -------------------------------------
    // The native dialogs (interaction/DesktopDialogWindows.h); handles and
    // open flags are `m_Dialogs`', cleared as each window is destroyed.
    // Closing with `end` destroys the window; without, only the members are
    // cleared. Each opener brings an open one of its kind to the front.
    // Rename (163), or Set text (166) for a text icon, on `target`, owned by
    // the drawing window; false while either is open or when `target` is
    // null. `openRenameDialog` chooses the target and checks it may be
    // renamed.
    bool openRenameDialogFor(Icon* target);
    void openRenameDialog();
    void renameTargetIcon(const std::wstring& text);
    void closeRenameDialog(bool end);
    void closeSetTextDialog(bool end);
    // An icon is forgotten: the Rename or Set text dialog on it ends.
    void forgetRenameTarget(Icon* icon);
    // Search (168), owned by the helper window; marks as the text changes.
    void openSearchDialog();
    void closeSearchDialog(bool end);
    // Add Filetype (167): each add through `addNewFileTemplate`; a refused
    // pair shows why (the name, the extension, or neither: not added).
    // Opening and closing set the add menu's hold flag.
    void openAddFileTypeDialog();
    void closeAddFileTypeDialog(bool end);
    // The about box (105), with a handle of its own: scene presses leave it.
    void openAboutDialog();
    // The font list (165); its choice is not used.
    void openFontListDialog();
    void closeFontListDialog(bool end);
    // A button press in the scene ends Rename, Set text, Search and the font
    // list, whichever is open.
    void closeDialogsOnScenePress();

    // ---- Scene editor (TarvekEditor.cpp) ---------------------------------
    // The editor's dialogs over the running scene (`m_Editor`): one Object
    // Tree (a second opening brings it to the front), Add Object and Edit
    // Object, each at most once; their handles and flags are `m_Dialogs`'.
    void openObjectTreeDialog();
    void onObjectTreeDialogClosed();
    bool isObjectTreeDialogOpen() const;
    HWND getObjectTreeDialog() const;
    void openAddObjectDialog();
    void onAddObjectDialogClosed();
    void openEditObjectDialog();
    void onEditObjectDialogClosed();
    // Key W: the Add Object, Edit Object and Object Tree dialogs, in that order.
    void openSceneEditor();
    // Key S: the selected object and the graph it reaches into a file the
    // user chooses; a failure shows a box naming the path.
    void saveSelectedObject();
    // Key L: a ".qv" object file the user chooses, linked as "Child" into the
    // tree's selected node, else into the rendered root.
    void loadAndLinkObjectFile();
    // The object-manager listeners, in this order: the object tree's and
    // the Edit dialog's, and `invalidateRenderListsCallback`; registered by
    // init (once), removed by quit (and by the destructor), so that no later
    // current object reaches a deleted desktop.
    void registerEditorListeners();
    void removeEditorListeners();
    // The third listener: a new current object marks the render lists dirty
    // (the object tree's selection may be one the scene draws). The scene
    // editor's own changes of the graph mark them themselves: they set no
    // current object.
    static void invalidateRenderListsCallback(tz2::Object* object);
    // Seam: file choosers in place of the standard Save and Load dialogs.
    void setObjectFileChoosers(DesktopEditorHost::FileChooser save, DesktopEditorHost::FileChooser load);

    // ---- Layout snapshots (TarvekLayout.cpp) -----------------------------
    // Sets the layout-changed flag, keeps the loop running and restarts the
    // layout timer: the update saves a snapshot 600 ms later.
    void markLayoutChanged();
    // The per-frame update's part: the save once the flag has been set for
    // 600 ms and no mouse button is held.
    void saveLayoutWhenDue();
    // The files go through LayoutStore (items/LayoutStore.h): the plan of
    // the save, then its commit, the history last; the records stay when it
    // fails. A damaged history is set aside and counts as missing.
    void saveSnapshot();
    // Saves when the flag is set or records wait; undo, redo and quit call
    // it first. False when that save failed.
    bool flushLayout();
    // Quit's flush: a config.ini save that waits tried once more, the
    // recycle bin's memory of the deletes kept for the next run,
    // flushLayout, then, when icons of files stand that the current
    // snapshot does not list (kept by an undo or redo, or made by a
    // resynchronisation), the current snapshot rewritten with them, so the
    // next start puts them where they stand. False when a layout write
    // failed.
    bool flushAtQuit();
    // Init, after the listing and before the first save: the history's
    // current snapshot applied without replay or glide (icons of files
    // added meanwhile keep the listing's places, none is removed); the
    // first save's back records go under it, so undo works after a start.
    void restoreLayoutAtStartup();
    // replay: 0 none, 1 back, 2 forward. The operation file and the
    // snapshot are read and checked whole before anything is replayed
    // (replayRecords, items/OperationReplay.h) or applied; a missing
    // operation file means the step saved no records. A replay that fails
    // is undone, the icons follow what stays on disk, the folder is listed
    // again and nothing is applied. False when it was not applied.
    bool loadSnapshot(const std::wstring& name, bool glide, int replay);
    // The current snapshot again, at once, without replay; records that
    // wait keep the layout-changed flag set, so they get a step of their own.
    void reloadCurrentSnapshot();
    // Flush, then step: replay, apply, and rewrite the history last. A step
    // that cannot be made shows "undofailed" ("redofailed") and leaves the
    // history as it was.
    void undoLayout();
    void redoLayout();

    // ---- File commands (TarvekFileCommands.cpp) --------------------------
    // New items, the recycle bin, opening and moves into folders on the
    // marked icons, through the file-operations seam and the file commands
    // on paths (items/FileCommands.h). An icon, a record and a change happen
    // only for what the shell did and the disk shows afterwards; a command
    // that failed for some item shows one message ("info", 2000 ms:
    // "createfailed", "deletefailed", "deletedforgood", "movefailed",
    // "notafolder", "openfailed", "pathtoolong").
    // A new folder, shortcut (to a program the chooser names) or empty file
    // of the add menu's `index`-th type in "root", under the next free copy
    // name and only where nothing is; its icon stands at `newItemPoint`
    // (the file's at the pointer) in the active space. Undo sends it to the
    // recycle bin, redo brings it back. Nothing is marked or changed.
    void newFolder();
    void newLink();
    void newFile(int index);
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
    // The trash icon's picture by whether the bin holds anything (the last
    // look and the seam's own changes since, else a look of its own).
    void updateTrashIcon();
    // The release that ends the delete gesture (its pointer moves:
    // `trackDeleteGesture`), which deletes after a drag to the upper left.
    void finishDeleteGesture();
    // With `ask` the question "reallyopenfiles"; else each marked item
    // once with its default program.
    void openMarkedFiles(bool ask);
    // The program once per marked item (a shortcut gives its target), then
    // with `reload` the current snapshot again.
    void openMarkedWith(const std::wstring& program, bool reload);
    // The shell's properties of the first marked file or folder.
    void showFileProperties();
    // The marked items into an existing folder that is none of them nor
    // inside one, each under its own name or the next free copy name; Ctrl
    // copies. Each moved item's icon flies to the pointer and goes, with
    // its records; copies keep their icons and push none.
    void moveMarkedIntoFolder(const std::wstring& folder);
    // Marked icons released over a shortcut: into the folder it leads to,
    // or opened with the program; then the current snapshot again.
    void dropMarkedOnIcon(Icon* icon);
    // The standard open dialog for a new shortcut's program: its absolute
    // path, as chosen.
    static bool showShortcutTargetDialog(HWND owner, std::wstring& target);
    // Seam: another chooser in its place (null: the dialog).
    void setShortcutTargetChooser(ShortcutTargetChooser chooser) { m_FileCommands.m_ChooseShortcutTarget = chooser; }

    // ---- Seams (TarvekSettings.cpp) --------------------------------------
    // The font dialog: true on OK with the chosen description in `font`
    // (which holds the last one on entry).
    using FontChooser = bool (*)(HWND owner, LOGFONTW& font, COLORREF& color);
    static bool showFontDialog(HWND owner, LOGFONTW& font, COLORREF& color);
    void setFontChooser(FontChooser chooser) { m_FontChooser = chooser; }
    void setShellLinkFactory(ShellLinkFactory factory) { m_ShellLinkFactory = factory; }
    // The file operations of the desktop (file commands, replays and
    // renames); null: the shell's (made on first use, owned by the drawing
    // window, on the recycle bin the start-up bound or else one it binds).
    // The object stays the caller's and outlives its use.
    void setFileOperations(FileOperations* operations);
    FileOperations& fileOperations();
    // The shell's file operations as the desktop makes them: on the bound
    // recycle bin, remembering its deletes in "binitems.orv" of
    // "configappdata" from one run to the next.
    std::unique_ptr<ShellFileOperations> makeShellFileOperations();
    // Run after a file type was added (the add menu opens again).
    std::function<void()> m_ReopenAddMenu;
    // What the key and button handlers ask of other concerns, by name
    // (TarvekCommands.cpp); a test's commands set here receive them instead
    // (null: the desktop's own again). The object stays the caller's.
    void runInputCommand(InputCommand command) { m_InputCommands.run(command); }
    InputCommands& inputCommands() { return m_InputCommands; }
    void setInputCommands(InputCommands* commands) { m_InputCommands.redirect(commands); }
    WindowsKeyRelay& windowsKeyRelay() { return m_WindowsKeyRelay; }

protected:
    // The same with the mouse's system calls going through `mouseSystem`
    // (tests leave the display's cursor where it is).
    Tarvek(const tz2::CommandLine& commandLine, const tz2::StartupRecord& startup,
           tz2::input::MouseSystem& mouseSystem);

    // ---- What the icons ask of the application (TarvekIcons.cpp) ---------
    void releaseIconTexture(tz2::Texture& texture) override;
    double getIconFramesPerSecond() const override;
    void markIconAnimating() override { m_bAnimating = true; }
    bool isDeferringIconLabels() const override { return m_bDeferIconLabels; }
    bool hasThemePicture(const tz2::Filename& picture) override;
    FileOperations& getFileOperations() override { return fileOperations(); }
    FileOperationLists& getFileOperationRecords() override { return m_Layout.m_Ops; }
    tz2::Renderer* getIconRenderer() override { return getRenderer(); }
    // What the groups ask of the application (TarvekIcons.cpp).
    tz2::Vector2Float getPointerPosition() const override;
    GroupAnchors getArrangementAnchors() const override;
    void forgetGroupMarker(Icon* marker) override { forgetIcon(marker, true); }
    // Every icon of `m_Items.m_Icons` and `m_Items.m_GuiIcons` redraws its
    // label and key badge (after the label font changed).
    void redrawIconLabels();
    // The select-all family's step (TarvekSelection.cpp): the chosen icons
    // become the marked ones.
    void selectOnly(const std::function<bool(const Icon&)>& chosen);
    // Placement's steps (TarvekIcons.cpp): the batch's index (null outside a
    // batch), the test of one try, the index told where a placed icon went,
    // and the search on rings around a point (the point itself first with
    // `pointFirst`); the icon's size and space are the caller's.
    ScreenRectIndex* placementIndex(const Icon& placing);
    bool meetsOtherIcon(Icon& icon);
    void notePlaced(Icon& icon);
    void placeAround(Icon* icon, const tz2::Vector2Float& point, bool pointFirst);
    // The monitors' rectangles to renderer pixels (the client area's origin
    // and scale).
    ScreenToRenderer screenToRenderer() const;
    // "<named folder>/<file>", the folder created when missing; false when
    // the name is not registered.
    static bool userFile(const char* folder, const wchar_t* file, bool create, std::wstring& path);
    // The monitor under the pointer, the pointer and the taskbar, for the
    // overlays to place themselves.
    OverlayScreen overlayScreen() const;
    // The yes and no answers of the questions whose operations exist.
    void bindYesNoActions();
    // Starts the move of the icons' space that frames them (with the fit
    // into the monitor under the pointer); "tomarkedicons" with `announce`
    // when the view changes. Answers whether a move started.
    bool flyToIcons(const std::vector<Icon*>& icons, bool announce);
    // The corner label "infotr" with its back and shadow, for the mode.
    void showScreenSpaceLabel(bool on);
    // That label with the text at full opacity; null: empty and invisible.
    void showCornerLabel(const wchar_t* text);
    // The label's text at the top right of the monitor under the pointer,
    // its back sized to the text around it and the shadow along its lower
    // edge, all three at the opacity (0 to 1). Nothing without a renderer.
    void placeCornerLabel(const std::wstring& text, float opacity);
    // The three at opacity 0; the text stays.
    void hideCornerLabel();
    // The top bar inside (TarvekTopBar.cpp): one button unmarked and out of
    // the marked icons; the sprites and buttons placed for the fraction; the
    // hint "back" at that opacity (hidden at 0).
    void releaseBarButton(Icon* button);
    void layOutTopBar(int width, int height);
    void showBackSpaceHint(float alpha);

    // ---- The frame's aids and help, inside (TarvekSelectionAids.cpp, TarvekFrameHelp.cpp)
    // The active view and the renderer's size.
    ViewToPixels viewToPixels() const;
    CursorModeInput cursorModeInput() const;
    // One of the top bar's six buttons.
    bool isTopBarButton(const Icon* icon) const;
    // The frame's state as the help rules read it; `withMarkedFiles` adds
    // the marked files' count, size and the first one's date (read again).
    HelpFrame helpFrame(bool withMarkedFiles);
    // A new stroke or frame line under "lines", drawn; the render lists are
    // refilled.
    tz2::PtrOf<tz2::Line> makePooledLine();

    // ---- Input handlers, inside (TarvekInput.cpp, TarvekMouse.cpp, TarvekButtons.cpp, TarvekKeys.cpp)
    // The steps of the middle and right press and release,
    // without the nesting count of the bound entry points.
    void pressMiddleButton();
    void releaseMiddleButton();
    void pressRightButton();
    void releaseRightButton();
    // The middle release's camera move into (out of) the zoom rectangle; none
    // while a move runs or for a rectangle under 25 pixels wide.
    void zoomIntoRectangle(bool into);
    // One of the popup menus the handlers test is open (the move, copy or
    // link menu is none of them); a gesture overlay is up (the selection or
    // group-shape menu, the sorting circle, the delete gesture; not the
    // yes/no question).
    bool isPopupMenuOpenForInput() const;
    bool isGestureOverlayUp() const;
    // The first marked icon that is no group marker (else the first) when
    // the pointer lies in a visible selection plate; null otherwise.
    Icon* selectionPlateUnderPointer() const;
    // The pointer: normalized, in renderer pixels, in scene units of the
    // active space.
    tz2::Vector2Float pointerNormalized() const;
    tz2::Vector2Int pointerPixel() const;
    tz2::Vector2Float pointerInScene() const;
    // The press's part on icons and empty space (its step 12); the carry's
    // anchor kept valid (a vanished anchor gives way to the first marked
    // icon; false, the carry ended, when none is marked).
    void pressOnIconOrSpace(bool ctrlOrShift);
    // The pin button: the bar's pinned option inverted, saved, shown.
    void toggleTopBarPin();
    bool keepCarryAnchor();
    // The move's steps that start, run and scale the carry and the
    // arrangements, and the middle drag of the view.
    void closeMenusWhileDragging();
    bool trackOpenMenu();
    void panView();
    void startGroupRearrangement();
    void resizePictureByHandle();
    void carryMarked();
    void scaleMarkedInDepth(bool sizesOnly, bool positions);
    void warpPointerBack(int limitPixels);
    void endLostRearrangements();
    void stepArrangements(bool middleScaling);
    void stepMiddleDrag();
    // The release's stages in their order: the screen edges; the top bar's
    // about, undo and redo buttons; the quit question (true: quitting); the
    // drop of carried icons (into the drop group, or onto an icon after a
    // drag: true when it was dropped on one); the end of the arrangements;
    // the gesture menus and the question (true: the release ends there,
    // `toEnd`: go on with the end of the press); the clicks; the end of the
    // press.
    void releaseOnScreenEdges();
    void releaseOnTopBarButtons();
    bool askQuitOnRelease();
    bool dropCarriedOnRelease();
    void dropIntoGroup(Group* group);
    void dropOnIcon(Icon* target);
    void endArrangementsOnRelease();
    bool releaseOnGestures(bool clickHandled, bool& toEnd);
    void clickOnRelease();
    void endPressOnRelease();

    // ---- Drops and the clipboard, inside (TarvekDrops.cpp, TarvekClipboard.cpp)
    // The icon is in the icon list still.
    bool isListedIcon(const Icon* icon) const;
    // Copyable and on the file list: a file or folder of the desktop, no
    // scene icon, jump location or group marker.
    bool isClipboardEligible(const Icon* icon) const;
    // The full paths of the eligible marked icons, in marking order.
    std::vector<std::wstring> eligibleMarkedPaths() const;
    // The file list of the eligible marked icons on the system clipboard.
    void putMarkedOnClipboard(bool cut);
    // The copy paste's duplicate of `original` beside it under the next copy
    // name, with its icon (in the icon list and marked) at `size` and
    // `centre`; null, nothing made, when the copy failed. A folder copied
    // in part counts in `incomplete`.
    Icon* duplicateIcon(Icon* original, float size, const tz2::Vector2Float& centre,
                        std::vector<std::wstring>& incomplete);

    // Some popup menu but the move, copy or link menu is opening or open.
    bool isMenuBlockingDoubleClick() const;

    // ---- Start-up, inside (TarvekStartup.cpp) ----------------------------
    // EnumDisplayMonitors' callback: the rectangle joins `m_Monitors` of the
    // application given as the user value.
    static BOOL CALLBACK monitorEnumProc(HMONITOR monitor, HDC context, LPRECT rect, LPARAM application);
    // The shell's icon-cache start (shell32 ordinal 660) when present; the
    // result is the library's load error or 0.
    static HRESULT initShellIconCache();
    void enumerateMonitors();
    // `m_pRecycleBinFolder` and `m_RecycleBinPath` ("/" separators); each
    // shell call is checked: on a failure they stay empty (logged).
    void readRecycleBinFolder();
    // Init after the window application's start; false at a failed step.
    bool initDesktop();
    // Every icon out of the scene and its lists, every group.
    void deleteIconsAndGroups();

    // ---- The per-frame update, inside (TarvekFrame.cpp) ------------------
    // A line, rectangle or free-line group drawing is armed or under way.
    bool isGroupDrawing() const;
    // A rectangle, brush or free-line selection runs.
    bool isSelectionRunning() const;
    // Marked icons follow the left button and have moved.
    bool areMarkedIconsDragged() const;
    // The window under the system cursor (a test replaces it).
    virtual HWND windowUnderCursor() const;
    // Phase 18's parts: the removal list (each icon updated once, the
    // expired ones forgotten and deleted afterwards), and the vetoes of the
    // pick.
    void updateRemovedIcons();
    bool isHoverVetoed() const;
    void scheduleDeadlineTimer();
    void cancelDeadlineTimer();

    // ---- Scene build, inside (TarvekScene.cpp) ----------------------------
    struct PointerPlace {
        tz2::Vector2Float centre{0.0f, 0.0f};
        float size = 0.0f;
        bool screenSpace = false;
    };
    // Where an icon made at the pointer goes: the active space's point under
    // it and 0.027 of the space's width.
    PointerPlace placeAtPointer() const;
    // A new icon there, owned by the caller until it joins a list.
    tz2::PtrOf<Icon> makeIconAtPointer(const std::wstring& picture, IconKind kind);
    std::wstring themePicturePath(const wchar_t* file) const;
    bool checkRequiredSceneElements(tz2::Object* root) const;
    void registerSceneFolders();
    void createOriginIcon();
    void createTopBar();
    tz2::Texture* sceneTexture(const wchar_t* file) const;
    // A sprite drawn under "bar".
    tz2::PtrOf<tz2::Sprite> makeBarSprite(const wchar_t* texture, const tz2::ColorRGBAUChar& color,
                                          const tz2::RectFloat& rect);
    // A top-bar button: in `m_Items.m_GuiIcons`, its texts from group "bar".
    Icon* makeBarButton(const wchar_t* picture, IconKind kind, const tz2::Vector2Float& centre, float size,
                        const wchar_t* helpKey, const wchar_t* cursorKey);

    // ---- Layout snapshots, inside (TarvekLayout.cpp) ---------------------
    // What applying a snapshot works on.
    LayoutApplyHost layoutApplyHost();
    // One save; false (logged, records kept) when it failed.
    bool commitLayoutSave();
    // Undo (back) or redo.
    void stepLayout(bool back);
    // The text of "info" / `key` as the centred message for 2000 ms.
    void showLayoutMessage(const wchar_t* key);

    // ---- File commands, inside (TarvekFileCommands.cpp) -----------------
    // A new item named from "info" / `nameKey` with `extension` in "root",
    // made by `create`; its icon of `kind` at the normalized `point`, and
    // its records. Null (after the message) when nothing was made.
    Icon* addNewItem(const wchar_t* nameKey, const std::wstring& extension,
                     const std::function<FileOutcome(const std::wstring&)>& create, IconKind kind,
                     const tz2::Vector2Float& point);
    // The marked icons of files and folders, each once, in marked order.
    std::vector<Icon*> markedFileSystemIcons() const;
    // The icon leaves the desktop, shrinking into `point` (scene units of
    // its space).
    void takeIconOff(Icon* icon, const tz2::Vector2Float& point);
    // The "info" text of `key` for 2000 ms; nothing for null.
    void showFileCommandMessage(const wchar_t* key);
    // The normalized point in the active space's scene units.
    tz2::Vector2Float toActiveSpace(const tz2::Vector2Float& point) const;
    // The sorting circle's option sprite of an item (date, name, type,
    // size, depth, ascending, descending), its group while that is still
    // in the group list, its options shown as they stand (grey when on),
    // and the pointer from the last left press.
    tz2::Sprite* sortingCircleSprite(int item) const;
    Group* sortingCircleGroup() const;
    void showSortingCircleOptions();
    GestureStroke sortingCircleStroke() const;

    // `m_Calls`' slots whose operations exist (TarvekDialogs.cpp).
    void bindDesktopCalls();
    // Every desktop dialog still open ends (the destructor).
    void destroyDesktopDialogs();
    // The owner of the program's dialogs and common dialogs: the helper
    // window (the scene's window before it exists), with the helper window
    // taking the activation back when a dialog ends.
    HWND dialogOwner() const;
    DialogPlace dialogPlace() const;

    // ---- Members ---------------------------------------------------------
    std::wstring m_SceneFile = L"data/scene/scene.qv";
    std::wstring m_DesktopFolder; // empty: the user's desktop
    DesktopDialogs m_Dialogs;
    DesktopCalls m_Calls;
    std::vector<tz2::RectInt> m_Monitors; // virtual-screen pixels, in enumeration order
    std::wstring m_RecycleBinPath;        // shell parsing name, "/" separators ("trash")
    tz2::ComPtr<IShellFolder> m_pRecycleBinFolder;
    LabelFont m_LabelFont;
    DesktopSettings m_Settings;
    // A config.ini save that failed and waits for its next try.
    SaveRetry m_ConfigSave;
    SortOptions m_SortOptions; // the current sort keys
    DragDropState m_DragDrop;
    SceneElements m_Scene;
    TopBarState m_TopBar;
    // The animation clock of the popup menus and the top bar; tests drive
    // it. The gesture menus and the question time their 130 ms with timers
    // (`GestureState::setTickSource`).
    AppClock m_Clock;
    float m_fMenuFadeTime = 0.25f; // seconds; every popup menu and the top bar
    Icon* m_pMenuIcon = nullptr;   // the icon whose context menu is open
    // The icon menu's conditions, evaluated once per frame while it shows.
    IconMenuConditions m_IconMenuConditions;
    // The language and theme menus' names and the folder they list.
    SettingsMenuState m_SettingsMenus;
    // The add menu's file types as last shown, row for row.
    std::vector<FileType> m_AddMenuFileTypes;
    // What the menus read of the application (TarvekMenus.cpp), then the
    // twelve menus, which borrow it.
    class MenuHost;
    std::unique_ptr<PopupMenuHost> makeMenuHost();
    std::unique_ptr<PopupMenuHost> m_pMenuHost = makeMenuHost();
    PopupMenus m_Menus{*m_pMenuHost, [this](PopupMenuId id) { return menuTable(id); }};
    ColorScheme m_Colors;
    OverlayState m_Overlays{OverlayLook{m_SceneHost, m_Colors, m_LabelFont}};
    SpaceState m_Spaces;
    InteractionState m_Input;
    // The input handlers and the frame update that are running; one reached
    // inside another's modal loop only lets go of held flags and latches.
    HandlerNesting m_Nesting;
    // The desktop's side of the input commands, and a test's in its place.
    class AppInputCommands;
    std::unique_ptr<InputCommands> makeInputCommands();
    std::unique_ptr<InputCommands> m_pOwnInputCommands = makeInputCommands();
    InputCommandRoute m_InputCommands{*m_pOwnInputCommands};
    WindowsKeyRelay m_WindowsKeyRelay;
    ViewState m_Views;
    IconLists m_Items;
    // The marked icons of `m_Items` and the queries on them.
    Selection m_Selection{m_Items};
    // The icons' labels: drawn into pictures, kept many to a page; the
    // labels the listing left for the frames after the first (TarvekIcons.cpp).
    LabelPainter m_LabelPainter;
    LabelAtlas m_LabelAtlas{m_SceneHost};
    LabelQueue m_PendingLabels;
    bool m_bDeferIconLabels = false;
    bool m_bPendingLabelsReported = false;
    // Whether each theme picture asked for exists, by path.
    std::unordered_map<std::wstring, bool> m_ThemePictureExists;
    // Handed to every icon: the member groups above and this application.
    IconHost m_IconHost{*this,        m_SceneHost, m_Settings, m_Colors, m_LabelFont, m_LabelPainter,
                        m_LabelAtlas, m_Lang,      m_Views,    m_Spaces, m_Scene,     m_IconFrame};
    // Handed to every group the application makes.
    GroupHost m_GroupHost{m_IconHost, m_Items, m_SortOptions, *this};
    HoverState m_Hover;
    IconFrameState m_IconFrame;
    SelectionPlates m_SelectionPlates;
    IconIdCounter m_IconIds;
    LayoutState m_Layout;
    // The file commands, renames and the replays of undo and redo go
    // through this seam; null until a test sets one or the shell's is made.
    FileOperations* m_pFileOperations = nullptr;
    FileCommandState m_FileCommands;
    OpenWithState m_OpenWith;
    bool m_bAnimating = false;          // something moves this frame; becomes keep-running
    bool m_bMenuOrModeActive = false;   // set by the update each frame
    bool m_bSystemCursorVisible = true; // as `setSystemCursorVisible` last made it
    // The placement batches that live, and their index of settled
    // rectangles (made at the first placement of the outermost batch).
    int m_iPlacementBatches = 0;
    std::unique_ptr<ScreenRectIndex> m_pPlacementIndex;
    bool m_bComInitialized = false;
    bool m_bQuitDone = false;
    bool m_bPicturesWaiting = false; // the loader's results sample of this frame
    std::wstring m_InfoLine;         // the "infotext" line; nothing fills it
    bool m_bDeadlineTimerSet = false;
    double m_fDeadlineTimerMilliseconds = 0.0; // the last one set
    // What the gesture menus and the question read of the application and
    // fire in it (TarvekGestures.cpp), then the menus, which borrow it.
    class AppGestureHost;
    std::unique_ptr<GestureHost> makeGestureHost();
    std::unique_ptr<GestureHost> m_pGestureHost = makeGestureHost();
    GestureState m_Gestures{*m_pGestureHost};
    // The keyboard, and what it asks of the desktop (TarvekKeys.cpp).
    class AppKeyDesk;
    std::unique_ptr<KeyDesk> makeKeyDesk();
    std::unique_ptr<KeyDesk> m_pKeyDesk = makeKeyDesk();
    KeyHandler m_Keys{
        {m_Input, m_Nesting, m_Items.m_MarkedIcons, m_Spaces, m_WindowsKeyRelay, m_InputCommands, *m_pKeyDesk}};
    // What the mouse handlers read of the application and ask of it
    // (TarvekButtons.cpp), then the handlers, which borrow it.
    class AppMouseDesk;
    std::unique_ptr<MouseDesk> makeMouseDesk();
    std::unique_ptr<MouseDesk> m_pMouseDesk = makeMouseDesk();
    MouseRouter m_Mouse{m_Input, m_Items, m_Hover, m_Views, m_Spaces, m_Nesting, *m_pMouseDesk};
    TrayIcon m_TrayIcon;
    FontChooser m_FontChooser = &Tarvek::showFontDialog;
    ShellLinkFactory m_ShellLinkFactory = &createShellLinkObject;
    // The scene editor; after the dialog slots and the animation flag it
    // uses, destroyed (its dialogs and listeners with it) before them.
    DesktopEditorHost m_EditorHost{*this, m_SceneHost, m_bAnimating};
    SceneEditor m_Editor{m_EditorHost,
                         {m_Dialogs.m_hObjectTreeDialog, m_Dialogs.m_bObjectTreeDialogOpen},
                         {m_Dialogs.m_hAddObjectDialog, m_Dialogs.m_bAddObjectDialogOpen},
                         {m_Dialogs.m_hEditObjectDialog, m_Dialogs.m_bEditObjectDialogOpen}};
    // `invalidateRenderListsCallback` while it is registered.
    tz2::ObjectListener m_RenderListsListener;
    // Last: destroyed first, after the destructor has stopped every worker.
    WorkerThreads m_Workers;
};
