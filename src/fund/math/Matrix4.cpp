/*
 * Builds, combines and inverts 4x4 matrices and applies them to points and directions. Elements
 * are stored row by row and vectors are treated as rows multiplied from the left, so the
 * translation sits in m[12] to m[14] and in a product the left matrix acts first. Some methods
 * replace the whole matrix, some overwrite a few elements, and the rotateX, rotateY and rotateZ
 * methods add to what is there, so the order of calls decides the result.
 */
#include "fund/math/Matrix4.h"

#include <cmath>
#include <cstring>

namespace tz2 {

namespace {

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

} // namespace

Matrix4::Matrix4() { setIdentity(); }

void Matrix4::setIdentity() { std::memcpy(m, kIdentity, sizeof(m)); }

Matrix4& Matrix4::operator*=(const Matrix4& other)
{
    // The product is collected apart because each element needs the old values of its whole row;
    // this also lets a matrix be multiplied by itself. A translation by (1, 0, 0) times a scale of
    // 2 gives m[12] = 1 * 2 = 2: the move is made first and then scaled.
    float result[16];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[row * 4 + k] * other.m[k * 4 + column];
            result[row * 4 + column] = sum;
        }
    }
    std::memcpy(m, result, sizeof(m));
    return *this;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b)
{
    Matrix4 result(a);
    result *= b;
    return result;
}

bool Matrix4::operator==(const Matrix4& other) const
{
    for (int k = 0; k < 16; ++k) {
        // Exact comparison without tolerance: matrices that differ only by rounding are unequal,
        // and a NaN element makes a matrix unequal even to itself.
        if (m[k] != other.m[k]) return false;
    }
    return true;
}

void Matrix4::setTranslation(float x, float y, float z)
{
    // Overwrites the old translation instead of adding to it; rotation and scale stay.
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

void Matrix4::setScale(float x, float y, float z)
{
    // Replaces the diagonal rather than multiplying the rows, so it gives a pure scale only on a
    // matrix whose upper 3x3 part has zeros off the diagonal. After a rotation it would overwrite
    // the cosine terms.
    m[0] = x;
    m[5] = y;
    m[10] = z;
}

void Matrix4::rotateX(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Multiplies the upper three rows by the rotation from the right, so it acts after what the
    // matrix already does to directions. The fourth row is left out, which keeps the translation
    // in place. From the identity, a quarter turn takes (0, 1, 0) to about (0, 0, 1).
    for (int row = 0; row < 3; ++row) {
        float* r = m + row * 4;
        const float m1 = r[1];
        const float m2 = r[2];
        r[1] = c * m1 - s * m2;
        r[2] = s * m1 + c * m2;
    }
}

void Matrix4::rotateY(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (int row = 0; row < 3; ++row) {
        float* r = m + row * 4;
        const float m0 = r[0];
        const float m2 = r[2];
        // Both old values were copied first, since each new one needs the two of them. A quarter
        // turn takes +z to +x.
        r[0] = c * m0 + s * m2;
        r[2] = c * m2 - s * m0;
    }
}

void Matrix4::rotateZ(float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    for (int row = 0; row < 3; ++row) {
        float* r = m + row * 4;
        const float m0 = r[0];
        const float m1 = r[1];
        // A quarter turn takes +x to +y.
        r[0] = c * m0 - s * m1;
        r[1] = s * m0 + c * m1;
    }
}

// Replaces the whole matrix, translation included, with a turn about the axis through the origin.
// The axis is used as given and must have unit length, or the result also distorts. With axis (0,
// 0, 1) and a quarter turn the first row is about (0, -1, 0), so +x goes to -y, the opposite sense
// to rotateZ.
void Matrix4::setRotationAxis(const Vector3Float& axis, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    const float x = axis.x;
    const float y = axis.y;
    const float z = axis.z;
    const float rows[16] = {
        c + t * x * x,
        t * x * y - s * z,
        t * x * z + s * y,
        0.0f,
        t * x * y + s * z,
        c + t * y * y,
        t * y * z - s * x,
        0.0f,
        t * x * z - s * y,
        t * y * z + s * x,
        c + t * z * z,
        0.0f,
        0.0f,
        0.0f,
        0.0f,
        1.0f,
    };
    std::memcpy(m, rows, sizeof(m));
}

bool Matrix4::getInverse(Matrix4& out) const
{
    // Cofactors of the first row's elements first: they give the
    // determinant, and nothing is written before it is known to be non-zero.
    const float* a = m;
    float inv[16];

    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];

    // The first row times its cofactors; they sit in the first column of inv because the inverse
    // uses the transposed cofactor matrix.
    const float determinant = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    if (determinant == 0.0f) return false;

    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];

    // For a uniform scale of 2, inv[0] is 4 and the determinant 8, so out.m[0] becomes 4 / 8 =
    // 0.5. All elements of this matrix have been read by now, so `out` may be the matrix itself.
    const float factor = 1.0f / determinant;
    for (int k = 0; k < 16; ++k) out.m[k] = inv[k] * factor;
    return true;
}

void Matrix4::setLookAt(const Vector3Float& eye, const Vector3Float& at, const Vector3Float& up)
{
    // The eye and the target must differ, and `up` must not be parallel to the line between them,
    // or an axis has no direction. Otherwise `up` may be tilted, since the y axis is rebuilt from
    // the other two.
    Vector3Float zAxis = at - eye;
    zAxis.normalize();
    Vector3Float xAxis;
    cross(xAxis, up, zAxis);
    xAxis.normalize();
    Vector3Float yAxis;
    cross(yAxis, zAxis, xAxis);
    // The axes form the columns, so transformPoint yields the dot product of each axis with p -
    // eye: the eye lands on the origin and the target on the +z axis at its distance.
    const float rows[16] = {
        xAxis.x, yAxis.x, zAxis.x, 0.0f, xAxis.y,          yAxis.y,          zAxis.y,          0.0f,
        xAxis.z, yAxis.z, zAxis.z, 0.0f, -dot(xAxis, eye), -dot(yAxis, eye), -dot(zAxis, eye), 1.0f,
    };
    std::memcpy(m, rows, sizeof(m));
}

void transformPoint(Vector3Float& out, const Vector3Float& p, const Matrix4& m)
{
    // Computed in full before the assignment so that `out` may be `p`. The fourth column is not
    // used and there is no division by w, so a perspective projection is not carried out.
    const Vector3Float result(p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12],
                              p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
                              p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14]);
    out = result;
}

void transformNormal(Vector3Float& out, const Vector3Float& v, const Matrix4& m)
{
    // Leaves out the fourth row, so translation has no effect on a direction. The result is not
    // normalized: a matrix that scales also changes the length.
    const Vector3Float result(v.x * m.m[0] + v.y * m.m[4] + v.z * m.m[8], v.x * m.m[1] + v.y * m.m[5] + v.z * m.m[9],
                              v.x * m.m[2] + v.y * m.m[6] + v.z * m.m[10]);
    out = result;
}

} // namespace tz2
