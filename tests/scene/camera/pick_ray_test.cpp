/*
 * Checks the rays that lead from a viewport pixel into the scene. A pixel is mapped to a
 * view-space direction through the projection scales, then turned into world space by the view
 * matrix, with the eye as origin. Expected directions come from hand calculation, from the
 * matching frustum corner, and from comparing the form that takes a target and up vector with the
 * one that takes a view matrix.
 */
#include "scene/camera/PickRay.h"

#include "scene/camera/Frustum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tz2;

namespace {

constexpr float kTolerance = 1e-5f;

void expectNear(const Vector3Float& actual, const Vector3Float& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// Takes its argument by value because normalize works in place, which leaves the caller's vector
// unchanged.
Vector3Float unit(Vector3Float v)
{
    v.normalize();
    return v;
}

// The eye at (1, 2, 3) looking along +x (image right is world -z) with
// P11 = 0.5 and P22 = 1, on an 800 by 400 viewport.
struct Scene {
    Matrix4 view;
    Matrix4 projection;
    Scene()
    {
        view.setLookAt(Vector3Float(1, 2, 3), Vector3Float(2, 2, 3), Vector3Float(0, 1, 0));
        projection.m[0] = 0.5f;
        projection.m[5] = 1.0f;
    }
};

TEST(PickRay, CentreAndCornersOfTheViewport)
{
    struct Case {
        const char* name;
        int x;
        int y;
        Vector3Float direction; // unnormalised: view-space z is 1
    };
    // Pixel (600, 200) is a quarter of the width right of centre: 2 * 600 / 800 - 1 = 0.5, divided
    // by P11 = 0.5 gives view x = 1, hence world (1, 0, -1). Pixel y grows downwards, so y = 0
    // gives +1.
    const Case cases[] = {
        {"centre", 400, 200, {1, 0, 0}},         {"top-left", 0, 0, {1, 1, 2}},
        {"top-right", 800, 0, {1, 1, -2}},       {"bottom-left", 0, 400, {1, -1, 2}},
        {"bottom-right", 800, 400, {1, -1, -2}}, {"right of centre", 600, 200, {1, 0, -1}},
    };
    const Scene scene;
    for (const Case& c : cases) {
        // The raw ray is checked first, so an error in the pixel mapping shows up apart from one
        // in the normalising.
        const Ray raw = computePickRayUnnormalized(c.x, c.y, 800, 400, scene.projection, scene.view);
        expectNear(raw.origin, {1, 2, 3}, std::string(c.name) + " origin");
        expectNear(raw.direction, c.direction, std::string(c.name) + " raw direction");

        Ray ray;
        computePickRay(ray, c.x, c.y, 800, 400, scene.projection, scene.view);
        expectNear(ray.origin, {1, 2, 3}, std::string(c.name) + " origin");
        expectNear(ray.direction, unit(c.direction), std::string(c.name) + " direction");
    }
}

TEST(PickRay, TheCornerRayRunsAlongTheFrustumEdge)
{
    const Scene scene;
    Frustum frustum;
    // The field of view is 0 here, yet the corner must still lie on the pick ray, so the frustum's
    // edges have to come from the matrices.
    frustum.setup(1.0f, 100.0f, 0.0f, 800, 400);
    frustum.update(Vector3Float(1, 2, 3), Vector3Float(1, 0, 0), Vector3Float(0, 1, 0), Vector3Float(0, 0, 1),
                   scene.projection, scene.view);
    Ray ray;
    computePickRay(ray, 0, 0, 800, 400, scene.projection, scene.view);
    // From the eye to the far corner is (100, 100, 200), which has the same direction as (1, 1,
    // 2).
    const Vector3Float toCorner = unit(frustum.getCorner(Frustum::FarTopLeft) - ray.origin);
    expectNear(ray.direction, toCorner, "far top-left");
}

TEST(PickRay, SingularViewStartsAtTheOriginAlongTheViewSpaceDirection)
{
    Matrix4 singular;
    for (float& element : singular.m) element = 0.0f;
    Matrix4 projection;
    projection.m[0] = 2.0f;
    projection.m[5] = 4.0f;
    Ray ray;
    computePickRay(ray, 0, 0, 100, 100, projection, singular);
    expectNear(ray.origin, {0, 0, 0}, "origin");
    // Pixel (0, 0) maps to (-1, 1), and dividing by 2 and 4 gives (-0.5, 0.25). With no inverse
    // for the view, the direction stays in view space.
    expectNear(ray.direction, unit(Vector3Float(-0.5f, 0.25f, 1)), "direction");
}

TEST(PickRay, LookAtFormLooksFromTheOrigin)
{
    Matrix4 projection;
    const Vector3Float at(0, 0, -5);
    const Vector3Float up(0, 1, 0);
    Matrix4 view;
    view.setLookAt(Vector3Float(0, 0, 0), at, up);
    // The first pair spells out its type so that the loop can deduce the list's element type; the
    // plain braces then convert to it.
    for (const auto& pixel : {std::pair<int, int>{50, 50}, {0, 0}, {100, 25}}) {
        Ray expected;
        computePickRay(expected, pixel.first, pixel.second, 100, 100, projection, view);
        Ray ray;
        computePickRayLookAt(ray, pixel.first, pixel.second, 100, 100, projection, at, up);
        expectNear(ray.origin, expected.origin, "origin");
        expectNear(ray.direction, expected.direction, "direction");
    }
    Ray centre;
    computePickRayLookAt(centre, 50, 50, 100, 100, projection, at, up);
    // A fixed expected value, since the comparisons above would still pass if both forms shared
    // the same error.
    expectNear(centre.direction, {0, 0, -1}, "centre looks at the target");
}

} // namespace
