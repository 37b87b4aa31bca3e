// Screen rectangles by grid cell for the overlap tests of icon placement.
#include "desktop/core/ScreenRectIndex.h"

#include <cmath>

namespace {

// A rectangle covering more cells than this is kept aside.
constexpr int64_t kMaximumCells = 4096;

int64_t cellKey(int64_t x, int64_t y) { return (x << 32) ^ (y & 0xffffffff); }

} // namespace

ScreenRectIndex::ScreenRectIndex(float cellSize) : m_fCellSize(cellSize > 0.0f ? cellSize : 0.05f) {}

bool ScreenRectIndex::cellRange(const tz2::RectFloat& rect, int64_t& x0, int64_t& y0, int64_t& x1, int64_t& y1) const
{
    const float bounds[] = {rect.left / m_fCellSize, rect.top / m_fCellSize, rect.right / m_fCellSize,
                            rect.bottom / m_fCellSize};
    for (float bound : bounds)
        if (!std::isfinite(bound) || std::fabs(bound) > 1.0e6f) return false;
    x0 = int64_t(std::floor(bounds[0]));
    y0 = int64_t(std::floor(bounds[1]));
    x1 = int64_t(std::floor(bounds[2]));
    y1 = int64_t(std::floor(bounds[3]));
    return x1 >= x0 && y1 >= y0 && (x1 - x0 + 1) * (y1 - y0 + 1) <= kMaximumCells;
}

void ScreenRectIndex::add(const tz2::RectFloat& rect, int space, const void* owner)
{
    const size_t index = m_Entries.size();
    m_Entries.push_back(Entry{rect, space, owner, false});
    m_ByOwner[owner].push_back(index);
    int64_t x0, y0, x1, y1;
    if (!cellRange(rect, x0, y0, x1, y1)) {
        m_Aside.push_back(index);
        return;
    }
    for (int64_t y = y0; y <= y1; ++y)
        for (int64_t x = x0; x <= x1; ++x) m_Cells[cellKey(x, y)].push_back(index);
}

void ScreenRectIndex::remove(const void* owner)
{
    const auto found = m_ByOwner.find(owner);
    if (found == m_ByOwner.end()) return;
    for (size_t index : found->second) m_Entries[index].removed = true;
    m_ByOwner.erase(found);
}

bool ScreenRectIndex::entryMeets(size_t index, const tz2::RectFloat& rect, int space, const void* excluded) const
{
    const Entry& entry = m_Entries[index];
    return !entry.removed && entry.owner != excluded && entry.space == space && !entry.rect.isDisjoint(rect);
}

bool ScreenRectIndex::meets(const tz2::RectFloat& rect, int space, const void* excluded) const
{
    for (size_t index : m_Aside)
        if (entryMeets(index, rect, space, excluded)) return true;
    int64_t x0, y0, x1, y1;
    if (!cellRange(rect, x0, y0, x1, y1)) {
        for (size_t index = 0; index < m_Entries.size(); ++index)
            if (entryMeets(index, rect, space, excluded)) return true;
        return false;
    }
    // Touching edges meet: a rectangle ending exactly on a cell's edge is
    // in that cell too, as floor puts the edge there.
    for (int64_t y = y0; y <= y1; ++y)
        for (int64_t x = x0; x <= x1; ++x) {
            const auto cell = m_Cells.find(cellKey(x, y));
            if (cell == m_Cells.end()) continue;
            for (size_t index : cell->second)
                if (entryMeets(index, rect, space, excluded)) return true;
        }
    return false;
}
