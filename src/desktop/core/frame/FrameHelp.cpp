// The frame's phases that choose the hover help and the info panel's text, and the frame state the help rules read.
#include "desktop/core/frame/FrameLoop.h"

#include "desktop/base/CameraViews.h"
#include "desktop/base/ColorScheme.h"
#include "desktop/base/DesktopSettings.h"
#include "desktop/base/FrameFlags.h"
#include "desktop/base/SceneElements.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/GestureState.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/PopupMenus.h"
#include "desktop/interaction/SelectionPlates.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/MouseRouter.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/Selection.h"
#include "fund/io/file/lang/Lang.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"

// The frame's state as the help rules read it; `withMarkedFiles` adds
// the marked files' count, size and the first one's date (read again).
HelpFrame FrameLoop::helpFrame(bool withMarkedFiles)
{
    HelpFrame frame(m_Lang);
    frame.showHelp = m_Settings.m_bShowHelp;

    const InputView held = m_Mouse.view();
    frame.leftDown = held.leftDown;
    frame.dragMoved = held.leftDragged;
    frame.iconDrag = held.markedHeld;
    frame.pressedIcon = held.heldAnchor != nullptr;
    frame.middleDrag = held.middleDrag;
    frame.rightDown = held.rightDown;
    frame.ctrlHeld = held.ctrlHeld;
    frame.shiftHeld = held.shiftHeld;

    Icon* hovered = m_Hover.m_pHoveredIcon;
    frame.hoveredIcon = hovered;
    frame.hoveredUnselectableIcon = m_Hover.m_pHoveredUnselectableIcon;
    frame.iconHovered = m_Hover.m_bIconHovered;
    if (hovered) {
        frame.hoveredMarked = hovered->isMarked();
        frame.hoveredHelpText = hovered->getHelpText();
        frame.hoveredCursorText = hovered->getCursorText();
        frame.hoveredIsMoveOrZoomButton = m_TopBar.isMoveOrZoomButton(hovered);
        if (Group* group = hovered->getGroup()) {
            frame.hoveredIsGroupMarker = group->isMarker(hovered);
            frame.hoveredGroupFullyMarked = frame.hoveredIsGroupMarker && group->isFullyMarked();
        }
    }
    // A shortcut's folder and program tests go through the shell: asked
    // once per icon dragged over, not in every frame of the drag.
    if (frame.iconDrag && hovered && !frame.hoveredMarked) {
        m_Overlays.hoveredKinds().refresh(hovered, [hovered](bool& folder, bool& program) {
            folder = hovered->isFolder();
            program = hovered->isProgram();
        });
        frame.hoveredIsFolder = m_Overlays.hoveredKinds().isFolder();
        frame.hoveredIsProgram = m_Overlays.hoveredKinds().isProgram();
        if (frame.hoveredIsProgram) frame.hoveredFileName = hovered->getFile().getName();
    }
    frame.handleHovered = m_Hover.m_bOverResizeHandle;
    frame.pointerOnCloseButton = m_TopBar.isCloseHovered();
    frame.groupUnderDrag = held.dropGroup != nullptr;

    const CursorModeInput cursor = cursorModeInput();
    frame.moveButtonActs = moveButtonActs(cursor);
    frame.moveButtonOn = cursor.moveButtonOn;
    frame.zoomButtonOn = cursor.zoomButtonOn;
    frame.zoomRect = held.zoomRect;
    frame.zoomDirection = held.zoomDirection;
    frame.screenSpaceMode = m_Spaces.m_bScreenSpaceMode;
    frame.backSpaceMode = m_Spaces.m_bBackSpaceMode;
    frame.pointerX = m_Calls.pointer().x;
    frame.edgeBand = m_Spaces.m_fEdgeBand;
    frame.jumpPlacementPending = held.jumpPlacementPending;
    frame.shortcutKeyAwaited = held.shortcutKeyAwaited;
    frame.unzipPending = held.unzipPending;

    // A group drawing is an arrangement of its shape: armed once the shape
    // is chosen, started once its fixed point is set, dragged while the left
    // button holds it.
    const InputView arrangement = m_Mouse.view();
    const GroupShape shapes[HelpFrame::ShapeCount] = {GroupShape::Line, GroupShape::Rectangle, GroupShape::FreePath};
    for (int shape = 0; shape < HelpFrame::ShapeCount; ++shape) {
        frame.drawing[shape].armed = arrangement.isArranging(shapes[shape]);
        frame.drawing[shape].started = frame.drawing[shape].armed && arrangement.arrangementAnchored;
        frame.drawing[shape].dragging = frame.drawing[shape].started && arrangement.leftDown;
    }

    for (int menu = 0; menu < kPopupMenuCount; ++menu) {
        const PopupMenuFrame& popup = m_Menus[static_cast<PopupMenuId>(menu)];
        frame.menuOpen[menu] = popup.isOpen();
        frame.menuRow[menu] = popup.getState().m_iHoveredId;
    }
    const GestureMenu* gestures[HelpFrame::GestureCount] = {};
    gestures[HelpFrame::GestureSelectGroup] = &m_Gestures.m_SelectGroupGestureMenu;
    gestures[HelpFrame::GestureSelection] = &m_Gestures.m_SelectionGestureMenu;
    gestures[HelpFrame::GestureNavigation] = &m_Gestures.m_NavigationGestureMenu;
    for (int gesture = 0; gesture < HelpFrame::GestureCount; ++gesture) {
        frame.gestures[gesture].shown = gestures[gesture]->isOpen();
        frame.gestures[gesture].sector = gestures[gesture]->getHovered();
    }
    if (m_Gestures.m_bSortingCircleShown)
        for (int option = 0; option < GestureState::SortingOptionCount; ++option)
            frame.sortingLit[option] = m_Gestures.m_SortingLit[option];
    frame.yesNoShown = m_Gestures.m_YesNoQuestion.isShown();
    if (frame.yesNoShown) frame.yesNoText = m_Gestures.m_YesNoQuestion.getText();
    frame.deleteGesture = m_Gestures.m_bDeleteGestureActive;

    const std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    frame.markedCount = static_cast<int>(marked.size());
    if (withMarkedFiles && !marked.empty()) {
        if (frame.showHelp) {
            if (marked.size() >= 2)
                frame.markedOneWholeGroup = m_Selection.isOneWholeGroup();
            else
                frame.singleMarkedGroupMarker = m_Selection.isSingleGroupMarker();
        }
        // A marked group's markers come with it: the user marked its
        // members.
        Icon* first = nullptr;
        for (Icon* icon : marked) {
            if (!icon || icon->isGroupMarker()) continue;
            ++frame.shownMarkedCount;
            frame.markedSize += fileSize64(icon->getFileSizeHigh(), icon->getFileSizeLow());
            if (!first) first = icon;
        }
        // A date that cannot be read leaves the icon's previous one.
        if (first) {
            first->readFileDate();
            frame.firstMarkedDate = first->getDate();
        }
    }
    return frame;
}

// The help rules (core/frame/HelpRules.h) run on `helpFrame`. Phase 15: before
// the hover pick, the focal-depth hint (which may turn the cursor to
// zoom) and the early hover help; phase 19: the info panel's text and
// the hover help after the pick; phase 22: the group-drawing hints.
void FrameLoop::updateFirstHelpTexts()
{
    const FirstHelp help = firstHelpTexts(helpFrame(false));
    m_Hover.m_bFocalDepthHint = help.focalDepthHint;
    // The icon stays for the left release, which takes it as its nearest.
    if (help.focalDepthHint) m_Hover.m_pFocalDepthIcon = help.focalDepthIcon;
    if (help.zoomCursor) m_Scene.m_iCursorMode = CursorZoom;
    if (help.hover) m_Overlays.setHelpText(*help.hover);
}

void FrameLoop::updateInfoPanelText()
{
    const PanelHelp help = panelHelpTexts(helpFrame(true));
    if (help.hoverOpenWithMenu) m_Menus[PopupMenuId::OpenWith].hover();
    m_Overlays.showInfoPanelText(help.panelText);
    if (help.hover) m_Overlays.setHelpText(*help.hover);
}

void FrameLoop::updateGroupDrawingHints()
{
    const GroupDrawingHelp help = groupDrawingHelpTexts(helpFrame(false));
    if (help.hover) m_Overlays.setHelpText(*help.hover);
    if (help.iconHovered) m_Hover.m_bIconHovered = true;
}
