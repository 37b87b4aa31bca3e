// The pointer's move: menus follow, the carry and its depth scaling, group re-arrangements, pan, middle drags, selection tools.
#include "desktop/interaction/input/MouseRouter.h"

#include "desktop/base/CameraView.h"
#include "desktop/base/CameraViews.h"
#include "desktop/base/SelectionTool.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/DragGeometry.h"
#include "desktop/interaction/HandlerNesting.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/PopupMenus.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/gestures/CarryGesture.h"
#include "desktop/interaction/input/gestures/GridArrangeGesture.h"
#include "desktop/interaction/input/gestures/LineArrangeGesture.h"
#include "desktop/interaction/input/gestures/MiddleDragGesture.h"
#include "desktop/interaction/input/gestures/StrokeArrangeGesture.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"

#include <cstddef>

namespace {

using Id = PopupMenuId;

// The first menu of `order` that is opening or open; `Id::Count` when none
// is.
template <size_t N>
Id firstOpenMenu(const InputDesk& desk, const Id (&order)[N])
{
    // The array's own order settles which menu wins when several are up, so reordering a family
    // changes behaviour. Its length is deduced from the array.
    for (Id id : order)
        if (desk.isMenuOpen(id)) return id;
    return Id::Count;
}

} // namespace

// Runs one move through a fixed sequence: menus, drag flags, overlays, pan, running gesture,
// middle drag, pending selection, brush. A menu that takes the move returns before the drag flags
// are set; an overlay returns after them, so such a move still counts as a drag.
void MouseRouter::onMove()
{
    // A move delivered while another handler runs is dropped, not queued. The filter below is not
    // asked about it.
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested()) return;
    InteractionState& in = m_Input;
    const PointerSample pointer = pointerNow();
    const tz2::Vector2Int pixel = pointer.pixel;
    // Stands before the drag flags: a move the filter turns down does not make a press into a
    // drag.
    if (!in.m_MoveFilter.accept(pixel)) return;
    m_Desk.showArrowCursor();

    // Has to come before trackOpenMenu, where a menu still open would take the move and leave the
    // pan or middle drag standing still.
    if (in.m_bRightDown || in.m_bMiddleDown) closeMenusWhileDragging();
    if (trackOpenMenu()) return;

    // An arrangement armed to make a new group sorts the marked icons again
    // until the left button drags.
    if (!in.m_bLeftDragged) {
        // The drag flag is set further down, so the first move with the left button held still
        // sorts once here; the moves after it no longer do.
        const InputView armed = view();
        if (armed.arranging && armed.drawsNewGroup) m_Desk.sortMarkedIcons();
    }

    // Drag flags.
    MiddleDragGesture* middle = m_Gestures.middle();
    // The middle button needs some distance from its press to count as dragged. For the left and
    // right buttons below, one accepted move is enough.
    if (in.m_bMiddleDown && middle && middle->isAwayFromPress(pixel)) in.m_bMiddleDragged = true;
    if (in.m_bLeftDown) {
        // Cleared on the move that starts a left drag; later moves of the same drag leave the flag
        // as it is.
        if (!in.m_bLeftDragged) m_Spaces.m_bDragCarriesBackSpaceEvaluated = false;
        in.m_bLeftDragged = true;
    }
    // releaseRight reads this flag to tell a click from a pan: once it is set, the release opens
    // no context menu.
    if (in.m_bRightDown) in.m_bRightDragged = true;

    m_Desk.trackTopBar();

    // Overlays take the move.
    for (const MoveOverlay overlay :
         {MoveOverlay::SelectGroupMenu, MoveOverlay::SortingCircle, MoveOverlay::DeleteGesture, MoveOverlay::Question})
        if (m_Desk.trackOverlay(overlay)) return;

    // The pan rests while the middle button is down. A right press during a middle drag still
    // pans, because pressRight clears the middle flag after starting the pan.
    if (PanGesture* pan = m_Gestures.pan(); pan && !in.m_bMiddleDown) pan->move(pointer);

    // A carry of a group's marker hands the carried icons over to its
    // re-arrangement.
    startGroupRearrangement(pointer);
    // Sizes follow a vertical middle drag while an arrangement holds the
    // icons; the arrangement lays them out with the move.
    const InputView before = view();
    // Taken after a re-arrangement had its chance to start and kept across m_Gestures.move. Both
    // scalings test this one snapshot, so a move scales the icons at most once, even if the
    // gesture changes what is held.
    const bool middleScaling = before.markedHeld && in.m_bMiddleDown && middle && !middle->isZooming();
    if (middleScaling && before.arrangementAnchored && !m_Items.m_MarkedIcons.empty()) {
        scaleMarkedInDepth(true, pointer);
        warpPointerBack(50, pointer);
    }
    m_Gestures.move(pointer);

    // Without an anchored arrangement the scaling follows the gesture's move, since it works from
    // the positions the icons have by then. It also waits while the right button is down.
    if (middleScaling && !before.arrangementAnchored && !in.m_bRightDown) {
        scaleMarkedInDepth(false, pointer);
        warpPointerBack(50, pointer);
    }

    stepMiddleDrag(pointer);

    // The selection tool starts with the first move after a press on
    // empty space.
    if (m_PendingSelection && !m_Gestures.get() && !in.m_bMiddleDown && !in.m_bRightDown) {
        // In plane selection the depth is that of the icon nearest to the pointer, set before the
        // tool starts. With no icon near, the focal depth stays as it was.
        if (!m_SelectionTools.takesAllDepths()) {
            m_Desk.pickIcon(pointer.normalized, false, true, true);
            if (m_Hover.m_pNearestIcon) m_Views.m_fFocalDepth = m_Hover.m_pNearestIcon->getSize();
        }
        m_Gestures.start(m_PendingSelection->startTool(gestureContext(), m_SelectionTools.tool(), pointer));
        // Dropped once used, so the next move does not start a second tool for the same press.
        m_PendingSelection.reset();
    }

    // Does nothing unless brush sizing is on. A step of 0.1 in height multiplies the radius by
    // 1.14, so 100 becomes 114. Moves that returned earlier are not lost: the next one to arrive
    // here measures from the last height used.
    m_SelectionTools.sizeBrushTo(pointer.normalized.y);
}

// ChangeColor, ScreenProps and IconProps are closed without asking whether they are open. Each of
// the two families gives up one menu per call, the first open one in its order.
void MouseRouter::closeMenusWhileDragging()
{
    m_Desk.closeMenu(Id::ChangeColor);
    const Id settings = firstOpenMenu(m_Desk, PopupMenus::CloseSettingsFamily);
    if (settings != Id::Count) {
        m_Desk.closeMenu(settings);
        // Language and Theme take Options down with them; another menu of the family closes alone.
        if (settings == Id::Language || settings == Id::Theme) m_Desk.closeMenu(Id::Options);
    }
    m_Desk.closeMenu(Id::ScreenProps);
    const Id icon = firstOpenMenu(m_Desk, PopupMenus::DragCloseIconFamily);
    if (icon != Id::Count) m_Desk.closeMenu(icon);
    m_Desk.closeMenu(Id::IconProps);
}

// True tells onMove to stop. One menu at most follows a move, the first open one in TrackOrder.
bool MouseRouter::trackOpenMenu()
{
    const Id menu = firstOpenMenu(m_Desk, PopupMenus::TrackOrder);
    if (menu == Id::Count) return false;
    m_Desk.trackMenu(menu);
    return true;
}

// Asked on each move that gets this far, and returns without effect unless the left button carries
// marked icons by a marker of their group. An icon that is not a marker stays in its plain carry.
void MouseRouter::startGroupRearrangement(const PointerSample& sample)
{
    // The carry of a group's marker: the re-arrangement takes the carried
    // icons over from it.
    InteractionState& in = m_Input;
    const InputView carry = view();
    Icon* anchor = carry.heldAnchor;
    const std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    if (!carry.carrying || !anchor || marked.empty() || !in.m_bLeftDown) return;
    // The corner offset below is measured in the active space's view, so an anchor of the other
    // space would be compared in the wrong coordinates.
    if (anchor->isInScreenSpace() != m_Spaces.m_bScreenSpaceMode) return;
    Group* group = anchor->getGroup();
    if (!group) return;
    const tz2::Vector2Float pointer = sample.normalized;
    const GestureContext context = gestureContext();

    if (group->getShape() == GroupShape::Line || group->getShape() == GroupShape::FreePath) {
        Icon* start = group->getLineStart();
        Icon* end = group->getLineEnd();
        // Lines and free paths can be re-arranged by their two ends alone; an icon between them is
        // simply carried.
        if (anchor != start && anchor != end) return;
        if (group->getShape() == GroupShape::Line) {
            // The end that is not held becomes the fixed point, so a line without its other end
            // cannot be re-arranged.
            Icon* other = anchor == start ? end : start;
            if (!other) return;
            m_Gestures.start(std::make_unique<LineArrangeGesture>(context, *anchor, *other, in.m_bFirstDragMove));
        } else {
            m_Gestures.start(std::make_unique<StrokeArrangeGesture>(context, *group, *anchor, in.m_bFirstDragMove));
        }
    } else if (group->getShape() == GroupShape::Rectangle) {
        const tz2::RectFloat& r = group->getRect();
        tz2::Vector2Float dragged, opposite;
        // The corner diagonally across from the held marker stays put. With left 0, top 0, right 4
        // and bottom 3, holding the bottom right marker gives dragged (4, 3) and opposite (0, 0).
        if (anchor == group->getCornerBottomRight()) {
            dragged = tz2::Vector2Float(r.right, r.bottom);
            opposite = tz2::Vector2Float(r.left, r.top);
        } else if (anchor == group->getCornerBottomLeft()) {
            dragged = tz2::Vector2Float(r.left, r.bottom);
            opposite = tz2::Vector2Float(r.right, r.top);
        } else if (anchor == group->getCornerTopLeft()) {
            dragged = tz2::Vector2Float(r.left, r.top);
            opposite = tz2::Vector2Float(r.right, r.bottom);
        } else if (anchor == group->getCornerTopRight()) {
            dragged = tz2::Vector2Float(r.right, r.top);
            opposite = tz2::Vector2Float(r.left, r.bottom);
        } else {
            return;
        }
        // The distance from pointer to corner in normalized screen units: a corner at 0.52 with
        // the pointer at 0.50 gives 0.02. The marker is rarely gripped exactly at the corner, and
        // the offset keeps that difference.
        const tz2::Vector2Float offset =
            sceneToScreen(activeView(m_Views, m_Spaces.m_bScreenSpaceMode), dragged) - pointer;
        m_Gestures.start(std::make_unique<GridArrangeGesture>(context, *group, opposite, offset, in.m_bFirstDragMove));
    }
}

void MouseRouter::scaleMarkedInDepth(bool sizesOnly, const PointerSample& pointer)
{
    MiddleDragGesture* middle = m_Gestures.middle();
    if (!middle) return;
    // One step is taken per call and its factor serves all the marked icons, so they keep their
    // relative sizes.
    const MiddleDragGesture::DepthStep step = middle->stepDepth(pointer);
    const float f = step.factor;
    m_Desk.markLayoutChanged();
    if (sizesOnly) {
        // Positions and current sizes are left alone here; the arrangement's own move, which
        // follows in onMove, lays the icons out.
        for (Icon* icon : m_Items.m_MarkedIcons) icon->setSize(icon->getSize() * f);
    } else {
        scaleMarkedAbout(step.centre, f);
    }
    // A carried arrangement focuses on its anchor whatever its space; the
    // carry only on a desktop anchor seen from the desktop.
    Icon* anchor = view().heldAnchor;
    // Read after the scaling, so the focus lands on the anchor's new size.
    if (anchor && (sizesOnly || (!m_Spaces.m_bScreenSpaceMode && anchor->getSpace() == IconSpace::Desktop)))
        m_Views.m_fFocalDepth = anchor->getSize();
}

void MouseRouter::scaleMarkedAbout(const tz2::Vector2Float& about, float factor)
{
    // The same screen point lies at different scene coordinates in the two spaces, and marked
    // icons may belong to either.
    const tz2::Vector2Float desktopCentre = screenToScene(m_Views.m_DesktopView, about);
    const tz2::Vector2Float screenCentre = screenToScene(m_Views.m_ScreenSpaceView, about);
    // The flags must be cleared before the loop, or a group scaled by an earlier call would be
    // passed over.
    for (const tz2::PtrOf<Group>& group : m_Items.m_Groups) group->setScaledThisFrame(false);
    for (Icon* icon : m_Items.m_MarkedIcons) {
        const float size = icon->getSize() * factor;
        icon->setSize(size);
        icon->setCurrentSize(size);
        const tz2::Vector2Float& centre = icon->isInScreenSpace() ? screenCentre : desktopCentre;
        // The distance to the centre scales with the size: with centre 10, position 14 and factor
        // 0.5 the icon lands at 12.
        icon->jumpToPosition(centre + (icon->getPosition() - centre) * factor);
        // Each group is scaled once, not once per member.
        Group* group = icon->getGroup();
        if (group && !group->wasScaledThisFrame()) {
            // A partly marked group is not scaled, since its unmarked icons stay where they are.
            // Setting its flag spares its other marked icons the same test.
            if (group->isFullyMarked())
                group->scaleAbout(centre, factor);
            else
                group->setScaledThisFrame(true);
        }
    }
}

void MouseRouter::warpPointerBack(int limitPixels, const PointerSample& pointer)
{
    if (MiddleDragGesture* middle = m_Gestures.middle()) middle->holdPointer(limitPixels, pointer);
}

void MouseRouter::stepMiddleDrag(const PointerSample& pointer)
{
    const InteractionState& in = m_Input;
    MiddleDragGesture* middle = m_Gestures.middle();
    if (!middle) return;
    // Held icons turn a middle drag into depth scaling, so a zoom starts only when none are held
    // or the right button is down as well.
    if (in.m_bMiddleDown && (!view().markedHeld || in.m_bRightDown)) middle->startZoomIfFar(pointer, in.m_bRightDown);
    middle->move(pointer);
}

tz2::Vector2Float MouseRouter::sceneAt(const tz2::Vector2Float& normalized) const
{
    return screenToScene(activeView(m_Views, m_Spaces.m_bScreenSpaceMode), normalized);
}
