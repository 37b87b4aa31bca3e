// Icon placement: a new or returning icon takes a place where it meets no
// other icon of its space (desktop, screen or back space), neither where
// that one stands nor where it glides to: where their pictures and labels
// will stand once settled (`Icon::getSettledFootprint`; touching counts). The icons tested are those of the icon list it is made
// on; the icon's size and space are the caller's. Main thread only.
#pragma once

#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"

#include <memory>
#include <vector>

class Group;
class Icon;
class ScreenRectIndex;
struct IconLists;

class IconPlacement {
public:
    explicit IconPlacement(const IconLists& items);
    ~IconPlacement();
    IconPlacement(const IconPlacement&) = delete;
    IconPlacement& operator=(const IconPlacement&) = delete;

    // While one lives, the placements test an index of the settled
    // rectangles made at the first of them, not a scan of the icon list per
    // try, and a search around a point goes on at the ring where the one
    // before it around the same point found room (a ring back), instead of
    // walking every ring already full from the innermost again: for
    // operations that place many icons at once, so that placing n icons
    // costs in proportion to n. Nested batches share the outermost one's
    // index and rings.
    class Batch {
    public:
        explicit Batch(IconPlacement& placement);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        IconPlacement& m_Placement;
    };

    // Around the origin icon, ring after ring of 4 sizes, at the origin's
    // size and space; into the origin's group when it has one. With the
    // glide only the displayed place starts at the origin. Nothing without
    // an origin icon.
    void placeNearOrigin(Icon& icon, bool glideFromOrigin);
    // On rings of 1.5 to 2 sizes around the point, growing by 1.5 sizes;
    // with `pointFirst` the point itself when that is free. An icon of no
    // size stays on the point.
    void placeAround(Icon& icon, const tz2::Vector2Float& point, bool pointFirst);
    // An icon whose target meets another icon goes around it; it glides on
    // from where it is shown. True when it moved.
    bool moveOffOthers(Icon& icon);
    // The same for each of the icons (null ones skipped), in order, as one
    // batch.
    void placeAllNearOrigin(const std::vector<Icon*>& icons, bool glideFromOrigin);
    void moveAllOffOthers(const std::vector<Icon*>& icons);
    // After a group was drawn: the icons of its space that belong to no
    // group and stand on one of the group's icons, or on a rectangle
    // group's frame (everything out to its corner markers), go to the
    // nearest place where they meet no icon and stand clear of that frame;
    // they glide there from where they are shown. True when any moved.
    bool moveOthersOffGroup(const Group& group);
    // The icon's settled footprint meets another icon's of its space.
    bool meetsOtherIcon(const Icon& icon);

private:
    // Where a batch's searches around one centre, on rings `growth` apart in
    // one space, go on: the ring the last of them found room on.
    struct KeptRing {
        tz2::Vector2Float centre;
        float growth = 0.0f;
        int space = -1;
        int ring = 0;
    };
    // The batch's index (null outside a batch), made at its first placement
    // from every icon that stands by then; the index told where a placed
    // icon went.
    ScreenRectIndex* batchIndex(const Icon& placing);
    // The icon's footprint into the batch's index.
    void addToIndex(const Icon& icon);
    void notePlaced(const Icon& icon);
    // The ring a search around the centre starts on (0, the innermost,
    // outside a batch), and the ring it found room on.
    int firstRing(const tz2::Vector2Float& centre, float growth, const Icon& icon) const;
    void keepRing(const tz2::Vector2Float& centre, float growth, const Icon& icon, int ring);
    // The rectangles of a footprint of the icon (`count` of them) against
    // the other icons of its space.
    bool rectsMeetOtherIcon(const Icon& icon, const tz2::RectFloat* rects, int count);
    // The free place nearest to the icon's target within `kNearestReach`
    // sizes, on circles a quarter size apart, the side facing away from
    // `from` first; false, the icon back on its place, when there is none.
    bool moveToNearestFree(Icon& icon, const tz2::Vector2Float& from);

    const IconLists& m_Items;
    int m_iBatches = 0;
    std::unique_ptr<ScreenRectIndex> m_pIndex;
    // The last search's (a batch places around one point at a time).
    KeptRing m_KeptRing;
};
