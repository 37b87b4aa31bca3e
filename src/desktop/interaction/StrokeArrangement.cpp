// Placing the marked icons along the free-hand stroke.
#include "desktop/interaction/StrokeArrangement.h"

#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"

// Measures a polyline and spreads icons along it at equal distances. placeAlongStroke derives the
// spacing from strokeLength, walks the segments and drops an icon at each full spacing, then sets
// the ends separately.
float strokeLength(const std::vector<tz2::Vector2Float>& stroke)
{
    float length = 0.0f;
    for (size_t i = 1; i < stroke.size(); ++i) length += (stroke[i] - stroke[i - 1]).length();
    return length;
}

bool placeAlongStroke(const std::vector<tz2::Vector2Float>& stroke, const std::vector<Icon*>& order,
                      const Group* strokeGroup, const tz2::Vector2Float& pointer)
{
    if (stroke.size() < 2 || order.empty()) return false;
    const float length = strokeLength(stroke);
    // Written as a negation so that a NaN length is refused too.
    if (!(length > 0.0f)) return false;
    const size_t n = order.size();
    // Three icons on a stroke of length 100 stand 50 apart, at 0, 50 and 100; a single icon gets
    // 50, the middle.
    const float spacing = n == 1 ? length / 2.0f : length / float(n - 1);
    const Icon* startMarker = strokeGroup ? strokeGroup->getLineStart() : nullptr;
    const Icon* endMarker = strokeGroup ? strokeGroup->getLineEnd() : nullptr;

    size_t next = 0; // the next icon of `order` to place
    const auto takeNext = [&]() -> Icon* {
        while (next < n) {
            Icon* icon = order[next++];
            if (icon && (!strokeGroup || (icon != startMarker && icon != endMarker))) return icon;
        }
        return nullptr;
    };
    if (!strokeGroup && n >= 2)
        if (Icon* first = takeNext()) first->setCentre(stroke.front());

    // Walk the stroke, one icon each time the distance walked reaches the
    // spacing.
    tz2::Vector2Float at = stroke.front();
    float walked = 0.0f;
    size_t point = 1;
    while (point < stroke.size() && next < n) {
        const tz2::Vector2Float to = stroke[point];
        const float left = (to - at).length();
        // A zero-length segment from a repeated point must not reach the division below.
        if (left > 0.0f && walked + left >= spacing) {
            Icon* icon = takeNext();
            if (!icon) break;
            // With spacing 25, 10 already walked and 60 left, the icon stands 15/60 of the way on.
            // The point index stays, so one long segment can take several icons.
            at = at + (to - at) * ((spacing - walked) / left);
            walked = 0.0f;
            icon->setCentre(at);
        } else {
            walked += left;
            at = to;
            ++point;
        }
    }

    if (strokeGroup) {
        if (Icon* start = strokeGroup->getLineStart()) start->setCentre(stroke.front());
        if (Icon* end = strokeGroup->getLineEnd()) end->setCentre(stroke.back());
    } else if (n >= 2 && order.back()) {
        // Overrides the walk's place for the last icon, which rounding may also have left
        // unplaced.
        order.back()->setCentre(pointer);
    }
    return true;
}
