// A scene point projected into renderer pixels with the renderer's viewport
// and the camera's matrices.
#include "renderer/WorldToScreen.h"

#include "scene/camera/Camera.h"
#include "scene/renderstate/Viewport.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

namespace {

// Row vector times matrix, with w.
void transform(const float in[4], const tz2::Matrix4& m, float out[4])
{
    // The vector is a row on the left, so row 3 of the matrix holds the translation, and an input
    // w of 1 lets it act on the point.
    for (int column = 0; column < 4; ++column) {
        out[column] = 0.0f;
        for (int row = 0; row < 4; ++row) out[column] += in[row] * m(row, column);
    }
}

TEST(WorldToScreen, ProjectsThroughTheViewportAndTheCamerasMatrices)
{
    tz2test::RecordingRenderer renderer(640, 480);
    renderer.addRef();
    tz2::Viewport viewport;
    viewport.setX(10);
    viewport.setY(20);
    viewport.setWidth(200);
    viewport.setHeight(100);
    viewport.setMinZ(0.0f);
    viewport.setMaxZ(1.0f);
    renderer.setViewport(viewport);

    tz2::Camera camera;
    camera.setPosition(tz2::Vector3Float(-3.0f, 1.0f, 0.5f));
    // A perspective projection: w is the view depth.
    tz2::Matrix4 projection;
    projection(0, 0) = 2.0f;
    projection(1, 1) = 3.0f;
    projection(2, 2) = 1.0f;
    projection(2, 3) = 1.0f;
    projection(3, 2) = -0.1f;
    projection(3, 3) = 0.0f;
    camera.setProjectionMatrix(projection);

    // All three lie in front of the camera, which looks along +x from x = -3: their depths are 8,
    // 5 and 13, so the division by w is defined.
    const tz2::Vector3Float points[] = {{5.0f, 1.0f, 2.0f}, {2.0f, 0.0f, -1.0f}, {10.0f, 4.0f, 0.5f}};
    for (const tz2::Vector3Float& point : points) {
        const float world[4] = {point.x, point.y, point.z, 1.0f};
        float seen[4], clip[4];
        transform(world, camera.getViewMatrix(), seen);
        transform(seen, projection, clip);
        // The viewport maps -1..1 to 10..210 across and, turned over because rows count downwards,
        // 1..-1 to 20..120 down. The first point has view x -1.5 and depth 8: -3 / 8 gives 10 +
        // 0.625 * 100 = 72.5.
        const float expectedX = 10.0f + (1.0f + clip[0] / clip[3]) * 100.0f;
        const float expectedY = 20.0f + (1.0f - clip[1] / clip[3]) * 50.0f;
        const tz2::Vector2Float screen = tz2::worldToScreen(renderer, camera, point);
        EXPECT_NEAR(screen.x, expectedX, 1e-3f) << point.x;
        EXPECT_NEAR(screen.y, expectedY, 1e-3f) << point.x;
    }
}

} // namespace
