// The input desk over the desktop's parts: what the mouse router and the
// key handler read of the desktop and ask of it, answered by the parts that
// hold it (the menus, the gesture overlays, the top bar and the overlays,
// the camera, the layout, the files, the marking, the shell) and, for what
// the desktop still does itself, by the slots of `InputDeskCalls`.
//
// Made by the application for its input part (core/input/DesktopInput.h),
// which owns it; every part is borrowed and bound at construction, used
// only once the handlers run. Main thread only.
#pragma once

#include "desktop/interaction/input/InputDesk.h"

#include <functional>
#include <memory>

class DesktopCamera;
class DesktopFiles;
class DesktopInput;
class DesktopLayout;
class DesktopMenus;
class DesktopSelection;
class DesktopShell;
class FrameLoop;
class DesktopGestures;
class DesktopIcons;
class IconPlacement;
struct FrameFlags;
struct IconLists;
struct SceneElements;
struct SortOptions;

namespace tz2 {
class Lang;
class TextureManager;
namespace input {
class Mouse;
}
} // namespace tz2

// The parts the desk reads and calls.
struct InputDeskParts {
    // The window's pointer: its places, the renderer's size, the cursor.
    tz2::input::Mouse& pointer;
    // The router the keys M and Z press, the commands the desk hands out.
    DesktopInput& input;
    DesktopCamera& camera;
    DesktopMenus& menus;
    // The gesture menus, the question, the sorting circle and the delete
    // gesture: shown, tracked and answered there, a press's gesture asked
    // there, their state read there.
    DesktopGestures& gestures;
    // The top bar and the overlays (the centred message).
    FrameLoop& frame;
    // The dialogs, the settings, the about dialog.
    DesktopShell& shell;
    DesktopLayout& layout;
    DesktopFiles& files;
    DesktopSelection& selection;
    // The marked icons a new group is made of, where the others make room;
    // the icons and groups (the host a group is made on, the group under
    // the pointer, the marked icons leaving theirs).
    IconLists& items;
    IconPlacement& placement;
    DesktopIcons& icons;
    // The free-hand selection's outline.
    SceneElements& scene;
    tz2::Lang& lang;
    const SortOptions& sortOptions;
    // `m_bAnimating` while the zoom rectangle's move runs.
    FrameFlags& flags;
};

// What the desk asks of the desktop itself, one slot each; an empty slot
// does nothing (a question answers false or null).
struct InputDeskCalls {
    // The window: it takes the input; the run loop renders the next frames;
    // it quits; it runs still; its textures (null without a renderer); the
    // labels and previews made anew.
    std::function<void()> activateWindow;
    std::function<void()> keepRunning;
    std::function<void()> quit;
    std::function<bool()> isRunning;
    std::function<tz2::TextureManager*()> textures;
    std::function<void()> renewDeviceObjects;
};

// The desk over `parts`, asking `calls` for the rest.
std::unique_ptr<InputDesk> makeDesktopInputDesk(const InputDeskParts& parts, InputDeskCalls calls);
