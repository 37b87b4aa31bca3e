// The input commands over the desktop's parts: each command the key table
// and the handlers' steps ask for run by the part that owns its operation
// (the camera, the shell's dialogs, the files, the scene editor, the
// layout, the marking, the menus, the gestures, the scene's special
// icons).
//
// Made by the application for its input part (core/input/DesktopInput.h),
// which owns it behind its route; the parts are borrowed. Main thread only.
#pragma once

#include "desktop/interaction/input/InputCommands.h"

#include <memory>

class DesktopCamera;
class DesktopEditor;
class DesktopFiles;
class DesktopGestures;
class DesktopLayout;
class DesktopMenus;
class DesktopScene;
class DesktopSelection;
class DesktopShell;

// The parts whose operations the commands run.
struct InputCommandParts {
    DesktopCamera& camera;
    // The rename and search dialogs.
    DesktopShell& shell;
    DesktopFiles& files;
    DesktopEditor& editor;
    DesktopLayout& layout;
    DesktopSelection& selection;
    // The icon and screen menus, the delete question.
    DesktopMenus& menus;
    // The navigation menu, the delete gesture's release, the sorting
    // circle's pick.
    DesktopGestures& gestures;
    // A new jump location.
    DesktopScene& scene;
};

// The commands over `parts`.
std::unique_ptr<InputCommands> makeDesktopInputCommands(const InputCommandParts& parts);
