/*
 * Checks the line drawing in two stages. The first tests call the geometry functions alone and
 * compare the segments they append, with no device involved. The fixture tests then use a real
 * Direct3D 9 device: rectangle segments or polylines go to the drawer between its begin and end,
 * inside a device scene, and the render target is read back to see which pixels were lit.
 */
#include "Dx9TestSupport.h"

#include "fund/math/MathConstants.h"
#include "platform/ComPtr.h"
#include "renderer/rendererdx9/LineDrawer.h"
#include "renderer/rendererdx9/LineGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using tz2::LineSegment;
using tz2::Vector2Float;

// The point at angle 0 gives a zero-length first segment, so step 1 yields angles 0 to 6, seven
// segments, plus the closing one: 8. A hub doubles the count, since a spoke follows each segment.
TEST(LineGeometry, EllipseSegmentCountsFollowTheStep)
{
    // NaN makes ordered comparisons false, so a check such as step <= 0 alone would let it
    // through. It therefore has a row of its own.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        float step;
        bool spokes;
        size_t expected;
    } cases[] = {
        {"step 1: angles 0 to 6 and the closing segment", 1.0f, false, 8},
        {"step 1 with spokes: a spoke after each segment", 1.0f, true, 16},
        {"step above 2 pi: first and closing segment only", 7.0f, false, 2},
        {"step pi: angles 0, pi, 2 pi and closing", tz2::PI, false, 4},
        {"step 0 draws nothing", 0.0f, false, 0},
        {"negative step draws nothing", -0.5f, false, 0},
        {"step not a number draws nothing", nan, false, 0},
        {"step too small to move the angle draws nothing", 1e-9f, false, 0},
    };
    for (const auto& c : cases) {
        std::vector<LineSegment> segments;
        const Vector2Float hub(1.0f, 2.0f);
        // Passing a hub is what turns spokes on; a null pointer gives the bare outline.
        tz2::appendEllipseSegments(segments, 10.0f, 20.0f, 5.0f, 5.0f, c.step, c.spokes ? &hub : nullptr);
        EXPECT_EQ(segments.size(), c.expected) << c.name;
    }
}

// Points are centre plus (rx * sin, ry * cos), so angle 0 gives (10, 20 + 8) = (10, 28). The radii
// differ, 4 and 8, so swapping them would be noticed.
TEST(LineGeometry, CircleStartsBelowTheCentreAndCloses)
{
    std::vector<LineSegment> segments;
    tz2::appendEllipseSegments(segments, 10.0f, 20.0f, 4.0f, 8.0f, 1.0f, nullptr);
    ASSERT_EQ(segments.size(), 8u);
    // Zero-length first segment at angle 0: straight below the centre.
    EXPECT_EQ(segments[0].from, Vector2Float(10.0f, 28.0f));
    EXPECT_EQ(segments[0].to, Vector2Float(10.0f, 28.0f));
    // The segment to the point at angle 1.
    EXPECT_FLOAT_EQ(segments[1].to.x, 10.0f + 4.0f * std::sin(1.0f));
    EXPECT_FLOAT_EQ(segments[1].to.y, 20.0f + 8.0f * std::cos(1.0f));
    // Each segment starts where the previous one ended; the last one returns
    // to the start.
    for (size_t i = 1; i < segments.size(); ++i) EXPECT_EQ(segments[i].from, segments[i - 1].to) << i;
    // The comparison is exact: a closing point computed afresh near 2 pi could differ from the
    // start in its last bits and leave a gap.
    EXPECT_EQ(segments.back().to, segments[0].from);
}

// Segments come in pairs: an outline piece at an even index, then at the odd index a spoke from
// the hub to the end of that piece.
TEST(LineGeometry, SpokesRunFromTheHub)
{
    std::vector<LineSegment> segments;
    const Vector2Float hub(3.0f, 4.0f);
    tz2::appendEllipseSegments(segments, 10.0f, 20.0f, 5.0f, 5.0f, 2.0f, &hub);
    ASSERT_EQ(segments.size() % 2, 0u);
    for (size_t i = 1; i < segments.size(); i += 2) {
        EXPECT_EQ(segments[i].from, hub) << i;
        EXPECT_EQ(segments[i].to, segments[i - 1].to) << i;
    }
}

// With width 2 each stroke's centre line moves inwards by 1: the top edge from y 20 to 21, the
// right edge from x 50 to 49. Strokes keep the full side length, so they overlap in the corners.
// The order is top, right, bottom, left.
TEST(LineGeometry, RectangleStrokesLieInsideByHalfTheWidth)
{
    std::vector<LineSegment> segments;
    tz2::appendRectSegments(segments, tz2::RectFloat(10.0f, 20.0f, 50.0f, 60.0f), 2.0f);
    ASSERT_EQ(segments.size(), 4u);
    const LineSegment expected[4] = {{{10.0f, 21.0f}, {50.0f, 21.0f}},
                                     {{49.0f, 20.0f}, {49.0f, 60.0f}},
                                     {{10.0f, 59.0f}, {50.0f, 59.0f}},
                                     {{11.0f, 20.0f}, {11.0f, 60.0f}}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(segments[i].from, expected[i].from) << "stroke " << i;
        EXPECT_EQ(segments[i].to, expected[i].to) << "stroke " << i;
    }
}

// The members are destroyed in reverse order of declaration, so the drawer goes first, then the
// device, the interface and at last the window. Keep that order when adding members that depend on
// the device.
class LineDrawerDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_D3d.adopt(Direct3DCreate9(D3D_SDK_VERSION));
        ASSERT_TRUE(m_D3d);
        m_Device.adopt(dx9test::createDevice(m_D3d.get(), m_Window.handle()));
        ASSERT_TRUE(m_Device);
        ASSERT_TRUE(m_Drawer.create(m_Device.get()));
    }

    void clearBlack() { m_Device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0); }

    // The width is needed twice, for the inset of the segments and for the thickness of the
    // strokes. Only equal values put the outer side of a stroke on the rectangle's edge.
    void drawRect(const tz2::RectFloat& rect, float width)
    {
        std::vector<LineSegment> segments;
        tz2::appendRectSegments(segments, rect, width);
        m_Drawer.setWidth(width);
        m_Device->BeginScene();
        m_Drawer.begin();
        m_Drawer.drawSegments(segments.data(), segments.size(), 0xFFFFFFFFu);
        m_Drawer.end();
        m_Device->EndScene();
    }

    dx9test::TestWindow m_Window;
    tz2::ComPtr<IDirect3D9> m_D3d;
    tz2::ComPtr<IDirect3DDevice9> m_Device;
    tz2::LineDrawer m_Drawer;
};

TEST_F(LineDrawerDevice, RectangleOutlinePixelsLieOnItsEdges)
{
    const struct {
        float width;
        int band; // pixels of each stroke across
    } cases[] = {{1.0f, 1}, {3.0f, 3}};
    const int left = 20, top = 30, right = 120, bottom = 90;
    for (const auto& c : cases) {
        clearBlack();
        drawRect(tz2::RectFloat(left, top, right, bottom), c.width);
        const dx9test::Pixels pixels = dx9test::readRenderTarget(m_Device.get());
        ASSERT_EQ(pixels.width, dx9test::kWindowSize);
        int lit = 0, litOnEdges = 0;
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x) {
                if (pixels.rgbAt(x, y) == 0) continue;
                ++lit;
                // The right and bottom edges are exclusive: columns 20 to 119 and rows 30 to 89
                // belong to the rectangle.
                const bool inside = x >= left && x < right && y >= top && y < bottom;
                const bool onEdge =
                    x < left + c.band || x >= right - c.band || y < top + c.band || y >= bottom - c.band;
                if (inside && onEdge) ++litOnEdges;
            }
        // The four corner squares lie in two strokes each and are subtracted once. Width 1 gives
        // 200 + 120 - 4 = 316 pixels, width 3 gives 600 + 360 - 36 = 924.
        const int edgePixels = 2 * (right - left) * c.band + 2 * (bottom - top) * c.band - 4 * c.band * c.band;
        EXPECT_EQ(lit, litOnEdges) << "width " << c.width << ": pixels off the edges";
        // A tenth may be missing, so at least 284 of 316 pixels must be lit for width 1.
        EXPECT_GE(litOnEdges, edgePixels * 9 / 10) << "width " << c.width << ": edges not drawn";
    }
}

TEST_F(LineDrawerDevice, DrawingRestoresTheCallersStates)
{
    // Known values go in first, so that after drawing a changed state can be told from a restored
    // one.
    m_Device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    m_Device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    m_Device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    m_Device->SetFVF(D3DFVF_XYZ);
    drawRect(tz2::RectFloat(10, 10, 40, 40), 1.0f);
    DWORD value = 0;
    m_Device->GetRenderState(D3DRS_ALPHABLENDENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(FALSE));
    m_Device->GetRenderState(D3DRS_ZENABLE, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DZB_TRUE));
    m_Device->GetTextureStageState(0, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DTOP_MODULATE));
    m_Device->GetFVF(&value);
    EXPECT_EQ(value, static_cast<DWORD>(D3DFVF_XYZ));
}

TEST_F(LineDrawerDevice, BatchIsDrawnOnceAtEnd)
{
    const Vector2Float points[4] = {{10, 10.5f}, {100, 10.5f}, {100, 50.5f}, {10, 50.5f}};
    const unsigned before = m_Drawer.getDrawCallCount();
    clearBlack();
    m_Device->BeginScene();
    m_Drawer.setWidth(1.0f);
    m_Drawer.begin();
    m_Drawer.drawPolyline(points, 4, 0xFFFF0000u);
    m_Drawer.drawPolyline(points, 2, 0xFFFF0000u);
    // Drawing between begin and end only collects lines; the count may rise only at end, by one
    // for both polylines.
    EXPECT_EQ(m_Drawer.getDrawCallCount(), before);
    m_Drawer.end();
    m_Device->EndScene();
    EXPECT_EQ(m_Drawer.getDrawCallCount(), before + 1);
    const dx9test::Pixels pixels = dx9test::readRenderTarget(m_Device.get());
    // A horizontal line at y = 10.5 lights row 10 only, in the line colour.
    EXPECT_EQ(pixels.rgbAt(50, 10), 0xFF0000u);
    EXPECT_EQ(pixels.rgbAt(50, 9), 0u);
    EXPECT_EQ(pixels.rgbAt(50, 11), 0u);
}

} // namespace
