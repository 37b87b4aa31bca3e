// The stable order of entries by keys asked once.
#include "scene/graphic/SortOrder.h"

#include <algorithm>

namespace tz2 {

bool sortKeyedIndexes(std::vector<KeyedIndex>& entries)
{
    const auto byKey = [](const KeyedIndex& a, const KeyedIndex& b) { return a.key < b.key; };
    // Most frames find the order of the last one.
    if (std::is_sorted(entries.begin(), entries.end(), byKey)) return false;
    // The index decides between equal keys, which makes the order that of
    // a stable sort without its buffer.
    std::sort(entries.begin(), entries.end(), [](const KeyedIndex& a, const KeyedIndex& b) {
        return a.key != b.key ? a.key < b.key : a.index < b.index;
    });
    return true;
}

} // namespace tz2
