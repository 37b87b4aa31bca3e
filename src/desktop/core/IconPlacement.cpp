// Icon placement: the ring searches around the origin and around a point, and the batch's index of settled rectangles.
#include "desktop/core/IconPlacement.h"

#include "desktop/core/ScreenRectIndex.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "fund/time/Random.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaximumPlacementTries = 11 * 100;
constexpr int kTriesPerRing = 11;
// A batch's next search starts this many rings inside the ring the search
// before it found room on: the holes the last rings left are still tried,
// as a search from the innermost ring would try them, while the rings
// inside them, which such a search found full, are not walked again.
constexpr int kRingsBack = 2;
// The nearest free place is looked for within this many sizes, on circles
// this many sizes apart, with candidates as far apart along each circle.
constexpr float kNearestReach = 25.0f;
constexpr float kNearestStep = 0.25f;
constexpr float kPi = 3.14159265f;

// The rectangles an icon covers once settled: its picture and, when it has
// one, its label (`Icon::getSettledFootprint`); answers how many.
int footprintRects(const Icon::Footprint& footprint, tz2::RectFloat (&rects)[2])
{
    rects[0] = footprint.picture;
    rects[1] = footprint.label;
    return footprint.hasLabel ? 2 : 1;
}

int footprintRects(const Icon& icon, tz2::RectFloat (&rects)[2])
{
    return footprintRects(icon.getSettledFootprint(), rects);
}

bool rectsMeet(const tz2::RectFloat* a, int aCount, const tz2::RectFloat* b, int bCount)
{
    for (int i = 0; i < aCount; ++i)
        for (int j = 0; j < bCount; ++j)
            if (!a[i].isDisjoint(b[j])) return true;
    return false;
}

} // namespace

IconPlacement::IconPlacement(const IconLists& items) : m_Items(items) {}

IconPlacement::~IconPlacement() = default;

IconPlacement::Batch::Batch(IconPlacement& placement) : m_Placement(placement) { ++m_Placement.m_iBatches; }

IconPlacement::Batch::~Batch()
{
    if (--m_Placement.m_iBatches > 0) return;
    m_Placement.m_pIndex.reset();
    m_Placement.m_KeptRing = KeptRing();
}

ScreenRectIndex* IconPlacement::batchIndex(const Icon& placing)
{
    if (m_iBatches <= 0) return nullptr;
    if (!m_pIndex) {
        // Made at the batch's first placement, from every icon that stands
        // by then; the icons the batch places join it one by one.
        const tz2::RectFloat rect = placing.getSettledScreenRect();
        m_pIndex = std::make_unique<ScreenRectIndex>(rect.right - rect.left);
        for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons)
            if (icon.get() != &placing) addToIndex(*icon);
    }
    return m_pIndex.get();
}

void IconPlacement::addToIndex(const Icon& icon)
{
    tz2::RectFloat rects[2];
    const int count = footprintRects(icon, rects);
    for (int i = 0; i < count; ++i) m_pIndex->add(rects[i], int(icon.getSpace()), &icon);
}

bool IconPlacement::meetsOtherIcon(const Icon& icon)
{
    tz2::RectFloat rects[2];
    const int count = footprintRects(icon, rects);
    return rectsMeetOtherIcon(icon, rects, count);
}

bool IconPlacement::rectsMeetOtherIcon(const Icon& icon, const tz2::RectFloat* rects, int count)
{
    const IconSpace space = icon.getSpace();
    if (ScreenRectIndex* index = batchIndex(icon)) {
        for (int i = 0; i < count; ++i)
            if (index->meets(rects[i], int(space), &icon)) return true;
        return false;
    }
    for (const tz2::PtrOf<Icon>& other : m_Items.m_Icons) {
        if (other.get() == &icon || other->getSpace() != space) continue;
        tz2::RectFloat others[2];
        if (rectsMeet(rects, count, others, footprintRects(*other, others))) return true;
    }
    return false;
}

void IconPlacement::notePlaced(const Icon& icon)
{
    if (!m_pIndex) return;
    m_pIndex->remove(&icon);
    addToIndex(icon);
}

int IconPlacement::firstRing(const tz2::Vector2Float& centre, float growth, const Icon& icon) const
{
    const KeptRing& kept = m_KeptRing;
    if (m_iBatches <= 0 || kept.space != int(icon.getSpace()) || kept.growth != growth || kept.centre != centre)
        return 0;
    return std::max(0, kept.ring - kRingsBack);
}

void IconPlacement::keepRing(const tz2::Vector2Float& centre, float growth, const Icon& icon, int ring)
{
    if (m_iBatches > 0) m_KeptRing = KeptRing{centre, growth, int(icon.getSpace()), ring};
}

void IconPlacement::placeNearOrigin(Icon& icon, bool glideFromOrigin)
{
    Icon* origin = m_Items.m_pOriginIcon;
    if (!origin) return;
    icon.setScreenSpace(origin->isInScreenSpace());
    if (Group* group = origin->getGroup()) {
        icon.setSize(origin->getSize());
        group->addMember(&icon);
        icon.setGroup(group);
        group->arrange();
        icon.finishMove();
        return;
    }
    const float size = origin->getSize();
    icon.setSize(size);
    icon.setCurrentSize(size);
    const tz2::Vector2Float centre = origin->getCentre();
    // Ring k lies (k + 1) x 4 sizes from the origin.
    const float growth = 4.0f * size;
    int ring = firstRing(centre, growth, icon);
    // Each try tests the footprint there; only the place taken is laid out.
    tz2::Vector2Float taken;
    for (int tries = 1;; ++tries) {
        tz2::Vector2Float direction(tz2::randomFloat(-1.0f, 1.0f), tz2::randomFloat(-1.0f, 1.0f));
        direction.normalize();
        taken = centre + direction * (growth * float(ring + 1));
        tz2::RectFloat rects[2];
        const int count = footprintRects(icon.tryCentre(taken), rects);
        if (!rectsMeetOtherIcon(icon, rects, count) || tries >= kMaximumPlacementTries) break;
        if (tries % kTriesPerRing == 0) ++ring;
    }
    icon.jumpToCentre(taken);
    notePlaced(icon);
    keepRing(centre, growth, icon, ring);
    // Only the displayed place starts at the origin: the target, which the
    // next placements test, stays.
    if (glideFromOrigin) icon.setCurrentCentre(centre, true);
}

void IconPlacement::placeAround(Icon& icon, const tz2::Vector2Float& point, bool pointFirst)
{
    icon.jumpToCentre(point);
    const float size = icon.getSize();
    // An icon of no size (an empty note) has no rings to go round on.
    if ((pointFirst && !meetsOtherIcon(icon)) || !(size > 0.0f)) {
        notePlaced(icon);
        return;
    }
    // Ring k reaches from 1.5 + 1.5 k to 2 + 1.5 k sizes from the point.
    const float growth = 1.5f * size;
    int ring = firstRing(point, growth, icon);
    for (int tries = 1;; ++tries) {
        const float x = tz2::lcgRandomSigned();
        tz2::Vector2Float direction(x, tz2::lcgRandomSigned());
        direction.normalize();
        const float nearest = growth * float(ring + 1);
        icon.jumpToCentre(point + direction * tz2::randomFloat(nearest, nearest + 0.5f * size));
        if (!meetsOtherIcon(icon) || tries >= kMaximumPlacementTries) break;
        if (tries % kTriesPerRing == 0) ++ring;
    }
    notePlaced(icon);
    keepRing(point, growth, icon, ring);
}

bool IconPlacement::moveOffOthers(Icon& icon)
{
    if (!meetsOtherIcon(icon)) return false;
    // The glide keeps its start: only the target moves.
    const tz2::Vector2Float current = icon.getCurrentPosition();
    placeAround(icon, icon.getCentre(), false);
    icon.setCurrentPosition(current);
    return true;
}

void IconPlacement::placeAllNearOrigin(const std::vector<Icon*>& icons, bool glideFromOrigin)
{
    const Batch batch(*this);
    for (Icon* icon : icons)
        if (icon) placeNearOrigin(*icon, glideFromOrigin);
}

void IconPlacement::moveAllOffOthers(const std::vector<Icon*>& icons)
{
    const Batch batch(*this);
    for (Icon* icon : icons)
        if (icon) moveOffOthers(*icon);
}

bool IconPlacement::moveToNearestFree(Icon& icon, const tz2::Vector2Float& from)
{
    const tz2::Vector2Float start = icon.getCentre();
    const float size = icon.getSize();
    if (!(size > 0.0f)) return false;
    tz2::Vector2Float away = start - from;
    const float firstAngle = away.length() > 0.0f ? std::atan2(away.y, away.x) : 0.0f;
    const float step = kNearestStep * size;
    for (int circle = 1; float(circle) * kNearestStep <= kNearestReach; ++circle) {
        const float radius = step * float(circle);
        const int candidates = std::max(8, int(std::ceil(2.0f * kPi * float(circle))));
        const float turn = 2.0f * kPi / float(candidates);
        // Away from `from` first, then both ways round in turn.
        for (int i = 0; i < candidates; ++i) {
            const int side = (i + 1) / 2;
            const float angle = firstAngle + turn * float(i % 2 == 1 ? side : -side);
            // The target alone: the displayed place and the scene bounds
            // follow once the place is found.
            icon.setCentre(start + tz2::Vector2Float(std::cos(angle), std::sin(angle)) * radius);
            if (!meetsOtherIcon(icon)) return true;
        }
    }
    icon.setCentre(start);
    return false;
}

bool IconPlacement::moveOthersOffGroup(const Group& group)
{
    std::vector<Icon*> own;
    group.collectIcons(own);
    if (own.empty()) return false;
    const IconSpace space = own.front()->getSpace();
    // What the group covers: its icons' footprints, and for a rectangle the
    // box around all of them.
    std::vector<tz2::RectFloat> covered;
    tz2::RectFloat frame = own.front()->getSettledScreenRect();
    for (const Icon* icon : own) {
        tz2::RectFloat rects[2];
        const int count = footprintRects(*icon, rects);
        for (int i = 0; i < count; ++i) {
            covered.push_back(rects[i]);
            frame = tz2::RectFloat(std::min(frame.left, rects[i].left), std::min(frame.top, rects[i].top),
                                   std::max(frame.right, rects[i].right), std::max(frame.bottom, rects[i].bottom));
        }
    }
    const bool isRectangle = group.getShape() == GroupShape::Rectangle;
    if (isRectangle) covered.assign(1, frame);

    std::vector<Icon*> standing;
    for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) {
        // Grouped icons keep the places of their own group.
        if (icon->getGroup() || icon->getSpace() != space) continue;
        tz2::RectFloat rects[2];
        const int count = footprintRects(*icon, rects);
        for (const tz2::RectFloat& rect : covered)
            if (rectsMeet(rects, count, &rect, 1)) {
                standing.push_back(icon.get());
                break;
            }
    }
    if (standing.empty()) return false;

    const Batch batch(*this);
    // The frame itself is taken while they look for places: none of them
    // may land inside it, between the members.
    ScreenRectIndex* index = batchIndex(*standing.front());
    if (isRectangle) index->add(frame, int(space), &group);
    // Away from the middle of the group's icons (the group's own space).
    tz2::Vector2Float middle(0.0f, 0.0f);
    for (const Icon* icon : own) middle += icon->getCentre();
    middle /= float(own.size());
    for (Icon* icon : standing) {
        const tz2::Vector2Float current = icon->getCurrentPosition();
        if (!moveToNearestFree(*icon, middle)) placeAround(*icon, icon->getCentre(), false);
        notePlaced(*icon);
        icon->setCurrentPosition(current);
    }
    index->remove(&group);
    return true;
}
