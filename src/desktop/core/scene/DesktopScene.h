// The desktop's scene as a part: the scene file it loads and the folder it
// shows (the desktop places, with the recycle bin read at start-up), the
// named elements of the loaded scene with the blocks and cursor made for
// them, and the operations that build it: the scene build (`createScene`),
// its controls (`createSceneGui`: the special icons, the top bar, the popup
// menus) and the special icons made later (`createTrashIcon`,
// `createComputerIcon`, `createJumpIcon`, `createTextIcon`).
//
// The part owns the scene elements and the places and lends them out by
// reference (`elements()`, `places()`): the menus, the marking, the icons,
// the gestures, the input, the frame and the files borrow them, so the part
// is made before them. It gets at construction what the build reads and
// fills (`SceneParts`: the icons part it adds the special icons to, the
// camera's spaces and monitors, the settings, colours and texts) and asks
// the rest through the slots of `SceneCalls`; the parts given may be made
// after this one and are used only once the build runs. It never sees the
// application. Main thread only.
#pragma once

#include "desktop/base/IconKind.h"
#include "desktop/base/SceneElements.h"
#include "desktop/items/DesktopPlaces.h"
#include "fund/math/Vector2.h"

#include <windows.h>

#include <functional>
#include <string>

class DesktopCamera;
class DesktopIcons;
class Icon;
struct ColorScheme;
struct DesktopSettings;
struct TopBarState;

namespace tz2 {
class Lang;
class Node;
class Object;
class SceneHost;
} // namespace tz2

// What the build reads and fills, borrowed; each outlives the part.
struct SceneParts {
    // The special icons join the icons part's list (its host makes them,
    // it places them); their pointers and the top bar's buttons go into
    // its icon lists.
    DesktopIcons& icons;
    // The monitors the top bar centres on, the back-space mode of a note.
    const DesktopCamera& camera;
    // Whether the top bar opens at the start; the corner label's colours.
    const DesktopSettings& settings;
    const ColorScheme& colors;
    // The special icons' help texts (group "info").
    tz2::Lang& lang;
    // The scene's textures, the renderer's size (1 x 1 without one), the
    // render lists marked after a build.
    tz2::SceneHost& sceneHost;
};

// What the build asks of the rest of the desktop, one slot each; each starts
// as doing nothing (a position answers the middle, an id 0) until the
// application binds its forward or a test its recording.
struct SceneCalls {
    // The pointer (normalized) new special icons go by.
    std::function<tz2::Vector2Float()> pointerPosition = [] { return tz2::Vector2Float(0.5f, 0.5f); };
    // The loaded graph kept as the loaded scene, and as the rendered root.
    std::function<void(tz2::Object*)> setLoadedScene = [](tz2::Object*) {};
    std::function<void(tz2::Node*)> setRenderedRoot = [](tz2::Node*) {};
    // The system cursor put in the middle of the window.
    std::function<void()> centreSystemCursor = [] {};
    // The next icon id, for jump locations and notes.
    std::function<int()> allocateIconId = [] { return 0; };
    // The trash icon's picture follows the bin.
    std::function<void()> updateTrashIcon = [] {};
    // The top bar's sprites and buttons, filled by the build (no default:
    // bound before the build runs); its update once it starts closed.
    std::function<TopBarState&()> topBar;
    std::function<void()> updateTopBar = [] {};
    // The popup menus built once, with the scene's controls.
    std::function<void()> buildPopupMenus = [] {};
};

class DesktopScene {
public:
    DesktopScene(const SceneParts& parts, SceneCalls calls);
    ~DesktopScene();
    DesktopScene(const DesktopScene&) = delete;
    DesktopScene& operator=(const DesktopScene&) = delete;

    // The loaded scene's named elements and the blocks and cursor made for
    // them; empty before the build.
    SceneElements& elements() { return m_Elements; }
    const SceneElements& elements() const { return m_Elements; }
    // The scene file, the desktop folder and the recycle bin.
    DesktopPlaces& places() { return m_Places; }
    const DesktopPlaces& places() const { return m_Places; }

    // Seams: the scene file (default data/scene/scene.qv beside the
    // program) and the folder registered as "root" (default: the user's
    // desktop; `--desktop-folder`).
    void setSceneFile(const std::wstring& file);
    void setDesktopFolder(const std::wstring& folder);

    // The recycle bin's folder and parsing name, asked of the shell for the
    // window (empty on a failure, logged); the folder let go while COM is
    // still there.
    void readRecycleBinFolder(HWND window);
    void releaseRecycleBinFolder();

    // Loads the scene file, finds the elements the desktop drives, links the
    // icons' blocks and the cursor sprite as drawn under their layers,
    // registers "root" and "trash" and builds the scene's controls. A scene
    // that cannot be loaded or lacks a required element (its name is
    // logged) answers false before anything is built.
    bool createScene();
    // The origin, trash and computer icons, the top bar and the popup
    // menus; the path is not used.
    void createSceneGui(const std::wstring& rootPath);

    // The special icons. The origin stands in the middle of the desktop
    // space; the trash and computer icons at the pointer in the active space,
    // then near the origin; a jump location (new id, the current view kept)
    // and a note (new id, in the back space in back-space mode) at the
    // pointer or near it. Help texts from group "info".
    void createOriginIcon();
    void createTrashIcon();
    void createComputerIcon();
    void createJumpIcon();
    void createTextIcon();

private:
    // The bin or the computer: made at the pointer with its theme picture,
    // its help text (group "info"), placed near the origin, the bin's
    // picture brought up to date; the icon lists' pointer to it set.
    void addSpecialIconNearOrigin(const wchar_t* picture, IconKind kind, const wchar_t* helpKey, Icon*& slot);

    DesktopIcons& m_Icons;
    const DesktopCamera& m_Camera;
    const DesktopSettings& m_Settings;
    const ColorScheme& m_Colors;
    tz2::Lang& m_Lang;
    tz2::SceneHost& m_SceneHost;
    SceneCalls m_Calls;

    SceneElements m_Elements;
    DesktopPlaces m_Places;
};
