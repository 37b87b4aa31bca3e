// The carry of the marked icons: its presses, moves, drops, click and the cancel that puts them back.
#include "desktop/interaction/input/gestures/CarryGesture.h"

#include "desktop/base/CameraView.h"
#include "desktop/base/CameraViews.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/interaction/DragGeometry.h"
#include "desktop/interaction/HoverState.h"
#include "desktop/interaction/InteractionState.h"
#include "desktop/interaction/YesNoQuestion.h"
#include "desktop/interaction/input/InputDesk.h"
#include "desktop/interaction/input/InputView.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "fund/object/Ptr.h"

#include <algorithm>

namespace {

// Appends the icons of `more` that `list` does not hold yet, in order: an
// icon twice in the marked list would be carried twice as far.
void appendMissing(std::vector<Icon*>& list, const std::vector<Icon*>& more)
{
    for (Icon* icon : more)
        if (std::find(list.begin(), list.end(), icon) == list.end()) list.push_back(icon);
}

} // namespace

// ---- Presses ---------------------------------------------------------------------

CarryGesture::CarryGesture(const GestureContext& context, Icon& anchor, const Press& press,
                           const PointerSample& pointer)
    : m_Context(context), m_Selection(context.items), m_Press(press), m_pAnchor(&anchor),
      m_LastPoint(pointer.normalized), m_bFirstMove(context.buttons.m_bFirstDragMove)
{
    keepPlaces();
}

std::unique_ptr<CarryGesture> CarryGesture::pressOnIcon(const GestureContext& context, Icon& hovered, bool ctrlOrShift,
                                                        const PointerSample& pointer)
{
    std::vector<Icon*>& marked = context.items.m_MarkedIcons;
    Selection selection(context.items);
    Group* group = hovered.getGroup();
    Press press;
    if (!hovered.isMarked()) {
        // The group is completed when the press takes a marker or the
        // last unmarked member (judged before other marks are dropped).
        hovered.setMarked(true);
        const bool wholeGroup = group && (hovered.isGroupMarker() || !group->anyMemberUnmarked());
        if (!ctrlOrShift) {
            selection.unmarkAll();
            hovered.setMarked(true);
        }
        appendMissing(marked, {&hovered});
        if (wholeGroup) {
            hovered.setGroupMarked(true);
            if (!ctrlOrShift) marked.clear();
            std::vector<Icon*> members;
            group->collectIcons(members);
            appendMissing(marked, members);
            selection.restoreFlags();
        }
        press.iconMarkedByPress = true;
    } else {
        if (hovered.isGroupMarker()) {
            if (group && group->isFullyMarked()) {
                press.onMarked = true;
                press.onWholeGroupMarker = true;
            }
        } else {
            press.onMarked = true;
        }
        if (hovered.isGroupMarker() && group) {
            group->excludeOwnIcons(marked);
            hovered.setGroupMarked(true);
            std::vector<Icon*> members;
            group->collectIcons(members);
            appendMissing(marked, members);
        }
    }
    return std::unique_ptr<CarryGesture>(new CarryGesture(context, hovered, press, pointer));
}

std::unique_ptr<CarryGesture> CarryGesture::pressOnPlate(const GestureContext& context, Icon& first, MouseButton button,
                                                         const PointerSample& pointer)
{
    context.hover.m_pHoveredIcon = &first;
    Press press;
    press.button = button;
    if (button == MouseButton::Left) {
        press.onSelectionFrame = true;
        press.onMarked = true;
    }
    return std::unique_ptr<CarryGesture>(new CarryGesture(context, first, press, pointer));
}

std::unique_ptr<CarryGesture> CarryGesture::pressMiddleOnMarked(const GestureContext& context, Icon& hovered,
                                                                const PointerSample& pointer)
{
    context.desk.collectMarkedIcons();
    context.desk.sortMarkedIcons();
    Press press;
    press.button = MouseButton::Middle;
    return std::unique_ptr<CarryGesture>(new CarryGesture(context, hovered, press, pointer));
}

std::unique_ptr<CarryGesture> CarryGesture::takeOver(const GestureContext& context, Icon& anchor,
                                                     const PointerSample& pointer)
{
    std::unique_ptr<CarryGesture> carry(new CarryGesture(context, anchor, Press(), pointer));
    carry->m_bFirstMove = false;
    return carry;
}

bool CarryGesture::press(MouseButton button, const PointerSample& pointer)
{
    if (button == MouseButton::Left) {
        // The left button's press begins anew: what it finds decides.
        end();
        return false;
    }
    if (button != MouseButton::Middle) return false;
    // The middle button joins the carry: from the icon under it, or from
    // a shown selection plate.
    if (Icon* hovered = m_Context.hover.m_pHoveredIcon) {
        m_LastPoint = pointer.normalized;
        if (hovered->isMarked()) {
            m_Context.desk.collectMarkedIcons();
            m_Context.desk.sortMarkedIcons();
            m_pAnchor = hovered;
            keepPlaces();
        }
        return true;
    }
    const float band = m_Context.spaces.m_fEdgeBand;
    if (isAtLeftEdge(pointer.normalized.x, band) || isAtRightEdge(pointer.normalized.x, band)) return true;
    if (Icon* first = m_Context.desk.selectionPlateUnderPointer()) {
        m_pAnchor = first;
        m_Context.hover.m_pHoveredIcon = first;
        m_LastPoint = pointer.normalized;
    }
    return true;
}

void CarryGesture::keepPlaces()
{
    // Each carried icon, and the members its group lays out anew when the
    // first move takes carried icons out of it.
    const auto keepIcon = [this](Icon* icon) {
        if (!m_KeptIcons.insert(icon).second) return;
        m_IconPlaces.push_back(IconPlace{icon, icon->getPosition(), icon->getSize(), icon->getCurrentSize(),
                                         icon->isInScreenSpace(), icon->isInBackSpace()});
    };
    for (Icon* icon : m_Context.items.m_MarkedIcons) {
        keepIcon(icon);
        Group* group = icon->getGroup();
        if (!group || !m_KeptGroups.insert(group).second) continue;
        GroupPlace place;
        place.group = group;
        place.members = group->getMembers();
        place.rect = group->getRect();
        place.path.assign(group->pathBegin(), group->pathEnd());
        place.screenSpace = group->isInScreenSpace();
        place.backSpace = group->isInBackSpace();
        for (Icon* member : place.members) keepIcon(member);
        m_GroupPlaces.push_back(std::move(place));
    }
}

// ---- Moves -----------------------------------------------------------------------

void CarryGesture::move(const PointerSample& pointer)
{
    // Icons whose files vanished are forgotten mid-drag (the resync): the
    // carry goes on with what is left, and ends when nothing is.
    const std::vector<Icon*>& marked = m_Context.items.m_MarkedIcons;
    if (marked.empty()) {
        end();
        return;
    }
    if (!m_pAnchor) m_pAnchor = marked.front();
    const InteractionState& in = m_Context.buttons;
    if (!in.m_bMiddleDown && in.m_bLeftDown) carryMarked(pointer);
    ungroupOnFirstMove(pointer);
}

void CarryGesture::carryMarked(const PointerSample& pointer)
{
    const InteractionState& in = m_Context.buttons;
    SpaceState& spaces = m_Context.spaces;
    ViewState& views = m_Context.views;
    m_Context.desk.markLayoutChanged();
    if (m_pAnchor->isInScreenSpace() && !spaces.m_bScreenSpaceMode) {
        m_bTemporaryScreenSpace = true;
        m_Context.desk.setScreenSpaceMode(true);
    }
    const tz2::Vector2Float d = pointer.normalized - m_LastPoint;
    const CameraView& active = activeView(views, spaces.m_bScreenSpaceMode);
    const CameraView& screen = views.m_ScreenSpaceView;
    const tz2::Vector2Float desktopDelta(d.x / active.zoomX, d.y / active.zoomY);
    const tz2::Vector2Float screenDelta(d.x / screen.zoomX, d.y / screen.zoomY);
    for (const tz2::PtrOf<Group>& group : m_Context.items.m_Groups) group->setMovedThisFrame(false);
    for (Icon* icon : m_Context.items.m_MarkedIcons) {
        // The right button pans the view: only screen-space icons keep
        // their place on the screen, and only while that space is not the
        // one panned.
        if (in.m_bRightDown && (!icon->isInScreenSpace() || spaces.m_bScreenSpaceMode)) continue;
        const tz2::Vector2Float& delta = icon->isInScreenSpace() ? screenDelta : desktopDelta;
        icon->jumpToPosition(icon->getPosition() + delta);
        // Each group is judged once per move (the guard), not once per
        // member: a big group would make the move quadratic.
        Group* group = icon->getGroup();
        if (group && !group->wasMovedThisFrame()) {
            if (group->isFullyMarked())
                group->moveBy(delta);
            else
                group->setMovedThisFrame(true);
        }
    }
    m_LastPoint = pointer.normalized;
    if (!spaces.m_bScreenSpaceMode && m_pAnchor->getSpace() == IconSpace::Desktop)
        views.m_fFocalDepth = m_pAnchor->getSize();
    findDropGroup();
}

void CarryGesture::findDropGroup()
{
    // The group under the carried icons that takes them on release.
    m_pDropGroup = nullptr;
    Icon* hovered = m_Context.hover.m_pHoveredIcon;
    if (hovered && hovered != m_pAnchor) return;
    Group* target = m_Context.desk.findHoveredGroup(m_pAnchor->getGroup());
    if (!target || !m_Selection.noneInBackSpace() || target->anyMemberMarked()) return;
    Icon* firstMarker = target->getFirstMarker();
    if (m_pAnchor->getSpace() == IconSpace::Desktop || (firstMarker && firstMarker->isInScreenSpace()))
        m_pDropGroup = target;
}

void CarryGesture::ungroupOnFirstMove(const PointerSample& pointer)
{
    // The first move of the left button takes the carried icons out of
    // their groups; wholly marked groups stay whole.
    if (!m_bFirstMove || pointer.pixel == m_Context.buttons.m_LeftPressPixel) return;
    m_bFirstMove = false;
    m_Context.desk.markLayoutChanged();
    m_Context.desk.ungroupMarked(false);
}

// ---- Release and click -----------------------------------------------------------

ReleaseOutcome CarryGesture::release(MouseButton button, const PointerSample& pointer)
{
    const InteractionState& in = m_Context.buttons;
    if (button == MouseButton::Right) {
        // The pan moved the view under a still pointer: the carry goes on
        // from here.
        m_LastPoint = pointer.normalized;
        return {};
    }
    if (button == MouseButton::Middle) {
        if (!in.m_bLeftDown) end();
        return {};
    }
    ReleaseOutcome outcome;
    leaveTemporaryScreenSpace();
    if (m_pDropGroup) {
        dropIntoGroup(m_pDropGroup);
    } else {
        // A drop needs a drag: a click while another icon glides or flies
        // under the still pointer drops nothing.
        Icon* hovered = m_Context.hover.m_pHoveredIcon;
        if (in.m_bLeftDragged && !m_Context.items.m_MarkedIcons.empty() && m_pAnchor && hovered &&
            hovered != m_pAnchor && !in.m_bRightDown && !in.m_bMiddleDown) {
            dropOnIcon(hovered);
            outcome.droppedOnIcon = true;
        }
    }
    m_pDropGroup = nullptr;
    // Without a drag the click follows; the middle button may still hold
    // them.
    if (in.m_bLeftDragged && !in.m_bMiddleDown) end();
    return outcome;
}

void CarryGesture::leaveTemporaryScreenSpace()
{
    if (m_bTemporaryScreenSpace && m_Context.spaces.m_bScreenSpaceMode) m_Context.desk.setScreenSpaceMode(false);
    m_bTemporaryScreenSpace = false;
}

void CarryGesture::dropIntoGroup(Group* group)
{
    // Held: the ungrouping may dissolve groups, never this one (none of its
    // members is marked).
    const tz2::PtrOf<Group> held(group);
    m_Context.desk.ungroupMarked(true);
    Icon* before = group->hasSortKey() ? nullptr : group->findInsertPosition();
    const std::vector<Icon*>& marked = m_Context.items.m_MarkedIcons;
    // Membership by the icon's own group: no search of the members.
    for (auto it = marked.rbegin(); it != marked.rend(); ++it) {
        Icon* icon = *it;
        if (icon->getGroup() == group) continue;
        group->insertMember(icon, before);
        icon->setGroup(group);
    }
    group->arrange();
    m_Context.desk.markLayoutChanged();
}

void CarryGesture::dropOnIcon(Icon* target)
{
    InputCommands& commands = m_Context.desk.commands();
    const bool copy = m_Context.buttons.m_bCtrlHeld;
    // The trash asks nothing: undo brings the files back.
    if (target->getKind() == IconKind::Trash) {
        commands.deleteMarkedIcons();
    } else if (target->isFolder()) {
        commands.moveMarkedInto(target, copy);
    } else if (target->isProgram()) {
        commands.reloadCurrentSnapshot();
        m_Context.desk.askOpenMarkedWith(target, copy);
    } else {
        // Anything else takes no files: they go back to their places.
        commands.reloadCurrentSnapshot();
    }
}

void CarryGesture::click(const PointerSample&)
{
    // A click on a marked icon (or the plate): Ctrl unmarks it, else the
    // marked icons are offered a group's shapes, or, one whole group, its
    // ungrouping.
    const InteractionState& in = m_Context.buttons;
    std::vector<Icon*>& marked = m_Context.items.m_MarkedIcons;
    Icon* hovered = m_Context.hover.m_pHoveredIcon;
    if (marked.empty() || !m_Press.onMarked) return;
    if (!(hovered && hovered->isMarked()) && !m_Press.onSelectionFrame) return;
    if (in.m_bCtrlHeld && !m_Press.onSelectionFrame) {
        hovered->setMarked(m_Press.iconMarkedByPress);
        if (!m_Press.iconMarkedByPress)
            m_Selection.remove(hovered);
        else if (std::find(marked.begin(), marked.end(), hovered) == marked.end())
            marked.push_back(hovered);
    } else if (m_Selection.noneInBackSpace()) {
        if (!m_Press.onWholeGroupMarker && !m_Selection.isOneWholeGroup())
            m_Context.desk.showSelectGroupGestureMenu();
        else
            m_Context.desk.showYesNoQuestion(L"ungroupquestion", YesNoUngroupMarked);
    } else {
        m_Context.desk.showInfoMessage(L"dontgroupbackicons", 2000.0f);
    }
}

// ---- Cancel ----------------------------------------------------------------------

void CarryGesture::cancel()
{
    putBack();
    end();
}

void CarryGesture::putBack()
{
    leaveTemporaryScreenSpace();
    m_pDropGroup = nullptr;
    // The groups first: the members the first move took out go back in
    // their order, then each frame and space as the press found it.
    for (const GroupPlace& place : m_GroupPlaces) {
        Group* group = place.group;
        bool joined = false;
        Icon* before = nullptr;
        for (auto it = place.members.rbegin(); it != place.members.rend(); ++it) {
            Icon* member = *it;
            if (!member) continue;
            if (!member->getGroup()) {
                group->insertMember(member, before);
                member->setGroup(group);
                joined = true;
            }
            if (member->getGroup() == group) before = member;
        }
        if (joined) group->arrange();
        if (group->isInScreenSpace() != place.screenSpace) group->setScreenSpace(place.screenSpace);
        group->setBackSpace(place.backSpace);
        group->setRect(place.rect);
        group->setPath(place.path);
    }
    // Then each icon: its space (which converts its place), its place and
    // its sizes.
    for (const IconPlace& place : m_IconPlaces) {
        Icon* icon = place.icon;
        if (!icon) continue;
        if (icon->isInScreenSpace() != place.screenSpace) icon->setScreenSpace(place.screenSpace);
        if (icon->isInBackSpace() != place.backSpace) icon->setBackSpace(place.backSpace);
        icon->setSize(place.size);
        icon->setCurrentSize(place.currentSize);
        icon->jumpToPosition(place.position);
    }
    m_Context.desk.markLayoutChanged();
}

// ---- What it holds ---------------------------------------------------------------

void CarryGesture::forgetIcon(const Icon* icon)
{
    // Kept by address: one made later at the same address is kept anew.
    m_KeptIcons.erase(icon);
    for (IconPlace& place : m_IconPlaces)
        if (place.icon == icon) place.icon = nullptr;
    for (GroupPlace& place : m_GroupPlaces)
        std::replace(place.members.begin(), place.members.end(), const_cast<Icon*>(icon), static_cast<Icon*>(nullptr));
    // The next move anchors the carry to the first marked icon.
    if (icon == m_pAnchor) m_pAnchor = nullptr;
}

void CarryGesture::forgetGroup(const Group* group)
{
    if (m_pDropGroup == group) m_pDropGroup = nullptr;
    m_KeptGroups.erase(group);
    m_GroupPlaces.erase(std::remove_if(m_GroupPlaces.begin(), m_GroupPlaces.end(),
                                       [group](const GroupPlace& place) { return place.group == group; }),
                        m_GroupPlaces.end());
}

void CarryGesture::describe(InputView& view) const
{
    view.markedHeld = true;
    view.carrying = true;
    view.heldAnchor = m_pAnchor;
    view.dropGroup = m_pDropGroup;
}
