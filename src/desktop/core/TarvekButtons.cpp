// Tarvek's middle and right buttons, the wheel, the X buttons and the middle double click; closing the popup menus on a press.
#include "desktop/core/Tarvek.h"

#include "app/events/InputEvents.h"
#include "desktop/base/CameraViews.h"
#include "desktop/interaction/CameraMoves.h"
#include "desktop/interaction/DragGeometry.h"
#include "desktop/interaction/PopupMenuClosing.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "scene/graphic/Rect.h"

#include <algorithm>

namespace {

using Id = PopupMenus::Id;

// A zoom rectangle narrower than this at the release (renderer pixels)
// gives no move: the pointer came back to where the rectangle began.
constexpr int kMinimumZoomRectPixels = 25;

// Open and not closing already: a press closes it (and is no click then).
bool isClosable(const GestureMenu& menu) { return menu.isOpen() && !menu.isClosing(); }
bool isClosable(const YesNoQuestion& question) { return question.isShown() && !question.isClosing(); }

// The wheel's notches of a mouse event; 0 for any other event.
int wheelStepOf(tz2::events::Event* event)
{
    if (!event || !event->isKindOf(tz2::input::MouseEvent::classRtti())) return 0;
    return static_cast<tz2::input::MouseEvent*>(event)->getWheelStep();
}

} // namespace

bool Tarvek::isPopupMenuOpenForInput() const
{
    for (Id id : PopupMenus::PressOrder)
        if (m_Menus[id].isOpen()) return true;
    return false;
}

bool Tarvek::isGestureOverlayUp() const
{
    const GestureState& g = m_Gestures;
    return g.m_SelectionGestureMenu.isOpen() || g.m_SelectGroupGestureMenu.isOpen() || g.m_bSortingCircleShown ||
           g.m_bDeleteGestureActive;
}

Icon* Tarvek::selectionPlateUnderPointer() const
{
    const std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    if (marked.empty()) return nullptr;
    const tz2::Vector2Int pixel = pointerPixel();
    for (const tz2::PtrOf<tz2::Rect>& frame : m_SelectionPlates.m_SelectionFrames) {
        if (!frame || !frame->isVisible()) break;
        const tz2::RectFloat& rect = frame->getRect();
        if (float(pixel.x) < rect.left || float(pixel.x) > rect.right || float(pixel.y) < rect.top ||
            float(pixel.y) > rect.bottom)
            continue;
        const auto plain =
            std::find_if(marked.begin(), marked.end(), [](const Icon* icon) { return !icon->isGroupMarker(); });
        return plain != marked.end() ? *plain : marked.front();
    }
    return nullptr;
}

void Tarvek::closePopupMenus()
{
    InteractionState& in = m_Input;
    const auto bit = [](bool on, unsigned flag) { return on ? flag : 0u; };
    const unsigned before = bit(in.m_bMiddleDragged, PressMiddleDragged) | bit(in.m_bRightDragged, PressRightDragged) |
                            bit(in.m_bIconPropsJustClosed, PressIconPropsJustClosed) |
                            bit(in.m_bScreenPropsJustClosed, PressScreenPropsJustClosed);
    const unsigned after = closePopupMenuLevel(m_Menus, before).flags;
    in.m_bMiddleDragged = (after & PressMiddleDragged) != 0;
    in.m_bRightDragged = (after & PressRightDragged) != 0;
    in.m_bIconPropsJustClosed = (after & PressIconPropsJustClosed) != 0;
    in.m_bScreenPropsJustClosed = (after & PressScreenPropsJustClosed) != 0;
}

// ---- Middle button -------------------------------------------------------

void Tarvek::onMiddleButtonDown(int, tz2::events::Event*)
{
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested()) return;
    pressMiddleButton();
}

void Tarvek::pressMiddleButton()
{
    InteractionState& in = m_Input;
    hideCentredMessage();
    setActive(true);
    in.m_bShortcutAssignArmed = false;
    in.m_bGestureClosedByPress = false;
    if (m_Gestures.m_bDeleteGestureActive) return;
    if (!in.m_bZoomButtonAtPress && isZoomButtonOn()) releaseZoomButton();
    if (m_Dialogs.m_bRenameDialogOpen || m_Dialogs.m_bSetTextDialogOpen || m_Dialogs.m_bSearchDialogOpen)
        in.m_bSwallowRelease = true;
    closeDialogsOnScenePress();
    if (!in.m_bMiddleDown) {
        in.m_MiddlePressPixel = pointerPixel();
        in.m_fLastMiddleY = getNormalizedY();
        in.m_bMiddleDown = true;
        in.m_bMiddleDragged = false;
    }
    closePopupMenus();

    // Closing the selection or group-shape menu or the question makes the
    // press no click; the navigation menu's close does not.
    GestureState& g = m_Gestures;
    if (isClosable(g.m_SelectionGestureMenu)) {
        closeSelectionGestureMenu();
        in.m_bMiddleDragged = true;
    }
    if (isClosable(g.m_NavigationGestureMenu)) closeNavigationGestureMenu();
    if (isClosable(g.m_SelectGroupGestureMenu)) {
        closeSelectGroupGestureMenu();
        in.m_bMiddleDragged = true;
    }
    if (isClosable(g.m_YesNoQuestion)) {
        closeYesNoQuestion();
        in.m_bMiddleDragged = true;
    }

    const tz2::Vector2Float pointer = pointerNormalized();
    if (!in.m_bMiddleMode) {
        in.m_fLastMiddleY = pointer.y;
        in.m_ZoomAnchor = pointer;
        if (in.m_iMiddleModeKind != 1) {
            in.m_ZoomRect[0] = in.m_ZoomRect[2] = pointer.x;
            in.m_ZoomRect[1] = in.m_ZoomRect[3] = pointer.y;
        }
    }

    Icon* hovered = m_Hover.m_pHoveredIcon;
    if (hovered) {
        in.m_PressPoint = pointer;
        if (hovered->isMarked()) {
            in.m_bDraggingMarked = true;
            collectMarkedIcons();
            sortMarkedIcons();
            in.m_pAnchorIcon = hovered;
        }
        return;
    }
    const float band = m_Spaces.m_fEdgeBand;
    if (isAtLeftEdge(pointer.x, band) || isAtRightEdge(pointer.x, band)) return;
    if (Icon* first = selectionPlateUnderPointer()) {
        in.m_bDraggingMarked = true;
        in.m_pAnchorIcon = first;
        m_Hover.m_pHoveredIcon = first;
        in.m_PressPoint = pointer;
    }
}

void Tarvek::onMiddleButtonUp(int, tz2::events::Event*)
{
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested()) {
        releaseHeldButton(m_Input, MouseButton::Middle);
        return;
    }
    releaseMiddleButton();
}

void Tarvek::releaseMiddleButton()
{
    InteractionState& in = m_Input;
    releaseHeldButton(in, MouseButton::Middle);
    const bool navigationWasOpen = m_Gestures.m_NavigationGestureMenu.isOpen();
    if (m_Gestures.m_bSortingCircleShown) {
        hideSortingCircleMenu();
        return;
    }
    if (m_Gestures.m_bDeleteGestureActive) return;

    in.m_bPointerWarped = false;
    const bool putPointerBack = in.m_bMiddleMode || in.m_bDraggingMarked;
    in.m_bMiddleZoomActive = false;
    in.m_bResumeMiddleScale = false;

    if (in.m_bMiddleMode) {
        const int kind = in.m_iMiddleModeKind;
        in.m_bMiddleMode = false;
        if (kind == 0 || kind == 2) zoomIntoRectangle(kind == 0);
    }

    if (!in.m_bMiddleDragged && isZoomButtonOn()) {
        releaseZoomButton();
        in.m_bSwallowRelease = true;
    }

    const bool selecting = in.m_bRectSelecting || in.m_bBrushSelecting || in.m_bStrokeSelecting;
    if (!in.m_bMiddleDragged && !navigationWasOpen && !in.m_bGestureClosedByPress && !selecting &&
        !in.m_bSwallowRelease) {
        const float x = getNormalizedX();
        const float band = m_Spaces.m_fEdgeBand;
        Icon* nearest = m_Hover.m_pNearestIcon;
        if (!nearest && !isAtLeftEdge(x, band) && !isAtRightEdge(x, band)) {
            runInputCommand(InputCommand::CancelGroupDrawing);
            runInputCommand(InputCommand::ShowNavigationGestureMenu);
        } else if (Icon* focus = nearest ? nearest : m_Hover.m_pHoveredIcon) {
            m_Views.m_fFocalDepth = focus->getSize();
        }
    }

    if (!in.m_bLeftDown) {
        in.cancelCarry();
        in.m_bSwallowRelease = false;
    }
    if (putPointerBack) {
        int width = 0, height = 0;
        if (getRendererSize(width, height)) {
            const tz2::Vector2Float press = pixelToNormalized(in.m_MiddlePressPixel, width, height);
            in.m_fLastMiddleY = press.y;
            in.m_LastPanPoint = press;
        }
        setRendererPosition(in.m_MiddlePressPixel.x, in.m_MiddlePressPixel.y);
    }
    in.m_bMiddleDragged = false;
}

void Tarvek::zoomIntoRectangle(bool into)
{
    const InteractionState& in = m_Input;
    if (m_Views.m_CameraMove.moving) return;
    const float w = in.m_ZoomRect[2] - in.m_ZoomRect[0];
    int width = 0, height = 0;
    if (!getRendererSize(width, height) || w * float(width) < float(kMinimumZoomRectPixels)) return;
    const CameraView& view = activeView(m_Views, m_Spaces.m_bScreenSpaceMode);
    const tz2::Vector2Float corner(in.m_ZoomRect[0] / view.zoomX, in.m_ZoomRect[1] / view.zoomY);
    const tz2::Vector2Float offset(view.offsetX, view.offsetY);
    CameraMove& move = m_Views.m_CameraMove;
    if (into)
        aimCameraMove(move, offset + corner, view.zoomX / w, view.zoomY / w);
    else
        aimCameraMove(move, offset - corner * (1.0f / w), view.zoomX * w, view.zoomY * w);
    move.moveOfSpace = false;
    startCameraMove(move, view);
    m_bAnimating = true;
    setKeepRunning(true);
}

void Tarvek::onMiddleButtonDoubleClick(int, tz2::events::Event*)
{
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested()) return;
    const InteractionState& in = m_Input;
    const bool carriedByLeft = in.m_bLeftDown && !in.m_bMiddleMode && in.m_bDraggingMarked;
    if (carriedByLeft && (in.m_pAnchorIcon || m_Hover.m_pHoveredGroup))
        runInputCommand(InputCommand::ResizeMarkedLikeNearest);
    else
        zoomToIconAt(pointerNormalized(), true, true, false);
    closeNavigationGestureMenuIfOpen();
}

void Tarvek::onXButtonDown(int, tz2::events::Event* event)
{
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested() || !event || !event->isKindOf(tz2::input::MouseEvent::classRtti())) return;
    const int button = static_cast<tz2::input::MouseEvent*>(event)->getXButton();
    if (button == 1) runInputCommand(InputCommand::StepCameraPathBack);
    if (button == 2) runInputCommand(InputCommand::StepCameraPathForward);
}

// ---- Right button --------------------------------------------------------

void Tarvek::onRightButtonDown(int, tz2::events::Event*)
{
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested()) return;
    pressRightButton();
}

void Tarvek::pressRightButton()
{
    InteractionState& in = m_Input;
    hideCentredMessage();
    setActive(true);
    in.m_bGestureClosedByPress = false;
    in.m_bShortcutAssignArmed = false;
    closePopupMenus();
    if (m_Gestures.m_bDeleteGestureActive) return;
    in.m_bRightDragged = false;

    GestureState& g = m_Gestures;
    const auto close = [&in](auto&& closeIt) {
        closeIt();
        in.m_bGestureClosedByPress = true;
    };
    if (isClosable(g.m_SelectionGestureMenu)) close([this] { closeSelectionGestureMenu(); });
    if (isClosable(g.m_NavigationGestureMenu)) close([this] { closeNavigationGestureMenu(); });
    if (isClosable(g.m_SelectGroupGestureMenu)) close([this] { closeSelectGroupGestureMenu(); });
    if (isClosable(g.m_YesNoQuestion)) close([this] { closeYesNoQuestion(); });
    if (in.m_bMiddleMode) in.m_bRightDragged = true;
    if (!in.m_bMoveButtonAtPress && isMoveButtonOn()) {
        in.m_bRightDragged = true;
        releaseMoveButton();
    }
    if (!in.m_bZoomButtonAtPress && isZoomButtonOn()) {
        in.m_bRightDragged = true;
        releaseZoomButton();
    }
    if (m_Dialogs.m_bRenameDialogOpen || m_Dialogs.m_bSetTextDialogOpen || m_Dialogs.m_bSearchDialogOpen)
        in.m_bSwallowRelease = true;
    closeDialogsOnScenePress();

    const auto suspendMiddle = [this, &in] {
        in.m_bPointerWarped = false;
        in.m_bMiddleDown = false;
        in.m_bMiddleMode = false;
        setRendererPosition(in.m_MiddlePressPixel.x, in.m_MiddlePressPixel.y);
        int width = 0, height = 0;
        if (getRendererSize(width, height)) {
            const tz2::Vector2Float press = pixelToNormalized(in.m_MiddlePressPixel, width, height);
            in.m_fLastMiddleY = press.y;
            in.m_LastPanPoint = press;
        }
    };
    if (in.m_iMiddleModeKind == 1 && in.m_bMiddleDown && in.m_bMiddleMode) {
        in.m_bMiddleZoomActive = true;
        suspendMiddle();
    } else {
        in.m_LastPanPoint = pointerNormalized();
    }
    if (in.m_bDraggingMarked && in.m_bMiddleDown && !in.m_bMiddleMode) {
        in.m_bResumeMiddleScale = true;
        suspendMiddle();
    }
    in.m_bRightDown = true;
    in.m_bPanning = true;
    in.m_bMiddleDown = false;
    in.m_bMiddleMode = false;
}

void Tarvek::onRightButtonUp(int, tz2::events::Event*)
{
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested()) {
        releaseHeldButton(m_Input, MouseButton::Right);
        return;
    }
    releaseRightButton();
}

void Tarvek::releaseRightButton()
{
    InteractionState& in = m_Input;
    releaseHeldButton(in, MouseButton::Right);
    if (m_Gestures.m_bSortingCircleShown) {
        hideSortingCircleMenu();
        return;
    }
    if (m_Gestures.m_bDeleteGestureActive) return;
    if (!in.m_bRightDragged && isMoveButtonOn()) {
        releaseMoveButton();
        in.m_bSwallowRelease = true;
    }
    const tz2::Vector2Float pointer = pointerNormalized();
    if (in.m_bMiddleZoomActive) {
        in.m_bMiddleDown = true;
        in.m_iMiddleModeKind = 1;
        in.m_ZoomAnchor = pointer;
        in.m_fLastMiddleY = pointer.y;
        in.m_bMiddleMode = true;
        in.m_bPointerWarped = true;
    }
    if (in.m_bResumeMiddleScale) {
        in.m_bMiddleDown = true;
        in.m_bPointerWarped = true;
        in.m_MiddlePressPixel = pointerPixel();
        in.m_fLastMiddleY = pointer.y;
    }

    // A click opens a context menu; a pan, a wheel step, a press that
    // closed a menu, gesture or dialog, or a consumed press opens none.
    const bool click = !in.m_bRightDragged && !in.m_bGestureClosedByPress && !in.m_bSwallowRelease;
    const float band = m_Spaces.m_fEdgeBand;
    const bool atEdge = isAtLeftEdge(pointer.x, band) || isAtRightEdge(pointer.x, band);
    Icon* hovered = m_Hover.m_pHoveredIcon;
    bool plateMenu = false;
    if (click && !hovered && !in.m_bIconPropsJustClosed && !in.m_bLeftDown && !atEdge) {
        // On a selection plate: the menu of the marked icons. The icons are
        // not carried: no button holds them.
        if (Icon* first = selectionPlateUnderPointer()) {
            m_Hover.m_pHoveredIcon = first;
            m_pMenuIcon = first;
            runInputCommand(InputCommand::ShowIconPropsMenu);
            plateMenu = true;
        }
    }
    if (!plateMenu && click && !in.m_bMoveButtonAtPress && !in.m_bIconPropsJustClosed && !in.m_bLeftDown) {
        if (hovered && !atEdge && !isTopBarElement(hovered)) {
            if (!hovered->isMarked()) {
                m_Selection.unmarkAll();
                hovered->setMarked(true);
                m_Items.m_MarkedIcons.push_back(hovered);
            }
            m_pMenuIcon = hovered;
            runInputCommand(InputCommand::CancelGroupDrawing);
            runInputCommand(InputCommand::ShowIconPropsMenu);
        } else if (!hovered && !in.m_bScreenPropsJustClosed) {
            runInputCommand(InputCommand::CancelGroupDrawing);
            runInputCommand(InputCommand::ShowScreenPropsMenu);
        }
    }
    in.m_PressPoint = pointer;
    in.m_bRightDragged = false;
    in.m_bGestureClosedByPress = false;
    if (!in.m_bLeftDown) in.m_bSwallowRelease = false;
}

// ---- Wheel ---------------------------------------------------------------

// The application as the mouse handlers see it.
class Tarvek::AppMouseDesk final : public MouseDesk {
public:
    explicit AppMouseDesk(Tarvek& tarvek) : m_Tarvek(tarvek) {}

    tz2::Vector2Float pointer() const override { return m_Tarvek.pointerNormalized(); }
    bool isPopupMenuOpen() const override { return m_Tarvek.isPopupMenuOpenForInput(); }
    bool isGestureOverlayUp() const override { return m_Tarvek.isGestureOverlayUp(); }

    void restartCameraPathStillTimer() override { m_Tarvek.restartCameraPathStillTimer(); }
    void arrangeMarkedOnLine() override { m_Tarvek.arrangeMarkedOnLine(); }
    void arrangeMarkedInRect() override { m_Tarvek.arrangeMarkedInRect(); }
    void arrangeAlongStroke() override { m_Tarvek.arrangeAlongStroke(); }
    void markLayoutChanged() override { m_Tarvek.markLayoutChanged(); }
    void keepRunning() override { m_Tarvek.setKeepRunning(true); }

private:
    Tarvek& m_Tarvek;
};

std::unique_ptr<MouseDesk> Tarvek::makeMouseDesk() { return std::make_unique<AppMouseDesk>(*this); }

void Tarvek::onMouseWheel(int, tz2::events::Event* event) { m_Mouse.turnWheel(wheelStepOf(event)); }
