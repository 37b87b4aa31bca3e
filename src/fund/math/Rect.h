// Rectangles given by two corners: RectInt in pixels, RectFloat mostly in
// fractions of the renderer's size (0 to 1).
//
// The vertical axis points down, as on the screen: top is the smaller
// vertical coordinate. Plain values; the default constructors give
// (0, 0, 0, 0). Equality is exact.
#pragma once

#include "fund/math/Vector2.h"

namespace tz2 {

class RectFloat {
public:
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    RectFloat() = default;
    RectFloat(float left, float top, float right, float bottom) : left(left), top(top), right(right), bottom(bottom) {}

    // Edges count as inside.
    bool contains(const Vector2Float& point) const;
    // True when `other` lies wholly inside, shared edges included (a
    // rectangle contains itself).
    bool contains(const RectFloat& other) const;
    // True when `other` lies wholly to one side; rectangles that merely touch
    // are not disjoint.
    bool isDisjoint(const RectFloat& other) const;

    bool operator==(const RectFloat& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!=(const RectFloat& other) const { return !(*this == other); }
};

class RectInt {
public:
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    RectInt() = default;
    RectInt(int left, int top, int right, int bottom) : left(left), top(top), right(right), bottom(bottom) {}

    bool operator==(const RectInt& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!=(const RectInt& other) const { return !(*this == other); }
};

inline bool RectFloat::contains(const Vector2Float& point) const
{
    return left <= point.x && point.x <= right && top <= point.y && point.y <= bottom;
}

inline bool RectFloat::contains(const RectFloat& other) const
{
    return left <= other.left && right >= other.right && top <= other.top && bottom >= other.bottom;
}

inline bool RectFloat::isDisjoint(const RectFloat& other) const
{
    return other.left > right || other.right < left || other.top > bottom || other.bottom < top;
}

} // namespace tz2
