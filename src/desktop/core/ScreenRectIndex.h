// Screen rectangles by grid cell, so that the overlap test of a new icon
// looks at its neighbours only: the start-up listing places thousands of
// icons around the origin, each tried against every icon placed before.
//
// Rectangles meet as `tz2::RectFloat::isDisjoint` says (touching edges
// meet); only rectangles of the same space (a number the caller chooses)
// are compared. A rectangle
// too big for the grid, or not a number, is kept aside and compared with
// every query. Main thread only; the owners are opaque keys, never
// dereferenced.
#pragma once

#include "fund/math/Rect.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class ScreenRectIndex {
public:
    // `cellSize` in screen units; not above 0 takes 0.05.
    explicit ScreenRectIndex(float cellSize);

    void add(const tz2::RectFloat& rect, int space, const void* owner);
    // The owner's rectangles meet nothing from here on (an icon placed
    // again gives up its old place).
    void remove(const void* owner);
    // Some rectangle of that space, other than the owner's, meets it.
    bool meets(const tz2::RectFloat& rect, int space, const void* excluded) const;

private:
    struct Entry {
        tz2::RectFloat rect;
        int space;
        const void* owner;
        bool removed;
    };
    // The cell range the rectangle covers; false when it is too big or not
    // a number.
    bool cellRange(const tz2::RectFloat& rect, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) const;
    bool entryMeets(size_t index, const tz2::RectFloat& rect, int space, const void* excluded) const;

    float m_fCellSize;
    std::vector<Entry> m_Entries;
    std::vector<size_t> m_Aside;
    std::unordered_map<int64_t, std::vector<size_t>> m_Cells;
    std::unordered_map<const void*, std::vector<size_t>> m_ByOwner;
};
