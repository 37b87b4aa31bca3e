// The scene editor group's making, the editor given the desktop's dialog slots, and its ending.
#include "desktop/core/DesktopEditor.h"

#include "fund/object/Callback.h"

DesktopEditor::DesktopEditor(tz2::WindowApplication& application, tz2::SceneHost& sceneHost, bool& animating,
                             DesktopDialogs& dialogs)
    : m_EditorHost(application, sceneHost, animating),
      m_Editor(m_EditorHost, {dialogs.m_hObjectTreeDialog, dialogs.m_bObjectTreeDialogOpen},
               {dialogs.m_hAddObjectDialog, dialogs.m_bAddObjectDialogOpen},
               {dialogs.m_hEditObjectDialog, dialogs.m_bEditObjectDialogOpen})
{}

DesktopEditor::~DesktopEditor() = default;
