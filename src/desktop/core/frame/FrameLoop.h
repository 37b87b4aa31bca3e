// The per-frame update: its phases in their fixed order, the icon update
// and hover pick, the deadline timer that wakes a sleeping loop and the
// worker threads the update polls, the overlays drawn over the scene and
// the top bar. One instance, `Tarvek::m_Frame`, made
// after every member group it borrows and destroyed before them: its
// workers are stopped and joined before what they use goes.
//
// The phases read and change the member groups of `FrameParts`; what they
// ask of the other concerns (the camera, the spaces, the files, the
// window) goes through the slots of `FrameCalls`, which the application
// binds and a test fills with its own. The number beside a phase is its
// place in the update.
//
// Main thread only.
#pragma once

#include "desktop/core/frame/CursorMode.h"
#include "desktop/core/frame/DeadlineTimer.h"
#include "desktop/core/frame/DesktopOverlays.h"
#include "desktop/core/frame/HelpRules.h"
#include "desktop/core/frame/TopBar.h"
#include "desktop/core/frame/WorkerThreads.h"
#include "fund/math/Vector2.h"
#include "fund/object/Ptr.h"

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

class AppClock;
class Icon;
class HandlerNesting;
class MouseRouter;
class PopupMenus;
class Selection;
struct ColorScheme;
struct DesktopSettings;
struct DragDropState;
struct FrameFlags;
struct GestureState;
struct HoverState;
struct IconLists;
struct IconDrawing;
struct IconFrameState;
struct LayoutState;
struct LabelFont;
class SaveRetry;
struct SceneElements;
struct SelectionPlates;
struct SpaceState;
struct ViewState;

namespace tz2 {
class Lang;
class Line;
class SceneHost;
} // namespace tz2

// The member groups the update reads and changes, borrowed for its life.
struct FrameParts {
    HandlerNesting& nesting;
    MouseRouter& mouse;
    HoverState& hover;
    IconLists& items;
    Selection& selection;
    SpaceState& spaces;
    ViewState& views;
    GestureState& gestures;
    PopupMenus& menus;
    DragDropState& dragDrop;
    SceneElements& scene;
    // The renderer's size, the scene's textures and fonts.
    tz2::SceneHost& sceneHost;
    SelectionPlates& selectionPlates;
    ColorScheme& colors;
    // The label font the overlays are drawn in.
    const LabelFont& labelFont;
    IconDrawing& iconDrawing;
    // The icons part's value of this frame, written here each frame.
    IconFrameState& iconFrame;
    DesktopSettings& settings;
    tz2::Lang& lang;
    LayoutState& layout;
    // The settings' save that waits for its next try.
    const SaveRetry& configSave;
    FrameFlags& flags;
    // The popup menus' clock and fade time, which the top bar's slide
    // shares.
    const AppClock& clock;
    const float& fadeTime;
    // The run loop has presented its first frame.
    const bool& firstFramePresented;
};

// The operations of other concerns the update calls, one slot each. Each
// starts as doing nothing (a question answers no), until the application
// binds its forward or a test its recording.
struct FrameCalls {
    // The window: its helper window (null before it exists), whether the
    // loop keeps turning, a screenshot that waits for its frame, the system
    // cursor shown or hidden (the system call alone:
    // `FrameLoop::setSystemCursorVisible` decides), and the pointer.
    std::function<HWND()> helperWindow = [] { return HWND(nullptr); };
    std::function<void(bool keep)> setKeepRunning = [](bool) {};
    std::function<bool()> isScreenshotPending = [] { return false; };
    std::function<void(bool show)> showSystemCursor = [](bool) {};
    // The pointer, normalized (0 to 1 across the client area) and in
    // renderer pixels.
    std::function<tz2::Vector2Float()> pointer = [] { return tz2::Vector2Float(0.0f, 0.0f); };
    std::function<tz2::Vector2Int()> pointerPixel = [] { return tz2::Vector2Int(0, 0); };
    // The camera: the path's record and deadline, the animated move, the
    // scene bounds and the icons' depth range.
    std::function<void()> recordCameraPath = [] {};
    std::function<std::optional<double>()> millisecondsToCameraPathDeadline = [] { return std::optional<double>(); };
    std::function<void()> animateCameraMove = [] {};
    std::function<void()> computeSceneBounds = [] {};
    std::function<float()> depthRangeFactor = [] { return 1.0f; };
    // The spaces' edges, the selection plates' rectangles.
    std::function<void()> updateScreenEdges = [] {};
    std::function<void()> updateBackSpaceEdge = [] {};
    std::function<void()> updateSelectionRects = [] {};
    // The files: the drag out of the window, the folder's icons brought in
    // line, the layout's and the settings' saves that are due.
    std::function<void()> dragMarkedOut = [] {};
    std::function<void()> syncDesktopFolder = [] {};
    std::function<void()> saveLayoutWhenDue = [] {};
    std::function<void()> saveConfigWhenDue = [] {};
};

class FrameLoop {
public:
    // A removed icon is deleted this long after it was removed.
    static constexpr float kRemovalMilliseconds = 1000.0f;

    FrameLoop(const FrameParts& parts, FrameCalls calls, OverlayCalls overlayCalls, TopBarCalls topBarCalls);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // The whole update, once per turn of the run loop; nothing when it is
    // reached inside the update's own modal loop (the drag out).
    void updateFrame();

    // ---- The update's own phases (FrameLoop.cpp) ------------------------
    void sampleBackSpace();        //  4: marked icons in the back space, once per drag
    void checkPointerLeftWindow(); //  5: the pointer left: one drag-out per exit
    void collectLoadedPictures();  //  6: finished pictures, every 500 ms
    void drawPendingLabels();      //     labels the listing left, after the first frame
    void samplePicturesWaiting();  //  7: loaded pictures wait for the next poll
    void updateMenuOrModeActive(); // 10
    void updateControls();         // 11: the top bar, menus, gestures, question
    void sortForFrame();           // 12: depth order of icons and blocks
    void storeFramePointer();      // 17: the frame's pointer, "infotext"
    void updateCarryAndGroups();   // 20: carrying to a jump location, groups
    void pollFolderWhenDue();      // 25: the folder watcher, every 500 ms
    void updateLayoutSaveDelay();  // 26: the save 600 ms after the last change, saves that wait
    void decideKeepRunning();      // 27: keep rendering, else sleep to a deadline
    std::optional<double> millisecondsToNextDeadline() const;
    // Phase 20's start: marked icons dragged onto a jump location ride its
    // flight to the stored view.
    void carryMarkedToJumper();

    // ---- Phase 18: the icon update and the hover pick (FrameIcons.cpp) --
    void updateIconsAndHover();
    // What every icon's update reads of this frame (`IconFrameState`).
    void prepareIconFrame();
    void noteHoveredHandles();
    // One icon's update, its answer taken into the hover state.
    void updateIcon(Icon& icon);
    // The icon list in drawing order.
    void sortIconsForFrame();
    bool isPickableInMode(const Icon* icon) const;

    // ---- Selection aids, cursor, screen effects (FrameAids.cpp) ---------
    void colourSelectionAids();      //  2
    void updateCursorMode();         // 14
    void updateEdgesAndZoomEffect(); // 16
    void updateSelectionRectangle(); // 17
    void updateBrushAndStroke();     // 21
    void updateCursorSprite();       // 23
    void updateSceneEffects();       // 24
    // Shows or hides the system cursor when that changes; the cursor
    // sprite shows exactly while the system cursor is hidden. Phase 23
    // decides each frame; a native dialog shows the system cursor before
    // it opens.
    void setSystemCursorVisible(bool visible);
    bool isSystemCursorVisible() const { return m_bSystemCursorVisible; }
    // A stroke or frame line of the line pool, under the scene's "lines".
    tz2::Line* takePooledLine();

    // ---- Help texts (FrameHelp.cpp) -------------------------------------
    void updateFirstHelpTexts();    // 15
    void updateInfoPanelText();     // 19
    void updateGroupDrawingHints(); // 22

    // ---- The overlays, the top bar, the workers and the deadline timer --
    DesktopOverlays& overlays() { return m_Overlays; }
    const DesktopOverlays& overlays() const { return m_Overlays; }
    TopBar& topBar() { return m_TopBar; }
    const TopBar& topBar() const { return m_TopBar; }
    WorkerThreads& workers() { return m_Workers; }
    const DeadlineTimer& deadlineTimer() const { return m_DeadlineTimer; }

private:
    CursorModeInput cursorModeInput() const;
    HelpFrame helpFrame(bool withMarkedFiles);

    HandlerNesting& m_Nesting;
    MouseRouter& m_Mouse;
    HoverState& m_Hover;
    IconLists& m_Items;
    Selection& m_Selection;
    SpaceState& m_Spaces;
    ViewState& m_Views;
    GestureState& m_Gestures;
    PopupMenus& m_Menus;
    DragDropState& m_DragDrop;
    SceneElements& m_Scene;
    tz2::SceneHost& m_SceneHost;
    SelectionPlates& m_SelectionPlates;
    ColorScheme& m_Colors;
    IconDrawing& m_IconDrawing;
    IconFrameState& m_IconFrame;
    DesktopSettings& m_Settings;
    tz2::Lang& m_Lang;
    LayoutState& m_Layout;
    const SaveRetry& m_ConfigSave;
    FrameFlags& m_FrameFlags;
    const bool& m_bFirstFramePresented;
    // As `setSystemCursorVisible` last made it.
    bool m_bSystemCursorVisible = true;
    FrameCalls m_Calls;
    DesktopOverlays m_Overlays;
    TopBar m_TopBar;
    DeadlineTimer m_DeadlineTimer{[this] { return m_Calls.helperWindow(); }};
    // Last: destroyed first, after the application has stopped every
    // worker.
    WorkerThreads m_Workers;
};
