// Tarvek's left button: the press, and the release's reset, end of the arrangements and end of the press.
#include "desktop/core/Tarvek.h"

#include "desktop/base/SelectionAids.h"
#include "desktop/interaction/DragGeometry.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/logger/MessageBoxFunction.h"
#include "scene/graphic/Rect.h"
#include "scene/texture/TextureManager.h"

#include <algorithm>

namespace {

bool anyArrangement(const InteractionState& in)
{
    return in.m_bLineArrange || in.m_bGridArrange || in.m_bStrokeArrange;
}

// Appends the icons of `more` that `list` does not hold yet, in order: an
// icon twice in the marked list would be carried twice as far.
void appendMissing(std::vector<Icon*>& list, const std::vector<Icon*>& more)
{
    for (Icon* icon : more)
        if (std::find(list.begin(), list.end(), icon) == list.end()) list.push_back(icon);
}

} // namespace

tz2::Vector2Float Tarvek::pointerNormalized() const { return tz2::Vector2Float(getNormalizedX(), getNormalizedY()); }

tz2::Vector2Int Tarvek::pointerPixel() const { return tz2::Vector2Int(getRendererX(), getRendererY()); }

tz2::Vector2Float Tarvek::pointerInScene() const
{
    return screenToScene(activeView(m_Views, m_Spaces.m_bScreenSpaceMode), pointerNormalized());
}

void Tarvek::onLeftButtonDown(int, tz2::events::Event*)
{
    // Inside another entry point's modal loop a press changes nothing.
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested()) return;
    InteractionState& in = m_Input;
    if (in.m_bUnzipPending) {
        unzipMenuIcon();
        in.m_bUnzipPending = false;
        return;
    }
    in.m_bShortcutAssignArmed = false;
    in.m_bDraggingMarked = false;
    in.m_bPressOnSelectionFrame = false;
    setActive(true);
    if (!isMoveButtonOn()) in.m_bLeftDown = true;

    // An open menu only hovers: it acts on the release.
    const PopupMenus::Id menu = m_Menus.firstOpen(PopupMenus::PressOrder);
    if (menu != PopupMenus::Id::Count) {
        m_Menus[menu].hover();
        in.m_bSwallowRelease = true;
        return;
    }

    // The top bar.
    Icon* moveButton = m_TopBar.m_pMoveButton;
    Icon* zoomButton = m_TopBar.m_pZoomButton;
    in.m_bMoveButtonWasMarked = moveButton && moveButton->isMarked();
    in.m_bZoomButtonWasMarked = zoomButton && zoomButton->isMarked();
    in.m_bMoveButtonAtPress = isMoveButtonOn();
    in.m_bZoomButtonAtPress = isZoomButtonOn();
    Icon* hovered = m_Hover.m_pHoveredIcon;
    if (hovered && (hovered == moveButton || hovered == zoomButton)) {
        releaseBarButtons();
        in.m_bMoveButtonAtPress = false;
        in.m_bZoomButtonAtPress = false;
        in.m_bSwallowRelease = true;
        hovered->setMarked(!(hovered == moveButton ? in.m_bMoveButtonWasMarked : in.m_bZoomButtonWasMarked));
        return;
    }
    if (hovered && hovered == m_TopBar.m_pHideButton) {
        toggleTopBarPin();
        in.m_bSwallowRelease = true;
        return;
    }
    if (hovered && (hovered == m_TopBar.m_pAboutButton || hovered == m_TopBar.m_pUndoButton ||
                    hovered == m_TopBar.m_pRedoButton)) {
        in.m_bLeftDragged = false;
        return;
    }
    // The move button turns the left button into the right one, the zoom
    // button into the middle one.
    if (in.m_bMoveButtonAtPress) {
        pressRightButton();
        return;
    }
    if (in.m_bZoomButtonAtPress) {
        pressMiddleButton();
        return;
    }

    if (in.m_bMiddleMode && in.m_iMiddleModeKind == 0) in.m_bMiddleMode = false;
    in.m_bFirstDragMove = true;
    in.m_bPressOnMarked = false;
    in.m_bPressOnWholeGroupMarker = false;
    const GestureState& gestures = m_Gestures;
    if (gestures.m_SelectionGestureMenu.isOpen() || gestures.m_SelectGroupGestureMenu.isOpen() ||
        gestures.m_bSortingCircleShown || gestures.m_bDeleteGestureActive || gestures.m_YesNoQuestion.isShown())
        return;
    in.m_LeftPressPixel = pointerPixel();
    in.m_bLeftDragged = false;

    if (in.m_bJumpIconAwaitingView) {
        if (in.m_pJumpIconForView) in.m_pJumpIconForView->storeCurrentView();
        in.m_bJumpIconAwaitingView = false;
        in.m_pJumpIconForView = nullptr;
        in.m_bSwallowRelease = true;
        markLayoutChanged();
    }
    if (m_Dialogs.m_bRenameDialogOpen || m_Dialogs.m_bSetTextDialogOpen || m_Dialogs.m_bSearchDialogOpen)
        in.m_bSwallowRelease = true;
    closeDialogsOnScenePress();

    // An armed arrangement takes its fixed point.
    std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    const bool armedWithoutAnchor = (in.m_bLineArrange && !in.m_bLineAnchorSet) ||
                                    (in.m_bGridArrange && !in.m_bGridAnchorSet) ||
                                    (in.m_bStrokeArrange && !in.m_bStrokeAnchorSet);
    if (armedWithoutAnchor && !marked.empty()) {
        in.m_pAnchorIcon = marked.back();
        if (!m_Spaces.m_bScreenSpaceMode && in.m_pAnchorIcon->isInScreenSpace()) setScreenSpaceMode(true);
        const tz2::Vector2Float anchor = pointerInScene();
        in.m_bDraggingMarked = true;
        if (in.m_bLineArrange && !in.m_bLineAnchorSet) {
            in.m_bLineAnchorSet = true;
            in.m_LineAnchor = anchor;
            storeMarkedSizes();
        } else if (in.m_bGridArrange && !in.m_bGridAnchorSet) {
            in.m_bGridAnchorSet = true;
            in.m_GridAnchor = anchor;
            averageMarkedSize();
        } else {
            in.m_bStrokeAnchorSet = true;
            in.m_StrokeAnchor = anchor;
            in.m_Stroke.clear();
            in.m_Stroke.push_back(anchor);
        }
    }

    const bool onMoveOrZoom = hovered && (hovered == moveButton || hovered == zoomButton);
    if (!m_Hover.m_bOverResizeHandle) {
        if (!in.m_bDraggingMarked && !onMoveOrZoom && !anyArrangement(in))
            pressOnIconOrSpace(in.m_bCtrlHeld || in.m_bShiftHeld);
        return;
    }

    // A corner handle of a back-space picture.
    if (!m_Spaces.m_bBackSpaceMode || in.m_bDraggingMarked || onMoveOrZoom || anyArrangement(in)) return;
    if (!m_Hover.m_pHandlePicture) return;
    int corner = 0;
    while (corner < 4 && !m_Hover.m_pHoveredHandleIcons[corner]) ++corner;
    if (corner == 4) return;
    Icon* picture = m_Hover.m_pHoveredHandleIcons[corner];
    in.m_bResizing = true;
    in.m_pResizePicture = picture;
    in.m_ResizeStartScale = tz2::Vector2Float(picture->getScaleX(), picture->getScaleY());
    in.m_ResizePressPoint = pointerInScene();
    const tz2::Vector2Float topLeft = picture->getPosition();
    const tz2::Vector2Float bottomRight = picture->getBottomRight();
    // Corners: top-left, top-right, bottom-left, bottom-right; the fixed
    // corner is the opposite one.
    const tz2::Vector2Float corners[4] = {topLeft, tz2::Vector2Float(bottomRight.x, topLeft.y),
                                          tz2::Vector2Float(topLeft.x, bottomRight.y), bottomRight};
    in.m_ResizeDraggedCorner = corners[corner];
    in.m_ResizeFixedCorner = corners[3 - corner];
}

void Tarvek::pressOnIconOrSpace(bool ctrlOrShift)
{
    InteractionState& in = m_Input;
    std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    Icon* hovered = m_Hover.m_pHoveredIcon;
    const bool hoveredInActiveSpace = hovered && (!m_Spaces.m_bScreenSpaceMode || hovered->isInScreenSpace());
    if (hoveredInActiveSpace) {
        in.m_PressPoint = pointerNormalized();
        Group* group = hovered->getGroup();
        in.m_bDraggingMarked = true;
        in.m_pAnchorIcon = hovered;
        if (!hovered->isMarked()) {
            // The group is completed when the press takes a marker or the
            // last unmarked member (judged before other marks are dropped).
            hovered->setMarked(true);
            const bool wholeGroup = group && (hovered->isGroupMarker() || !group->anyMemberUnmarked());
            if (!ctrlOrShift) {
                m_Selection.unmarkAll();
                hovered->setMarked(true);
            }
            appendMissing(marked, {hovered});
            if (wholeGroup) {
                hovered->setGroupMarked(true);
                if (!ctrlOrShift) marked.clear();
                std::vector<Icon*> members;
                group->collectIcons(members);
                appendMissing(marked, members);
                restoreMarkFlags();
            }
            in.m_bIconMarkedByPress = true;
        } else {
            if (hovered->isGroupMarker()) {
                if (group && group->isFullyMarked()) {
                    in.m_bPressOnMarked = true;
                    in.m_bPressOnWholeGroupMarker = true;
                }
            } else {
                in.m_bPressOnMarked = true;
            }
            if (hovered->isGroupMarker() && group) {
                group->excludeOwnIcons(marked);
                hovered->setGroupMarked(true);
                std::vector<Icon*> members;
                group->collectIcons(members);
                appendMissing(marked, members);
            }
            in.m_bIconMarkedByPress = false;
        }
        return;
    }

    // Empty space (or an icon of the other space): a shown selection plate
    // carries the marked icons without changing the marks.
    const float x = getNormalizedX();
    const float band = m_Spaces.m_fEdgeBand;
    const bool dialogOpen =
        m_Dialogs.m_bRenameDialogOpen || m_Dialogs.m_bSetTextDialogOpen || m_Dialogs.m_bSearchDialogOpen;
    if (!marked.empty() && !in.m_bJumpIconAwaitingView && !dialogOpen && !isAtLeftEdge(x, band) &&
        !isAtRightEdge(x, band) && !anyArrangement(in)) {
        if (Icon* first = selectionPlateUnderPointer()) {
            in.m_bDraggingMarked = true;
            in.m_pAnchorIcon = first;
            m_Hover.m_pHoveredIcon = first;
            in.m_bIconMarkedByPress = false;
            in.m_bPressOnSelectionFrame = true;
            in.m_bPressOnMarked = true;
            in.m_PressPoint = pointerNormalized();
            return;
        }
    }
    if (!ctrlOrShift) {
        if (m_Selection.unmarkAll()) in.m_bSwallowRelease = true;
        buildSelectionRects();
    }
    if (!in.m_bSelectionPending) {
        in.m_SelectionStart = pointerInScene();
        in.m_bSelectionPending = true;
    }
}

void Tarvek::toggleTopBarPin()
{
    const bool pinned = !m_TopBar.m_bBarPinned;
    m_TopBar.m_bBarPinned = pinned;
    m_Settings.m_bBarOpenedAtStartup = pinned;
    storeDesktopSetting(m_Config, m_Settings, &DesktopSettings::m_bBarOpenedAtStartup);
    saveConfig();
    Icon* pin = m_TopBar.m_pHideButton;
    if (tz2::TextureManager* textures = getTextureManager())
        pin->setPicture(textures->getTexture(
            tz2::Filename(pinned ? L"data/textures/icons/close.dds" : L"data/textures/icons/down.dds"), false));
    m_Lang.selectGroup(L"bar");
    pin->setCursorText(m_Lang.getText(pinned ? L"hidect" : L"showct"));
    if (!pinned) closeTopBar();
}

void Tarvek::onLeftButtonUp(int, tz2::events::Event*)
{
    const HandlerNesting::Entry entry(m_Nesting);
    releaseHeldButton(m_Input, MouseButton::Left);
    if (entry.isNested()) return;
    // Stage A: the press's state is reset.
    InteractionState& in = m_Input;
    in.m_bLeftDown = false;
    m_Spaces.m_bDragCarriesBackSpace = false;
    in.cancelResize();
    if (in.m_bLineArrange && !in.m_bLineGroupPending) in.cancelLineArrange();
    if (in.m_bGridArrange && !in.m_bGridGroupPending) in.cancelGridArrange();
    // A question this release asks is not answered by it.
    const bool questionBefore = m_Gestures.m_YesNoQuestion.isShown();
    bool clickHandled = false;

    if (!in.m_bLeftDragged && !anyArrangement(in)) releaseOnScreenEdges();
    if (in.m_bTempScreenSpace && m_Spaces.m_bScreenSpaceMode) setScreenSpaceMode(false);
    in.m_bTempScreenSpace = false;

    // A row may quit (the restart of the language and theme rows).
    if (releaseOnPopupMenu(clickHandled) && !isRunning()) return;
    releaseOnTopBarButtons();
    if (askQuitOnRelease()) return;

    // The move and zoom buttons made this a right or middle release.
    if (in.m_bMoveButtonAtPress) {
        releaseRightButton();
        in.m_bMoveButtonAtPress = false;
        return;
    }
    if (in.m_bZoomButtonAtPress) {
        releaseMiddleButton();
        in.m_bZoomButtonAtPress = false;
        return;
    }

    if (!in.m_bLeftDragged && m_TopBar.m_pAboutButton && m_TopBar.m_pAboutButton->isMarked()) {
        releaseBarButtons();
        in.m_bSwallowRelease = true;
    }
    in.m_bFirstDragMove = false;
    m_Spaces.m_bLeftReleased = true;

    if (in.m_bDraggingMarked && dropCarriedOnRelease()) clickHandled = true;
    endArrangementsOnRelease();

    if (!questionBefore && m_Gestures.m_YesNoQuestion.isShown()) clickHandled = true;
    bool toEnd = false;
    if (releaseOnGestures(clickHandled, toEnd)) return;
    if (!toEnd && !in.m_bLeftDragged) clickOnRelease();
    endPressOnRelease();
}

void Tarvek::releaseOnScreenEdges()
{
    InteractionState& in = m_Input;
    const float x = getNormalizedX();
    const float band = m_Spaces.m_fEdgeBand;
    const bool screen = m_Spaces.m_bScreenSpaceMode;
    const bool back = m_Spaces.m_bBackSpaceMode;
    const bool left = isAtLeftEdge(x, band);
    if (left || (isAtRightEdge(x, band) && !m_TopBar.m_bBarCloseHovered)) {
        if (screen && back) return;
        if (screen)
            setScreenSpaceMode(false);
        else if (back)
            setBackSpaceMode(false);
        else if (left)
            setScreenSpaceMode(true);
        else
            setBackSpaceMode(true);
        return;
    }
    // Elsewhere the marking remembered for the space modes is forgotten.
    for (std::vector<Icon*>* list : {&m_Spaces.m_ScreenSpaceMarked, &m_Spaces.m_DesktopSpaceMarked}) {
        if (list->empty()) continue;
        list->clear();
        in.m_bSwallowRelease = true;
    }
}

void Tarvek::releaseOnTopBarButtons()
{
    InteractionState& in = m_Input;
    Icon* hovered = m_Hover.m_pHoveredIcon;
    if (in.m_bLeftDragged || !hovered) return;
    if (hovered == m_TopBar.m_pAboutButton) {
        openAboutDialog();
        releaseBarButtons();
        in.m_bSwallowRelease = true;
    } else if (hovered == m_TopBar.m_pUndoButton || hovered == m_TopBar.m_pRedoButton) {
        releaseBarButtons();
        in.m_bSwallowRelease = true;
        if (hovered == m_TopBar.m_pUndoButton)
            undoLayout();
        else
            redoLayout();
    }
}

bool Tarvek::askQuitOnRelease()
{
    const InteractionState& in = m_Input;
    if (in.m_bMiddleDown || in.m_bRightDown || !m_TopBar.m_bBarCloseHovered) return false;
    m_Lang.selectGroup(L"info");
    const std::wstring caption = m_Lang.getText(L"quitcaption");
    const std::wstring text = m_Lang.getText(L"quittext");
    if (tz2::messageBoxFunction(caption, text, MB_YESNO) != IDYES) return false;
    quit();
    return true;
}

bool Tarvek::dropCarriedOnRelease()
{
    InteractionState& in = m_Input;
    if (in.m_pDropGroup) {
        dropIntoGroup(in.m_pDropGroup);
        return false;
    }
    // A drop needs a drag: a click while another icon glides or flies under
    // the still pointer drops nothing.
    Icon* hovered = m_Hover.m_pHoveredIcon;
    Icon* anchor = in.m_pAnchorIcon;
    const bool anyAnchor = in.m_bLineAnchorSet || in.m_bGridAnchorSet || in.m_bStrokeAnchorSet;
    if (!in.m_bLeftDragged || m_Items.m_MarkedIcons.empty() || !anchor || !hovered || hovered == anchor ||
        anyArrangement(in) || anyAnchor || in.m_bRightDown || in.m_bMiddleDown)
        return false;
    in.m_pQuestionTarget = hovered;
    dropOnIcon(hovered);
    return true;
}

void Tarvek::dropIntoGroup(Group* group)
{
    // Held: the ungrouping may dissolve groups, never this one (none of its
    // members is marked).
    const tz2::PtrOf<Group> held(group);
    ungroupMarked(true);
    Icon* before = group->hasSortKey() ? nullptr : group->findInsertPosition();
    const std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    // Membership by the icon's own group: no search of the members.
    for (auto it = marked.rbegin(); it != marked.rend(); ++it) {
        Icon* icon = *it;
        if (icon->getGroup() == group) continue;
        group->insertMember(icon, before);
        icon->setGroup(group);
    }
    group->arrange();
    markLayoutChanged();
}

void Tarvek::dropOnIcon(Icon* target)
{
    // The trash asks nothing: undo brings the files back.
    if (target->getKind() == IconKind::Trash) {
        runInputCommand(InputCommand::DeleteMarkedIcons);
    } else if (target->isFolder()) {
        runInputCommand(InputCommand::MoveMarkedIntoTarget);
    } else if (target->isProgram()) {
        runInputCommand(InputCommand::ReloadCurrentSnapshot);
        m_Lang.selectGroup(L"info");
        showYesNoQuestion(m_Lang.getText(L"openprogramwithfiles"), YesNoOpenWithTarget);
    } else {
        // Anything else takes no files: they go back to their places.
        runInputCommand(InputCommand::ReloadCurrentSnapshot);
    }
}

void Tarvek::endArrangementsOnRelease()
{
    InteractionState& in = m_Input;
    in.m_pDropGroup = nullptr;
    const auto makeGroup = [this](GroupShape shape, Group* group) {
        group->setId(allocateIconId());
        group->create(m_Items.m_MarkedIcons, shape, true);
    };
    if (in.m_bLineArrange && in.m_bLineGroupPending && in.m_bLeftDragged)
        makeGroup(GroupShape::Line, new Group(m_GroupHost));
    if (in.m_bLineArrange || in.m_bStrokeArrange) in.m_bUngroupWholeGroups = false;
    in.m_bLineArrange = false;
    in.m_bLineGroupPending = false;
    in.m_bLineAnchorSet = false;
    in.m_LineEndMarkers[0] = nullptr;
    in.m_LineEndMarkers[1] = nullptr;
    in.m_PressPoint = pointerNormalized();

    if (in.m_bGridArrange && in.m_bGridGroupPending && in.m_bLeftDragged)
        makeGroup(GroupShape::Rectangle, new Group(m_GroupHost));
    in.m_bGridGroupPending = false;
    in.m_bGridArrange = false;
    in.m_bGridAnchorSet = false;
    in.m_pGridGroup = nullptr;
    in.m_PressPoint = pointerNormalized();

    if (in.m_bStrokeArrange) {
        if (in.m_bStrokeGroupPending && in.m_bLeftDragged && in.m_Stroke.size() > 1) {
            makeGroup(GroupShape::FreePath, new Group(m_GroupHost, in.m_Stroke));
        } else if (!in.m_bStrokeGroupPending && in.m_pStrokeGroup && pointerPixel() != in.m_LeftPressPixel) {
            // The path of an existing free-hand group was redrawn.
            in.m_pStrokeGroup->setPath(in.m_Stroke);
        }
    }
    in.m_bStrokeArrange = false;
    in.m_bStrokeGroupPending = false;
    in.m_bStrokeAnchorSet = false;
    in.m_pStrokeGroup = nullptr;
    in.m_PressPoint = pointerNormalized();
}

bool Tarvek::releaseOnGestures(bool clickHandled, bool& toEnd)
{
    InteractionState& in = m_Input;
    GestureState& gestures = m_Gestures;
    if (gestures.m_SelectionGestureMenu.isOpen() && !in.m_bSwallowRelease) {
        pickSelectionGestureMenu();
        return true;
    }
    if (gestures.m_NavigationGestureMenu.isOpen()) {
        pickNavigationGestureMenu();
        toEnd = true;
        return false;
    }
    if (gestures.m_SelectGroupGestureMenu.isOpen()) {
        pickSelectGroupGestureMenu();
        return true;
    }
    if (gestures.m_bSortingCircleShown) {
        runInputCommand(InputCommand::PickSortingCircleMenu);
        return true;
    }
    if (gestures.m_bDeleteGestureActive && !clickHandled) {
        runInputCommand(InputCommand::FinishDeleteGesture);
        return true;
    }
    if (gestures.m_YesNoQuestion.isShown() && !clickHandled) {
        pickYesNoQuestion();
        return true;
    }
    return false;
}

void Tarvek::clickOnRelease()
{
    InteractionState& in = m_Input;
    const float x = getNormalizedX();
    const float band = m_Spaces.m_fEdgeBand;
    const bool atEdge = isAtLeftEdge(x, band) || isAtRightEdge(x, band);
    const bool selecting = in.m_bRectSelecting || in.m_bBrushSelecting || in.m_bStrokeSelecting;
    const bool buttonHeld = in.m_bMiddleDown || in.m_bRightDown;
    Icon* hovered = m_Hover.m_pHoveredIcon;
    if (atEdge || buttonHeld) return;

    if (!in.m_bDraggingMarked) {
        if (in.m_bSwallowRelease || hovered) return;
        if (!m_Hover.m_bFocalDepthHint && !m_Hover.m_pNearestIcon) {
            if (m_Settings.m_bMouseOpensSelection) showSelectionGestureMenu();
        } else if (!selecting && m_Hover.m_bFocalDepthHint && m_Hover.m_pFocalDepthIcon) {
            m_Views.m_fFocalDepth = m_Hover.m_pFocalDepthIcon->getSize();
        }
        return;
    }

    std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    if (selecting || marked.empty() || !in.m_bPressOnMarked) return;
    if (!(hovered && hovered->isMarked()) && !in.m_bPressOnSelectionFrame) return;
    if (in.m_bCtrlHeld && !in.m_bPressOnSelectionFrame) {
        // A Ctrl-click on a marked icon unmarks it.
        hovered->setMarked(in.m_bIconMarkedByPress);
        if (!in.m_bIconMarkedByPress)
            removeFromMarked(hovered);
        else if (std::find(marked.begin(), marked.end(), hovered) == marked.end())
            marked.push_back(hovered);
    } else if (noMarkedInBackSpace()) {
        if (!in.m_bPressOnWholeGroupMarker && !isMarkedOneWholeGroup()) {
            showSelectGroupGestureMenu();
        } else {
            m_Lang.selectGroup(L"info");
            showYesNoQuestion(m_Lang.getText(L"ungroupquestion"), YesNoUngroupMarked);
        }
    } else {
        showCentredMessage(L"info", L"dontgroupbackicons", 2000.0f);
    }
}

void Tarvek::endPressOnRelease()
{
    InteractionState& in = m_Input;
    in.m_bSwallowRelease = false;
    in.m_bLeftDown = false;
    in.m_bSelectionPending = false;
    if (in.m_bRectSelecting) {
        applySelectionRectangle();
        collectMarkedIcons();
    }
    if (in.m_bStrokeSelecting) {
        // The outline goes with the release; its lines wait in the pool.
        hideStrokeLines(m_Scene.m_StrokeLines, m_Scene.m_LinePool);
        for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) icon->markIfInFreeSelection(in.m_SelectionStroke);
        in.m_SelectionStroke.clear();
        refreshGroupMarks();
        collectMarkedIcons();
    }
    if (in.m_bBrushSelecting) {
        refreshGroupMarks();
        collectMarkedIcons();
    }
    in.cancelRectSelection();
    in.cancelBrushSelection();
    in.cancelStrokeSelection();
    // A middle drag may still carry them.
    if (!in.m_bMiddleDown) in.cancelCarry();
    buildSelectionRects();
}
