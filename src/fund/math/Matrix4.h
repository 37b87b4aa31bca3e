// 4x4 float matrix of the engine's 3D math.
//
// Conventions: left-handed coordinates with y up, row vectors (a point p is
// transformed as p * M, and A * B applies A first), angles in radians.
// Row-major storage: element k (0..15) is row k / 4, column k % 4; the
// translation sits in elements 12, 13, 14 (the fourth row). This is exactly
// the memory layout of Direct3D's matrix type, so `m` (or `data()`) is handed
// to Direct3D and D3DX without conversion.
//
// A plain value: 64 bytes, no virtual operations, no class record. The
// default constructor gives the identity. Equality is exact.
#pragma once

#include "fund/math/Vector3Float.h"

namespace tz2 {

class Matrix4 {
public:
    float m[16];

    Matrix4(); // identity

    float& operator()(int row, int column) { return m[row * 4 + column]; }
    float operator()(int row, int column) const { return m[row * 4 + column]; }
    float* data() { return m; }
    const float* data() const { return m; }

    // this = this * other.
    Matrix4& operator*=(const Matrix4& other);

    bool operator==(const Matrix4& other) const;
    bool operator!=(const Matrix4& other) const { return !(*this == other); }

    void setIdentity();
    // Elements 12, 13, 14; every other element is kept.
    void setTranslation(float x, float y, float z);
    // Elements 0, 5, 10; every other element is kept.
    void setScale(float x, float y, float z);

    // Multiply the upper-left 3x3 block on the right by the rotation about
    // the axis (Direct3D's rotation matrices); the fourth row and column stay.
    void rotateX(float angle);
    void rotateY(float angle);
    void rotateZ(float angle);

    // Sets all 16 elements to the rotation about `axis` by `angle`. The axis
    // is used as given, not normalised.
    void setRotationAxis(const Vector3Float& axis, float angle);

    // The inverse by cofactors into `out`. When the determinant is exactly 0
    // it answers false and leaves `out` untouched. `out` may be this matrix.
    bool getInverse(Matrix4& out) const;

    // The left-handed view matrix looking from `eye` towards `at`; sets all
    // 16 elements.
    void setLookAt(const Vector3Float& eye, const Vector3Float& at, const Vector3Float& up);
};

// a * b: applies a first, then b.
Matrix4 operator*(const Matrix4& a, const Matrix4& b);

// out = (p.x, p.y, p.z, 1) * m, first three components, no division by w.
void transformPoint(Vector3Float& out, const Vector3Float& p, const Matrix4& m);
// out = v * (upper-left 3x3 of m); the translation is ignored.
void transformNormal(Vector3Float& out, const Vector3Float& v, const Matrix4& m);

static_assert(sizeof(Matrix4) == 16 * sizeof(float), "Matrix4 must keep Direct3D's layout");

} // namespace tz2
