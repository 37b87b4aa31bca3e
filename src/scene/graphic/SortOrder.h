// The ordering the blocks sort by: a before b when key(a) < key(b)
// (ascending) or key(a) > key(b) (descending).
//
// A key that is not a number would break the strict ordering the sort needs
// (a standard sort may then leave the array it sorts), so NaN counts as
// smaller than every number. The blocks sort stably: entries that compare
// equal keep the order they had, so that nothing drawn swaps places from
// one frame to the next.
#pragma once

#include <cmath>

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

} // namespace tz2
