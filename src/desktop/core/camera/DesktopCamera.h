// The desktop's camera: the two views with their zoom limit, scene bounds
// and depth tolerance, the monitors the jumps fit into, the one animated
// move every jump uses, the camera path kept in cam.orv, and the spaces
// (screen space, back space) with the screen edges that switch them.
//
// One instance, `Tarvek::m_Camera`, made after the icon lists, the
// selection and the placement it borrows and before the parts that borrow its views and
// spaces (the icon host, the mouse router, the key handler, the frame):
// they get `views()` and `spaces()` by reference, the state stays here.
// What the camera asks of other concerns (the input's facts, the overlays'
// messages, the window's loop) goes through the slots of `CameraCalls`,
// which the application binds and a test fills with its own; the pointer's
// places and the renderer's and client area's sizes are the window's
// mouse's (`CameraParts::pointer`).
//
// Operations by concern: views and bounds (CameraViewing.cpp), moves and
// jumps (CameraJumps.cpp), the path (CameraPathStore.cpp), the spaces and
// their edges (CameraSpaces.cpp, ScreenEdges.h).
//
// Main thread only.
#pragma once

#include "desktop/base/CameraViews.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/input/InputView.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class Icon;
class IconPlacement;
class Selection;
struct FrameFlags;
struct IconLists;

namespace tz2 {
namespace input {
class Mouse;
}
} // namespace tz2

// What the camera reads of the input in one turn: the running gestures'
// view and the buttons, as the wiring answers them.
struct CameraInput {
    InputView gestures;
    bool leftDown = false;
    bool middleDown = false;
    bool rightDown = false;
    // The left button carries the marked icons and has moved.
    bool markedDragged = false;
    // The chosen selection tool takes icons of every depth.
    bool selectsAllDepths = false;
};

// The parts the camera borrows for its life.
struct CameraParts {
    IconLists& items;
    Selection& selection;
    // Icons that change space go beside the icons they land on.
    IconPlacement& placement;
    // `m_bAnimating` while a move runs.
    FrameFlags& flags;
    // The pointer's places and the renderer's and client area's sizes.
    const tz2::input::Mouse& pointer;
};

// The operations of other concerns the camera calls, one slot each; each
// starts as doing nothing (a question answers no) until the application
// binds its forward or a test its recording.
struct CameraCalls {
    std::function<CameraInput()> input = [] { return CameraInput{}; };
    // The window's loop keeps turning (a move runs) or may sleep.
    std::function<void(bool keep)> setKeepRunning = [](bool) {};
    // The centred message: the text of `key` in the language group
    // `group`, for `milliseconds`; its fade out.
    std::function<void(const wchar_t* group, const wchar_t* key, float milliseconds)> showCentredMessage =
        [](const wchar_t*, const wchar_t*, float) {};
    std::function<void()> hideCentredMessage = [] {};
    // The icon at a normalized point, as the selection picks it (null:
    // none).
    std::function<Icon*(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly, bool includeText)>
        pickIcon = [](const tz2::Vector2Float&, bool, bool, bool) { return static_cast<Icon*>(nullptr); };
    // A landed move ends the flight to a key's icons.
    std::function<void()> endShortcutFlight = [] {};
    // The spaces: no mode changes while a popup menu is open; a move of
    // icons between spaces is a change of the layout.
    std::function<bool()> isAnyPopupMenuOpen = [] { return false; };
    std::function<void()> markLayoutChanged = [] {};
    // The corner label: a mode's name (null: none); the hint of `key`
    // faded to `opacity`, `shown` kept by the spaces; whether the scene
    // has the label at all.
    std::function<void(const wchar_t* text)> showCornerLabel = [](const wchar_t*) {};
    std::function<void(const wchar_t* key, float opacity, bool& shown)> fadeCornerHint = [](const wchar_t*, float,
                                                                                            bool&) {};
    std::function<bool()> hasCornerLabel = [] { return false; };
};

class DesktopCamera {
public:
    DesktopCamera(const CameraParts& parts, CameraCalls calls);
    DesktopCamera(const DesktopCamera&) = delete;
    DesktopCamera& operator=(const DesktopCamera&) = delete;

    // The state, lent to the parts that read or move it.
    ViewState& views() { return m_Views; }
    const ViewState& views() const { return m_Views; }
    SpaceState& spaces() { return m_Spaces; }
    const SpaceState& spaces() const { return m_Spaces; }
    // The display's monitors, virtual-screen pixels, in enumeration order.
    const std::vector<tz2::RectInt>& monitors() const { return m_Monitors; }
    void setMonitors(std::vector<tz2::RectInt> monitors) { m_Monitors = std::move(monitors); }

    // ---- Views and bounds (CameraViewing.cpp) ---------------------------
    // The active view (the screen-space view in screen-space mode); the
    // offsets are stored as given, the zooms not below `minimumViewZoom`.
    float getViewOffsetX() const;
    float getViewOffsetY() const;
    void setViewOffsetX(float offset);
    void setViewOffsetY(float offset);
    float getViewZoomX() const;
    float getViewZoomY() const;
    void setViewZoomX(float zoom);
    void setViewZoomY(float zoom);
    float minimumViewZoom() const;
    // Multiplies the active zoom by 1 + step about `anchor` (normalized),
    // where the zoom drag began: the space point under it stays there.
    void zoomViewAtPointer(float step, const tz2::Vector2Float& anchor);
    void computeSceneBounds();
    void extendSceneBounds(const tz2::Vector2Float& point, float margin);
    // The monitors' rectangles to renderer pixels (the client area's
    // origin and scale).
    ScreenToRenderer screenToRenderer() const;
    // The monitor under the pointer (an index of `monitors()`), and its
    // rectangle in renderer pixels (none without monitors).
    int monitorAtPointer() const;
    std::optional<tz2::RectInt> monitorRectAtPointer() const;
    // The pending camera move's target squeezed into the monitor under the
    // pointer; nothing with fewer than two monitors.
    void fitViewToMonitor();
    // The icons' depth tolerance: narrow while marked icons are carried or
    // a plane selection is drawn.
    float depthRangeFactor() const;
    float depthRange() const;
    float narrowDepthRange() const;

    // ---- Moves and jumps (CameraJumps.cpp) ------------------------------
    // Every jump is one animated move (interaction/CameraMoves.h). The
    // update's phase: lifts icons dragged during a move into the other
    // space, advances the move, lands it and puts them back.
    void animateCameraMove();
    void beginCarryingMarkedIcons();
    void endCarryingMarkedIcons();
    // The active view to the whole scene ("totop"); restarts a running
    // move, which then drives the active view.
    void zoomOutToTop();
    // The view of the marked icons' space so that they fill it
    // ("tomarkedicons" when the view changes); icons in two spaces only
    // show "iconsdifspaces"; nothing while a move runs; without icons the
    // whole scene.
    void zoomToMarkedIcons();
    // The same for `views().m_ZoomTargets`, without a message.
    void zoomToTargetIcons();
    // The jumps to the scene's fixed icons, each with its message; nothing
    // while a move runs or when the scene has no such icon.
    void zoomToOriginIcon();
    void zoomToTrashIcon();
    void flyToComputerIcon();
    // To the picked icon (with its whole group); answers whether a flight
    // started.
    bool zoomToIconAt(const tz2::Vector2Float& point, bool includeMarked, bool sameSpaceOnly, bool includeText);
    // To the marked icon after the last one flown to, cyclic; not while
    // the left button holds the marked icons.
    void flyToNextMarked();

    // ---- The camera path (CameraPathStore.cpp) --------------------------
    // The views the user rests on (base/CameraPath.h), kept in cam.orv of
    // the folder "configappdata". The update's phase 3: records them and
    // writes the file once when it did, or when a write that failed is due
    // again.
    void recordCameraPath();
    // cam.orv written whole; with `onlyWhenChanged` only when it would
    // differ from what the file holds. A write that fails (another program
    // holds the file open just then) is tried again (`ViewState::
    // m_CameraPathSave`).
    void saveCameraPath(bool onlyWhenChanged = false);
    // The start-up listing's "Load camera path": cam.orv read all or
    // nothing; a damaged file gives the default views, an empty history
    // and one log line, and stays as it is.
    void loadCameraPath();
    // The X buttons, the arrow keys, the navigation menu: fly one entry
    // older or newer; nothing while a move runs or the middle or right
    // button is held.
    void stepCameraPathBack();
    void stepCameraPathForward();
    // A wheel step: the view is not still yet.
    void restartCameraPathStillTimer();
    // For the run loop's deadline timer: when a change waiting for the
    // view's stillness or a write tried again is due; none when nothing
    // waits.
    std::optional<double> millisecondsToCameraPathDeadline() const;
    // Quit: a change still waiting is recorded now, and cam.orv written
    // when it differs from the file (a step's index and where its flight
    // landed), so that the next start shows the view the user left.
    void recordCameraPathAtQuit();

    // ---- Spaces and their edges (CameraSpaces.cpp) ---------------------
    // Screen-space mode with its label "Top Space"; not while a camera
    // move runs or a popup menu is open. Leaving it without a drag unmarks
    // the screen-space icons; during a left drag the held icons come along,
    // otherwise each space's marking is remembered.
    void setScreenSpaceMode(bool on);
    // The marked icons into or out of the screen space (with on, their
    // pictures and notes out of the back space first); icons held in the
    // back space keep their space. Nothing when none is marked.
    void setMarkedInScreenSpace(bool on);
    // The marked icons out of the screen space, then out of the back space.
    void moveMarkedToDesktopSpace();
    // Runs `move` (a change of the marked icons' space); each icon that
    // changed space and has no group goes beside an icon it landed on.
    void moveMarkedKeepingThemApart(const std::function<void()>& move);
    // The screen-space edge while icons are dragged (the update's phase
    // 16): the pointer at the left edge (in screen-space mode also the
    // right one) switches the mode once per visit; the corner hint "front"
    // fades in with the approach.
    void updateScreenEdges();
    // Back-space mode with its label "Back Space"; not while a camera move
    // runs or a popup menu is open. Leaving it without a drag unmarks the
    // back-space icons; during a left drag the dragged icons follow.
    void setBackSpaceMode(bool on);
    // The marked pictures and notes (and their groups) into or out of the
    // back space; with on, out of the screen space first. Nothing when none
    // is marked.
    void setMarkedInBackSpace(bool on);
    // Per frame (phase 16): the back-space edge gesture while marked icons
    // are dragged (interaction/BackSpaceEdge.h), "onlybmps" when the drag
    // carries other icons, and the corner hint "back".
    void updateBackSpaceEdge();

private:
    // Starts the move of the icons' space that frames them (with the fit
    // into the monitor under the pointer); "tomarkedicons" with `announce`
    // when the view changes. Answers whether a move started.
    bool flyToIcons(const std::vector<Icon*>& icons, bool announce);
    void jumpToFixedIcon(Icon* icon, const wchar_t* message);
    void stepCameraPath(bool back);
    bool isCameraPathBlocked() const;
    bool isScreenSpaceMode() const { return m_Spaces.m_bScreenSpaceMode; }

    ViewState m_Views;
    SpaceState m_Spaces;
    std::vector<tz2::RectInt> m_Monitors;
    IconLists& m_Items;
    Selection& m_Selection;
    IconPlacement& m_Placement;
    FrameFlags& m_Flags;
    const tz2::input::Mouse& m_Pointer;
    CameraCalls m_Calls;
};
