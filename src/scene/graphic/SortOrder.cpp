// The stable order of entries by keys asked once.
#include "scene/graphic/SortOrder.h"

#include <algorithm>
#include <cstddef>

namespace tz2 {

bool sortKeyedIndexes(std::vector<KeyedIndex>& entries)
{
    // Most frames find the order of the last one.
    if (std::is_sorted(entries.begin(), entries.end(),
                       [](const KeyedIndex& a, const KeyedIndex& b) { return a.key < b.key; }))
        return false;
    // A radix sort, the key's lowest byte first: each pass keeps the order
    // of equal bytes, so equal keys keep the order of their indexes. A byte
    // every key shares needs no pass.
    constexpr int kBytes = 8;
    std::size_t counts[kBytes][256] = {};
    for (const KeyedIndex& entry : entries)
        for (int byte = 0; byte < kBytes; ++byte) ++counts[byte][(entry.key >> (8 * byte)) & 0xFFu];
    std::vector<KeyedIndex> scratch(entries.size());
    for (int byte = 0; byte < kBytes; ++byte) {
        std::size_t* places = counts[byte];
        const unsigned shift = 8u * static_cast<unsigned>(byte);
        if (places[(entries.front().key >> shift) & 0xFFu] == entries.size()) continue;
        std::size_t start = 0;
        for (int value = 0; value < 256; ++value) {
            const std::size_t count = places[value];
            places[value] = start;
            start += count;
        }
        for (const KeyedIndex& entry : entries) scratch[places[(entry.key >> shift) & 0xFFu]++] = entry;
        entries.swap(scratch);
    }
    return true;
}

} // namespace tz2
