/*
 * Checks a view frustum against volumes worked out by hand. Two fixtures build one by calling
 * setup with the scalar parameters and then update with the camera vectors and matrices, the step
 * that moves planes and corners. The tests read back planes, corners and the far face, or feed the
 * planes to small point and sphere tests written here. A point counts as inside when its signed
 * distance is positive for each plane, so the sign of every normal matters as much as its
 * position. The last tests cover a zero direction and a view matrix without an inverse.
 */
#include "scene/camera/Frustum.h"

#include "fund/math/MathConstants.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tz2;

namespace {

// Absolute tolerance that leaves room for float rounding at the largest values compared here: near
// 400, neighbouring floats are about 0.00003 apart.
constexpr float kTolerance = 1e-4f;

// Compares component by component with non-fatal checks, so one failure still reports the other
// two axes. The label is needed because a failure is reported at a line in this helper, not at the
// caller.
void expectNear(const Vector3Float& actual, const Vector3Float& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// Positive on the side the normal points to. For the far plane with normal (0, 0, -1) and d = -10,
// a point at z = 9 gives -9 + 10 = 1, which is inside.
float signedDistance(const Plane& plane, const Vector3Float& p) { return dot(plane.normal, p) - plane.d; }

// Strict test: a point lying exactly on a plane has distance 0 and counts as outside.
bool containsPoint(const Frustum& f, const Vector3Float& p)
{
    for (int i = 0; i < Frustum::PlaneCount; ++i)
        if (signedDistance(f.getPlane(i), p) <= 0.0f) return false;
    return true;
}

// With a unit viewing direction every plane normal has length 1, so the
// signed distances are geometric.
bool touchesSphere(const Frustum& f, const Vector3Float& centre, float radius)
{
    // The centre may lie up to one radius behind a plane. A sphere that just touches a plane from
    // outside has distance -radius and is rejected.
    for (int i = 0; i < Frustum::PlaneCount; ++i)
        if (signedDistance(f.getPlane(i), centre) <= -radius) return false;
    return true;
}

// Near 1, far 10, looking from the origin along +z through identity matrices:
// the side planes are x = +-z and y = +-z.
Frustum identityFrustum()
{
    Frustum f;
    // setup has to come first, since update needs the near and far distances to place the planes.
    f.setup(1.0f, 10.0f, PI / 2, 100, 100);
    f.update(Vector3Float(0, 0, 0), Vector3Float(0, 0, 1), Vector3Float(0, 1, 0), Vector3Float(-1, 0, 0), Matrix4(),
             Matrix4());
    return f;
}

// An eye at (1, 2, 3) looking along +x with up +y (image right is world -z),
// and a projection with P11 = 0.5 and P22 = 1 (90 degrees high, aspect 2).
Frustum perspectiveFrustum()
{
    const Vector3Float eye(1, 2, 3);
    Matrix4 view;
    view.setLookAt(eye, Vector3Float(2, 2, 3), Vector3Float(0, 1, 0));
    Matrix4 projection;
    // The remaining elements stay as in the identity. At view depth 1 the edge lies at x = 1 / 0.5
    // = 2 and y = 1 / 1 = 1, which gives the aspect of 2.
    projection.m[0] = 0.5f;
    projection.m[5] = 1.0f;
    Frustum f;
    f.setup(1.0f, 100.0f, PI / 2, 200, 100);
    // The fourth vector points to image left, here world +z, just as the identity fixture passes
    // -x while image right is +x.
    f.update(eye, Vector3Float(1, 0, 0), Vector3Float(0, 1, 0), Vector3Float(0, 0, 1), projection, view);
    return f;
}

TEST(Frustum, DefaultParameters)
{
    Frustum f;
    EXPECT_EQ(f.getNear(), 50.0f);
    EXPECT_EQ(f.getFar(), 250000.0f);
    EXPECT_EQ(f.getFov(), 30.0f);
}

TEST(Frustum, SetupStoresParametersAndLeavesPlanesAlone)
{
    // Starts from an updated frustum so that planes and corners hold known values, then passes
    // different parameters to setup. The geometry must stay as it was until the next update, hence
    // the exact comparisons at the end.
    Frustum f = identityFrustum();
    const Plane nearBefore = f.getPlane(Frustum::NearPlane);
    const Vector3Float cornerBefore = f.getCorner(Frustum::FarBottomRight);
    f.setup(0.01f, 2000.0f, PI / 6, 800, 600);
    EXPECT_EQ(f.getNear(), 0.01f);
    EXPECT_EQ(f.getFar(), 2000.0f);
    EXPECT_EQ(f.getFov(), PI / 6);
    EXPECT_FLOAT_EQ(f.getHalfFov(), PI / 12);
    EXPECT_FLOAT_EQ(f.getAspect(), 800.0f / 600.0f);
    EXPECT_EQ(f.getWidth(), 800.0f);
    EXPECT_EQ(f.getHeight(), 600.0f);
    EXPECT_EQ(f.getPlane(Frustum::NearPlane).normal, nearBefore.normal);
    EXPECT_EQ(f.getPlane(Frustum::NearPlane).d, nearBefore.d);
    EXPECT_EQ(f.getCorner(Frustum::FarBottomRight), cornerBefore);
}

TEST(Frustum, IdentityMatricesGiveTheHandComputedVolume)
{
    const Frustum f = identityFrustum();
    // Each side plane lies at 45 degrees to the axis, so its unit normal has two components of
    // sqrt(0.5), and d is 0 because the plane passes through the eye at the origin.
    const float s = std::sqrt(0.5f);
    struct PlaneCase {
        int index;
        Vector3Float normal;
        float d;
    };
    const PlaneCase planes[] = {
        {Frustum::LeftPlane, {s, 0, s}, 0}, {Frustum::RightPlane, {-s, 0, s}, 0}, {Frustum::BottomPlane, {0, s, s}, 0},
        {Frustum::TopPlane, {0, -s, s}, 0}, {Frustum::NearPlane, {0, 0, 1}, 1},   {Frustum::FarPlane, {0, 0, -1}, -10},
    };
    for (const PlaneCase& c : planes) {
        expectNear(f.getPlane(c.index).normal, c.normal, "plane " + std::to_string(c.index));
        EXPECT_NEAR(f.getPlane(c.index).d, c.d, kTolerance) << "plane " << c.index;
    }
    // The loop pairs this table with corner indices, so its order must follow the frustum's
    // numbering: near and far alternate, going through top-left, top-right, bottom-left and
    // bottom-right. Each far corner is ten times its near one, as far / near = 10.
    const Vector3Float corners[] = {{-1, 1, 1},  {-10, 10, 10},  {1, 1, 1},  {10, 10, 10},
                                    {-1, -1, 1}, {-10, -10, 10}, {1, -1, 1}, {10, -10, 10}};
    for (int i = 0; i < Frustum::CornerCount; ++i)
        expectNear(f.getCorner(i), corners[i], "corner " + std::to_string(i));
    EXPECT_NEAR(f.getFarWidth(), 20.0f, kTolerance);
    EXPECT_NEAR(f.getFarHeight(), 20.0f, kTolerance);
    EXPECT_EQ(f.getPosition(), Vector3Float(0, 0, 0));
    EXPECT_EQ(f.getDirection(), Vector3Float(0, 0, 1));
}

TEST(Frustum, PerspectiveViewGivesTheHandComputedCornersAndFarFace)
{
    const Frustum f = perspectiveFrustum();
    // Edge directions in world space: (1, +-1, -+2) for a view-space
    // (+-2, +-1, 1); image left is world +z.
    expectNear(f.getCorner(Frustum::NearTopLeft), {2, 3, 5}, "near top-left");
    expectNear(f.getCorner(Frustum::FarTopLeft), {101, 102, 203}, "far top-left");
    expectNear(f.getCorner(Frustum::NearBottomRight), {2, 1, 1}, "near bottom-right");
    expectNear(f.getCorner(Frustum::FarBottomLeft), {101, -98, 203}, "far bottom-left");
    expectNear(f.getCorner(Frustum::FarBottomRight), {101, -98, -197}, "far bottom-right");
    // The spans run from the top-left corner: from y = 102 down to -98, and from z = 203 to -197.
    expectNear(f.getFarDown(), {0, -200, 0}, "far down");
    expectNear(f.getFarRight(), {0, 0, -400}, "far right");
    EXPECT_NEAR(f.getFarHeight(), 200.0f, kTolerance);
    EXPECT_NEAR(f.getFarWidth(), 400.0f, kTolerance);
    EXPECT_NEAR(f.scaleByFarWidth(0.25f), 100.0f, kTolerance);
    EXPECT_NEAR(f.scaleByFarHeight(0.5f), 100.0f, kTolerance);
    // Starting at the far top-left corner, half of each span gives (101, 102 - 100, 203 - 200) =
    // (101, 2, 3).
    expectNear(f.pointOnFarFace(0.5f, 0.5f), {101, 2, 3}, "far centre");
    expectNear(f.pointOnFarFace(1, 1), f.getCorner(Frustum::FarBottomRight), "far (1, 1)");
    expectNear(f.getFarTriangle(0).b, f.getCorner(Frustum::FarBottomLeft), "triangle 0");
    expectNear(f.getFarTriangle(1).c, f.getCorner(Frustum::FarBottomRight), "triangle 1");
    // The far normal is (-1, 0, 0) and the face lies at x = 1 + 100 = 101, so d is -101.
    EXPECT_NEAR(f.getPlane(Frustum::FarPlane).d, -101.0f, kTolerance);
}

TEST(Frustum, PointsAtThePlanes)
{
    struct Case {
        const char* name;
        Vector3Float point;
        bool inside;
    };
    // Offset to either side of a plane. At the 45 degree sides it shrinks to a distance of about
    // 0.007, still far above rounding error.
    const float e = 0.01f;
    const Case cases[] = {
        {"axis midpoint", {0, 0, 5.5f}, true},     {"inside near", {0, 0, 1 + e}, true},
        {"outside near", {0, 0, 1 - e}, false},    {"inside far", {0, 0, 10 - e}, true},
        {"outside far", {0, 0, 10 + e}, false},    {"inside left", {-5 + e, 0, 5}, true},
        {"outside left", {-5 - e, 0, 5}, false},   {"inside right", {5 - e, 0, 5}, true},
        {"outside right", {5 + e, 0, 5}, false},   {"inside top", {0, 5 - e, 5}, true},
        {"outside top", {0, 5 + e, 5}, false},     {"inside bottom", {0, -5 + e, 5}, true},
        {"outside bottom", {0, -5 - e, 5}, false}, {"behind the eye", {0, 0, -5}, false},
    };
    const Frustum f = identityFrustum();
    for (const Case& c : cases) EXPECT_EQ(containsPoint(f, c.point), c.inside) << c.name;
}

TEST(Frustum, SpheresAtThePlanes)
{
    struct Case {
        const char* name;
        Vector3Float centre;
        float radius;
        bool touches;
    };
    // The centre (-5.5, 0, 4.5) has distance (-5.5 + 4.5) / sqrt(2), about -0.707, from the left
    // plane. Radii of about 0.717 and 0.697 therefore fall on either side of the limit.
    const float s = std::sqrt(2.0f);
    const Case cases[] = {
        {"inside", {0, 0, 5}, 1, true},
        {"before near, reaching it", {0, 0, 0.5f}, 0.6f, true},
        {"before near, short of it", {0, 0, 0.5f}, 0.4f, false},
        {"beyond far, reaching it", {0, 0, 11}, 1.1f, true},
        {"beyond far, short of it", {0, 0, 11}, 0.9f, false},
        // 1 / sqrt(2) outside the left plane x = -z.
        {"left, reaching it", {-5.5f, 0, 4.5f}, 1 / s + 0.01f, true},
        {"left, short of it", {-5.5f, 0, 4.5f}, 1 / s - 0.01f, false},
        {"above, reaching it", {0, 5.5f, 4.5f}, 1 / s + 0.01f, true},
        {"above, short of it", {0, 5.5f, 4.5f}, 1 / s - 0.01f, false},
    };
    const Frustum f = identityFrustum();
    for (const Case& c : cases) EXPECT_EQ(touchesSphere(f, c.centre, c.radius), c.touches) << c.name;
}

TEST(Frustum, TheVolumeLiesOnTheSideTheNormalsPointTo)
{
    const Frustum f = perspectiveFrustum();
    Vector3Float axisPoint(1, 2, 3);
    // Halfway between the near and far distances along the view axis: x = 1 + 50.5 = 51.5, which
    // is 49.5 from both the near and the far plane.
    axisPoint += Vector3Float(1, 0, 0) * ((f.getNear() + f.getFar()) / 2);
    for (int i = 0; i < Frustum::PlaneCount; ++i) EXPECT_GT(signedDistance(f.getPlane(i), axisPoint), 0.0f) << i;
    // Relies on the four side planes having consecutive indices from LeftPlane to TopPlane.
    for (int i = Frustum::LeftPlane; i <= Frustum::TopPlane; ++i)
        EXPECT_NEAR(f.getPlane(i).normal.length(), 1.0f, kTolerance) << i;
}

TEST(Frustum, CornersWhoseRaysMissKeepTheirValues)
{
    Frustum f = identityFrustum();
    const Vector3Float before = f.getCorner(Frustum::FarTopRight);
    // A zero direction gives near and far planes without normal: no ray hits.
    f.update(Vector3Float(0, 0, 0), Vector3Float(0, 0, 0), Vector3Float(0, 1, 0), Vector3Float(1, 0, 0), Matrix4(),
             Matrix4());
    // Compared exactly, because the corner must keep its old value (10, 10, 10) rather than be
    // computed again.
    EXPECT_EQ(f.getCorner(Frustum::FarTopRight), before);
}

TEST(Frustum, SingularViewCountsAsTheIdentity)
{
    Frustum f;
    f.setup(1.0f, 10.0f, PI / 2, 100, 100);
    Matrix4 singular;
    // An all-zero matrix has determinant 0 and so no inverse to take view space back to world
    // space. The result must match the frustum built with an identity view.
    for (float& element : singular.m) element = 0.0f;
    f.update(Vector3Float(0, 0, 0), Vector3Float(0, 0, 1), Vector3Float(0, 1, 0), Vector3Float(-1, 0, 0), Matrix4(),
             singular);
    expectNear(f.getCorner(Frustum::FarTopLeft), identityFrustum().getCorner(Frustum::FarTopLeft), "far top-left");
}

} // namespace
