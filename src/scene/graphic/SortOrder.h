// The ordering the blocks sort by: a before b when key(a) < key(b)
// (ascending) or key(a) > key(b) (descending).
//
// A key that is not a number would break the strict ordering the sort needs
// (a standard sort may then leave the array it sorts), so NaN counts as
// smaller than every number. The blocks sort stably: entries that compare
// equal keep the order they had, so that nothing drawn swaps places from
// one frame to the next.
//
// A sort of many entries asks each entry for its key once: `keyBits` turns
// a key into a number whose plain unsigned order is that ordering, and
// `sortKeyedIndexes` orders entries by such numbers as a stable sort does.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace tz2 {

inline bool isKeyBefore(float a, float b, bool descending)
{
    const bool aMissing = std::isnan(a);
    const bool bMissing = std::isnan(b);
    if (aMissing || bMissing) {
        if (aMissing == bMissing) return false;
        return descending ? bMissing : aMissing;
    }
    return descending ? a > b : a < b;
}

// The key as an unsigned number: keyBits(a) < keyBits(b) exactly when
// isKeyBefore(a, b), and keys that neither comes before (0 and -0, two
// NaNs) give the same number.
inline std::uint32_t keyBits(float key, bool descending)
{
    std::uint32_t bits = 0; // NaN: below every number
    if (!std::isnan(key)) {
        const float plain = key == 0.0f ? 0.0f : key; // -0 as 0
        std::memcpy(&bits, &plain, sizeof(bits));
        // Negative numbers' bits grow away from 0: they are turned round and
        // put below the positive ones.
        bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
    }
    return descending ? ~bits : bits;
}

// An entry of a sort by keys asked once: its key and its place before the
// sort.
struct KeyedIndex {
    std::uint64_t key;
    std::uint32_t index;
};

// Orders entries made in the order of their indexes (ascending) as a stable
// sort by key does: equal keys keep the order of their indexes. False,
// leaving them as they are, when they already stand in that order.
bool sortKeyedIndexes(std::vector<KeyedIndex>& entries);

// The values in the order of the sorted entries: place i takes the value
// that entry i names.
template <class T>
void reorderByKeyedIndexes(std::vector<T>& values, const std::vector<KeyedIndex>& entries)
{
    std::vector<T> sorted;
    sorted.reserve(values.size());
    for (const KeyedIndex& entry : entries) sorted.push_back(std::move(values[entry.index]));
    values.swap(sorted);
}

} // namespace tz2
