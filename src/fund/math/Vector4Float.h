// Four-float vector, used for effect parameters of the post-process effects.
//
// A plain value; the default constructor leaves the components unset.
// Equality is exact.
#pragma once

namespace tz2 {

class Vector4Float {
public:
    float x;
    float y;
    float z;
    float w;

    Vector4Float() = default; // components unset
    Vector4Float(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    bool operator==(const Vector4Float& other) const
    {
        return x == other.x && y == other.y && z == other.z && w == other.w;
    }
    bool operator!=(const Vector4Float& other) const { return !(*this == other); }
};

} // namespace tz2
