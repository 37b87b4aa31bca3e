// The ordering the blocks sort by: a before b when key(a) < key(b)
// (ascending) or key(a) > key(b) (descending).
//
// A key that is not a number would break the strict ordering the sort needs
// (a standard sort may then leave the array it sorts), so NaN counts as
// smaller than every number; entries with equal keys end up in no defined
// order.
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
