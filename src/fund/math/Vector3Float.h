// Three-float vector of the engine's 3D math.
//
// Left-handed coordinates with y up; angles in radians. Memory layout x, y, z
// (12 bytes), the same as Direct3D's vector, so arrays of it can be handed to
// the device as they are. A plain value; the default constructor leaves the
// components unset. Equality is exact.
//
// The rotate* members turn the vector itself: rotateX takes +y towards +z,
// rotateY takes +x towards +z, rotateZ takes +x towards +y. rotateY is
// therefore the opposite sense of Matrix4::rotateY applied to a row vector.
#pragma once

namespace tz2 {

class Vector3Float {
public:
    float x;
    float y;
    float z;

    Vector3Float() = default; // components unset
    Vector3Float(float x, float y, float z) : x(x), y(y), z(z) {}

    void set(float newX, float newY, float newZ);

    Vector3Float& operator+=(const Vector3Float& other);
    Vector3Float& operator-=(const Vector3Float& other);
    Vector3Float& operator*=(float factor);
    Vector3Float operator*(float factor) const;
    Vector3Float operator-(const Vector3Float& other) const; // this minus other

    bool operator==(const Vector3Float& other) const { return x == other.x && y == other.y && z == other.z; }
    bool operator!=(const Vector3Float& other) const { return !(*this == other); }

    float length() const;
    // Scales to length 1; a zero vector stays zero.
    void normalize();

    void rotateX(float angle);
    void rotateY(float angle);
    void rotateZ(float angle);
    // rotateX(aroundX), then rotateZ(aroundZ), then rotateY(aroundY). Mind the
    // argument order: the y angle comes first, the x angle last.
    void rotate(float aroundY, float aroundZ, float aroundX);
};

float dot(const Vector3Float& a, const Vector3Float& b);
// out = a x b. `out` may be one of the inputs.
void cross(Vector3Float& out, const Vector3Float& a, const Vector3Float& b);

inline void Vector3Float::set(float newX, float newY, float newZ)
{
    x = newX;
    y = newY;
    z = newZ;
}

inline Vector3Float& Vector3Float::operator+=(const Vector3Float& other)
{
    x += other.x;
    y += other.y;
    z += other.z;
    return *this;
}

inline Vector3Float& Vector3Float::operator-=(const Vector3Float& other)
{
    x -= other.x;
    y -= other.y;
    z -= other.z;
    return *this;
}

inline Vector3Float& Vector3Float::operator*=(float factor)
{
    x *= factor;
    y *= factor;
    z *= factor;
    return *this;
}

inline Vector3Float Vector3Float::operator*(float factor) const
{
    return Vector3Float(x * factor, y * factor, z * factor);
}

inline Vector3Float Vector3Float::operator-(const Vector3Float& other) const
{
    return Vector3Float(x - other.x, y - other.y, z - other.z);
}

inline float dot(const Vector3Float& a, const Vector3Float& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace tz2
