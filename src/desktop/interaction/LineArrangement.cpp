// Placing the marked icons on the line from the fixed point to the pointer.
#include "desktop/interaction/LineArrangement.h"

#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"

void placeOnLine(const std::vector<Icon*>& order, const LinePlacement& line)
{
    if (order.empty()) return;
    const bool drawing = line.draggedMarker && line.fixedMarker;
    // The markers stand on the line's ends themselves: the fixed point is
    // the fixed marker's centre.
    if (drawing) {
        line.draggedMarker->jumpToCentre(line.end);
        line.fixedMarker->jumpToCentre(line.start);
    }
    const auto skipped = [&line](const Icon* icon) {
        return line.anchorGroup && (icon == line.anchorGroup->getLineStart() || icon == line.anchorGroup->getLineEnd());
    };
    const auto place = [drawing](Icon* icon, const tz2::Vector2Float& point) {
        if (drawing)
            icon->jumpToPosition(point);
        else
            icon->setPosition(point);
    };
    const size_t n = order.size();
    if (n == 1) {
        if (order.front() && !skipped(order.front())) place(order.front(), (line.start + line.end) * 0.5f);
        return;
    }
    const tz2::Vector2Float step = (line.end - line.start) * (1.0f / float(n - 1));
    tz2::Vector2Float point = line.start;
    bool placedAny = false;
    for (Icon* icon : order) {
        if (!icon) continue;
        if (skipped(icon)) {
            if (!placedAny) point += step;
            continue;
        }
        place(icon, point);
        placedAny = true;
        point += step;
    }
}
