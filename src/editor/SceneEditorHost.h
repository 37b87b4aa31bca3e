// What the scene editor uses of the program it runs in.
//
// The program (the desktop) implements the pure operations; the seams that
// block on the user (message boxes, the file choosers, the modal Move Object
// dialog) have working defaults here and are replaced by tests. Everything
// runs on the main thread.
#pragma once

#include <windows.h>

#include <string>

namespace tz2 {
class Node;
class SceneHost;
} // namespace tz2

class MoveObjectDialog;

class SceneEditorHost {
public:
    virtual ~SceneEditorHost() = default;

    // The two roots of the scene graph; either may be null before the
    // program's start-up made them.
    virtual tz2::Node* getRenderedRoot() = 0;
    virtual tz2::Node* getNotRenderedRoot() = 0;
    // The program's window in front of the scene (the one that takes its
    // input): owner of the modeless dialogs, brought to the front when the
    // current object changes from outside.
    virtual HWND getSceneWindow() = 0;
    // Whose render lists every change of the graph marks for rebuilding.
    virtual tz2::SceneHost& getSceneHost() = 0;
    // The Add Object dialog opened: keep the loop rendering.
    virtual void onAddObjectDialogOpened() {}
    // The Object Tree dialog opened or closed (the window menu's check).
    virtual void onObjectTreeShown(bool /*shown*/) {}
    // One of the editor's dialogs ended (a modeless one was destroyed, the
    // Move Object dialog returned): the program takes the activation back.
    virtual void onDialogClosed() {}

    // The module that holds the dialog templates; the program's by default.
    virtual HINSTANCE getDialogInstance() { return GetModuleHandleW(nullptr); }
    // Through the engine's replaceable message-box function by default.
    virtual int showMessageBox(const std::wstring& caption, const std::wstring& text, int type);
    // The standard "Save" and "Load" file dialogs by default ("Load" offers
    // the types "Obj" and "Qv"); true with the chosen path ("/" separators).
    virtual bool chooseSaveFile(std::wstring& path);
    virtual bool chooseLoadFile(std::wstring& path);
    // Runs the Move Object dialog modally, owned by `owner`, by default.
    virtual void runMoveDialog(MoveObjectDialog& dialog, HWND owner);
};
