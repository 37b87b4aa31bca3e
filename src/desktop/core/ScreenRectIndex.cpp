// Screen rectangles by grid cell for the overlap tests of icon placement.
#include "desktop/core/ScreenRectIndex.h"

#include <cmath>

namespace {

// A rectangle covering more cells than this is kept aside.
constexpr int64_t kMaximumCells = 4096;
// The tables' first length; they double when half full.
constexpr std::size_t kFirstSlots = 1024;

// The x cell fills the upper 32 bits and the y cell the lower, so x 1 and y -1 give 0x1ffffffff.
// The mask keeps a negative y from overwriting x with its sign bits. Keys stay distinct because
// cellRange refuses bounds beyond a million cells.
int64_t cellKey(int64_t x, int64_t y) { return (x << 32) ^ (y & 0xffffffff); }

// Spreads neighbouring keys over the table (a 64-bit finaliser).
std::size_t slotHash(std::uint64_t value)
{
    // The tables mask the hash to its low bits, where a raw cell key holds only y; without the
    // mixing, all cells of one row would start at the same slot.
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdull;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ull;
    value ^= value >> 33;
    return std::size_t(value);
}

} // namespace

// Both tables start at a power of two because the probes wrap with a mask. A NaN cell size fails
// the comparison and takes 0.05 as well.
ScreenRectIndex::ScreenRectIndex(float cellSize)
    : m_fCellSize(cellSize > 0.0f ? cellSize : 0.05f), m_Cells(kFirstSlots, CellSlot{0, kNone}),
      m_Owners(kFirstSlots, OwnerSlot{nullptr, kNone, false})
{}

bool ScreenRectIndex::cellRange(const tz2::RectFloat& rect, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) const
{
    const float bounds[] = {rect.left / m_fCellSize, rect.top / m_fCellSize, rect.right / m_fCellSize,
                            rect.bottom / m_fCellSize};
    // Checked before the casts, since converting NaN or a huge float to an integer is undefined.
    for (float bound : bounds)
        if (!std::isfinite(bound) || std::fabs(bound) > 1.0e6f) return false;
    x0 = int64_t(std::floor(bounds[0]));
    y0 = int64_t(std::floor(bounds[1]));
    x1 = int64_t(std::floor(bounds[2]));
    y1 = int64_t(std::floor(bounds[3]));
    // With cells of 0.05, a span from 0.12 to 0.26 covers columns 2 to 5, four cells. An inverted
    // rectangle fails here too.
    return x1 >= x0 && y1 >= y0 && (x1 - x0 + 1) * (y1 - y0 + 1) <= kMaximumCells;
}

// Linear probing ends only at the key or a free slot, so the table must never fill up; addToCell
// grows it in time. Slots are never freed, so no probe chain breaks.
std::size_t ScreenRectIndex::findCell(std::int64_t key) const
{
    const std::size_t mask = m_Cells.size() - 1;
    std::size_t slot = slotHash(std::uint64_t(key)) & mask;
    while (m_Cells[slot].head != kNone && m_Cells[slot].key != key) slot = (slot + 1) & mask;
    return slot;
}

std::size_t ScreenRectIndex::findOwner(const void* owner) const
{
    const std::size_t mask = m_Owners.size() - 1;
    std::size_t slot = slotHash(std::uint64_t(reinterpret_cast<std::uintptr_t>(owner))) & mask;
    while (m_Owners[slot].used && m_Owners[slot].owner != owner) slot = (slot + 1) & mask;
    return slot;
}

void ScreenRectIndex::growCells()
{
    std::vector<CellSlot> old(m_Cells.size() * 2, CellSlot{0, kNone});
    // Swapped before the refill, because findCell probes m_Cells. The links stay valid, as only
    // their heads move.
    old.swap(m_Cells);
    for (const CellSlot& cell : old)
        if (cell.head != kNone) m_Cells[findCell(cell.key)] = cell;
}

void ScreenRectIndex::growOwners()
{
    std::vector<OwnerSlot> old(m_Owners.size() * 2, OwnerSlot{nullptr, kNone, false});
    old.swap(m_Owners);
    for (const OwnerSlot& owner : old)
        if (owner.used) m_Owners[findOwner(owner.owner)] = owner;
}

void ScreenRectIndex::addToCell(std::int64_t key, std::uint32_t entry)
{
    std::size_t slot = findCell(key);
    if (m_Cells[slot].head == kNone) {
        // At 1024 slots the 513th cell doubles the table. The mask changes with the length, so the
        // slot must be looked up again.
        if (2 * (m_iUsedCells + 1) > m_Cells.size()) {
            growCells();
            slot = findCell(key);
        }
        ++m_iUsedCells;
        m_Cells[slot].key = key;
    }
    m_Links.push_back(Link{entry, m_Cells[slot].head});
    m_Cells[slot].head = std::uint32_t(m_Links.size() - 1);
}

void ScreenRectIndex::add(const tz2::RectFloat& rect, int space, const void* owner)
{
    const std::uint32_t index = std::uint32_t(m_Entries.size());
    std::size_t slot = findOwner(owner);
    if (!m_Owners[slot].used) {
        if (2 * (m_iUsedOwners + 1) > m_Owners.size()) {
            growOwners();
            slot = findOwner(owner);
        }
        ++m_iUsedOwners;
        m_Owners[slot] = OwnerSlot{owner, kNone, true};
    }
    // Entries kept aside join the owner's chain as well, so remove reaches them.
    m_Entries.push_back(Entry{rect, space, owner, false, m_Owners[slot].head});
    m_Owners[slot].head = index;
    int64_t x0, y0, x1, y1;
    if (!cellRange(rect, x0, y0, x1, y1)) {
        m_Aside.push_back(index);
        return;
    }
    for (int64_t y = y0; y <= y1; ++y)
        for (int64_t x = x0; x <= x1; ++x) addToCell(cellKey(x, y), index);
}

// Entries are only flagged and stay in their cells, where entryMeets skips them; indexes held by
// links and chains therefore stay valid.
void ScreenRectIndex::remove(const void* owner)
{
    OwnerSlot& slot = m_Owners[findOwner(owner)];
    if (!slot.used) return;
    for (std::uint32_t index = slot.head; index != kNone; index = m_Entries[index].previousOfOwner)
        m_Entries[index].removed = true;
    // The slot stays the owner's: a later add starts a new chain there.
    slot.head = kNone;
}

bool ScreenRectIndex::entryMeets(std::uint32_t index, const tz2::RectFloat& rect, int space, const void* excluded) const
{
    const Entry& entry = m_Entries[index];
    return !entry.removed && entry.owner != excluded && entry.space == space && !entry.rect.isDisjoint(rect);
}

bool ScreenRectIndex::meets(const tz2::RectFloat& rect, int space, const void* excluded) const
{
    // These entries are in no cell, so the grid walk below would miss them.
    for (std::uint32_t index : m_Aside)
        if (entryMeets(index, rect, space, excluded)) return true;
    int64_t x0, y0, x1, y1;
    if (!cellRange(rect, x0, y0, x1, y1)) {
        // A query that doesn't fit the grid is compared with every entry instead.
        for (std::uint32_t index = 0; index < m_Entries.size(); ++index)
            if (entryMeets(index, rect, space, excluded)) return true;
        return false;
    }
    // Touching edges meet: a rectangle ending exactly on a cell's edge is
    // in that cell too, as floor puts the edge there.
    for (int64_t y = y0; y <= y1; ++y)
        for (int64_t x = x0; x <= x1; ++x)
            for (std::uint32_t link = m_Cells[findCell(cellKey(x, y))].head; link != kNone; link = m_Links[link].next)
                if (entryMeets(m_Links[link].entry, rect, space, excluded)) return true;
    return false;
}
