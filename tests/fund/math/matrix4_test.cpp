/*
 * Checks a 4x4 float matrix stored row by row and applied to row vectors, with the translation in
 * the fourth row. Expected matrices are spelled out through fromRows or taken from the d3dRotation
 * functions, then compared exactly or through expectMatrixNear. In a * b the left operand acts
 * first. The setters for scale and translation overwrite only their own elements, and the rotate
 * methods leave the fourth row alone, so the order of these calls changes the result.
 */
#include "fund/math/MathConstants.h"
#include "fund/math/Matrix4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

using tz2::Matrix4;
using tz2::Vector3Float;

namespace {

// Allows for sine, cosine and rounding errors on values near 1; tests with larger elements or
// inverses pass a looser 1e-4.
constexpr float kTolerance = 1e-5f;

// Takes sixteen numbers in reading order, four per row. The parameter is a reference to an array,
// so sizeof gives the full 64 bytes; as a pointer it would give only the pointer's size.
Matrix4 fromRows(const float (&elements)[16])
{
    Matrix4 result;
    std::memcpy(result.m, elements, sizeof(elements));
    return result;
}

// Uses EXPECT rather than ASSERT, so one run reports each wrong element with its row and column.
void expectMatrixNear(const Matrix4& actual, const Matrix4& expected, float tolerance = kTolerance)
{
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(actual.m[k], expected.m[k], tolerance)
            << "element " << k << " (row " << k / 4 << ", column " << k % 4 << ")";
}

void expectVectorNear(const Vector3Float& actual, const Vector3Float& expected, float tolerance = kTolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Returns the result by value so that checks fit in one expression. The three arguments of
// transformPoint are output, point and matrix.
Vector3Float transformed(const Vector3Float& p, const Matrix4& m)
{
    Vector3Float out(0, 0, 0);
    tz2::transformPoint(out, p, m);
    return out;
}

// Direct3D's rotation matrices for row vectors, written out element by element.
Matrix4 d3dRotationX(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return fromRows({1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1});
}
// Here the negative sine is in the first row, unlike the X and Z forms, where it is in the later
// one. As a row vector, +x picks row 0 and turns towards -z.
Matrix4 d3dRotationY(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return fromRows({c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1});
}
Matrix4 d3dRotationZ(float a)
{
    const float c = std::cos(a), s = std::sin(a);
    return fromRows({c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

} // namespace

TEST(Matrix4, HasDirect3DLayout)
{
    static_assert(sizeof(Matrix4) == 64, "16 floats");
    static_assert(std::is_standard_layout<Matrix4>::value, "passed to Direct3D as raw memory");
    static_assert(std::is_trivially_copyable<Matrix4>::value, "plain value");
    Matrix4 m;
    m.setTranslation(7, 8, 9);
    // m(row, column) is element row * 4 + column, so (3, 1) is element 13, the y translation.
    EXPECT_EQ(m.data()[12], 7.0f);
    EXPECT_EQ(m(3, 1), 8.0f);
    EXPECT_EQ(m(3, 2), 9.0f);
    // Row 3 column 0 is element 12; column 3 of row 0 stays 0.
    EXPECT_EQ(m(0, 3), 0.0f);
}

TEST(Matrix4, DefaultIsIdentityAndSetIdentityRestoresIt)
{
    const Matrix4 identity = fromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    Matrix4 m;
    EXPECT_EQ(m, identity);
    // Scale, translation and rotation first disturb the diagonal, the fourth row and the
    // off-diagonal elements, so a setIdentity that skipped one of these groups would show.
    m.setScale(2, 3, 4);
    m.setTranslation(1, 1, 1);
    m.rotateZ(0.3f);
    m.setIdentity();
    EXPECT_EQ(m, identity);
}

TEST(Matrix4, ProductMultipliesRowsByColumnsInOrder)
{
    // Small whole numbers are exact in float, so products are compared with EXPECT_EQ. The first
    // element of a * b is 1*2 + 2*0 + 3*1 + 4*0 = 5, and that of b * a is 2*1 + 0*5 + 1*9 + 0*13 =
    // 11.
    const Matrix4 a = fromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    const Matrix4 b = fromRows({2, 0, 1, 0, 0, 3, 0, 1, 1, 0, 4, 0, 0, 1, 0, 5});
    const Matrix4 ab = fromRows({5, 10, 13, 22, 17, 26, 33, 46, 29, 42, 53, 70, 41, 58, 73, 94});
    const Matrix4 ba = fromRows({11, 14, 17, 20, 28, 32, 36, 40, 37, 42, 47, 52, 70, 76, 82, 88});

    EXPECT_EQ(a * b, ab);
    EXPECT_EQ(b * a, ba);
    Matrix4 inPlace = a;
    inPlace *= b;
    EXPECT_EQ(inPlace, ab);
    Matrix4 self = a;
    self *= self; // aliasing: both operands are the old value
    EXPECT_EQ(self, a * a);
}

TEST(Matrix4, ProductAppliesLeftOperandFirst)
{
    Matrix4 translate;
    translate.setTranslation(10, 0, 0);
    Matrix4 rotate;
    rotate.rotateZ(tz2::HALF_PI); // row vectors: (1,0,0) -> (0,1,0)
    const Vector3Float p(1, 0, 0);
    // Translate first, then rotate: (11,0,0) turns to (0,11,0).
    expectVectorNear(transformed(p, translate * rotate), Vector3Float(0, 11, 0));
    // Rotate first, then translate.
    expectVectorNear(transformed(p, rotate * translate), Vector3Float(10, 1, 0));
}

TEST(Matrix4, SetTranslationAndSetScaleTouchOnlyTheirElements)
{
    Matrix4 scaled;
    scaled.setScale(2, 3, 4);
    scaled.setTranslation(5, 6, 7);
    EXPECT_EQ(scaled, fromRows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1}));

    Matrix4 rotated;
    rotated.rotateX(0.5f);
    Matrix4 expected = rotated;
    expected.m[0] = 8;
    expected.m[5] = 9;
    expected.m[10] = 10;
    // The diagonal is replaced, not multiplied, while the sines of the rotation stay. Scaling
    // after a rotation therefore doesn't give a scaled rotation; call setScale first.
    rotated.setScale(8, 9, 10);
    EXPECT_EQ(rotated, expected);
}

TEST(Matrix4, RotationsEqualDirect3DRotationMatrices)
{
    struct Case {
        const char* name;
        void (Matrix4::*rotate)(float);
        Matrix4 (*reference)(float);
    };
    const Case cases[] = {
        {"x", &Matrix4::rotateX, &d3dRotationX},
        {"y", &Matrix4::rotateY, &d3dRotationY},
        {"z", &Matrix4::rotateZ, &d3dRotationZ},
    };
    // A start matrix with distinct elements everywhere, so that a rotation
    // applied from the wrong side or touching the fourth row shows.
    const Matrix4 start = fromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (float angle : {0.7f, -1.9f}) {
            Matrix4 m = start;
            (m.*c.rotate)(angle);
            // With the reference on the right, each row is turned like a row vector. A full
            // product would also turn the fourth row, which the rotate methods don't do, so a
            // translation set earlier keeps its place. Multiply by a separate rotation matrix to
            // turn it too.
            Matrix4 expected = start * c.reference(angle);
            // The fourth row is left as it was.
            for (int k = 12; k < 16; ++k) expected.m[k] = start.m[k];
            expectMatrixNear(m, expected, 1e-4f);
        }
    }
}

TEST(Matrix4, RotationsTurnRowVectorsTheDirect3DWay)
{
    struct Case {
        const char* name;
        void (Matrix4::*rotate)(float);
        Vector3Float from;
        Vector3Float to;
    };
    // A quarter turn about one axis swaps the other two, so a wrong sign shows as a flipped unit
    // vector.
    const Case cases[] = {
        {"y turns +x to -z", &Matrix4::rotateY, {1, 0, 0}, {0, 0, -1}},
        {"y turns +z to +x", &Matrix4::rotateY, {0, 0, 1}, {1, 0, 0}},
        {"x turns +y to +z", &Matrix4::rotateX, {0, 1, 0}, {0, 0, 1}},
        {"z turns +x to +y", &Matrix4::rotateZ, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix4 m;
        (m.*c.rotate)(tz2::HALF_PI);
        expectVectorNear(transformed(c.from, m), c.to);
    }
}

TEST(Matrix4, SetRotationAxisTurnsTheOppositeWayOfTheAxisRotations)
{
    // The axis formula is the right-hand rotation written for column
    // vectors; applied to row vectors it turns by -angle in Direct3D's sense,
    // so about a unit axis it equals rotate*(-angle).
    const float angle = 0.9f;
    struct Case {
        const char* name;
        Vector3Float axis;
        void (Matrix4::*rotate)(float);
    };
    const Case cases[] = {
        {"x", {1, 0, 0}, &Matrix4::rotateX},
        {"y", {0, 1, 0}, &Matrix4::rotateY},
        {"z", {0, 0, 1}, &Matrix4::rotateZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix4 byAxis = fromRows({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}); // all overwritten
        byAxis.setRotationAxis(c.axis, angle);
        Matrix4 expected;
        (expected.*c.rotate)(-angle);
        expectMatrixNear(byAxis, expected);
    }

    // About +y, +x turns towards +z, as Vector3Float::rotateY turns it.
    Matrix4 aboutY;
    // Matrix4::rotateY with this angle would send +x to -z. Don't swap one call for the other
    // without negating the angle.
    aboutY.setRotationAxis(Vector3Float(0, 1, 0), tz2::HALF_PI);
    Vector3Float turned(1, 0, 0);
    turned.rotateY(tz2::HALF_PI);
    expectVectorNear(transformed(Vector3Float(1, 0, 0), aboutY), turned);
}

TEST(Matrix4, SetRotationAxisUsesTheAxisUnnormalised)
{
    const float angle = 0.9f;
    const float c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    // The axis has squared length 14 and is not scaled to 1. With c about 0.62 and t about 0.38
    // the last diagonal element is c + 9t, about 4.03, which no pure rotation can have. Callers
    // that want a rotation must pass a unit axis.
    const float x = 1, y = 2, z = 3;
    Matrix4 m;
    // This translation must disappear, because setRotationAxis writes the fourth row as well.
    m.setTranslation(5, 5, 5);
    m.setRotationAxis(Vector3Float(x, y, z), angle);
    expectMatrixNear(
        m, fromRows({c + t * x * x, t * x * y - s * z, t * x * z + s * y, 0, t * x * y + s * z, c + t * y * y,
                     t * y * z - s * x, 0, t * x * z - s * y, t * y * z + s * x, c + t * z * z, 0, 0, 0, 0, 1}));
}

TEST(Matrix4, InverseUndoesTheMatrix)
{
    Matrix4 affine;
    // Scale comes first because it overwrites the diagonal, which would damage a rotation already
    // there. Translation can come last, as it touches only the fourth row.
    affine.setScale(2, 0.5f, 3);
    affine.rotateY(0.4f);
    affine.rotateX(-1.1f);
    affine.setTranslation(4, -5, 6);

    Matrix4 translation;
    translation.setTranslation(1, 2, 3);

    // The last column is 3, 1, 2, 1 instead of 0, 0, 0, 1, so an inverse that assumed an affine
    // matrix would fail here.
    const Matrix4 general = fromRows({2, 1, 0, 3, 0, 1, 4, 1, 1, 0, 1, 2, 3, 2, 1, 1});

    struct Case {
        const char* name;
        Matrix4 matrix;
    };
    const Case cases[] = {{"affine", affine}, {"translation", translation}, {"projective", general}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Matrix4 inverse = fromRows({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        // ASSERT stops the test, since the products below mean nothing without an inverse.
        ASSERT_TRUE(c.matrix.getInverse(inverse));
        expectMatrixNear(c.matrix * inverse, Matrix4(), 1e-4f);
        expectMatrixNear(inverse * c.matrix, Matrix4(), 1e-4f);
    }

    // The inverse of a translation moves back along the fourth row.
    Matrix4 back;
    ASSERT_TRUE(translation.getInverse(back));
    EXPECT_EQ(back, fromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -2, -3, 1}));

    // The output may be the matrix itself.
    Matrix4 self = general;
    // getInverse must finish reading its source before it writes the result. The check multiplies
    // by general, because self no longer holds the original.
    ASSERT_TRUE(self.getInverse(self));
    expectMatrixNear(general * self, Matrix4(), 1e-4f);
}

TEST(Matrix4, SingularMatrixHasNoInverseAndLeavesOutputAlone)
{
    struct Case {
        const char* name;
        Matrix4 matrix;
    };
    // The entries are small whole numbers, so the determinant cancels to exactly zero. Matrices
    // that are only close to singular are not covered.
    const Case cases[] = {
        {"zero row", fromRows({1, 2, 3, 4, 0, 0, 0, 0, 9, 10, 11, 12, 13, 14, 15, 17})},
        {"equal rows", fromRows({1, 2, 3, 4, 1, 2, 3, 4, 0, 1, 0, 0, 0, 0, 0, 1})},
        {"zero scale", fromRows({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 5, 5, 5, 1})},
    };
    const Matrix4 marker = fromRows({7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The marker proves that a false result leaves the output untouched, so a caller may keep
        // its previous matrix there.
        Matrix4 out = marker;
        EXPECT_FALSE(c.matrix.getInverse(out));
        EXPECT_EQ(out, marker);
    }
}

TEST(Matrix4, LookAtBuildsLeftHandedView)
{
    // The nines show whether setLookAt writes each element, including the zeros.
    Matrix4 view = fromRows({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9});
    view.setLookAt(Vector3Float(0, 0, 0), Vector3Float(1, 0, 0), Vector3Float(0, 1, 0));
    // The view axes are the columns. Forward is (1, 0, 0), in column 2, and right is up x forward
    // = (0, 0, -1), in column 0.
    expectMatrixNear(view, fromRows({0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1}));

    // From an offset eye: the eye goes to the origin, the target onto +z at
    // its distance, and a point above the eye stays above (+y).
    const Vector3Float eye(3, 2, -4);
    const Vector3Float at(3, 2, 6);
    // The target lies 6 - (-4) = 10 units ahead, which becomes its z in view space.
    view.setLookAt(eye, at, Vector3Float(0, 1, 0));
    expectVectorNear(transformed(eye, view), Vector3Float(0, 0, 0));
    expectVectorNear(transformed(at, view), Vector3Float(0, 0, 10));
    expectVectorNear(transformed(Vector3Float(3, 5, -4), view), Vector3Float(0, 3, 0));
    // Left-handed: looking along +z, +x is to the right.
    expectVectorNear(transformed(Vector3Float(4, 2, -4), view), Vector3Float(1, 0, 0));
}

TEST(Matrix4, TransformPointUsesTranslationAndTransformNormalIgnoresIt)
{
    Matrix4 m;
    m.setScale(2, 3, 4);
    m.setTranslation(10, 20, 30);
    // Dividing by this element would turn the expected 1 * 2 + 10 = 12 into 2.4.
    m.m[15] = 5; // w is never divided by
    const Vector3Float p(1, 1, 1);
    expectVectorNear(transformed(p, m), Vector3Float(12, 23, 34));
    Vector3Float normal(0, 0, 0);
    tz2::transformNormal(normal, p, m);
    // The normal is multiplied by the upper 3x3 part as it stands and is not scaled back to unit
    // length. Callers that need a unit normal must normalise it themselves.
    expectVectorNear(normal, Vector3Float(2, 3, 4));

    // Off-diagonal elements pick rows: x uses row 0, y row 1, z row 2.
    const Matrix4 mixed = fromRows({1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1});
    expectVectorNear(transformed(Vector3Float(1, 0, 0), mixed), Vector3Float(1, 2, 3));
    expectVectorNear(transformed(Vector3Float(0, 0, 1), mixed), Vector3Float(7, 8, 9));
    // In place.
    Vector3Float v(0, 1, 0);
    // All components must come from the old v. If x were stored first, y would become 4*2 + 1*5 =
    // 13 instead of 5.
    tz2::transformPoint(v, v, mixed);
    expectVectorNear(v, Vector3Float(4, 5, 6));
}
