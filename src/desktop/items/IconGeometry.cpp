// The plain arithmetic of icons: shell-icon crop, glide step, polygon test, picture types.
#include "desktop/items/IconGeometry.h"

#include <algorithm>

// For bounds 10, 8, 37, 39 in a 48 by 48 texture the grown box is 29 wide and 33 high. Its centre
// is column (48 - 38) + 14 = 24 and row 23, half is 16, and the crop becomes 6, 5, 42, 41.
tz2::RectInt squareCropOfShellIcon(const tz2::RectInt& visibleBounds, int textureWidth, int textureHeight)
{
    const int left = visibleBounds.left - 1, right = visibleBounds.right + 1;
    const int top = visibleBounds.top - 1, bottom = visibleBounds.bottom + 1;
    const int width = right - left, height = bottom - top;
    // The box's left edge in texture columns.
    const int centreX = (textureWidth - right) + width / 2;
    const int centreY = top + height / 2;
    const int half = std::max(width, height) / 2;
    tz2::RectInt crop(centreX - half - 2, centreY - half - 2, centreX + half + 2, centreY + half + 2);
    // Each side is clamped by itself, so a box close to the texture's edge gives a crop that is no
    // longer square.
    crop.left = std::max(crop.left, 0);
    crop.top = std::max(crop.top, 0);
    crop.right = std::min(crop.right, textureWidth - 1);
    crop.bottom = std::min(crop.bottom, textureHeight - 1);
    return crop;
}

float glideFactor(float ratePerSecond, double framesPerSecond)
{
    // The negated comparison also catches a rate that is not a number. A rate of 9 at 60 frames
    // gives 0.15; 19 at 20 frames gives 0.95, cut to 0.8.
    if (!(framesPerSecond > 0.0)) return 0.0f;
    const float factor = static_cast<float>(ratePerSecond / framesPerSecond);
    return std::min(std::max(factor, 0.0f), 0.8f);
}

void countRayCrossing(const tz2::Vector2Float& point, tz2::Vector2Float a, tz2::Vector2Float b, int& c1, int& c2)
{
    // Ordering the ends by y makes the sign of the side independent of the direction in which the
    // edge was drawn.
    if (b.y < a.y) std::swap(a, b);
    if (point.y < a.y || point.y > b.y) return;
    const tz2::Vector2Float edge = b - a;
    const tz2::Vector2Float normal(edge.y, -edge.x);
    const float side = dot(normal, point - b);
    if (side > 0.0f)
        ++c2;
    else if (side < 0.0f)
        ++c1;
}

bool isPointInPolygon(const std::vector<tz2::Vector2Float>& polygon, const tz2::Vector2Float& point)
{
    if (polygon.size() < 2) return false;
    int c1 = 0, c2 = 0;
    for (size_t i = 0; i + 1 < polygon.size(); ++i) countRayCrossing(point, polygon[i], polygon[i + 1], c1, c2);
    // With just two points this repeats the single edge, so both counters stay even and the answer
    // is false.
    countRayCrossing(point, polygon.front(), polygon.back(), c1, c2);
    return (c1 % 2) == 1 || (c2 % 2) == 1;
}

bool isImageExtension(const std::wstring& extension)
{
    static const wchar_t* const kImages[] = {L"bmp", L"jpg", L"jpeg", L"png", L"dds"};
    return std::any_of(std::begin(kImages), std::end(kImages), [&](const wchar_t* e) { return extension == e; });
}
