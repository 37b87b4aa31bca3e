// The scene editor's host in the desktop: the scene's two roots, the helper
// window (owner of the editor's dialogs, which takes the activation back when
// one of them ends), the scene host (render lists), the window menu's
// "Object Tree" check and the loop kept running while the Add Object dialog
// is open, each asked through a slot of `EditorCalls`.
//
// The file choosers are the standard dialogs unless a test puts its own in
// their place (`setFileChoosers`); before a standard one opens
// one frame is rendered, so that the scene behind it is current. Main thread
// only.
#pragma once

#include "editor/SceneEditorHost.h"

#include <functional>
#include <string>

// What the editor's host asks of the window it runs in; set by the wiring,
// every slot set.
struct EditorCalls {
    // The rendered root and the root of the objects the scene keeps undrawn.
    std::function<tz2::Node*()> renderedRoot;
    std::function<tz2::Node*()> notRenderedRoot;
    // The window the dialogs are owned by (the helper window in front of
    // the scene, before it exists the view).
    std::function<HWND()> sceneWindow;
    // The module the dialogs' templates are in; null: the program's.
    std::function<HINSTANCE()> dialogInstance;
    // The loop keeps running (the Add Object dialog animates its preview).
    std::function<void()> keepRunning;
    // The window menu's "Object Tree" row checked or not.
    std::function<void(bool shown)> checkObjectTreeRow;
    // A dialog ended: the desktop's windows go back above the desktop.
    std::function<void()> restoreAboveDesktop;
    // One frame rendered now.
    std::function<void()> renderFrame;
};

class DesktopEditorHost final : public SceneEditorHost {
public:
    // true with the chosen path.
    using FileChooser = std::function<bool(std::wstring& path)>;

    // `sceneHost` and `animating` are borrowed and outlive the host;
    // `animating` is the desktop's animation flag, set with keep-running
    // when the Add dialog opens.
    DesktopEditorHost(EditorCalls calls, tz2::SceneHost& sceneHost, bool& animating);

    tz2::Node* getRenderedRoot() override;
    tz2::Node* getNotRenderedRoot() override;
    HWND getSceneWindow() override;
    tz2::SceneHost& getSceneHost() override;
    void onAddObjectDialogOpened() override;
    void onObjectTreeShown(bool shown) override;
    void onDialogClosed() override;
    HINSTANCE getDialogInstance() override;
    bool chooseSaveFile(std::wstring& path) override;
    bool chooseLoadFile(std::wstring& path) override;

    // Empty: the standard dialog.
    void setFileChoosers(FileChooser save, FileChooser load);

private:
    EditorCalls m_Calls;
    tz2::SceneHost& m_SceneHost;
    bool& m_bAnimating;
    FileChooser m_SaveChooser;
    FileChooser m_LoadChooser;
};
