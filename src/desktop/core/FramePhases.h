// The per-frame update's phases. `Tarvek::updateFrame` (TarvekFrame.cpp)
// makes one `FramePhases` for each update and runs them in their fixed
// order; a test runs one phase alone through `TestTarvek::framePhases()`.
//
// The phases read and change the desktop's member groups, which this object
// holds under the desktop's own names, and ask the desktop for its other
// operations through `m_Tarvek`. The number beside a phase is its place in
// the update; the update's other places are the concerns' own operations
// (camera path, messages, the camera move, the selection plates).
//
// Main thread only.
#pragma once

#include "desktop/core/CursorMode.h"
#include "desktop/core/HelpRules.h"
#include "desktop/core/Tarvek.h"

#include <optional>

class Tarvek::FramePhases {
public:
    explicit FramePhases(Tarvek& tarvek);

    // ---- The update's own phases (TarvekFrame.cpp) -----------------------
    void sampleBackSpace();        //  4: marked icons in the back space, once per drag
    void checkPointerLeftWindow(); //  5: the pointer left: one drag-out per exit
    void collectLoadedPictures();  //  6: finished pictures, every 500 ms
    void drawPendingLabels();      //     labels the listing left, after the first frame
    void samplePicturesWaiting();  //  7: loaded pictures wait for the next poll
    void updateMenuOrModeActive(); // 10
    void updateControls();         // 11: the top bar, menus, gestures, question
    void sortForFrame();           // 12: depth order of icons and blocks
    void storeFramePointer();      // 17: the frame's pointer, "infotext"
    void updateIconsAndHover();    // 18: icon updates, removals, the hover pick
    void updateCarryAndGroups();   // 20: carrying to a jump location, groups
    void pollFolderWhenDue();      // 25: the folder watcher, every 500 ms
    void updateLayoutSaveDelay();  // 26: the save 600 ms after the last change, saves that wait
    void decideKeepRunning();      // 27: keep rendering, else sleep to a deadline
    std::optional<double> millisecondsToNextDeadline() const;

    // ---- Selection aids, cursor, screen effects (TarvekSelectionAids.cpp) -
    void colourSelectionAids();      //  2
    void updateCursorMode();         // 14
    void updateEdgesAndZoomEffect(); // 16
    void updateSelectionRectangle(); // 17
    void updateBrushAndStroke();     // 21
    void updateCursorSprite();       // 23
    void updateSceneEffects();       // 24

    // ---- Help texts (TarvekFrameHelp.cpp) --------------------------------
    void updateFirstHelpTexts();    // 15
    void updateInfoPanelText();     // 19
    void updateGroupDrawingHints(); // 22

private:
    CursorModeInput cursorModeInput() const;
    HelpFrame helpFrame(bool withMarkedFiles);

    Tarvek& m_Tarvek;
    InteractionState& m_Input;
    MouseRouter& m_Mouse;
    HoverState& m_Hover;
    IconLists& m_Items;
    SpaceState& m_Spaces;
    ViewState& m_Views;
    GestureState& m_Gestures;
    PopupMenus& m_Menus;
    TopBarState& m_TopBar;
    DragDropState& m_DragDrop;
    SceneElements& m_Scene;
    tz2::FrameSceneHost& m_SceneHost;
    SelectionPlates& m_SelectionPlates;
    ColorScheme& m_Colors;
    OverlayState& m_Overlays;
    IconDrawing& m_IconDrawing;
    DesktopSettings& m_Settings;
    tz2::Lang& m_Lang;
    LayoutState& m_Layout;
    DesktopShell& m_Shell;
    WorkerThreads& m_Workers;
    FrameFlags& m_FrameFlags;
    DeadlineTimer& m_DeadlineTimer;
    const bool& m_bFirstFramePresented;
};
