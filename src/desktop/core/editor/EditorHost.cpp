// The scene editor's host: the editor's questions answered through the window's slots.
#include "desktop/core/editor/EditorHost.h"

#include <utility>

DesktopEditorHost::DesktopEditorHost(EditorCalls calls, tz2::SceneHost& sceneHost, bool& animating)
    : m_Calls(std::move(calls)), m_SceneHost(sceneHost), m_bAnimating(animating)
{}

// The slots are called unchecked, here and below: an empty std::function throws
// std::bad_function_call, so the wiring has to fill each one.
tz2::Node* DesktopEditorHost::getRenderedRoot() { return m_Calls.renderedRoot(); }

tz2::Node* DesktopEditorHost::getNotRenderedRoot() { return m_Calls.notRenderedRoot(); }

HWND DesktopEditorHost::getSceneWindow() { return m_Calls.sceneWindow(); }

tz2::SceneHost& DesktopEditorHost::getSceneHost() { return m_SceneHost; }

void DesktopEditorHost::onAddObjectDialogOpened()
{
    m_Calls.keepRunning();
    // The member is a reference, so this sets the desktop's own flag; nothing in this class clears
    // it again.
    m_bAnimating = true;
}

void DesktopEditorHost::onObjectTreeShown(bool shown) { m_Calls.checkObjectTreeRow(shown); }

void DesktopEditorHost::onDialogClosed() { m_Calls.restoreAboveDesktop(); }

HINSTANCE DesktopEditorHost::getDialogInstance()
{
    HINSTANCE instance = m_Calls.dialogInstance();
    // A null module falls back to the base class's answer.
    return instance ? instance : SceneEditorHost::getDialogInstance();
}

bool DesktopEditorHost::chooseSaveFile(std::wstring& path)
{
    // A set chooser answers alone: no frame is rendered and no standard dialog opens.
    if (m_SaveChooser) return m_SaveChooser(path);
    m_Calls.renderFrame();
    return SceneEditorHost::chooseSaveFile(path);
}

bool DesktopEditorHost::chooseLoadFile(std::wstring& path)
{
    if (m_LoadChooser) return m_LoadChooser(path);
    m_Calls.renderFrame();
    return SceneEditorHost::chooseLoadFile(path);
}

void DesktopEditorHost::setFileChoosers(FileChooser save, FileChooser load)
{
    // Both are replaced together, so passing an empty one for either brings its standard dialog
    // back.
    m_SaveChooser = std::move(save);
    m_LoadChooser = std::move(load);
}
