// The plain arithmetic of icons, apart from any icon: the square crop of a
// shell icon, the glide step of displayed values, the free-hand polygon
// test and the picture file types.
#pragma once

#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"

#include <string>
#include <vector>

// The square source rectangle (texture pixels, left, top, right, bottom) that
// frames a shell icon: its box of visible pixels grown by one pixel on every
// side, squared about its centre with two pixels to spare and clamped into
// the texture. `visibleBounds` is the texture's own record: rows top to
// bottom, columns counted from the right edge (column W - 1 - c is stored as
// c), so its left is the rightmost drawn column.
tz2::RectInt squareCropOfShellIcon(const tz2::RectInt& visibleBounds, int textureWidth, int textureHeight);

// The share of the remaining way a displayed value glides in one frame:
// `ratePerSecond` / frames per second, clamped to [0, 0.8]; 0 while the
// frame rate is unknown (0 or less).
float glideFactor(float ratePerSecond, double framesPerSecond);

// One edge of the polygon test: a ray from `point` crossing the edge from a
// to b counts into c2 when the point lies on the edge's positive side, into
// c1 on its negative side, and nowhere exactly on it. An edge counts when
// the point's y lies within the edge's y range, ends included.
void countRayCrossing(const tz2::Vector2Float& point, tz2::Vector2Float a, tz2::Vector2Float b, int& c1, int& c2);
// Inside when either counter over every edge (the closing edge from the
// first to the last point included) is odd; false below two points.
bool isPointInPolygon(const std::vector<tz2::Vector2Float>& polygon, const tz2::Vector2Float& point);

// "bmp", "jpg", "jpeg", "png" or "dds" (lower case, without the dot).
bool isImageExtension(const std::wstring& extension);
