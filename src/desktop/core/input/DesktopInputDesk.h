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

#include "desktop/interaction/ArrangementSteps.h"
#include "desktop/interaction/input/InputDesk.h"

#include <functional>
#include <memory>
#include <string>

class DesktopCamera;
class DesktopFiles;
class DesktopInput;
class DesktopLayout;
class DesktopMenus;
class DesktopSelection;
class DesktopShell;
class FrameLoop;
class Group;
class DesktopGestures;
class Icon;
class IconPlacement;
struct FrameFlags;
struct GroupHost;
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
    // gesture: a press's gesture is asked there, their state read there.
    DesktopGestures& gestures;
    // The top bar and the overlays (the centred message).
    FrameLoop& frame;
    // The dialogs, the settings, the about dialog.
    DesktopShell& shell;
    DesktopLayout& layout;
    DesktopFiles& files;
    DesktopSelection& selection;
    // The marked icons a new group is made of, where the others make room
    // and the host the group is made on.
    IconLists& items;
    IconPlacement& placement;
    GroupHost& groups;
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
    // The gesture overlays' operations (InputDesk.h says what each does).
    std::function<void()> hideSortingCircleMenu;
    std::function<void()> trackSelectGroupGestureMenu;
    std::function<void()> trackSortingCircleMenu;
    std::function<void()> trackDeleteGesture;
    std::function<void()> trackYesNoQuestion;
    std::function<void()> showSelectionGestureMenu;
    std::function<void()> showSelectGroupGestureMenu;
    std::function<void(const std::wstring& text, int action)> showYesNoQuestion;
    std::function<void(Icon* target, bool copy)> askOpenMarkedWith;
    std::function<void(bool yes)> answerYesNoQuestion;
    // The arrangements of the marked icons.
    std::function<void()> sortMarkedIcons;
    std::function<void()> storeMarkedSizes;
    std::function<void()> averageMarkedSize;
    std::function<void(const LineArrangeStep& line)> arrangeMarkedOnLine;
    std::function<GridArranged(const GridArrangeStep& grid)> arrangeMarkedInRect;
    std::function<void(const StrokeArrangeStep& stroke)> arrangeAlongStroke;
    // The groups: the marked icons leave theirs; the one under the pointer.
    std::function<void(bool wholeGroups)> ungroupMarked;
    std::function<Group*(Group* excluded)> findHoveredGroup;
    // The hotkey groups (the assignment takes the marked icons).
    std::function<bool(int key)> assignKeyShortcut;
    std::function<bool(int key)> zoomToKeyShortcutIcons;
    std::function<bool(int key)> selectKeyShortcutIcons;
};

// The desk over `parts`, asking `calls` for the rest.
std::unique_ptr<InputDesk> makeDesktopInputDesk(const InputDeskParts& parts, InputDeskCalls calls);
