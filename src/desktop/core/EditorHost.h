// The scene editor's host in the desktop: the window application's two
// roots, the helper window (owner of the editor's dialogs, which takes the
// activation back when one of them ends),
// its scene host (render lists), the window menu's "Object Tree" check and
// the loop kept running while the Add Object dialog is open.
//
// The file choosers are the standard dialogs unless a test puts its own in
// their place (`setFileChoosers`); before a standard one opens
// one frame is rendered, so that the scene behind it is current. Main thread
// only.
#pragma once

#include "editor/SceneEditorHost.h"

#include <functional>
#include <string>

namespace tz2 {
class WindowApplication;
}

class DesktopEditorHost final : public SceneEditorHost {
public:
    // true with the chosen path.
    using FileChooser = std::function<bool(std::wstring& path)>;

    // All borrowed; they outlive the host. `sceneHost` is the application's
    // own; `animating` is the desktop's animation flag, set with
    // keep-running when the Add dialog opens.
    DesktopEditorHost(tz2::WindowApplication& application, tz2::SceneHost& sceneHost, bool& animating)
        : m_Application(application), m_SceneHost(sceneHost), m_bAnimating(animating)
    {}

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
    tz2::WindowApplication& m_Application;
    tz2::SceneHost& m_SceneHost;
    bool& m_bAnimating;
    FileChooser m_SaveChooser;
    FileChooser m_LoadChooser;
};
