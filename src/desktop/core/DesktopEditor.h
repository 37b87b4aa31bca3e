// The scene editor over the running desktop: its host, the editor with its
// three dialogs in the desktop's dialog slots, and the listener that marks
// the render lists dirty while it is registered. One instance,
// `Tarvek::m_SceneEditor`, made after the dialog slots and the animation
// flag it borrows and destroyed (its dialogs and listeners with it) before
// them; main thread only.
#pragma once

#include "desktop/core/shell/DesktopDialogs.h"
#include "desktop/core/EditorHost.h"
#include "editor/SceneEditor.h"
#include "fund/object/ObjectManager.h"

struct DesktopEditor {
    DesktopEditor(tz2::WindowApplication& application, tz2::SceneHost& sceneHost, bool& animating,
                  DesktopDialogs& dialogs);
    ~DesktopEditor();
    DesktopEditor(const DesktopEditor&) = delete;
    DesktopEditor& operator=(const DesktopEditor&) = delete;

    DesktopEditorHost m_EditorHost;
    SceneEditor m_Editor;
    // `Tarvek::invalidateRenderListsCallback` while it is registered.
    tz2::ObjectListener m_RenderListsListener;
};
