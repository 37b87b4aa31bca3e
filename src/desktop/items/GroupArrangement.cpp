// The group's geometry: sorting, the grid, line and path layouts, hit tests, the insert position, the pointer distance, moves, scaling and the change of space.
#include "desktop/items/Group.h"

#include "desktop/base/CameraView.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/items/GroupHost.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconHost.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/IconOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The grid's cell is this many average member sizes.
constexpr float kGridCellFactor = 2.2f;
// The frame of a group reaches this many marker sizes beyond it.
constexpr float kFrameReach = 2.0f;
// `markerPointerDistance` without markers.
constexpr float kNoMarkerDistance = 1000.0f;

// Halves the sums of opposite edges, so a rectangle with swapped edges still gives its true
// centre.
tz2::Vector2Float centreOf(const tz2::RectFloat& r)
{
    return tz2::Vector2Float((r.left + r.right) / 2.0f, (r.top + r.bottom) / 2.0f);
}

// Signed: swapped edges give a negative width, which `inWidths` treats like a width of 0.
float widthOf(const tz2::RectFloat& r) { return r.right - r.left; }

// The distance from p to the segment a-b (the projection clamped to it); a
// segment of length 0 measures to a.
float distanceToSegment(const tz2::Vector2Float& p, const tz2::Vector2Float& a, const tz2::Vector2Float& b)
{
    const tz2::Vector2Float ab = b - a;
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    // Written as a negated comparison so that a NaN length also leaves here and never reaches the
    // division below.
    if (!(lengthSquared > 0.0f)) return (p - a).length();
    const tz2::Vector2Float ap = p - a;
    // The parameter t is the place along a-b, 0 at a and 1 at b. With a (0,0), b (10,0) and p
    // (13,4) it is 130/100, clamped to 1, so the distance is measured to b and comes out as 5.
    const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / lengthSquared, 0.0f, 1.0f);
    return (p - (a + ab * t)).length();
}

// The index of the member whose centre is nearest to p, the first on ties;
// the members must not be empty.
size_t nearestMember(const std::vector<Icon*>& members, const tz2::Vector2Float& p)
{
    size_t best = 0;
    // Infinity lets the first finite distance win; if no distance compares smaller, index 0 is
    // returned.
    float bestDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < members.size(); ++i) {
        const float distance = (members[i]->getCentre() - p).length();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

// A distance in on-screen widths; a width of 0 (a marker still growing in)
// gives far away, or 0 when the pointer is right on it.
float inWidths(float distance, float width)
{
    // A distance of 30 with a width of 20 gives 1.5.
    if (width > 0.0f) return distance / width;
    return distance > 0.0f ? Group::kFarAway : 0.0f;
}

} // namespace

// ---- Spaces ---------------------------------------------------------------------------

const CameraView& Group::viewOf(bool screenSpace) const
{
    // The host is used unchecked here and in `pointerIn`, so callers must have tested `m_pHost`
    // first.
    const ViewState& views = m_pHost->icons.views;
    return screenSpace ? views.m_ScreenSpaceView : views.m_DesktopView;
}

// Turns the normalized pointer into scene units of one view: divide by the zoom, then add the
// offset. A pointer x of 0.5 with zoom 0.25 and offset 1 gives 3. `findInsertPosition` applies the
// inverse.
tz2::Vector2Float Group::pointerIn(bool screenSpace) const
{
    const tz2::Vector2Float pointer = m_pHost->services.getPointerPosition();
    const CameraView& view = viewOf(screenSpace);
    return tz2::Vector2Float(pointer.x / view.zoomX + view.offsetX, pointer.y / view.zoomY + view.offsetY);
}

// ---- Sorting and layouts ---------------------------------------------------------------

void Group::arrange()
{
    // Sorting has to come first, because the layouts hand out places in the order of the member
    // list.
    sortMembers();
    switch (m_Shape) {
    case GroupShape::Rectangle:
        arrangeInGrid();
        break;
    case GroupShape::Line:
        arrangeOnLine();
        break;
    case GroupShape::FreePath:
        arrangeOnPath();
        break;
    }
}

void Group::sortMembers()
{
    // Without a sort key the member order is left exactly as it is, so an order made by hand
    // survives.
    if (!hasSortKey() || m_Members.size() < 2) return;
    // The keys compare what the files say now.
    for (Icon* member : m_Members) {
        // The file data is refreshed before the sort, not during it, so one sort compares one
        // fixed set of values.
        if (!member->isFileSystemItem()) continue;
        if (m_SortOptions.date) member->readFileDate();
        if (m_SortOptions.size) member->readFileSize();
    }
    const Icon* origin = m_pHost ? m_pHost->items.m_pOriginIcon : nullptr;
    const SortOptions options = m_SortOptions;
    // The sort is stable: members that compare equal keep their previous order, so arranging again
    // does not shuffle them.
    std::stable_sort(m_Members.begin(), m_Members.end(),
                     [&](const Icon* a, const Icon* b) { return compareIcons(a, b, options, origin); });
}

// Spreads the members row by row over `m_Rect`, with the outer columns and rows on its edges. The
// rectangle's shorter side gets about the square root of the member count, limited by how many
// cells fit; the longer side takes the rest.
void Group::arrangeInGrid()
{
    if (m_Members.empty()) return;
    const size_t n = m_Members.size();
    float sizes = 0.0f;
    for (const Icon* member : m_Members) sizes += member->getSize();
    // Members of average size 0.1 give a cell of 0.22.
    const float cell = sizes / float(n) * kGridCellFactor;

    // The rectangle may have been drawn in any direction, so a and b are its ordered corners;
    // `m_Rect` itself keeps its orientation.
    const tz2::Vector2Float a(std::min(m_Rect.left, m_Rect.right), std::min(m_Rect.top, m_Rect.bottom));
    const tz2::Vector2Float b(std::max(m_Rect.left, m_Rect.right), std::max(m_Rect.top, m_Rect.bottom));
    const float w = b.x - a.x, h = b.y - a.y;
    // A rectangle without any extent gets one cell of width, or all members would land on one
    // point. With h at 0 only one row fits, so all n members then share that width in a single
    // row.
    const float W = (w == 0.0f && h == 0.0f) ? cell : w;

    // Icons of size 0 have no cells to count: any number fits.
    auto cellsIn = [&](float extent) {
        if (!(cell > 0.0f)) return n;
        // The one extra cell is there because members sit on both edges: an extent of three cells
        // holds four members.
        const float cells = extent / cell + 1.0f;
        // Compared with n before the conversion, since converting a float too large for `size_t`
        // is undefined.
        return cells >= float(n) ? n : std::max<size_t>(1, size_t(cells));
    };
    const size_t maxCols = cellsIn(W), maxRows = cellsIn(h);
    // The root is rounded down: 7 members give 2.
    const size_t root = std::max<size_t>(1, size_t(std::sqrt(double(n))));
    size_t cols, rows;
    if (W < h) {
        // A tall rectangle fixes the columns and derives the rows, rounded up so that every member
        // finds a place.
        cols = std::min(root, maxCols);
        rows = cols <= 1 ? n : (n + cols - 1) / cols;
    } else {
        // A wide or square rectangle fixes the rows instead. With 7 members and room for two rows,
        // rows is 2 and cols is (7 + 1) / 2 = 4, so the rows hold 4 and 3 members.
        rows = std::min(root, maxRows);
        cols = rows <= 1 ? n : (n + rows - 1) / rows;
    }
    // There is one gap fewer than columns. A single column has no gap, which also avoids dividing
    // by 0, and stays on the left edge.
    const float stepX = cols <= 1 ? 0.0f : W / float(cols - 1);
    const float stepY = rows <= 1 ? 0.0f : h / float(rows - 1);

    size_t placed = 0;
    for (size_t r = 0; r < rows && placed < n; ++r)
        for (size_t c = 0; c < cols && placed < n; ++c, ++placed) {
            // Descending order takes the members from the back of the list while the cells are
            // still filled from the top left.
            Icon* member = m_Members[m_SortOptions.ascending ? placed : n - 1 - placed];
            member->setCentre(tz2::Vector2Float(a.x + float(c) * stepX, a.y + float(r) * stepY));
        }
}

// Spaces the members evenly between the two end markers. The line has no stored geometry: the
// markers' centres define it, so they must be in place before this runs.
void Group::arrangeOnLine()
{
    Icon* start = getLineStart();
    Icon* end = getLineEnd();
    if (!start || !end || m_Members.size() < 2) return;
    // Descending order walks from the end marker to the start marker; the member list itself is
    // not reversed.
    tz2::Vector2Float p = (m_SortOptions.ascending ? start : end)->getCentre();
    const tz2::Vector2Float q = (m_SortOptions.ascending ? end : start)->getCentre();
    tz2::Vector2Float step = q - p;
    // At least two members are guaranteed above, so the divisor is never 0. Five members on a line
    // of length 8 get a step of 2.
    step /= float(m_Members.size() - 1);
    for (Icon* member : m_Members) {
        // A marker is not moved, yet it still uses up its step, so the members beside it keep
        // their distance from the line's ends.
        if (!isMarker(member)) member->setCentre(p);
        p += step;
    }
}

// Walks along the path's segments and puts a member down after each stretch of `spacing`, measured
// along the path and not straight across its bends. The markers are left out of the walk and set
// on the path's two ends afterwards.
void Group::arrangeOnPath()
{
    if (m_Path.size() < 2 || m_Members.size() < 2) return;
    float total = 0.0f;
    for (size_t i = 1; i < m_Path.size(); ++i) total += (m_Path[i] - m_Path[i - 1]).length();
    if (!(total > 0.0f)) return;
    const float spacing = total / float(m_Members.size() - 1);
    // A positive spacing protects the division below: `walked` stays under it, so a segment of
    // length 0 is stepped over and never divided by.
    if (!(spacing > 0.0f)) return;

    // State of the walk: `current` is the point reached, `walked` the length since the last placed
    // member, and `ahead` the index of the next path point.
    tz2::Vector2Float current = m_Path.front();
    float walked = 0.0f;
    size_t ahead = 1;
    const size_t n = m_Members.size();
    for (size_t k = 0; k < n && ahead < m_Path.size(); ++k) {
        Icon* member = m_Members[m_SortOptions.ascending ? k : n - 1 - k];
        // Markers are skipped without advancing the walk, so the first ordinary member lands one
        // spacing after the path's front.
        if (isMarker(member)) continue;
        while (ahead < m_Path.size()) {
            const tz2::Vector2Float toNext = m_Path[ahead] - current;
            const float distance = toNext.length();
            // The segment ends before the next place, so its length is carried over. On the path
            // (0,0), (3,0), (3,4) with three members the spacing is 3.5: the first segment adds 3,
            // and the member lands 0.5 into the second, at (3, 0.5).
            if (walked + distance < spacing) {
                walked += distance;
                current = m_Path[ahead++];
                continue;
            }
            current += toNext * ((spacing - walked) / distance);
            member->setCentre(current);
            // `ahead` stays put, so the next member continues on the same segment and several can
            // share a long one.
            walked = 0.0f;
            break;
        }
    }
    // The markers get the path's exact end points, free of any rounding gathered during the walk.
    if (Icon* start = getLineStart()) start->setCentre(m_Path.front());
    if (Icon* end = getLineEnd()) end->setCentre(m_Path.back());
}

// ---- Hit tests and the insert position ---------------------------------------------

bool Group::markersAllowHitTest() const
{
    if (!m_pHost || !hasAllMarkers()) return false;
    // In screen space mode a group answers only when all its markers are in screen space; outside
    // that mode their space does not matter.
    const bool screenSpaceMode = m_pHost->icons.spaces.m_bScreenSpaceMode;
    std::vector<Icon*> markers;
    collectMarkers(markers);
    return std::all_of(markers.begin(), markers.end(), [&](const Icon* marker) {
        return marker->isSelectable() && (!screenSpaceMode || marker->isInScreenSpace());
    });
}

bool Group::hitTest() const
{
    if (!markersAllowHitTest()) return false;
    switch (m_Shape) {
    case GroupShape::Rectangle:
        return hitTestRect();
    case GroupShape::Line:
        return hitTestLine();
    case GroupShape::FreePath:
        return hitTestPath();
    }
    return false;
}

bool Group::hitTestRect() const
{
    const Icon* corner = getCornerTopLeft();
    if (!m_pHost || !corner) return false;
    // The corner marker's space decides how the pointer is converted, because the rectangle is
    // compared in that space's units.
    const tz2::Vector2Float p = pointerIn(corner->isInScreenSpace());
    const float reach = kFrameReach * corner->getSize();
    return m_Rect.left - reach <= p.x && p.x <= m_Rect.right + reach && m_Rect.top - reach <= p.y &&
           p.y <= m_Rect.bottom + reach;
}

bool Group::hitTestLine() const
{
    const Icon* start = getLineStart();
    const Icon* end = getLineEnd();
    if (!m_pHost || !start || !end) return false;
    const tz2::Vector2Float p = pointerIn(start->isInScreenSpace());
    // Being a distance to a segment, the frame is rounded beyond both ends instead of cut off.
    return distanceToSegment(p, start->getCentre(), end->getCentre()) <= kFrameReach * start->getSize();
}

// Tests against the members and not against `m_Path`: it takes the member nearest to the pointer
// and measures to the segment from it to the closer of its two neighbours.
bool Group::hitTestPath() const
{
    const Icon* start = getLineStart();
    if (!m_pHost || !start || m_Members.empty()) return false;
    const tz2::Vector2Float p = pointerIn(start->isInScreenSpace());
    const size_t nearest = nearestMember(m_Members, p);
    const Icon* member = m_Members[nearest];
    float distance = (member->getCentre() - p).length();
    // The first and the last member lack a neighbour on one side; there the distance to the member
    // itself counts.
    if (nearest > 0 && nearest + 1 < m_Members.size()) {
        const Icon* before = m_Members[nearest - 1];
        const Icon* after = m_Members[nearest + 1];
        const Icon* neighbour = (before->getCentre() - p).length() < (after->getCentre() - p).length() ? before : after;
        distance = distanceToSegment(p, member->getCentre(), neighbour->getCentre());
    }
    // The reach follows the nearest member's size, where the line and rectangle tests use a
    // marker's.
    return distance <= kFrameReach * member->getSize();
}

// Finds the member nearest to the pointer; in a grid, a pointer at or right of that member's
// centre selects the next one instead. Null means no host, no members, or a place behind the last
// member.
Icon* Group::findInsertPosition() const
{
    if (!m_pHost || m_Members.empty()) return nullptr;
    const size_t nearest = nearestMember(m_Members, pointerIn(m_bInScreenSpace));
    Icon* member = m_Members[nearest];
    if (m_Shape != GroupShape::Rectangle) return member;
    const CameraView& view = viewOf(m_bInScreenSpace);
    // The inverse of `pointerIn`, back to normalized coordinates: a centre x of 3 with offset 1
    // and zoom 0.25 gives 0.5.
    const float screenX = (member->getCentre().x - view.offsetX) * view.zoomX;
    if (m_pHost->services.getPointerPosition().x < screenX) return member;
    return nearest + 1 < m_Members.size() ? m_Members[nearest + 1] : nullptr;
}

// ---- Pointer distance -------------------------------------------------------------------

void Group::updatePointerDistance()
{
    if (!m_pHost) return;
    const tz2::Vector2Float pointer = m_pHost->services.getPointerPosition();
    // With a top left corner marker the group is measured as a box spanned by its corner markers
    // on screen; otherwise the nearest member counts.
    if (Icon* topLeft = getCornerTopLeft()) {
        // The box starts inverted, so the first corner sets all four sides. The top left one
        // exists, so at least one corner does.
        float left = std::numeric_limits<float>::infinity(), top = left;
        float right = -left, bottom = -left;
        for (Icon* corner : {getCornerTopLeft(), getCornerTopRight(), getCornerBottomLeft(), getCornerBottomRight()}) {
            if (!corner) continue;
            const tz2::Vector2Float c = centreOf(corner->getScreenRect());
            left = std::min(left, c.x);
            right = std::max(right, c.x);
            top = std::min(top, c.y);
            bottom = std::max(bottom, c.y);
        }
        const bool insideX = left <= pointer.x && pointer.x <= right;
        const bool insideY = top <= pointer.y && pointer.y <= bottom;
        // Stays 0 while the pointer is inside the box on both axes.
        float distance = 0.0f;
        if (insideX && !insideY) {
            // Above or below the box only the nearer horizontal side matters; the next branch does
            // the same for left and right.
            distance = std::min(std::fabs(pointer.y - top), std::fabs(pointer.y - bottom));
        } else if (insideY && !insideX) {
            distance = std::min(std::fabs(pointer.x - left), std::fabs(pointer.x - right));
        } else if (!insideX) {
            // Outside on both axes the nearest point of the box is one of its corners.
            distance = std::numeric_limits<float>::infinity();
            for (const tz2::Vector2Float& corner : {tz2::Vector2Float(left, top), tz2::Vector2Float(right, top),
                                                    tz2::Vector2Float(left, bottom), tz2::Vector2Float(right, bottom)})
                distance = std::min(distance, (pointer - corner).length());
        }
        // Expressed in widths of the top left marker: 0.1 beside the box with a marker 0.05 wide
        // gives 2.
        m_fPointerDistance = inWidths(distance, widthOf(topLeft->getScreenRect()));
        return;
    }
    // Without an end marker either, the last distance is kept.
    if (!getLineEnd()) return;
    // Also the upper limit: no result of this branch exceeds `kFarAway`.
    float best = kFarAway;
    for (const Icon* member : m_Members) {
        const tz2::RectFloat& rect = member->getScreenRect();
        best = std::min(best, inWidths((pointer - centreOf(rect)).length(), widthOf(rect)));
    }
    m_fPointerDistance = best;
}

float Group::markerPointerDistance() const
{
    if (!m_pHost) return kNoMarkerDistance;
    const tz2::Vector2Float pointer = m_pHost->services.getPointerPosition();
    float best = kNoMarkerDistance;
    bool any = false;
    for (const Icon* marker : m_Markers) {
        if (!marker) continue;
        const tz2::RectFloat& rect = marker->getScreenRect();
        const float distance = inWidths((pointer - centreOf(rect)).length(), widthOf(rect));
        // The first marker replaces the default instead of competing with it, so a real distance
        // above `kNoMarkerDistance` is still reported.
        best = any ? std::min(best, distance) : distance;
        any = true;
    }
    return best;
}

// ---- Moves, scaling and the change of space -------------------------------------------

void Group::moveBy(const tz2::Vector2Float& delta)
{
    // Only the first call takes effect until the flag is cleared; later deltas are dropped, not
    // added up.
    if (m_bMovedThisFrame) return;
    m_bMovedThisFrame = true;
    // Only the stored geometry moves here, not the members. A line stores none, since
    // `arrangeOnLine` reads its markers.
    if (m_Shape == GroupShape::FreePath) {
        for (tz2::Vector2Float& point : m_Path) point += delta;
    } else if (m_Shape == GroupShape::Rectangle) {
        m_Rect.left += delta.x;
        m_Rect.right += delta.x;
        m_Rect.top += delta.y;
        m_Rect.bottom += delta.y;
    }
}

void Group::scaleAbout(const tz2::Vector2Float& centre, float factor)
{
    // The flag is separate from the one in `moveBy`, so a group can be moved and scaled in the
    // same frame.
    if (m_bScaledThisFrame) return;
    m_bScaledThisFrame = true;
    if (m_Shape == GroupShape::FreePath) {
        for (tz2::Vector2Float& point : m_Path) point = centre + (point - centre) * factor;
    } else if (m_Shape == GroupShape::Rectangle) {
        // With centre 2 and factor 3, an edge at 1 goes to 2 + 3 * (1 - 2) = -1.
        m_Rect.left = centre.x + factor * (m_Rect.left - centre.x);
        m_Rect.right = centre.x + factor * (m_Rect.right - centre.x);
        m_Rect.top = centre.y + factor * (m_Rect.top - centre.y);
        m_Rect.bottom = centre.y + factor * (m_Rect.bottom - centre.y);
    }
}

void Group::setScreenSpace(bool toScreen)
{
    if (toScreen == m_bInScreenSpace || !m_pHost) return;
    // Both views are looked up before the flag changes; afterwards `m_bInScreenSpace` would name
    // the new view as the source.
    const CameraView& from = viewOf(m_bInScreenSpace);
    const CameraView& to = viewOf(toScreen);
    auto convert = [&](float value, float fromOffset, float fromZoom, float toOffset, float toZoom) {
        // Goes through normalized coordinates, so the geometry keeps its place on screen. A value
        // of 3 with offset 1 and zoom 0.25 is at 0.5, which a view with offset 2 and zoom 0.5
        // expresses as 3.
        return (value - fromOffset) * fromZoom / toZoom + toOffset;
    };
    auto convertX = [&](float x) { return convert(x, from.offsetX, from.zoomX, to.offsetX, to.zoomX); };
    auto convertY = [&](float y) { return convert(y, from.offsetY, from.zoomY, to.offsetY, to.zoomY); };
    m_bInScreenSpace = toScreen;
    if (m_Shape == GroupShape::Rectangle) {
        m_Rect = tz2::RectFloat(convertX(m_Rect.left), convertY(m_Rect.top), convertX(m_Rect.right),
                                convertY(m_Rect.bottom));
    } else if (m_Shape == GroupShape::FreePath) {
        for (tz2::Vector2Float& point : m_Path) point = tz2::Vector2Float(convertX(point.x), convertY(point.y));
    }
}
