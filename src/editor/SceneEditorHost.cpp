/*
 * Carries out the steps in which the editor waits for the user, each by handing over to the
 * engine's dialogs or the dialog object itself and returning once that has ended.
 */
#include "editor/SceneEditorHost.h"

#include "app/FileDialog.h"
#include "editor/MoveObjectDialog.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/logger/MessageBoxFunction.h"

int SceneEditorHost::showMessageBox(const std::wstring& caption, const std::wstring& text, int type)
{
    return tz2::messageBoxFunction(caption, text, type);
}

bool SceneEditorHost::chooseSaveFile(std::wstring& path)
{
    tz2::Filename chosen;
    // A chooser that answers false ends here, before the assignment, so the caller's path keeps
    // its old value.
    if (!tz2::showSaveFileDialog(chosen, L"Obj")) return false;
    path = chosen.getFullPath();
    return true;
}

bool SceneEditorHost::chooseLoadFile(std::wstring& path)
{
    tz2::Filename chosen;
    // Object files and scene files are offered; only scene files load.
    if (!tz2::showLoadFileDialog(chosen, L"Obj", {{L"Obj", L"*.obj"}, {L"Qv", L"*.qv"}})) return false;
    path = chosen.getFullPath();
    return true;
}

void SceneEditorHost::runMoveDialog(MoveObjectDialog& dialog, HWND owner)
{
    dialog.runModal(owner, getDialogInstance());
}
