// The group's class record, construction with its markers, member list, marker slots, marking and sort options.
#include "desktop/items/Group.h"

#include "desktop/base/DesktopSettings.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/items/GroupHost.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconHost.h"
#include "desktop/items/IconLists.h"
#include "fund/object/ClassBuilder.h"
#include "scene/SceneHost.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// `placeRectangleMarkers` pairs this order by index with its list of places, so the two must
// change together.
constexpr GroupMarker kCorners[] = {GroupMarker::CornerTopLeft, GroupMarker::CornerTopRight,
                                    GroupMarker::CornerBottomLeft, GroupMarker::CornerBottomRight};

// A new rectangle's markers stand this many average sizes outside it.
constexpr float kCornerMargin = 1.3f;
// A free path's end direction is taken towards the first point at least
// this many pixels away.
constexpr float kPathDirectionPixels = 5.0f;

tz2::Vector2Float unit(tz2::Vector2Float v)
{
    v.normalize();
    return v;
}

// Sum of the straight pieces: (0,0), (3,0), (3,4) gives 3 + 4 = 7. A path of fewer than two points
// has length 0.
float pathLength(const Group::Path& path)
{
    float total = 0.0f;
    for (size_t i = 1; i < path.size(); ++i) total += (path[i] - path[i - 1]).length();
    return total;
}

} // namespace

TZ2_DEFINE_CLASS(Group, "Group", tz2::Node)
void Group::describeClass(tz2::ClassBuilder<Group>& c) { c.setFactory(&Group::create); }

tz2::Object* Group::create() { return new (std::nothrow) Group; }

// The host pointer is set in the initializer list because `importSortOptions` reads it and does
// nothing while it is null.
Group::Group(GroupHost& host) : m_pHost(&host) { importSortOptions(); }

Group::Group(GroupHost& host, const Path& points) : m_pHost(&host), m_Path(points) { importSortOptions(); }

// ---- Making the group -----------------------------------------------------------------

Icon* Group::makeMarker(const wchar_t* picture, GroupMarker slot, std::vector<Icon*>& icons, bool mark)
{
    IconHost& iconHost = m_pHost->icons;
    const std::wstring path = L"data/textures/themes/" + iconHost.settings.m_ThemeDirectory + L"/" + picture;
    const tz2::PtrOf<Icon> owned = tz2::makePtr<Icon>(iconHost, path, IconKind::GroupMarker);
    Icon* marker = owned.get();
    // The icon list takes its reference before `owned` goes out of scope; the slot, the member
    // list and `icons` hold plain pointers only.
    m_pHost->items.m_Icons.push_back(owned);
    // The id must be given before `setMarker`, which copies it into the slot's stored id.
    marker->setId(m_pHost->services.allocateIconId());
    setMarker(slot, marker);
    marker->setScreenSpace(iconHost.spaces.m_bScreenSpaceMode);
    // This grows the caller's own list, so `create` reads its first and last icon and the icon
    // count before any marker is made.
    icons.push_back(marker);
    if (mark) marker->setMarked(true);
    marker->setGroup(this);
    return marker;
}

GroupAnchors Group::anchorsForCopy() const
{
    // Every anchor is filled whatever the shape; each placement method reads only its own. The
    // rectangle is the members' area without the marker margin, which the placement adds again.
    GroupAnchors anchors;
    anchors.grid = tz2::Vector2Float(m_Rect.left, m_Rect.top);
    anchors.gridCorner = tz2::Vector2Float(m_Rect.right, m_Rect.bottom);
    if (const Icon* start = getLineStart()) anchors.line = start->getCentre();
    if (!m_Path.empty()) anchors.stroke = m_Path.front();
    return anchors;
}

void Group::create(std::vector<Icon*>& icons, GroupShape shape, bool mark, const GroupAnchors& anchors)
{
    if (icons.empty() || !m_pHost) return;
    // Read now, because `makeMarker` appends to `icons` and the last entry would then be a marker.
    Icon* first = icons.front();
    Icon* last = icons.back();
    const bool single = first == last;

    float sizes = 0.0f;
    for (Icon* icon : icons) {
        m_Members.push_back(icon);
        icon->setGroup(this);
        sizes += icon->getSize();
    }
    // Taken over the grouped icons alone, before markers join the list: sizes 40 and 60 give
    // markers of size 50.
    const float averageSize = sizes / float(icons.size());
    m_Shape = shape;
    // The markers are made in the active space: the group's rectangle or
    // path is in that space's units, and converts when the group moves.
    m_bInScreenSpace = m_pHost->icons.spaces.m_bScreenSpaceMode;

    if (shape == GroupShape::Rectangle) {
        makeMarker(L"cornertl.png", GroupMarker::CornerTopLeft, icons, mark);
        makeMarker(L"cornertr.png", GroupMarker::CornerTopRight, icons, mark);
        makeMarker(L"cornerbl.png", GroupMarker::CornerBottomLeft, icons, mark);
        makeMarker(L"cornerbr.png", GroupMarker::CornerBottomRight, icons, mark);
        // Corners get their slots but stay out of the member list, unlike the two end markers
        // below.
        for (GroupMarker corner : kCorners) {
            getMarker(corner)->setSize(averageSize);
            getMarker(corner)->setCurrentSize(0.0f);
        }
    } else {
        Icon* start = makeMarker(L"point.png", GroupMarker::LineStart, icons, mark);
        Icon* end = makeMarker(L"point.png", GroupMarker::LineEnd, icons, mark);
        // The start marker goes to the front and the end marker to the back; `addMember` and
        // `insertMember` rely on these positions.
        m_Members.insert(m_Members.begin(), start);
        m_Members.push_back(end);
    }
    m_pHost->items.m_Groups.emplace_back(this);

    // Placement comes last because the spacing on a line or path uses `getMemberCount`, which
    // needs both the members and the filled marker slots.
    switch (shape) {
    case GroupShape::Rectangle:
        placeRectangleMarkers(anchors, averageSize);
        break;
    case GroupShape::Line:
        placeLineMarkers(anchors, first, last, single, averageSize);
        break;
    case GroupShape::FreePath:
        placePathMarkers(anchors, first, last, single, averageSize);
        break;
    }
    // Also when the path gave the markers no place: they are drawn at the
    // ends of the icons then.
    m_pHost->icons.sceneHost.invalidateRenderLists();
}

void Group::placeRectangleMarkers(const GroupAnchors& anchors, float averageSize)
{
    const tz2::Vector2Float a = anchors.grid, b = anchors.gridCorner;
    // The anchors may be any two opposite corners: (300,50) and (100,200) give left 100, top 50,
    // right 300, bottom 200.
    m_Rect = tz2::RectFloat(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    // With an average size of 50 the margin is 65, so a rectangle of 100, 50, 300, 200 puts the
    // markers at 35, -15, 365, 265. `m_Rect` itself is not grown.
    const float m = kCornerMargin * averageSize;
    const tz2::RectFloat grown(m_Rect.left - m, m_Rect.top - m, m_Rect.right + m, m_Rect.bottom + m);
    const tz2::Vector2Float middle((grown.left + grown.right) / 2.0f, (grown.top + grown.bottom) / 2.0f);
    const tz2::Vector2Float places[] = {
        {grown.left, grown.top}, {grown.right, grown.top}, {grown.left, grown.bottom}, {grown.right, grown.bottom}};
    for (int i = 0; i < 4; ++i) {
        Icon* corner = getMarker(kCorners[i]);
        corner->setCentre(places[i]);
        // The place to reach and the current position are set separately: all four corners start
        // from the middle of the grown rectangle.
        corner->setCurrentPosition(middle);
    }
}

void Group::placeLineMarkers(const GroupAnchors& anchors, Icon* first, Icon* last, bool single, float averageSize)
{
    Icon* start = getLineStart();
    Icon* end = getLineEnd();
    for (Icon* marker : {start, end}) {
        marker->setSize(averageSize);
        marker->setCurrentSize(0.0f);
    }
    // One icon gives no direction and would make the step below divide by zero. The end marker
    // mirrors the anchor through the icon instead: centre (100,100) and anchor (60,100) put it at
    // (140,100).
    if (single) {
        const tz2::Vector2Float anchor = anchors.line;
        const tz2::Vector2Float centre = first->getCentre();
        start->setCentre(anchor);
        end->setCentre(centre * 2.0f - anchor);
        start->setCurrentPosition(centre);
        end->setCurrentPosition(centre);
        return;
    }
    // Markers are not counted, and two different icons make the count at least 2. Three icons from
    // x = 0 to x = 200 give a step of 100, so the markers go to -100 and 300.
    const int count = getMemberCount();
    tz2::Vector2Float step = last->getCentre() - first->getCentre();
    step /= float(count - 1);
    start->setCentre(first->getCentre() - step);
    end->setCentre(last->getCentre() + step);
    start->setCurrentPosition(first->getPosition());
    end->setCurrentPosition(last->getPosition());
}

void Group::placePathMarkers(const GroupAnchors& anchors, Icon* first, Icon* last, bool single, float averageSize)
{
    Icon* start = getLineStart();
    Icon* end = getLineEnd();
    for (Icon* marker : {start, end}) {
        marker->setSize(averageSize);
        marker->setCurrentSize(0.0f);
    }
    // With one icon the markers take the ends of the stroke, or the icon's centre for a missing
    // end, and the path is left as it is.
    if (single) {
        start->jumpToCentre(anchors.stroke);
        end->jumpToCentre(m_Path.empty() ? first->getCentre() : m_Path.back());
        start->setCurrentPosition(first->getPosition());
        end->setCurrentPosition(first->getPosition());
        return;
    }
    // These places stand when the path has no length and the method returns early below.
    start->setCentre(first->getCentre());
    end->setCentre(last->getCentre());
    // No stroke to follow: the path runs from the first icon to the last.
    if (m_Path.empty()) m_Path = {first->getCentre(), last->getCentre()};
    // A path from x = 0 to x = 400 with three icons gives 400 / 4 = 100. The markers then go to
    // -100 and 500, one spacing beyond each end.
    const float spacing = pathLength(m_Path) / float(getMemberCount() + 1);
    // Written as a negation so that a NaN length is turned away as well as zero. The path then
    // keeps its points, without the marker centres.
    if (!(spacing > 0.0f)) return;

    // Each end's direction points away from the first point at least a few
    // pixels further in; a path that never gets that far points away from
    // its other end, or straight out sideways when both ends coincide.
    const CameraView& view =
        m_bInScreenSpace ? m_pHost->icons.views.m_ScreenSpaceView : m_pHost->icons.views.m_DesktopView;
    // Converts path units to pixels, so the minimum distance below means the same on screen at
    // every zoom.
    const float pixelsPerUnit = view.zoomX * float(m_pHost->icons.sceneHost.getRendererWidth());
    auto outward = [&](size_t endIndex, int inward, float sideways) {
        const tz2::Vector2Float p = m_Path[endIndex];
        // An `inward` of -1 becomes the largest size_t, and adding it wraps round to a step back.
        // From index 2 the loop visits 1 and 0, then wraps to a huge index that fails the size
        // test.
        for (size_t i = endIndex + size_t(inward); i < m_Path.size(); i += size_t(inward))
            if (pixelsPerUnit * (p - m_Path[i]).length() >= kPathDirectionPixels) return unit(p - m_Path[i]);
        // The index is mirrored to reach the opposite end: 0 gives the last point and the last
        // gives 0.
        const tz2::Vector2Float across = p - m_Path[m_Path.size() - 1 - endIndex];
        // Normalizing a zero vector gives no usable direction, so the start goes left and the end
        // goes right.
        return across.length() > 0.0f ? unit(across) : tz2::Vector2Float(sideways, 0.0f);
    };
    const tz2::Vector2Float p0 = m_Path.front(), pL = m_Path.back();
    start->jumpToCentre(p0 + outward(0, 1, -1.0f) * spacing);
    start->setCurrentCentre(p0, true);
    end->jumpToCentre(pL + outward(m_Path.size() - 1, -1, 1.0f) * spacing);
    end->setCurrentCentre(pL, true);
    // Added only after both directions and the spacing were taken from the bare stroke. From here
    // on the first and last path points are the marker centres, and `anchorsForCopy` hands on the
    // first.
    m_Path.insert(m_Path.begin(), start->getCentre());
    m_Path.push_back(end->getCentre());
}

// ---- Members ----------------------------------------------------------------------------

void Group::addMember(Icon* icon)
{
    if (!icon) return;
    if (Icon* marker = getFirstMarker()) icon->setScreenSpace(marker->isInScreenSpace());
    // The end marker is known by its position, not looked up: start, a, b, end becomes start, a,
    // b, c, end. The icon's own group pointer is not set here.
    const bool endMarkerLast = getShape() != GroupShape::Rectangle && !m_Members.empty();
    m_Members.insert(endMarkerLast ? m_Members.end() - 1 : m_Members.end(), icon);
}

void Group::insertMember(Icon* icon, Icon* before)
{
    if (!icon) return;
    if (!before) {
        addMember(icon);
        return;
    }
    // `before` is not null here, so an empty marker slot can never match it. With descending order
    // the start marker's name stands for the back of the list and the end marker's for the front.
    Icon* afterStart = m_SortOptions.ascending ? getLineStart() : getLineEnd();
    Icon* beforeEnd = m_SortOptions.ascending ? getLineEnd() : getLineStart();
    // The new icon goes to the second place, which keeps the start marker first in the list.
    if (before == afterStart && !m_Members.empty()) {
        m_Members.insert(m_Members.begin() + 1, icon);
        return;
    }
    if (before == beforeEnd && !m_Members.empty()) {
        m_Members.insert(m_Members.end() - 1, icon);
        return;
    }
    const auto found = std::find(m_Members.begin(), m_Members.end(), before);
    if (found == m_Members.end())
        addMember(icon);
    else
        m_Members.insert(found, icon);
}

void Group::removeMember(Icon* icon)
{
    // Only the list entry goes: the icon keeps its group pointer, and a marker keeps its slot.
    const auto found = std::find(m_Members.begin(), m_Members.end(), icon);
    if (found != m_Members.end()) m_Members.erase(found);
}

int Group::getMemberCount() const
{
    // Counted, not derived from the shape: a group loaded without some of
    // its markers still counts its icons right.
    return int(std::count_if(m_Members.begin(), m_Members.end(), [this](const Icon* icon) { return !isMarker(icon); }));
}

bool Group::contains(const Icon* icon) const
{
    // Without this test a null icon would match an empty corner slot.
    if (!icon) return false;
    if (std::find(m_Members.begin(), m_Members.end(), icon) != m_Members.end()) return true;
    return std::any_of(std::begin(kCorners), std::end(kCorners),
                       [&](GroupMarker corner) { return getMarker(corner) == icon; });
}

void Group::collectIcons(std::vector<Icon*>& out) const
{
    // Line markers come along as members, so only the corners are added; adding all six slots
    // would list the two ends twice.
    out.insert(out.end(), m_Members.begin(), m_Members.end());
    for (GroupMarker corner : kCorners)
        if (Icon* marker = getMarker(corner)) out.push_back(marker);
}

void Group::collectMarkers(std::vector<Icon*>& out) const
{
    for (GroupMarker slot : {GroupMarker::CornerTopLeft, GroupMarker::CornerTopRight, GroupMarker::CornerBottomLeft,
                             GroupMarker::CornerBottomRight, GroupMarker::LineStart, GroupMarker::LineEnd})
        if (Icon* marker = getMarker(slot)) out.push_back(marker);
}

void Group::excludeOwnIcons(std::vector<Icon*>& icons) const
{
    icons.erase(std::remove_if(icons.begin(), icons.end(), [this](const Icon* icon) { return contains(icon); }),
                icons.end());
}

void Group::dissolve()
{
    // An icon that has meanwhile joined another group keeps that group.
    for (Icon* member : m_Members)
        if (member && member->getGroup() == this) member->setGroup(nullptr);
    for (GroupMarker slot :
         {GroupMarker::LineStart, GroupMarker::LineEnd, GroupMarker::CornerTopLeft, GroupMarker::CornerTopRight,
          GroupMarker::CornerBottomLeft, GroupMarker::CornerBottomRight}) {
        Icon* marker = getMarker(slot);
        if (!marker) continue;
        // Cleared first, so `isMarker` and `getMarker` no longer report this icon during the calls
        // below.
        m_Markers[static_cast<int>(slot)] = nullptr;
        if (marker->getGroup() == this) marker->setGroup(nullptr);
        // Without a host the line markers stay in the member list, though their slots are empty by
        // now.
        if (!m_pHost) continue;
        // Held here until every list has let it go, then deleted.
        const tz2::PtrOf<Icon> keep(marker);
        // Taken out while `keep` still holds the icon, so the member list is never left with a
        // pointer to a deleted marker. For a corner nothing matches.
        m_Members.erase(std::remove(m_Members.begin(), m_Members.end(), marker), m_Members.end());
        marker->removeFromScene();
        m_pHost->services.forgetGroupMarker(marker);
    }
}

// ---- Markers ------------------------------------------------------------------------------

void Group::setMarker(GroupMarker slot, Icon* marker)
{
    // Clearing a slot with null leaves its stored id unchanged.
    m_Markers[static_cast<int>(slot)] = marker;
    if (marker) m_MarkerIds[static_cast<int>(slot)] = marker->getId();
}

// A rectangle made by `create` has no start marker, so its top-left corner answers for the group.
Icon* Group::getFirstMarker() const { return getLineStart() ? getLineStart() : getCornerTopLeft(); }

bool Group::isMarker(const Icon* icon) const
{
    // Empty slots hold null, so the null test is needed to keep null from counting as a marker.
    return icon && std::find(std::begin(m_Markers), std::end(m_Markers), icon) != std::end(m_Markers);
}

bool Group::hasAllMarkers() const
{
    if (m_Shape == GroupShape::Rectangle)
        return std::all_of(std::begin(kCorners), std::end(kCorners),
                           [this](GroupMarker corner) { return getMarker(corner) != nullptr; });
    return getLineStart() && getLineEnd();
}

// ---- Marking and state queries ---------------------------------------------------------

namespace {

// Every member and existing corner of the group satisfies the test.
template <class Test>
bool allIcons(const Group& group, Test test)
{
    // An empty list passes every test, so a group without members and corners counts as fully
    // marked, hovered and selectable.
    std::vector<Icon*> icons;
    group.collectIcons(icons);
    return std::all_of(icons.begin(), icons.end(), test);
}

} // namespace

bool Group::isFullyMarked() const
{
    return allIcons(*this, [](const Icon* icon) { return icon->isMarked(); });
}

bool Group::areMembersMarked() const
{
    return std::all_of(m_Members.begin(), m_Members.end(), [this](const Icon* icon) {
        // The two ends are let off here, whereas `isFullyMarked` demands them and the corners too.
        return icon->isMarked() || icon == getLineStart() || icon == getLineEnd();
    });
}

bool Group::anyMemberMarked() const
{
    return std::any_of(m_Members.begin(), m_Members.end(),
                       [this](const Icon* icon) { return !isMarker(icon) && icon->isMarked(); });
}

bool Group::anyMemberUnmarked() const
{
    return std::any_of(m_Members.begin(), m_Members.end(),
                       [this](const Icon* icon) { return !isMarker(icon) && !icon->isMarked(); });
}

bool Group::isFullyHovered() const
{
    return allIcons(*this, [](const Icon* icon) { return icon->isHovered(); });
}

bool Group::isFullySelectable() const
{
    return allIcons(*this, [](const Icon* icon) { return icon->isSelectable(); });
}

bool Group::isInIconClipboard() const
{
    // The host is tested first because the lambda reads it for each icon.
    return m_pHost && allIcons(*this, [this](const Icon* icon) { return m_pHost->services.isInIconClipboard(icon); });
}

bool Group::anyMemberHovered() const
{
    return std::any_of(m_Members.begin(), m_Members.end(),
                       [this](const Icon* icon) { return !isMarker(icon) && icon->isHovered(); });
}

void Group::setAllMarked(bool marked)
{
    // The loop runs over a local copy, so a change to the member list during `setMarked` cannot
    // upset it.
    std::vector<Icon*> icons;
    collectIcons(icons);
    for (Icon* icon : icons) icon->setMarked(marked);
}

void Group::setMarkersMarked(bool marked)
{
    // Goes through the slots, not the members, and so reaches line ends and corners alike.
    for (Icon* marker : m_Markers)
        if (marker) marker->setMarked(marked);
}

// ---- Sort options ----------------------------------------------------------------------------

void Group::importSortOptions()
{
    // The options are copied by value: later edits to the application's set reach this group only
    // through another import.
    if (m_pHost) m_SortOptions = m_pHost->sortOptions;
}

void Group::exportSortOptions() const
{
    if (m_pHost) m_pHost->sortOptions = m_SortOptions;
}

bool Group::hasSortKey() const
{
    // Ascending is left out because it gives a direction and no key to compare by; with it alone
    // set the answer is false.
    const SortOptions& o = m_SortOptions;
    return o.date || o.name || o.type || o.size || o.depth;
}
