// The input commands over the desktop's parts: each command the key table
// and the handlers' steps ask for run by the part that owns its operation
// (the camera, the shell's dialogs, the files, the scene editor, the
// layout, the marking, the menus) or, for what the desktop still does itself, by a
// slot of `InputCommandCalls`.
//
// Made by the application for its input part (core/input/DesktopInput.h),
// which owns it behind its route; the parts are borrowed. Main thread only.
#pragma once

#include "desktop/interaction/input/InputCommands.h"

#include <functional>
#include <memory>

class DesktopCamera;
class DesktopEditor;
class DesktopFiles;
class DesktopLayout;
class DesktopMenus;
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
};

// The commands' operations still the desktop's, one slot each; an empty
// slot does nothing.
struct InputCommandCalls {
    std::function<void()> resizeMarkedLikeNearest;
    std::function<void()> createJumpIcon;
    std::function<void()> showNavigationGestureMenu;
    // The running group drawing ends, the marked icons unmarked with
    // `unmark` (Escape) or left marked (the key's release).
    std::function<void(bool unmark)> cancelGroupDrawing;
    std::function<void()> finishDeleteGesture;
    std::function<void()> pickSortingCircleMenu;
};

// The commands over `parts`, asking `calls` for the rest.
std::unique_ptr<InputCommands> makeDesktopInputCommands(const InputCommandParts& parts, InputCommandCalls calls);
