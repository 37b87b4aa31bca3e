// What one step of the line, grid and stroke arrangements hands the desktop:
// the running arrangement's fixed point and choices, so that the placement
// reads nothing back out of the input. The arrangement gestures
// (interaction/input/gestures/) make them; the desktop places the marked
// icons by them (`DesktopSelection::arrangeMarkedOnLine`, `arrangeMarkedInRect`,
// `arrangeAlongStroke`).
//
// Points are scene units of the active space. Icons, groups and the stroke
// are borrowed for the one call. Main thread only.
#pragma once

#include "fund/math/Vector2.h"

#include <vector>

class Group;
class Icon;

// The marked icons at equal steps from `anchor` to the pointer, the last
// marked first with `reverse`. A line group's re-arrangement names its end
// markers: the dragged one goes to the pointer, the other stays at `anchor`
// (both null otherwise).
struct LineArrangeStep {
    // The icon the arrangement is anchored to (its group's line markers take
    // no place).
    const Icon* anchorIcon = nullptr;
    tz2::Vector2Float anchor{0.0f, 0.0f};
    bool reverse = false;
    Icon* draggedMarker = nullptr;
    Icon* fixedMarker = nullptr;
};

// The marked icons as a grid in the rectangle from `anchor` to the corner at
// the pointer. A rectangle group's re-arrangement names the group (its
// corner markers frame the box) and the dragged corner's offset from the
// pointer, normalized.
struct GridArrangeStep {
    // The icon the arrangement is anchored to (a single one goes to the
    // middle of the box).
    Icon* anchorIcon = nullptr;
    tz2::Vector2Float anchor{0.0f, 0.0f};
    Group* group = nullptr;
    tz2::Vector2Float cornerOffset{0.0f, 0.0f};
};

// What a grid step laid out: the corner at the pointer and the cell it used
// (scene units).
struct GridArranged {
    tz2::Vector2Float corner{0.0f, 0.0f};
    float cellSize = 0.0f;
};

// The marked icons along `stroke`, the last marked first with `reverse`; a
// free-hand group's re-arrangement names the group whose path is redrawn.
struct StrokeArrangeStep {
    const std::vector<tz2::Vector2Float>* stroke = nullptr;
    bool reverse = false;
    Group* group = nullptr;
};
