// Comparisons of the layout files' records (exact, as read back).
#include "desktop/items/LayoutSnapshot.h"

namespace {

// Compared member by member: a field added to SortOptions has to be added here too, or two groups
// that differ only in it count as equal.
bool sameSortOptions(const SortOptions& a, const SortOptions& b)
{
    return a.date == b.date && a.name == b.name && a.type == b.type && a.size == b.size && a.depth == b.depth &&
           a.ascending == b.ascending;
}

} // namespace

// Every field counts whatever the shape, unlike in IconRecord: two rectangles with different path
// points are unequal. The path has to match in length and in the order of its points.
bool GroupRecord::operator==(const GroupRecord& other) const
{
    return id == other.id && shape == other.shape && inScreenSpace == other.inScreenSpace &&
           inBackSpace == other.inBackSpace && rect == other.rect && sameSortOptions(sortOptions, other.sortOptions) &&
           lineStartId == other.lineStartId && lineEndId == other.lineEndId &&
           cornerTopLeftId == other.cornerTopLeftId && cornerTopRightId == other.cornerTopRightId &&
           cornerBottomLeftId == other.cornerBottomLeftId && cornerBottomRightId == other.cornerBottomRightId &&
           path == other.path;
}

bool IconRecord::operator==(const IconRecord& other) const
{
    // The fields a record of this kind does not store play no part.
    const bool jump = kind == static_cast<int>(IconKind::Jumper);
    const bool named = jump || kind == static_cast<int>(IconKind::Text);
    // kind is compared first, so jump and named, worked out from this record alone, hold for both
    // sides; customColors guards colors in the same way. Two text icons that differ only in
    // storedZoomX are equal, two that differ in displayName are not.
    return kind == other.kind && id == other.id && groupId == other.groupId && customColors == other.customColors &&
           (!customColors || colors == other.colors) && path == other.path && inScreenSpace == other.inScreenSpace &&
           inBackSpace == other.inBackSpace && position == other.position && size == other.size &&
           scaleX == other.scaleX && scaleY == other.scaleY && fadeInWidth == other.fadeInWidth &&
           (!named || displayName == other.displayName) &&
           (!jump || (storedViewScreenSpace == other.storedViewScreenSpace && storedOffset == other.storedOffset &&
                      storedZoomX == other.storedZoomX && storedZoomY == other.storedZoomY)) &&
           keys == other.keys;
}
