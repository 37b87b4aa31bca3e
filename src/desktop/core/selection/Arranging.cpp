// The marking's arrangements: the marked icons on a line, along a stroke, in a grid, sorted, and a group sorted again.
#include "desktop/core/selection/DesktopSelection.h"

#include "desktop/base/CameraViews.h"
#include "desktop/base/SpaceState.h"
#include "desktop/base/ViewState.h"
#include "desktop/core/GridArrangement.h"
#include "desktop/core/camera/DesktopCamera.h"
#include "desktop/interaction/LineArrangement.h"
#include "desktop/interaction/StrokeArrangement.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/IconOrder.h"
#include "desktop/items/SortOptions.h"

#include <algorithm>

namespace {

tz2::Vector2Float toSpace(const CameraView& view, const tz2::Vector2Float& normalized)
{
    return tz2::Vector2Float(view.offsetX + normalized.x / view.zoomX, view.offsetY + normalized.y / view.zoomY);
}

const CameraView& activeViewOf(const DesktopCamera& camera)
{
    return activeView(camera.views(), camera.spaces().m_bScreenSpaceMode);
}

} // namespace

tz2::Vector2Float DesktopSelection::arrangementPointer() const
{
    const InputView input = m_Calls.input();
    int width = 0, height = 0;
    if (input.pointerHeld && m_Calls.rendererSize(width, height) && width > 0 && height > 0)
        return tz2::Vector2Float(float(input.heldPointer.x) / float(width), float(input.heldPointer.y) / float(height));
    return m_Calls.pointer();
}

// Ends the running line, grid or stroke arrangement as it stands,
// unmarking all with `unmark`; false when none ran.
bool DesktopSelection::cancelGroupDrawing(bool unmark)
{
    if (!m_Calls.endGroupDrawing()) return false;
    if (unmark) unmarkAll();
    return true;
}

// With a sort key set: the marked icons' file data read again and, for
// two or more, the marked list sorted by the current keys (the same for
// the line, grid and stroke arrangements).
void DesktopSelection::sortMarkedIcons()
{
    const SortOptions& keys = m_Parts.sortOptions;
    if (!keys.name && !keys.type && !keys.date && !keys.size && !keys.depth) return;
    std::vector<Icon*>& marked = m_Parts.items.m_MarkedIcons;
    for (Icon* icon : marked) {
        icon->readFileDate();
        icon->readFileSize();
    }
    if (marked.size() < 2) return;
    const Icon* origin = m_Parts.items.m_pOriginIcon;
    std::sort(marked.begin(), marked.end(),
              [&keys, origin](const Icon* a, const Icon* b) { return compareIcons(a, b, keys, origin); });
}

void DesktopSelection::storeMarkedSizes()
{
    for (Icon* icon : m_Parts.items.m_MarkedIcons) icon->setStoredSize(icon->getSize());
}

// ---- Line and stroke ----------------------------------------------------------------

// The marked icons at equal steps from the line's fixed point to the
// pointer (interaction/LineArrangement.h); answers their number.
int DesktopSelection::arrangeMarkedOnLine(const LineArrangeStep& step)
{
    const std::vector<Icon*>& marked = m_Parts.items.m_MarkedIcons;
    if (marked.empty()) return 0;
    const Icon* anchor = step.anchorIcon ? step.anchorIcon : marked.front();
    LinePlacement line;
    line.start = step.anchor;
    line.end = toSpace(activeViewOf(m_Parts.camera), arrangementPointer());
    line.anchorGroup = anchor->getGroupConst();
    line.draggedMarker = step.draggedMarker;
    line.fixedMarker = step.fixedMarker;
    // The reversed order holds for every move of the arrangement (the
    // arrangement keeps it until it ends), so that the icons keep their
    // ends from one move to the next.
    std::vector<Icon*> order = marked;
    if (step.reverse) std::reverse(order.begin(), order.end());
    placeOnLine(order, line);
    return int(order.size());
}

// The marked icons along the stroke (interaction/StrokeArrangement.h),
// the last at the pointer.
void DesktopSelection::arrangeAlongStroke(const StrokeArrangeStep& step)
{
    const std::vector<Icon*>& marked = m_Parts.items.m_MarkedIcons;
    if (marked.empty() || !step.stroke || step.stroke->size() < 2) return;
    const tz2::Vector2Float pointer = arrangementPointer();
    std::vector<Icon*> order = marked;
    if (step.reverse) std::reverse(order.begin(), order.end());
    placeAlongStroke(*step.stroke, order, step.group, toSpace(activeViewOf(m_Parts.camera), pointer));
}

// ---- The grid -----------------------------------------------------------------------

// The grid's cell: twice the marked icons' average size; answers their
// number (0: nothing marked, `cellSize` left as it was).
int DesktopSelection::averageMarkedSize(float& cellSize) const
{
    const std::vector<Icon*>& marked = m_Parts.items.m_MarkedIcons;
    if (marked.empty()) return 0;
    float sum = 0.0f;
    for (const Icon* icon : marked) sum += icon->getSize();
    cellSize = 2.0f * sum / float(marked.size());
    return int(marked.size());
}

// The marked icons as a grid in the rectangle from the grid's fixed corner
// to the pointer (the mouse-move and wheel handlers); answers the corner at
// the pointer and the cell.
GridArranged DesktopSelection::arrangeMarkedInRect(const GridArrangeStep& step)
{
    GridArranged laid;
    const std::vector<Icon*>& marked = m_Parts.items.m_MarkedIcons;
    if (marked.empty()) return laid;
    Icon* anchor = step.anchorIcon ? step.anchorIcon : marked.front();
    float sum = 0.0f;
    for (const Icon* icon : marked) sum += icon->getSize();
    const float averageSize = sum / float(marked.size());
    laid.cellSize = 2.2f * averageSize;

    // The corner at the pointer, in the active space.
    Group* group = step.group;
    tz2::Vector2Float pointer = arrangementPointer();
    if (group) pointer += step.cornerOffset;
    const tz2::Vector2Float corner = toSpace(activeViewOf(m_Parts.camera), pointer);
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
    const bool ascending = m_Parts.sortOptions.ascending;
    for (size_t i = 0; i < placed; ++i) icons[ascending ? i : icons.size() - 1 - i]->setCentre(places[i]);
    return laid;
}

// ---- A group sorted again -------------------------------------------------------------

// The current keys go to the first marked icon's group, which is arranged
// again (a layout change); false without marked icons or when the first is
// in no group.
bool DesktopSelection::sortMarkedGroup()
{
    const std::vector<Icon*>& marked = m_Parts.items.m_MarkedIcons;
    if (marked.empty() || !marked.front()) return false;
    Group* group = marked.front()->getGroup();
    if (!group) return false;
    group->importSortOptions();
    group->arrange();
    m_Calls.markLayoutChanged();
    return true;
}
