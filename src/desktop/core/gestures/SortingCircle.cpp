// The gestures part's sorting circle: a radial chooser of a group's sort options around the pointer, its track and its click.
//
// No handler, key or menu opens the circle (`showSortingCircleMenu` has no
// caller): `GestureState::m_bSortingCircleShown` stays false in use, and
// every handler that tests the flag first (the mouse move, the left,
// middle and right releases, the wheel, the double click, the frame's help)
// goes its ordinary way. The groups' sort options are edited in the sorting
// menu instead.
//
// The sectors lie around the pixel of the last left press, by the pointer's
// distance d and angle a (degrees, 0 right, 90 down): within 15 < d < 75
// name (a >= 300), date (240..300), type (180..240), size (125..180),
// ascending (90..125), descending (55..90) and depth (0..55); beyond 75
// "ungroup" (270..310).
#include "desktop/core/gestures/DesktopGestures.h"

#include "desktop/base/SceneElements.h"
#include "desktop/interaction/HoverState.h"

#include "desktop/interaction/RadialGesture.h"
#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/interaction/SortingRows.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/SortOptions.h"
#include "scene/graphic/Sprite.h"

#include <algorithm>
#include <cmath>

namespace {

// Pixels from the press point.
constexpr float kFreshDistance = 15.0f;
constexpr float kInnerRing = 75.0f;
constexpr float kLeaveDistance = 155.0f;
constexpr float kUngroupFromDegrees = 270.0f;
constexpr float kUngroupToDegrees = 310.0f;
// Half the circle's width, of the screen's width.
constexpr float kHalfWidth = 0.1f;

const tz2::ColorRGBAUChar kOptionOn(100, 100, 100, 255);
const tz2::ColorRGBAUChar kOptionLit(255, 255, 255, 255);

// The circle's items are the sorting menu's rows: the five keys and the
// two directions.
SortingMenuRow innerItemAt(float degrees)
{
    if (degrees >= 300.0f) return SortByName;
    if (degrees >= 240.0f) return SortByDate;
    if (degrees >= 180.0f) return SortByType;
    if (degrees >= 125.0f) return SortBySize;
    if (degrees >= 90.0f) return SortAscending;
    if (degrees >= 55.0f) return SortDescending;
    return SortByDepth;
}

constexpr SortingMenuRow kItems[] = {SortByDate,  SortByName,    SortByType,    SortBySize,
                                     SortByDepth, SortAscending, SortDescending};

// The item's lit flag of `GestureState` (the frame's help names it).
int litFlagOf(SortingMenuRow item)
{
    switch (item) {
    case SortByDate:
        return GestureState::SortingDate;
    case SortByName:
        return GestureState::SortingName;
    case SortByType:
        return GestureState::SortingType;
    case SortBySize:
        return GestureState::SortingSize;
    case SortByDepth:
        return GestureState::SortingDepth;
    case SortAscending:
        return GestureState::SortingAscending;
    case SortDescending:
        return GestureState::SortingDescending;
    }
    return GestureState::SortingDate;
}

void showAs(tz2::Sprite* sprite, bool shown, const tz2::ColorRGBAUChar& color)
{
    if (!sprite) return;
    sprite->setVisible(shown);
    if (shown) sprite->setColor(color);
}

// An item's option sprite (date, name, type, size, depth, ascending,
// descending); null for another item.
tz2::Sprite* optionSprite(const SceneElements& scene, int item)
{
    switch (item) {
    case SortByDate:
        return scene.m_pSortingDate.get();
    case SortByName:
        return scene.m_pSortingName.get();
    case SortByType:
        return scene.m_pSortingType.get();
    case SortBySize:
        return scene.m_pSortingSize.get();
    case SortByDepth:
        return scene.m_pSortingDepth.get();
    case SortAscending:
        return scene.m_pSortingAsc.get();
    case SortDescending:
        return scene.m_pSortingDesc.get();
    default:
        return nullptr;
    }
}

// The options as they stand: grey when on.
void showOptions(const SceneElements& scene, const SortOptions& keys)
{
    for (SortingMenuRow item : kItems) showAs(optionSprite(scene, item), isSortRowOn(keys, item), kOptionOn);
}

// The circle's group while that is still in the group list.
Group* listedGroup(const GestureState& gestures, const IconLists& items)
{
    Group* group = gestures.m_pSortingCircleGroup;
    const bool listed = std::any_of(items.m_Groups.begin(), items.m_Groups.end(),
                                    [group](const tz2::PtrOf<Group>& each) { return each.get() == group; });
    return group && listed ? group : nullptr;
}

} // namespace

// Shown only for an icon of a group: the group's options become the
// current ones and show as they stand.
void DesktopGestures::showSortingCircleMenu()
{
    Icon* hovered = m_Parts.hover.m_pHoveredIcon;
    Group* group = hovered ? hovered->getGroup() : nullptr;
    if (!group) return;
    m_Host.keepRunning();
    m_Host.markAnimating();
    m_State.m_pSortingCircleGroup = group;
    group->exportSortOptions();

    const tz2::Vector2Float pointer = m_Host.getPointer();
    const tz2::Vector2Int size = m_Host.getRendererSize();
    const float halfHeight = size.y > 0 ? kHalfWidth * float(size.x) / float(size.y) : 0.0f;
    const tz2::RectFloat square(pointer.x - kHalfWidth, pointer.y - halfHeight, pointer.x + kHalfWidth,
                                pointer.y + halfHeight);
    for (tz2::Sprite* sprite : {m_Parts.scene.m_pSorting.get(), m_Parts.scene.m_pSortingUngroup.get()})
        if (sprite) sprite->setUVPosSize(square);
    for (SortingMenuRow item : kItems)
        if (tz2::Sprite* sprite = optionSprite(m_Parts.scene, item)) sprite->setUVPosSize(square);
    if (m_Parts.scene.m_pSorting) m_Parts.scene.m_pSorting->setVisible(true);
    showOptions(m_Parts.scene, m_Parts.sortOptions);
    if (m_Parts.scene.m_pSortingUngroup) m_Parts.scene.m_pSortingUngroup->setVisible(false);
    std::fill(std::begin(m_State.m_SortingLit), std::end(m_State.m_SortingLit), false);
    m_State.m_bSortingCircleFresh = true;
    m_State.m_bSortingCircleShown = true;
}

// Puts the circle away: the flag cleared and its nine scene elements hidden.
void DesktopGestures::hideSortingCircleMenu()
{
    m_State.m_bSortingCircleShown = false;
    m_State.m_pSortingCircleGroup = nullptr;
    std::fill(std::begin(m_State.m_SortingLit), std::end(m_State.m_SortingLit), false);
    for (const tz2::PtrOf<tz2::Sprite>* sprite :
         {&m_Parts.scene.m_pSorting, &m_Parts.scene.m_pSortingDate, &m_Parts.scene.m_pSortingName,
          &m_Parts.scene.m_pSortingType, &m_Parts.scene.m_pSortingSize, &m_Parts.scene.m_pSortingDepth,
          &m_Parts.scene.m_pSortingAsc, &m_Parts.scene.m_pSortingDesc, &m_Parts.scene.m_pSortingUngroup})
        if (*sprite) (*sprite)->setVisible(false);
}

// A pointer move: the options show their state, the item under the
// pointer lights up while its option is off; far out the ungroup sector
// lights, and a move past the outer edge ungroups there or leaves.
void DesktopGestures::trackSortingCircleMenu()
{
    if (!m_State.m_bSortingCircleShown) return;
    if (!m_State.m_bSortingCircleFresh && m_Parts.scene.m_pSorting) m_Parts.scene.m_pSorting->setVisible(true);
    // The pointer from the last left press, in renderer pixels.
    const GestureStroke stroke = GestureStroke::between(m_Host.getPressPixel(), m_Host.getPointerPixel());
    const float distance = stroke.length();
    const float degrees = stroke.angle();
    std::fill(std::begin(m_State.m_SortingLit), std::end(m_State.m_SortingLit), false);
    showOptions(m_Parts.scene, m_Parts.sortOptions);
    if (distance <= kFreshDistance) return;
    m_State.m_bSortingCircleFresh = false;
    tz2::Sprite* ungroup = m_Parts.scene.m_pSortingUngroup.get();
    if (distance < kInnerRing) {
        if (ungroup) ungroup->setVisible(false);
        const SortingMenuRow item = innerItemAt(degrees);
        if (!isSortRowOn(m_Parts.sortOptions, item)) {
            showAs(optionSprite(m_Parts.scene, item), true, kOptionLit);
            m_State.m_SortingLit[litFlagOf(item)] = true;
        }
        return;
    }
    const bool inUngroup = degrees >= kUngroupFromDegrees && degrees <= kUngroupToDegrees;
    showAs(ungroup, inUngroup, kOptionLit);
    if (distance > kLeaveDistance) {
        if (ungroup && ungroup->isVisible()) ungroupMarked();
        hideSortingCircleMenu();
    }
}

// A left release: near the centre the circle goes; far out it ungroups in
// the ungroup sector and goes; on the ring the item's option toggles, goes
// back to the group, which is arranged again, and the circle stays.
void DesktopGestures::pickSortingCircleMenu()
{
    if (!m_State.m_bSortingCircleShown) return;
    // The pointer from the last left press, in renderer pixels.
    const GestureStroke stroke = GestureStroke::between(m_Host.getPressPixel(), m_Host.getPointerPixel());
    const float distance = stroke.length();
    const float degrees = stroke.angle();
    if (distance <= kFreshDistance) {
        hideSortingCircleMenu();
        return;
    }
    if (distance >= kInnerRing) {
        if (degrees >= kUngroupFromDegrees && degrees <= kUngroupToDegrees) ungroupMarked();
        hideSortingCircleMenu();
        return;
    }
    Group* group = listedGroup(m_State, m_Parts.items);
    if (!group) {
        // The group went while the circle was shown.
        hideSortingCircleMenu();
        return;
    }
    // The sorting menu's switch; name, date, size and depth exclude one
    // another here (type stands beside them).
    const SortingMenuRow item = innerItemAt(degrees);
    switchSortRow(m_Parts.sortOptions, item);
    const bool exclusive = item == SortByName || item == SortByDate || item == SortBySize || item == SortByDepth;
    if (exclusive && isSortRowOn(m_Parts.sortOptions, item)) {
        SortOptions& keys = m_Parts.sortOptions;
        keys.name = item == SortByName && keys.name;
        keys.date = item == SortByDate && keys.date;
        keys.size = item == SortBySize && keys.size;
        keys.depth = item == SortByDepth && keys.depth;
    }
    showOptions(m_Parts.scene, m_Parts.sortOptions);
    group->importSortOptions();
    group->arrange();
    if (m_Calls.markLayoutChanged) m_Calls.markLayoutChanged();
}

void DesktopGestures::ungroupMarked()
{
    if (m_Calls.ungroupMarked) m_Calls.ungroupMarked(true);
}
