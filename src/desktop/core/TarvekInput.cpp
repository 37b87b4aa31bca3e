// Tarvek's input wiring: the input desk and the input commands over the parts, with the slots for what the desktop still does itself.
#include "desktop/core/Tarvek.h"

#include "desktop/core/input/DesktopInputCommands.h"
#include "desktop/core/input/DesktopInputDesk.h"

std::unique_ptr<InputDesk> Tarvek::makeInputDesk()
{
    InputDeskCalls calls;
    calls.activateWindow = [this] { setActive(true); };
    calls.keepRunning = [this] { setKeepRunning(true); };
    calls.quit = [this] { quit(); };
    calls.isRunning = [this] { return isRunning(); };
    calls.textures = [this] { return getTextureManager(); };
    calls.renewDeviceObjects = [this] {
        onDeviceLost();
        onDeviceReset();
    };
    calls.hideSortingCircleMenu = [this] { m_Gestures.hideSortingCircleMenu(); };
    calls.trackSelectGroupGestureMenu = [this] { m_Gestures.trackSelectGroupGestureMenu(); };
    calls.trackSortingCircleMenu = [this] { m_Gestures.trackSortingCircleMenu(); };
    calls.trackDeleteGesture = [this] { m_Gestures.trackDeleteGesture(); };
    calls.trackYesNoQuestion = [this] { m_Gestures.trackYesNoQuestion(); };
    calls.showSelectionGestureMenu = [this] { m_Gestures.showSelectionGestureMenu(); };
    calls.showSelectGroupGestureMenu = [this] { m_Gestures.showSelectGroupGestureMenu(); };
    calls.showYesNoQuestion = [this](const std::wstring& text, int action) {
        m_Gestures.showYesNoQuestion(text, action);
    };
    calls.askOpenMarkedWith = [this](Icon* target, bool copy) { m_Gestures.askOpenMarkedWith(target, copy); };
    calls.answerYesNoQuestion = [this](bool yes) { m_Gestures.answerYesNoQuestion(yes); };
    calls.sortMarkedIcons = [this] { m_Selection.sortMarkedIcons(); };
    calls.storeMarkedSizes = [this] { m_Selection.storeMarkedSizes(); };
    calls.averageMarkedSize = [this] {
        float cellSize = 0.0f;
        m_Selection.averageMarkedSize(cellSize);
    };
    calls.arrangeMarkedOnLine = [this](const LineArrangeStep& line) { m_Selection.arrangeMarkedOnLine(line); };
    calls.arrangeMarkedInRect = [this](const GridArrangeStep& grid) { return m_Selection.arrangeMarkedInRect(grid); };
    calls.arrangeAlongStroke = [this](const StrokeArrangeStep& stroke) { m_Selection.arrangeAlongStroke(stroke); };
    calls.ungroupMarked = [this](bool wholeGroups) { m_Icons.ungroupMarked(wholeGroups); };
    calls.findHoveredGroup = [this](Group* excluded) { return m_Icons.findHoveredGroup(excluded); };
    calls.assignKeyShortcut = [this](int key) { return m_Selection.assignKeyShortcut(key, m_Items.m_MarkedIcons); };
    calls.zoomToKeyShortcutIcons = [this](int key) { return m_Selection.zoomToKeyShortcutIcons(key); };
    calls.selectKeyShortcutIcons = [this](int key) { return m_Selection.selectKeyShortcutIcons(key); };
    return makeDesktopInputDesk({*this, m_Input, m_Camera, m_Menus, m_Gestures, m_Frame, m_Shell, m_Layout, m_Files,
                                 m_Selection, m_Items, m_Placement, m_Icons.groupHost(), m_Scene.elements(), m_Lang,
                                 m_SortOptions, m_FrameFlags},
                                std::move(calls));
}

std::unique_ptr<InputCommands> Tarvek::makeInputCommands()
{
    InputCommandCalls calls;
    calls.resizeMarkedLikeNearest = [this] { m_Selection.resizeMarkedLikeNearest(); };
    calls.createJumpIcon = [this] { m_Scene.createJumpIcon(); };
    calls.showNavigationGestureMenu = [this] { m_Gestures.showNavigationGestureMenu(); };
    calls.cancelGroupDrawing = [this](bool unmark) { m_Selection.cancelGroupDrawing(unmark); };
    calls.finishDeleteGesture = [this] { m_Gestures.finishDeleteGesture(); };
    calls.pickSortingCircleMenu = [this] { m_Gestures.pickSortingCircleMenu(); };
    return makeDesktopInputCommands({m_Camera, m_Shell, m_Files, m_SceneEditor, m_Layout, m_Selection, m_Menus},
                                    std::move(calls));
}
