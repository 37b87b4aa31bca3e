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
//
// The cells and the owners are found through open-addressed tables of a
// few flat arrays, and each cell's rectangles and each owner's are chained
// through indexes: a query touches no node of a standard map, and the
// index is made and let go in a few allocations however many icons it
// holds.
#pragma once

#include "fund/math/Rect.h"

#include <cstdint>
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
    static constexpr std::uint32_t kNone = 0xffffffffu;

    struct Entry {
        tz2::RectFloat rect;
        int space;
        const void* owner;
        bool removed;
        // The owner's entry added before this one (kNone: the first).
        std::uint32_t previousOfOwner;
    };
    // An entry in a cell, and the one added to that cell before it.
    struct Link {
        std::uint32_t entry;
        std::uint32_t next;
    };
    // A slot of the cells' table: free while `head` is kNone.
    struct CellSlot {
        std::int64_t key;
        std::uint32_t head;
    };
    // A slot of the owners' table: free while `used` is false; `head` is
    // the owner's last entry still counted (kNone after a removal).
    struct OwnerSlot {
        const void* owner;
        std::uint32_t head;
        bool used;
    };

    // The cell range the rectangle covers; false when it is too big or not
    // a number.
    bool cellRange(const tz2::RectFloat& rect, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) const;
    bool entryMeets(std::uint32_t index, const tz2::RectFloat& rect, int space, const void* excluded) const;
    // The cell's slot: its own, or the free one where it would go.
    std::size_t findCell(std::int64_t key) const;
    std::size_t findOwner(const void* owner) const;
    void addToCell(std::int64_t key, std::uint32_t entry);
    void growCells();
    void growOwners();

    float m_fCellSize;
    std::vector<Entry> m_Entries;
    std::vector<std::uint32_t> m_Aside;
    std::vector<Link> m_Links;
    std::vector<CellSlot> m_Cells; // a power of two long
    std::size_t m_iUsedCells = 0;
    std::vector<OwnerSlot> m_Owners; // a power of two long
    std::size_t m_iUsedOwners = 0;
};
