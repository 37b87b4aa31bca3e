// Draws screen-space lines with Direct3D 9 primitives: line lists for lines
// one pixel wide (or thinner), triangle strips of one quad per segment for
// wider ones. The renderer draws all its lines, circles, ellipses and
// rectangle outlines through it (D3DX's line object draws nothing under
// Wine, so one own code path serves every platform).
//
// Coordinates are screen pixels with pixel (i, j) covering [i, i + 1) x
// [j, j + 1): a horizontal line at y = j + 0.5 lights row j. Colours are
// 32-bit ARGB and blended with the target by their alpha.
//
// Between begin and end the segments are collected and drawn in one call at
// end (or when the batch is full); outside a begin each draw is drawn at
// once. begin saves the device states the drawer changes and end restores
// them, so the caller's render, texture-stage and shader states survive.
//
// The drawer holds a device state block: release it before a device reset
// and create it again afterwards. Main thread only.
#pragma once

#include "platform/ComPtr.h"
#include "renderer/rendererdx9/LineGeometry.h"

#include <d3d9.h>

#include <cstdint>
#include <vector>

namespace tz2 {

class LineDrawer {
public:
    LineDrawer() = default;
    LineDrawer(const LineDrawer&) = delete;
    LineDrawer& operator=(const LineDrawer&) = delete;

    // False when the state block cannot be made; the drawer then draws
    // nothing. The device is borrowed and must outlive the drawer's use.
    bool create(IDirect3DDevice9* device);
    void release();
    bool isCreated() const { return m_pDevice != nullptr; }

    float getWidth() const { return m_fWidth; }
    void setWidth(float width) { m_fWidth = width; }
    bool getAntialias() const { return m_bAntialias; }
    void setAntialias(bool antialias) { m_bAntialias = antialias; }

    // Nothing while a batch is open or without a device.
    void begin();
    // Draws the batch and restores the saved states; nothing without a batch.
    void end();
    bool isInBatch() const { return m_bInBatch; }

    void drawSegments(const LineSegment* segments, size_t count, std::uint32_t color);
    // Connected segments through the points.
    void drawPolyline(const Vector2Float* points, size_t count, std::uint32_t color);

    // Number of Direct3D draw calls made since creation (for tests and
    // statistics).
    unsigned getDrawCallCount() const { return m_uDrawCalls; }

private:
    struct Vertex {
        float x, y, z, rhw;
        std::uint32_t color;
    };

    void appendSegment(const Vector2Float& from, const Vector2Float& to, std::uint32_t color);
    void flush();

    IDirect3DDevice9* m_pDevice = nullptr;
    ComPtr<IDirect3DStateBlock9> m_pSavedStates;
    float m_fWidth = 1.0f;
    bool m_bAntialias = false;
    bool m_bInBatch = false;
    // The width the collected vertices were made for: thin lines are a line
    // list, wide ones a triangle strip.
    bool m_bBatchIsWide = false;
    std::vector<Vertex> m_Vertices;
    unsigned m_uDrawCalls = 0;
};

} // namespace tz2
