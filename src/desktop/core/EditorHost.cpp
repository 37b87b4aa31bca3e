/*
 * Connects the scene editor to the running window application. Most calls are passed straight on
 * to the borrowed application, while the file choosers first look for a replacement and otherwise
 * end in the base class's dialogs. Opening the Add Object dialog also sets the animation flag,
 * which is shared with the desktop by reference.
 */
#include "desktop/core/EditorHost.h"

#include "app/WindowApplication.h"
#include "res/ResourceIds.h"

#include <utility>

tz2::Node* DesktopEditorHost::getRenderedRoot() { return m_Application.getRenderedRoot(); }

tz2::Node* DesktopEditorHost::getNotRenderedRoot() { return m_Application.getNotRenderedRoot(); }

HWND DesktopEditorHost::getSceneWindow()
{
    // The helper window takes the input in front of the scene; before it
    // exists, the view.
    HWND helper = m_Application.getHelperHwnd();
    return helper ? helper : m_Application.getHwnd();
}

tz2::SceneHost& DesktopEditorHost::getSceneHost() { return m_SceneHost; }

void DesktopEditorHost::onAddObjectDialogOpened()
{
    m_Application.setKeepRunning(true);
    m_bAnimating = true;
}

void DesktopEditorHost::onObjectTreeShown(bool shown) { m_Application.checkMenuItem(IDM_OBJECTTREE, shown); }

void DesktopEditorHost::onDialogClosed() { m_Application.restoreAboveDesktopSoon(); }

HINSTANCE DesktopEditorHost::getDialogInstance()
{
    void* instance = m_Application.getInstanceHandle();
    // Without an instance handle from the application, the base class's answer is used.
    return instance ? static_cast<HINSTANCE>(instance) : SceneEditorHost::getDialogInstance();
}

bool DesktopEditorHost::chooseSaveFile(std::wstring& path)
{
    // A replacement chooser returns before the frame is rendered, so it needs no drawing.
    if (m_SaveChooser) return m_SaveChooser(path);
    m_Application.renderFrame();
    return SceneEditorHost::chooseSaveFile(path);
}

bool DesktopEditorHost::chooseLoadFile(std::wstring& path)
{
    if (m_LoadChooser) return m_LoadChooser(path);
    m_Application.renderFrame();
    return SceneEditorHost::chooseLoadFile(path);
}

void DesktopEditorHost::setFileChoosers(FileChooser save, FileChooser load)
{
    // Both choosers are replaced on every call, so passing an empty one drops the earlier
    // replacement.
    m_SaveChooser = std::move(save);
    m_LoadChooser = std::move(load);
}
