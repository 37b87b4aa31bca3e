// The grid that the rectangle arrangement lays icons out in: as many rows
// and columns as the box and the icons' number suggest, the icons at equal
// steps from corner to corner of the box. Space units; plain functions.
#pragma once

#include "fund/math/Vector2.h"

#include <vector>

struct GridShape {
    int rows = 1;
    int columns = 1;
    float stepX = 0.0f; // 0 for a single column
    float stepY = 0.0f; // 0 for a single row
};

// `width` and `height` of the box (both 0: the width becomes one cell).
// The most columns that fit are width / cell + 1, the most rows height /
// cell + 1; a box taller than wide takes about the square root of `count`
// columns and the rows they need, any other box about the square root of
// `count` rows and the columns they need.
GridShape gridShape(int count, float width, float height, float cell);

// The places of `count` icons row by row from `start`, the box's smaller
// corner, to `end`, its larger one.
std::vector<tz2::Vector2Float> gridPlaces(int count, const tz2::Vector2Float& start, const tz2::Vector2Float& end,
                                          float cell);
