// The left button's release: the press's state reset, the screen edges, the popup menus and the top bar's buttons, the quit question, the drop of carried icons, the end of the arrangements, the gesture menus, the clicks and the end of the press.
#include "desktop/interaction/input/MouseRouter.h"

#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/DragGeometry.h"
#include "desktop/interaction/HandlerNesting.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/YesNoQuestion.h"
#include "desktop/interaction/input/HeldInput.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/gestures/MiddleDragGesture.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "fund/object/Ptr.h"

#include <algorithm>
#include <vector>

void MouseRouter::onLeftUp()
{
    const HandlerNesting::Entry entry(m_Nesting);
    releaseHeldButton(m_Input, MouseButton::Left);
    if (entry.isNested()) return;
    // Stage A: the press's state is reset.
    InteractionState& in = m_Input;
    in.m_bLeftDown = false;
    m_Spaces.m_bDragCarriesBackSpace = false;
    const PointerSample pointer = pointerNow();
    // What the left button held: a selection (the click stage asks), the
    // marked icons (carried, or by an arrangement).
    const InputView held = view();
    const bool selected = held.selecting;
    // A question this release asks is not answered by it.
    const bool questionBefore = m_Desk.isGestureOpen(PressGesture::Question);
    bool clickHandled = false;

    if (!in.m_bLeftDragged && !isArranging()) releaseOnScreenEdges(pointer);

    // A row may quit (the restart of the language and theme rows); the
    // release on a menu does no click of its own.
    if (m_Desk.releaseOnPopupMenu(clickHandled)) {
        if (!m_Desk.isRunning()) return;
        in.m_bSwallowRelease = true;
    }
    releaseOnTopBarButtons();
    if (askQuitOnRelease()) return;

    // The move and zoom buttons made this a right or middle release.
    if (const PanGesture* pan = m_Gestures.pan(); pan && pan->isByLeftButton()) {
        releaseRight();
        return;
    }
    if (const MiddleDragGesture* middle = m_Gestures.middle(); middle && middle->isByLeftButton()) {
        releaseMiddle();
        return;
    }

    Icon* about = m_Desk.barButton(BarButton::About);
    if (!in.m_bLeftDragged && about && about->isMarked()) {
        m_Desk.releaseBarButtons();
        in.m_bSwallowRelease = true;
    }
    in.m_bFirstDragMove = false;
    m_Spaces.m_bLeftReleased = true;

    // The gesture the left button held ends with it: a selection marks,
    // carried icons are dropped.
    if (m_Gestures.release(MouseButton::Left, pointer).droppedOnIcon) clickHandled = true;
    endArrangementsOnRelease(pointer);

    if (!questionBefore && m_Desk.isGestureOpen(PressGesture::Question)) clickHandled = true;
    bool toEnd = false;
    if (releaseOnGestures(clickHandled, toEnd)) {
        endCarryWithPress();
        return;
    }
    if (!toEnd && !in.m_bLeftDragged) clickOnRelease(selected, held.markedHeld, pointer);
    endPressOnRelease();
}

void MouseRouter::releaseOnScreenEdges(const PointerSample& pointer)
{
    InteractionState& in = m_Input;
    const float x = pointer.normalized.x;
    const float band = m_Spaces.m_fEdgeBand;
    const bool screen = m_Spaces.m_bScreenSpaceMode;
    const bool back = m_Spaces.m_bBackSpaceMode;
    const bool left = isAtLeftEdge(x, band);
    if (left || (isAtRightEdge(x, band) && !m_Desk.isBarCloseHovered())) {
        if (screen && back) return;
        if (screen)
            m_Desk.setScreenSpaceMode(false);
        else if (back)
            m_Desk.setBackSpaceMode(false);
        else if (left)
            m_Desk.setScreenSpaceMode(true);
        else
            m_Desk.setBackSpaceMode(true);
        return;
    }
    // Elsewhere the marking remembered for the space modes is forgotten.
    for (std::vector<Icon*>* list : {&m_Spaces.m_ScreenSpaceMarked, &m_Spaces.m_DesktopSpaceMarked}) {
        if (list->empty()) continue;
        list->clear();
        in.m_bSwallowRelease = true;
    }
}

void MouseRouter::releaseOnTopBarButtons()
{
    InteractionState& in = m_Input;
    Icon* hovered = m_Hover.m_pHoveredIcon;
    if (in.m_bLeftDragged || !hovered) return;
    Icon* undo = m_Desk.barButton(BarButton::Undo);
    if (hovered == m_Desk.barButton(BarButton::About)) {
        m_Desk.openAboutDialog();
        m_Desk.releaseBarButtons();
        in.m_bSwallowRelease = true;
    } else if (hovered == undo || hovered == m_Desk.barButton(BarButton::Redo)) {
        m_Desk.releaseBarButtons();
        in.m_bSwallowRelease = true;
        if (hovered == undo)
            m_Desk.undoLayout();
        else
            m_Desk.redoLayout();
    }
}

bool MouseRouter::askQuitOnRelease()
{
    const InteractionState& in = m_Input;
    if (in.m_bMiddleDown || in.m_bRightDown || !m_Desk.isBarCloseHovered()) return false;
    if (!m_Desk.confirmQuit()) return false;
    m_Desk.quit();
    return true;
}

void MouseRouter::endArrangementsOnRelease(const PointerSample& pointer)
{
    // The running arrangement ends: a new group of the marked icons where
    // one was drawn with a drag, a free-hand group's path redrawn.
    m_Gestures.endRelease(MouseButton::Left, pointer);
}

bool MouseRouter::releaseOnGestures(bool clickHandled, bool& toEnd)
{
    InteractionState& in = m_Input;
    if (m_Desk.isGestureOpen(PressGesture::SelectionMenu) && !in.m_bSwallowRelease) {
        m_Desk.pickGesture(PressGesture::SelectionMenu);
        return true;
    }
    if (m_Desk.isGestureOpen(PressGesture::NavigationMenu)) {
        m_Desk.pickGesture(PressGesture::NavigationMenu);
        toEnd = true;
        return false;
    }
    if (m_Desk.isGestureOpen(PressGesture::SelectGroupMenu)) {
        m_Desk.pickGesture(PressGesture::SelectGroupMenu);
        return true;
    }
    if (m_Desk.isSortingCircleShown()) {
        m_Desk.commands().pickSortingCircleMenu();
        return true;
    }
    if (m_Desk.isDeleteGestureActive() && !clickHandled) {
        m_Desk.commands().finishDeleteGesture();
        return true;
    }
    if (m_Desk.isGestureOpen(PressGesture::Question) && !clickHandled) {
        m_Desk.pickGesture(PressGesture::Question);
        return true;
    }
    return false;
}

void MouseRouter::clickOnRelease(bool selecting, bool markedHeld, const PointerSample& pointer)
{
    InteractionState& in = m_Input;
    const float x = pointer.normalized.x;
    const float band = m_Spaces.m_fEdgeBand;
    const bool atEdge = isAtLeftEdge(x, band) || isAtRightEdge(x, band);
    const bool buttonHeld = in.m_bMiddleDown || in.m_bRightDown;
    Icon* hovered = m_Hover.m_pHoveredIcon;
    if (atEdge || buttonHeld) return;

    if (!markedHeld) {
        if (in.m_bSwallowRelease || hovered) return;
        if (!m_Hover.m_bFocalDepthHint && !m_Hover.m_pNearestIcon) {
            if (m_Desk.mouseOpensSelection()) m_Desk.showSelectionGestureMenu();
        } else if (!selecting && m_Hover.m_bFocalDepthHint && m_Hover.m_pFocalDepthIcon) {
            m_Views.m_fFocalDepth = m_Hover.m_pFocalDepthIcon->getSize();
        }
        return;
    }

    // The click on carried icons is the carry's.
    if (!selecting) m_Gestures.click(pointer);
}

void MouseRouter::endPressOnRelease()
{
    InteractionState& in = m_Input;
    in.m_bSwallowRelease = false;
    in.m_bLeftDown = false;
    m_PendingSelection.reset();
    endCarryWithPress();
    m_Desk.buildSelectionRects();
}

void MouseRouter::endCarryWithPress()
{
    // A middle drag may still carry them.
    if (!m_Input.m_bMiddleDown) letGoOfMarked();
}

void MouseRouter::letGoOfMarked()
{
    if (view().carrying) m_Gestures.letGo();
}
