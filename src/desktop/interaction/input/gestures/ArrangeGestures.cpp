// The line, grid and stroke arrangements: arming, the fixed point, the moves, the wheel, the release and Escape.
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/ArrangementSteps.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/interaction/input/gestures/CarryGesture.h"
#include "desktop/interaction/input/gestures/GridArrangeGesture.h"
#include "desktop/interaction/input/gestures/LineArrangeGesture.h"
#include "desktop/interaction/input/gestures/StrokeArrangeGesture.h"
#include "desktop/items/Group.h"
#include "desktop/items/GroupHost.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"

// ---- What the three share ----------------------------------------------------------

ArrangeGesture::ArrangeGesture(const GestureContext& context, GroupShape shape, bool drawsGroup,
                               bool ungroupWholeGroups)
    : m_Context(context), m_Shape(shape), m_bDrawsGroup(drawsGroup), m_bUngroupWholeGroups(ungroupWholeGroups)
{}

// Falls back to the first marked icon when no anchor was set or the anchor was forgotten; null
// when nothing is marked.
Icon* ArrangeGesture::anchorIcon() const
{
    const std::vector<Icon*>& marked = m_Context.items.m_MarkedIcons;
    return m_pAnchorIcon ? m_pAnchorIcon : marked.empty() ? nullptr : marked.front();
}

// Does not call anchorAt: the re-arrangement constructors set their fixed point themselves, and
// for a stroke anchorAt would throw away the path taken from the group.
void ArrangeGesture::startAnchored(Icon& anchor, bool firstMove)
{
    m_bAnchored = true;
    m_bFirstMove = firstMove;
    m_pAnchorIcon = &anchor;
}

void ArrangeGesture::anchorByKey(const PointerSample& pointer, bool again)
{
    // The ungrouping is requested only at the first anchoring. Pressing the key again moves the
    // fixed point but does not ask for it a second time.
    if (!m_bAnchored) m_bFirstMove = true;
    m_bAnchored = true;
    // With nothing marked the anchor icon stays as it was, while the fixed point is still taken.
    if (!m_Context.items.m_MarkedIcons.empty()) m_pAnchorIcon = m_Context.items.m_MarkedIcons.back();
    anchorAt(pointer.scene, again);
}

// Takes only a middle press on a marked icon, and only once anchored. The fixed point does not
// move; what changes is the icon that serves as anchor.
bool ArrangeGesture::press(MouseButton button, const PointerSample&)
{
    Icon* hovered = m_Context.hover.m_pHoveredIcon;
    if (button != MouseButton::Middle || !m_bAnchored || !hovered || !hovered->isMarked()) return false;
    m_Context.desk.collectMarkedIcons();
    m_Context.desk.sortMarkedIcons();
    m_pAnchorIcon = hovered;
    return true;
}

// Unlike anchorByKey it refuses when nothing is marked, so the arrangement stays armed for a later
// press.
bool ArrangeGesture::anchorAtPress(const PointerSample& pointer)
{
    const std::vector<Icon*>& marked = m_Context.items.m_MarkedIcons;
    if (m_bAnchored || marked.empty()) return false;
    m_bAnchored = true;
    m_bFirstMove = true;
    m_pAnchorIcon = marked.back();
    anchorAt(pointer.scene, false);
    return true;
}

// The order matters: a lost group is dealt with first, the stroke grows before the layout that
// uses it, and the icons leave their groups before they are laid out.
void ArrangeGesture::move(const PointerSample& pointer)
{
    // Icons whose files vanished are forgotten mid-drag: the arrangement
    // goes on with what is left, a re-arrangement not without its group;
    // the left button carries on with the icons it held.
    const std::vector<Icon*>& marked = m_Context.items.m_MarkedIcons;
    if (isGroupLost()) {
        // anchorIcon rather than the member, so the carry can go on with the first marked icon if
        // the anchor itself was forgotten.
        Icon* anchor = anchorIcon();
        if (m_Context.buttons.m_bLeftDown && anchor)
            handOver(CarryGesture::takeOver(m_Context, *anchor, pointer));
        else
            end();
        // The arrangement has been handed over or ended by now, so nothing below may run for it.
        return;
    }
    // An armed arrangement without a fixed point waits here, and an anchored one whose icons are
    // all gone idles until the release ends it.
    if (!m_bAnchored || marked.empty()) return;
    const InteractionState& buttons = m_Context.buttons;
    InputDesk& desk = m_Context.desk;
    desk.markLayoutChanged();
    // The router scaled the held sizes by the middle button before.
    follow(pointer, buttons.m_bMiddleDown);
    // Waiting for a move means that a press alone leaves the groups intact.
    if (m_bFirstMove) {
        m_bFirstMove = false;
        // An arrangement that draws a new group passes true here. A re-arrangement passes false,
        // as its wholly marked group has to stay together.
        desk.ungroupMarked(m_bUngroupWholeGroups);
        m_bUngroupWholeGroups = false;
    }
    arrange(pointer);
}

ReleaseOutcome ArrangeGesture::release(MouseButton button, const PointerSample&)
{
    // A re-arranged line or rectangle has nothing left for finish, which returns at once for it.
    // New groups and free paths have to last until endRelease, where finish makes the group or
    // stores the path.
    if (button == MouseButton::Left && !m_bDrawsGroup && m_Shape != GroupShape::FreePath) end();
    return {};
}

void ArrangeGesture::endRelease(MouseButton button, const PointerSample& pointer)
{
    if (button != MouseButton::Left) return;
    // finish reads the fixed point and the stroke, so it comes before end. Releasing another
    // button leaves the arrangement running.
    finish(pointer, m_Context.buttons.m_bLeftDragged);
    end();
}

bool ArrangeGesture::turnWheel(int step, const PointerSample& pointer)
{
    const InteractionState& buttons = m_Context.buttons;
    if (!m_bAnchored || buttons.m_bRightDown || step == 0) return false;
    // The sign of the step decides, not its size. The two factors are not inverses: size 100 goes
    // to 80 with one step and to 96 with one step back.
    const float shrink = step > 0 ? 0.8f : 1.2f;
    for (Icon* icon : m_Context.items.m_MarkedIcons) {
        icon->setSize(icon->getSize() * shrink);
        if (wheelSetsCurrentSize()) icon->setCurrentSize(icon->getSize());
    }
    // Uses the member without the fallback: once the anchor was forgotten, the wheel still scales
    // but no longer moves the focus.
    if (const Icon* anchor = m_pAnchorIcon) {
        const bool screenSpace = m_Context.spaces.m_bScreenSpaceMode;
        // In screen space mode the focus stays put in either case. The choice is whether a desktop
        // anchor is required as well.
        const bool focuses =
            wheelFocusesDesktopAnchorOnly() ? !screenSpace && anchor->getSpace() == IconSpace::Desktop : !screenSpace;
        if (focuses) m_Context.views.m_fFocalDepth = anchor->getSize();
    }
    // Laid out at once, without waiting for a move. follow is not called, so a turn of the wheel
    // adds no point to the stroke.
    arrange(pointer);
    m_Context.desk.markLayoutChanged();
    return true;
}

// finish is not called on this way out, so no new group is made and no redrawn path is stored.
void ArrangeGesture::cancel()
{
    m_Context.desk.unmarkAll();
    end();
}

// Only the pointer is dropped and the arrangement goes on; anchorIcon then answers with the first
// marked icon.
void ArrangeGesture::forgetIcon(const Icon* icon)
{
    if (icon == m_pAnchorIcon) m_pAnchorIcon = nullptr;
}

// The router steers by these facts: markedHeld and arrangementAnchored choose how a middle drag
// scales the icons, while arranging and drawsNewGroup decide whether they are sorted before a
// drag. heldAnchor can be null even when anchored, after its icon was forgotten.
void ArrangeGesture::describe(InputView& view) const
{
    // Anchored, it holds the marked icons.
    if (m_bAnchored) {
        view.markedHeld = true;
        view.heldAnchor = m_pAnchorIcon;
    }
    view.arranging = true;
    view.arrangementShape = m_Shape;
    view.arrangementAnchored = m_bAnchored;
    view.drawsNewGroup = m_bDrawsGroup;
}

// ---- Line ----------------------------------------------------------------------------

LineArrangeGesture::LineArrangeGesture(const GestureContext& context, bool reverse)
    : ArrangeGesture(context, GroupShape::Line, true, true), m_bReverse(reverse)
{}

// The line is fixed at the other marker's centre. Dragging the group's start sets the reverse flag
// and dragging its end leaves it off, because the fixed point is then at the opposite end of the
// icons' order.
LineArrangeGesture::LineArrangeGesture(const GestureContext& context, Icon& dragged, Icon& fixed, bool firstMove)
    : ArrangeGesture(context, GroupShape::Line, false, false), m_Anchor(fixed.getCentre()),
      m_bReverse(dragged.getGroup() && dragged.getGroup()->getLineStart() == &dragged), m_pDraggedMarker(&dragged),
      m_pFixedMarker(&fixed)
{
    InputDesk& desk = context.desk;
    desk.markLayoutChanged();
    startAnchored(dragged, firstMove);
    // anchorAt is not called on this path, so the sizes have to be stored here.
    desk.storeMarkedSizes();
    desk.sortMarkedIcons();
}

// arrange passes both markers on with each layout, so neither may outlive its icon. The fixed end
// itself survives, being kept as a point.
void LineArrangeGesture::forgetIcon(const Icon* icon)
{
    ArrangeGesture::forgetIcon(icon);
    if (icon == m_pDraggedMarker) m_pDraggedMarker = nullptr;
    if (icon == m_pFixedMarker) m_pFixedMarker = nullptr;
}

// Anchoring again keeps the sizes stored the first time, since the icons' present ones may already
// come from a layout.
void LineArrangeGesture::anchorAt(const tz2::Vector2Float& anchor, bool again)
{
    m_Anchor = anchor;
    // The key's line runs in the marked order.
    if (again)
        m_bReverse = false;
    else
        context().desk.storeMarkedSizes();
}

void LineArrangeGesture::arrange(const PointerSample&)
{
    LineArrangeStep step;
    step.anchorIcon = anchorIcon();
    step.anchor = m_Anchor;
    step.reverse = m_bReverse;
    // Both markers are null for a new line; they are set only when an existing group's line is
    // re-arranged.
    step.draggedMarker = m_pDraggedMarker;
    step.fixedMarker = m_pFixedMarker;
    context().desk.arrangeMarkedOnLine(step);
}

void LineArrangeGesture::finish(const PointerSample&, bool dragged)
{
    // A press and release without a drag makes no group, and neither does a re-arrangement, whose
    // group exists already.
    if (!drawsGroup() || !dragged) return;
    GroupAnchors anchors;
    anchors.line = m_Anchor;
    context().desk.makeGroupOfMarked(GroupShape::Line, anchors, {});
}

// ---- Grid ----------------------------------------------------------------------------

GridArrangeGesture::GridArrangeGesture(const GestureContext& context)
    : ArrangeGesture(context, GroupShape::Rectangle, true, true)
{}

// Fixed at the corner across from the dragged one. The corner offset is kept for the whole gesture
// and goes into each layout.
GridArrangeGesture::GridArrangeGesture(const GestureContext& context, Group& group, const tz2::Vector2Float& opposite,
                                       const tz2::Vector2Float& cornerOffset, bool firstMove)
    : ArrangeGesture(context, GroupShape::Rectangle, false, false), m_Anchor(opposite), m_CornerOffset(cornerOffset),
      m_pGroup(&group)
{
    context.desk.markLayoutChanged();
    // The last marked icon holds it (a corner marker comes last).
    if (!context.items.m_MarkedIcons.empty()) startAnchored(*context.items.m_MarkedIcons.back(), firstMove);
    // Measured here because this path bypasses anchorAt.
    context.desk.averageMarkedSize();
}

void GridArrangeGesture::forgetGroup(const Group* group)
{
    // A null argument drops the group whatever it is; otherwise only the matching group is let go.
    if (!group || group == m_pGroup) m_pGroup = nullptr;
}

void GridArrangeGesture::anchorAt(const tz2::Vector2Float& anchor, bool again)
{
    m_Anchor = anchor;
    // Anchoring again keeps the average taken first, so a repeated key does not measure icons that
    // were already laid out.
    if (!again) context().desk.averageMarkedSize();
}

void GridArrangeGesture::arrange(const PointerSample&)
{
    GridArrangeStep step;
    step.anchorIcon = anchorIcon();
    step.anchor = m_Anchor;
    step.group = m_pGroup;
    step.cornerOffset = m_CornerOffset;
    // Kept for finish, which needs the corner of the last layout to describe the new group.
    m_Corner = context().desk.arrangeMarkedInRect(step).corner;
}

void GridArrangeGesture::finish(const PointerSample&, bool dragged)
{
    if (!drawsGroup() || !dragged) return;
    GroupAnchors anchors;
    anchors.grid = m_Anchor;
    anchors.gridCorner = m_Corner;
    context().desk.makeGroupOfMarked(GroupShape::Rectangle, anchors, {});
}

// ---- Stroke --------------------------------------------------------------------------

StrokeArrangeGesture::StrokeArrangeGesture(const GestureContext& context, bool reverse)
    : ArrangeGesture(context, GroupShape::FreePath, true, true), m_bReverse(reverse)
{}

// Works on a copy of the group's path, which grows at the end being dragged. The group gets its
// new path in finish.
StrokeArrangeGesture::StrokeArrangeGesture(const GestureContext& context, Group& group, Icon& dragged, bool firstMove)
    : ArrangeGesture(context, GroupShape::FreePath, false, false), m_bReverse(false),
      m_bAtFront(group.getLineStart() == &dragged), m_Stroke(group.pathBegin(), group.pathEnd()), m_pGroup(&group)
{
    startAnchored(dragged, firstMove);
    context.desk.markLayoutChanged();
}

void StrokeArrangeGesture::forgetGroup(const Group* group)
{
    if (!group || group == m_pGroup) m_pGroup = nullptr;
}

void StrokeArrangeGesture::anchorAt(const tz2::Vector2Float& anchor, bool)
{
    // Also again: the stroke starts anew from the new fixed point.
    clearStroke();
    // The fixed point is the stroke's first point, which finish later passes on as the new group's
    // anchor.
    m_Stroke.push_back(anchor);
}

void StrokeArrangeGesture::follow(const PointerSample& pointer, bool sizesScaled)
{
    // Not while the middle button scales the sizes or the right one pans.
    if (sizesScaled || context().buttons.m_bRightDown) return;
    // The stroke grows at the held end: a path P0 P1 with its start dragged to Q becomes Q P0 P1,
    // with its end dragged P0 P1 Q.
    if (m_bAtFront)
        m_Stroke.insert(m_Stroke.begin(), pointer.scene);
    else
        m_Stroke.push_back(pointer.scene);
}

void StrokeArrangeGesture::arrange(const PointerSample&)
{
    StrokeArrangeStep step;
    // The step borrows the stroke by address and lives no longer than this call.
    step.stroke = &m_Stroke;
    step.reverse = m_bReverse;
    step.group = m_pGroup;
    context().desk.arrangeAlongStroke(step);
}

void StrokeArrangeGesture::finish(const PointerSample& pointer, bool dragged)
{
    if (drawsGroup()) {
        // The fixed point alone makes no path; at least one followed move has to have added a
        // second point.
        if (!dragged || m_Stroke.size() < 2) return;
        GroupAnchors anchors;
        anchors.stroke = m_Stroke.front();
        context().desk.makeGroupOfMarked(GroupShape::FreePath, anchors, m_Stroke);
    } else if (m_pGroup && pointer.pixel != context().buttons.m_LeftPressPixel) {
        // The path of an existing free-hand group was redrawn.
        m_pGroup->setPath(m_Stroke);
    }
}
