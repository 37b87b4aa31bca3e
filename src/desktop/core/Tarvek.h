// Tarvek: the desktop application, the root that builds the desktop's
// parts, wires them to each other, binds the window's events and runs
// start-up and quit; reached through `Tarvek::getInstance` at the edges
// only (the OLE drop target, worker completions).
//
// Each part owns its state and its operations and gets at construction
// the parts it works on (its `...Parts`) and a few slots into the others
// (its `...Calls`), bound in the wiring file `Tarvek<Part>.cpp`; no part
// holds the application. The parts live under core/<part>/ (the README's
// layout section lists them).
//
// How a change adds an operation:
// - Put it on the part that owns the state it works on, and test it there
//   with the part built alone.
// - When it needs another part, pass that part (or a slot for exactly what
//   it asks) at the part's construction and bind it in the wiring file.
// - The members below stay the parts and the few member groups several
//   parts borrow; new state goes into the part of its concern.
//
// Threads: everything here runs on the main thread. The workers (picture
// loader, folder watcher, update check) are owned by the frame's
// `m_Frame.workers()` (core/frame/WorkerThreads.h), started here and polled
// by the frame; they wake the message pump when they have something for
// it, and `stopAll` stops and joins them, from quit and from the
// destructor, before what they use is deleted.
#pragma once

#include "app/WindowApplication.h"
#include "desktop/base/ColorScheme.h"
#include "desktop/base/DesktopSettings.h"
#include "desktop/base/FrameFlags.h"
#include "desktop/base/IconKind.h"
#include "desktop/base/LabelFont.h"
#include "desktop/base/SaveRetry.h"
#include "desktop/core/camera/DesktopCamera.h"
#include "desktop/core/colors/DesktopColors.h"
#include "desktop/core/menus/DesktopMenus.h"
#include "desktop/core/menus/rows/MenuRows.h"
#include "desktop/core/scene/DesktopScene.h"
#include "desktop/core/shell/DesktopDialogs.h"
#include "desktop/core/editor/DesktopEditor.h"
#include "desktop/core/icons/DesktopIcons.h"
#include "desktop/core/MenuContext.h"
#include "desktop/core/files/DesktopFiles.h"
#include "desktop/core/frame/FrameLoop.h"
#include "desktop/core/gestures/DesktopGestures.h"
#include "desktop/core/input/DesktopInput.h"
#include "desktop/core/layout/DesktopLayout.h"
#include "desktop/core/selection/DesktopSelection.h"
#include "desktop/core/shell/DesktopShell.h"
#include "desktop/interaction/ArrangementSteps.h"
#include "desktop/interaction/DialogWindow.h"
#include "desktop/interaction/PopupMenus.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/items/GroupHost.h"
#include "desktop/items/IconDrawing.h"
#include "desktop/items/IconHost.h"
#include "desktop/items/SortOptions.h"
#include "fund/math/Color.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Group;
class Icon;

namespace tz2 {
class Line;
class Texture;
struct StartupRecord;
} // namespace tz2

class Tarvek : public tz2::WindowApplication {
    TZ2_DECLARE_CLASS(Tarvek)

public:
    // ---- Construction, the one instance, the life cycle (TarvekStartup.cpp)
    Tarvek(const tz2::CommandLine& commandLine, const tz2::StartupRecord& startup);
    ~Tarvek() override;
    static Tarvek* getInstance();
    static const wchar_t* findWideChar(const wchar_t* chars, wchar_t c, size_t count);
    bool init() override;
    void quit() override;
    bool exit() override;

    // ---- The files' window events (TarvekFiles.cpp) --------------------
    // The file commands, the clipboards, the drops and the open-with
    // programs are the files part's (`m_Files`, core/files/DesktopFiles.h);
    // the window's drop and clipboard events go to it.
    void onDropBegin(const tz2::Vector2Float& point) override;
    void onDropFile(const std::wstring& path) override;
    void onClipboardUpdate() override;

    // ---- The per-frame update (TarvekFrame.cpp) ------------------------
    // The frame's (`m_Frame`, core/frame/FrameLoop.h), which runs its phases
    // in their order.
    void updateFrame() override;

    // ---- The tray's events, bound to the shell part (TarvekShell.cpp) ----
    void showTrayMenu(HWND window) override;
    void onTrayShow() override;
    void onTrayToggleStartup() override;
    void onTrayExit() override;
    void onTaskbarCreated() override;

    // ---- The scene (TarvekScene.cpp) ------------------------------------
    // The scene build, its elements and places and the special icons are the
    // scene part's (`m_Scene`, core/scene/DesktopScene.h); the program's
    // entry names the desktop folder there.
    DesktopScene& desktopScene() { return m_Scene; }

    // ---- Icons, groups, their pictures and labels (TarvekIcons.cpp) ------
    // The icons part's (`m_Icons`, core/icons/DesktopIcons.h), with the
    // desktop folder's listing; the window's device events reach it here.
    void onDeviceLost() override;
    void onDeviceReset() override;

protected:
    // The same with the mouse's system calls going through `mouseSystem`
    // (tests leave the display's cursor where it is).
    Tarvek(const tz2::CommandLine& commandLine, const tz2::StartupRecord& startup,
           tz2::input::MouseSystem& mouseSystem);

    // ---- The frame rate and the pointer, inside (TarvekIcons.cpp) -------
    // What the icons read as the frame timer's mean rate, and the pointer
    // (normalized) the groups and the new items go by; a test desktop gives
    // its own.
    virtual double getIconFramesPerSecond() const;
    virtual tz2::Vector2Float getPointerPosition() const;

    // ---- Start-up, inside (TarvekStartup.cpp) ----------------------------
    bool initDesktop();

    // ---- Members ---------------------------------------------------------
    // The frame's flags, first: the icons and the camera borrow them.
    FrameFlags m_FrameFlags;
    // The icons and groups: the icon lists, the placement, the frame value,
    // their drawing and hosts, the listing; what they ask of the rest
    // (TarvekIcons.cpp). First of the parts: the parts below borrow the
    // lists from it, and its hosts, which borrow of those parts, are made
    // when the layout first asks for them (core/icons/DesktopIcons.h).
    IconCalls iconCalls();
    DesktopIcons m_Icons{{m_SceneHost, m_Lang, m_Camera, *this, m_FrameFlags.m_bAnimating}, iconCalls()};
    // The shell side: config.ini and the options it drives, the tray, the
    // start-up shortcut, the update check, the native dialogs; before the
    // parts that borrow its settings, label font and dialog slots.
    // The colours and their commands (core/colors/), before the parts that
    // borrow the scheme; their calls wired in TarvekColors.cpp.
    ColorCalls colorCalls();
    DesktopColors m_Colors{{m_Icons.items(), m_Lang}, colorCalls()};
    ShellCalls makeShellCalls();
    DesktopShell m_Shell{{m_Config, m_Lang, isPerUser(), m_Colors.scheme(), m_Icons.items()}, makeShellCalls()};
    // The scene: the scene file and the desktop folder, the loaded scene's
    // elements, its build and the special icons (core/scene/), before the
    // parts that borrow its elements and places; what it asks of the rest
    // (TarvekScene.cpp).
    SceneCalls sceneCalls();
    DesktopScene m_Scene{{m_Icons, m_Camera, m_Shell.settings(), m_Colors.scheme(), m_Lang, m_SceneHost}, sceneCalls()};
    // The popup menus (core/menus/) with their rows (core/menus/rows/) on
    // the parts the rows act on; their calls wired in TarvekMenus.cpp.
    MenuCalls menuCalls();
    MenuRowCalls menuRowCalls();
    DesktopMenus m_Menus{
        {m_Colors, m_Lang, m_Shell.labelFont(), m_Scene.elements()},
        menuCalls(),
        std::make_unique<MenuRows>(MenuRowParts{m_Menus, m_Files, m_Shell, m_Colors, m_Camera, m_Layout,
                                                m_Icons.items(), m_Selection, m_Icons.sortOptions(), m_Input, m_Lang,
                                                m_Gestures, m_Icons, m_Scene},
                                   menuRowCalls())};
    // The marking: the marked icons of the icon lists with their queries, the
    // pick, the plates, the hotkey groups and the arrangements
    // (core/selection/); what it asks of the rest (TarvekSelection.cpp).
    SelectionCalls selectionCalls();
    DesktopSelection m_Selection{
        {m_Icons.items(), m_Camera, m_Shell.settings(), m_Lang, m_Scene.elements(), m_SceneHost, m_Icons.sortOptions()},
        selectionCalls()};
    // The camera with its views, moves, path and spaces, lent to the parts
    // below; what it asks of the rest (TarvekCamera.cpp).
    CameraCalls cameraCalls();
    DesktopCamera m_Camera{{m_Icons.items(), m_Selection.marked(), m_Icons.placement(), m_FrameFlags, *this},
                           cameraCalls()};
    // The layout snapshots with undo and redo, and the icon ids
    // (core/layout/); what it asks of the rest (TarvekLayout.cpp).
    LayoutCalls layoutCalls();
    DesktopLayout m_Layout{{m_Icons.items(), m_Icons.iconHost(), m_Icons.groupHost(), m_Shell.settings()},
                           layoutCalls()};
    // The file commands, the clipboards, the drops and the open-with
    // programs, on the icons above and the calls into the other concerns
    // (TarvekFiles.cpp).
    FileCalls makeFileCalls();
    DesktopFiles m_Files{FileParts{m_Icons.items(), m_Selection.marked(), m_Icons.placement(), m_Icons.iconHost(),
                                   m_Icons.groupHost(), m_Scene.places()},
                         makeFileCalls()};
    bool m_bQuitDone = false;
    // The input: the buttons' and keys' facts, the hover state, the mouse
    // router and the key handler (core/input/DesktopInput.h), with its
    // commands and its desk over the parts (core/input/), their slots wired
    // in TarvekInput.cpp.
    std::unique_ptr<InputCommands> makeInputCommands();
    std::unique_ptr<InputDesk> makeInputDesk();
    DesktopInput m_Input{{m_Icons.items(), m_Camera.views(), m_Camera.spaces()}, makeInputCommands(), makeInputDesk()};
    // The gesture menus, the yes/no question, the sorting circle and the
    // delete gesture (core/gestures/), on the input's router and hover state; what they ask
    // of the rest (TarvekGestures.cpp).
    GestureCalls gestureCalls();
    DesktopGestures m_Gestures{{m_Shell.settings(), m_Colors.scheme(), m_Input.mouse(), m_Icons.items(),
                                m_Icons.sortOptions(), m_Lang, m_Input.hover(), m_Scene.elements()},
                               gestureCalls()};
    // The scene editor, after the dialog slots and the animation flag it
    // borrows; what it asks of the window (TarvekEditor.cpp).
    EditorCalls editorCalls();
    DesktopEditor m_SceneEditor{editorCalls(), m_SceneHost, m_FrameFlags.m_bAnimating, m_Shell.dialogs()};
    // The per-frame update with the workers it polls, on the member groups
    // above and the calls into the other concerns (TarvekFrame.cpp). Last:
    // destroyed first, after the destructor has stopped every worker.
    FrameCalls frameCalls();
    // Where the overlays go (TarvekOverlays.cpp).
    OverlayCalls overlayCalls();
    // What the top bar asks (TarvekTopBar.cpp).
    TopBarCalls topBarCalls();
    FrameLoop m_Frame{FrameParts{m_Input.nesting(),
                                 m_Input.mouse(),
                                 m_Input.hover(),
                                 m_Icons.items(),
                                 m_Selection.marked(),
                                 m_Camera.spaces(),
                                 m_Camera.views(),
                                 m_Gestures.state(),
                                 m_Menus.frames(),
                                 m_Files.dragDrop(),
                                 m_Scene.elements(),
                                 m_SceneHost,
                                 m_Selection.plates(),
                                 m_Colors.scheme(),
                                 m_Shell.labelFont(),
                                 m_Icons.drawing(),
                                 m_Icons.frameValue(),
                                 m_Shell.settings(),
                                 m_Lang,
                                 m_Layout.state(),
                                 m_Shell.configSave(),
                                 m_FrameFlags,
                                 m_Menus.context().m_Clock,
                                 m_Menus.context().m_fMenuFadeTime,
                                 m_bFirstFramePresented},
                      frameCalls(), overlayCalls(), topBarCalls()};
};
