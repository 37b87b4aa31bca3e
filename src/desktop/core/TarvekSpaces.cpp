// Tarvek's grid arrangement of the marked icons: the cell from their average size, the grid to the pointer.
#include "desktop/core/Tarvek.h"

#include "desktop/core/GridArrangement.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"

#include <algorithm>

// The grid's cell: twice the marked icons' average size; answers their
// number (0: nothing marked, `cellSize` left as it was).
int Tarvek::averageMarkedSize(float& cellSize) const
{
    const std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    if (marked.empty()) return 0;
    float sum = 0.0f;
    for (const Icon* icon : marked) sum += icon->getSize();
    cellSize = 2.0f * sum / float(marked.size());
    return int(marked.size());
}

// The marked icons as a grid in the rectangle from the grid's fixed corner
// to the pointer (the mouse-move and wheel handlers); answers the corner at
// the pointer and the cell.
GridArranged Tarvek::arrangeMarkedInRect(const GridArrangeStep& step)
{
    GridArranged laid;
    const std::vector<Icon*>& marked = m_Items.m_MarkedIcons;
    if (marked.empty()) return laid;
    Icon* anchor = step.anchorIcon ? step.anchorIcon : marked.front();
    float sum = 0.0f;
    for (const Icon* icon : marked) sum += icon->getSize();
    const float averageSize = sum / float(marked.size());
    laid.cellSize = 2.2f * averageSize;

    // The corner at the pointer, in the active space.
    Group* group = step.group;
    tz2::Vector2Float pointer = getNormalizedPosition();
    int width = 0, height = 0;
    const InputView input = m_Input.mouse().view();
    if (input.pointerHeld && getRendererSize(width, height) && width > 0 && height > 0)
        pointer =
            tz2::Vector2Float(float(input.heldPointer.x) / float(width), float(input.heldPointer.y) / float(height));
    if (group) pointer += step.cornerOffset;
    const CameraView& view = activeView(m_Camera.views(), m_Camera.spaces().m_bScreenSpaceMode);
    const tz2::Vector2Float corner(view.offsetX + pointer.x / view.zoomX, view.offsetY + pointer.y / view.zoomY);
    laid.corner = corner;

    const tz2::Vector2Float start(std::min(step.anchor.x, corner.x), std::min(step.anchor.y, corner.y));
    const tz2::Vector2Float end(std::max(step.anchor.x, corner.x), std::max(step.anchor.y, corner.y));
    if (group) {
        group->setRect(tz2::RectFloat(start.x, start.y, end.x, end.y));
        // The corner markers frame the box with a margin.
        const float margin = 1.3f * averageSize;
        const auto place = [](Icon* marker, float x, float y) {
            if (marker) marker->setCentre(tz2::Vector2Float(x, y));
        };
        place(group->getCornerTopLeft(), start.x - margin, start.y - margin);
        place(group->getCornerTopRight(), end.x + margin, start.y - margin);
        place(group->getCornerBottomLeft(), start.x - margin, end.y + margin);
        place(group->getCornerBottomRight(), end.x + margin, end.y + margin);
    }

    const int count = int(marked.size()) - (group ? 4 : 0);
    if (count < 1) return laid;
    if (count == 1 && !group) {
        anchor->setCentre((start + end) * 0.5f);
        return laid;
    }
    const std::vector<tz2::Vector2Float> places = gridPlaces(count, start, end, laid.cellSize);
    const std::vector<Icon*>& icons = group ? group->getMembers() : marked;
    const size_t placed = std::min(places.size(), icons.size());
    const bool ascending = m_SortOptions.ascending;
    for (size_t i = 0; i < placed; ++i) icons[ascending ? i : icons.size() - 1 - i]->setCentre(places[i]);
    return laid;
}
