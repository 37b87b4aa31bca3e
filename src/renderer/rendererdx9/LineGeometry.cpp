#include "renderer/rendererdx9/LineGeometry.h"

#include "fund/math/MathConstants.h"

#include <cmath>

namespace tz2 {

void appendEllipseSegments(std::vector<LineSegment>& out, float x, float y, float rx, float ry, float step,
                           const Vector2Float* hub)
{
    // Rejects 0, negative steps and NaN, and steps so small that the angle
    // would stop growing before it reached 2 pi (the loop would never end).
    if (!(step > 0.0f) || TWO_PI + step == TWO_PI) return;
    const Vector2Float start(x + rx * std::sin(0.0f), y + ry * std::cos(0.0f));
    Vector2Float previous = start;
    for (float t = 0.0f; t <= TWO_PI; t += step) {
        const Vector2Float point(x + rx * std::sin(t), y + ry * std::cos(t));
        out.push_back({previous, point});
        if (hub) out.push_back({*hub, point});
        previous = point;
    }
    out.push_back({previous, start});
    if (hub) out.push_back({*hub, start});
}

void appendRectSegments(std::vector<LineSegment>& out, const RectFloat& rect, float width)
{
    const float w = width * 0.5f;
    out.push_back({{rect.left, rect.top + w}, {rect.right, rect.top + w}});
    out.push_back({{rect.right - w, rect.top}, {rect.right - w, rect.bottom}});
    out.push_back({{rect.left, rect.bottom - w}, {rect.right, rect.bottom - w}});
    out.push_back({{rect.left + w, rect.top}, {rect.left + w, rect.bottom}});
}

} // namespace tz2
