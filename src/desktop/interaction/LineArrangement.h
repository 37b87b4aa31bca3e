// The marked icons at equal steps on the line from the arrangement's fixed
// point to the pointer (the line arrangement, and the re-arrangement of a
// line group by one of its end markers).
//
// Points are in units of the active space. The icons are borrowed. Main
// thread only.
#pragma once

#include "fund/math/Vector2.h"

#include <vector>

class Group;
class Icon;

struct LinePlacement {
    tz2::Vector2Float start; // the fixed point
    tz2::Vector2Float end;   // the pointer
    // The group of the arrangement's anchor: its line markers take no step
    // place (null: none).
    const Group* anchorGroup = nullptr;
    // A line group being drawn: the dragged end marker goes to `end`, the
    // fixed one to `start`, and every icon jumps to its place instead of
    // gliding (both null otherwise).
    Icon* draggedMarker = nullptr;
    Icon* fixedMarker = nullptr;
};

// `order` is the marked icons in the order they go from `start`; the step
// is (end - start) / (n - 1) for n icons. Each icon's position becomes its
// point; a skipped marker met before the first placed icon moves the point
// on by a step. A single icon that is no skipped marker goes to the middle.
void placeOnLine(const std::vector<Icon*>& order, const LinePlacement& line);
