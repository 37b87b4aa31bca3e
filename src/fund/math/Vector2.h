// Two-component vectors: points, sizes and directions on the screen or in
// texture space.
//
// Plain values: no heap memory, no virtual operations, no class record. The
// default constructors leave the components unset; every user assigns them
// before reading. Equality is exact (no tolerance).
#pragma once

namespace tz2 {

class Vector2Float {
public:
    float x;
    float y;

    Vector2Float() = default; // components unset
    Vector2Float(float x, float y) : x(x), y(y) {}

    void set(float newX, float newY);

    Vector2Float& operator+=(const Vector2Float& other);
    Vector2Float& operator*=(float factor);
    Vector2Float& operator/=(float divisor); // a true division, not a multiply by the reciprocal
    Vector2Float operator*(float factor) const;
    Vector2Float operator+(const Vector2Float& other) const;
    Vector2Float operator-(const Vector2Float& other) const; // this minus other

    bool operator==(const Vector2Float& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Vector2Float& other) const { return !(*this == other); }

    float length() const;
    // Scales to length 1; a zero vector stays zero.
    void normalize();
};

float dot(const Vector2Float& a, const Vector2Float& b);

// out = onto * dot(v, onto) / |onto|^2: the part of v along the direction
// `onto`. When |onto|^2 is 0 or less, out is left as it was.
void project(Vector2Float& out, const Vector2Float& onto, const Vector2Float& v);

class Vector2Int {
public:
    int x;
    int y;

    Vector2Int() = default; // components unset
    Vector2Int(int x, int y) : x(x), y(y) {}

    bool operator==(const Vector2Int& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Vector2Int& other) const { return !(*this == other); }
};

inline void Vector2Float::set(float newX, float newY)
{
    x = newX;
    y = newY;
}

inline Vector2Float& Vector2Float::operator+=(const Vector2Float& other)
{
    x += other.x;
    y += other.y;
    return *this;
}

inline Vector2Float& Vector2Float::operator*=(float factor)
{
    x *= factor;
    y *= factor;
    return *this;
}

inline Vector2Float& Vector2Float::operator/=(float divisor)
{
    x /= divisor;
    y /= divisor;
    return *this;
}

inline Vector2Float Vector2Float::operator*(float factor) const { return Vector2Float(x * factor, y * factor); }

inline Vector2Float Vector2Float::operator+(const Vector2Float& other) const
{
    return Vector2Float(x + other.x, y + other.y);
}

inline Vector2Float Vector2Float::operator-(const Vector2Float& other) const
{
    return Vector2Float(x - other.x, y - other.y);
}

inline float dot(const Vector2Float& a, const Vector2Float& b) { return a.x * b.x + a.y * b.y; }

} // namespace tz2
