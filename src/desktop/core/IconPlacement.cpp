// Icon placement: the ring searches around the origin and around a point, and the batch's index of settled rectangles.
#include "desktop/core/IconPlacement.h"

#include "desktop/core/ScreenRectIndex.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "fund/time/Random.h"

#include <algorithm>

namespace {

constexpr int kMaximumPlacementTries = 11 * 100;
constexpr int kTriesPerRing = 11;
// A batch's next search starts this many rings inside the ring the search
// before it found room on: the holes the last rings left are still tried,
// as a search from the innermost ring would try them, while the rings
// inside them, which such a search found full, are not walked again.
constexpr int kRingsBack = 2;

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
            if (icon.get() != &placing) m_pIndex->add(icon->getSettledScreenRect(), int(icon->getSpace()), icon.get());
    }
    return m_pIndex.get();
}

bool IconPlacement::meetsOtherIcon(const Icon& icon)
{
    const tz2::RectFloat rect = icon.getSettledScreenRect();
    const IconSpace space = icon.getSpace();
    if (ScreenRectIndex* index = batchIndex(icon)) return index->meets(rect, int(space), &icon);
    for (const tz2::PtrOf<Icon>& other : m_Items.m_Icons) {
        if (other.get() == &icon || other->getSpace() != space) continue;
        if (!other->getSettledScreenRect().isDisjoint(rect)) return true;
    }
    return false;
}

void IconPlacement::notePlaced(const Icon& icon)
{
    if (!m_pIndex) return;
    m_pIndex->remove(&icon);
    m_pIndex->add(icon.getSettledScreenRect(), int(icon.getSpace()), &icon);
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
    for (int tries = 1;; ++tries) {
        tz2::Vector2Float direction(tz2::randomFloat(-1.0f, 1.0f), tz2::randomFloat(-1.0f, 1.0f));
        direction.normalize();
        icon.jumpToCentre(centre + direction * (growth * float(ring + 1)));
        if (!meetsOtherIcon(icon) || tries >= kMaximumPlacementTries) break;
        if (tries % kTriesPerRing == 0) ++ring;
    }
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
