// The marked icons at equal distances along the free-hand stroke the user
// is drawing (the stroke arrangement, and the redrawn path of a free-hand
// group).
//
// Points are in units of the active space. The icons are borrowed and
// glide to their places (`Icon::setCentre`). Main thread only.
#pragma once

#include "fund/math/Vector2.h"

#include <vector>

class Group;
class Icon;

// `order` is the marked icons in the order they go along the stroke.
// Without `strokeGroup` the first icon goes to the first stroke point and,
// with two or more, the last one to `pointer`, the others at equal steps
// between (a single icon to the middle of the stroke); with it, the group's
// start and end markers go to the two ends and the other icons between.
// False, nothing moved, with fewer than two points, no icon or a stroke of
// length 0.
bool placeAlongStroke(const std::vector<tz2::Vector2Float>& stroke, const std::vector<Icon*>& order,
                      const Group* strokeGroup, const tz2::Vector2Float& pointer);

// The length of the polyline.
float strokeLength(const std::vector<tz2::Vector2Float>& stroke);
