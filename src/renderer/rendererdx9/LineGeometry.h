// The segments of the renderer's outline shapes, as plain data: circles,
// circles with spokes, ellipses and rectangle outlines in screen pixels.
//
// A point at angle t lies at (x + rx sin t, y + ry cos t), so angle 0 is
// straight below the centre. The outline starts with the zero-length segment
// from the point at angle 0 to itself, then joins the points at the angles
// step, 2 step, ... while the angle is at most 2 pi, and ends with the segment
// from the last point back to the start point. With spokes, every segment is
// followed by the spoke from the hub to the segment's end point.
//
// A step of 0 or less, or one that is not a number, gives no segments at all;
// so does a step too small to advance the angle.
#pragma once

#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"

#include <vector>

namespace tz2 {

struct LineSegment {
    Vector2Float from;
    Vector2Float to;
};

// Appends the ellipse's outline (a circle when rx equals ry); with a hub
// also the spokes from it.
void appendEllipseSegments(std::vector<LineSegment>& out, float x, float y, float rx, float ry, float step,
                           const Vector2Float* hub);

// Appends the four strokes of a rectangle outline that lies inside the
// rectangle for lines of `width` pixels: top, right, bottom, left.
void appendRectSegments(std::vector<LineSegment>& out, const RectFloat& rect, float width);

} // namespace tz2
