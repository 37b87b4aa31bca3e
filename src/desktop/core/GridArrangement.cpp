// The rows, columns and places of the rectangle arrangement.
#include "desktop/core/GridArrangement.h"

#include <algorithm>
#include <cmath>

namespace {

// The integer part of `limit`, at least 1 and at most `count` (so that a
// cell size of 0 leaves every shape open).
int fitting(double limit, int count)
{
    // The negated test also sends NaN and limits of `count` or more this way, so they never reach
    // the cast to int.
    if (!(limit < double(count))) return count;
    return std::max(1, int(limit));
}

// Rounds up: 10 icons by 3 rows need 4 columns.
int divideUp(int count, int by) { return (count + by - 1) / by; }

} // namespace

GridShape gridShape(int count, float width, float height, float cell)
{
    GridShape shape;
    // No icons keep the default single cell, and gridPlaces then returns an empty list.
    if (count < 1) return shape;
    if (width == 0.0f && height == 0.0f) width = cell;
    const double mostColumns = cell > 0.0f ? double(width) / cell + 1.0 : double(count);
    const double mostRows = cell > 0.0f ? double(height) / cell + 1.0 : double(count);
    const int root = std::max(1, int(std::sqrt(double(count))));
    if (width < height) {
        shape.columns = std::min(root, fitting(mostColumns, count));
        shape.rows = shape.columns == 1 ? count : divideUp(count, shape.columns);
    } else {
        // Example: 10 icons in a box of 200 by 100 with cell 50 have room for 3 rows, and the root
        // is 3 too, so 3 rows and 4 columns result.
        shape.rows = std::min(root, fitting(mostRows, count));
        shape.columns = shape.rows == 1 ? count : divideUp(count, shape.rows);
    }
    // Four columns have three gaps, so the last column lies on the far edge. A single column would
    // divide by zero.
    shape.stepX = shape.columns > 1 ? width / float(shape.columns - 1) : 0.0f;
    shape.stepY = shape.rows > 1 ? height / float(shape.rows - 1) : 0.0f;
    return shape;
}

std::vector<tz2::Vector2Float> gridPlaces(int count, const tz2::Vector2Float& start, const tz2::Vector2Float& end,
                                          float cell)
{
    const GridShape shape = gridShape(count, end.x - start.x, end.y - start.y, cell);
    std::vector<tz2::Vector2Float> places;
    // The count ends both loops, so the last row may stay short.
    for (int row = 0; row < shape.rows && int(places.size()) < count; ++row)
        for (int column = 0; column < shape.columns && int(places.size()) < count; ++column)
            places.emplace_back(start.x + float(column) * shape.stepX, start.y + float(row) * shape.stepY);
    return places;
}
