/*
 * Collects line segments as pre-transformed vertices and draws them in batches. A draw call made
 * outside a batch opens one and closes it again, so both ways run through appendSegment and flush.
 * The batch is either a line list or a triangle strip, fixed when it opens, because flush draws
 * all its vertices as one primitive type. Each flush captures the device states the drawer
 * changes, sets its own, draws and applies the captured ones. Without a successful create there is
 * no device pointer, and nothing is collected or drawn.
 */
#include "renderer/rendererdx9/LineDrawer.h"

#include <cmath>

namespace tz2 {

namespace {

constexpr DWORD kLineFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
// Vertices per draw call before the batch is drawn early.
constexpr size_t kMaxBatchVertices = 6000;

// Sets (or, inside BeginStateBlock, records) every state the drawer changes.
void setLineStates(IDirect3DDevice9* device, bool antialias)
{
    device->SetFVF(kLineFvf);
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    device->SetRenderState(D3DRS_ANTIALIASEDLINEENABLE, antialias ? TRUE : FALSE);
}

} // namespace

bool LineDrawer::create(IDirect3DDevice9* device)
{
    release();
    if (!device) return false;
    if (FAILED(device->BeginStateBlock())) return false;
    // Recorded only to tell the block which states it covers; the values do not matter, since
    // flush captures the current ones before it applies the block. A state set for drawing but not
    // recorded here would leak to the caller.
    setLineStates(device, false);
    if (FAILED(device->EndStateBlock(m_pSavedStates.outParam()))) return false;
    m_pDevice = device;
    return true;
}

void LineDrawer::release()
{
    m_Vertices.clear();
    m_bInBatch = false;
    m_pSavedStates.reset();
    m_pDevice = nullptr;
}

void LineDrawer::begin()
{
    if (!m_pDevice || m_bInBatch) return;
    m_bInBatch = true;
    m_Vertices.clear();
    // Fixed for the whole batch: a later setWidth cannot switch between list and strip, though it
    // does change the thickness of wide segments appended after it. A width of exactly 1 is thin.
    m_bBatchIsWide = m_fWidth > 1.0f;
}

void LineDrawer::end()
{
    if (!m_bInBatch) return;
    flush();
    m_bInBatch = false;
}

void LineDrawer::drawSegments(const LineSegment* segments, size_t count, std::uint32_t color)
{
    if (!m_pDevice || !segments) return;
    const bool single = !m_bInBatch;
    if (single) begin();
    for (size_t i = 0; i < count; ++i) appendSegment(segments[i].from, segments[i].to, color);
    if (single) end();
}

void LineDrawer::drawPolyline(const Vector2Float* points, size_t count, std::uint32_t color)
{
    if (!m_pDevice || !points) return;
    const bool single = !m_bInBatch;
    if (single) begin();
    for (size_t i = 1; i < count; ++i) appendSegment(points[i - 1], points[i], color);
    if (single) end();
}

void LineDrawer::appendSegment(const Vector2Float& from, const Vector2Float& to, std::uint32_t color)
{
    // Checked before a whole segment is added, so none is split between two draw calls. A strip of
    // n quads has 6n - 2 vertices: 1000 quads make 5998, so one more still fits and the batch is
    // drawn at 6004.
    if (m_Vertices.size() >= kMaxBatchVertices) flush();
    // Direct3D 9 puts pixel centres on whole coordinates.
    const float ax = from.x - 0.5f, ay = from.y - 0.5f;
    const float bx = to.x - 0.5f, by = to.y - 0.5f;
    if (!m_bBatchIsWide) {
        m_Vertices.push_back({ax, ay, 0.0f, 1.0f, color});
        m_Vertices.push_back({bx, by, 0.0f, 1.0f, color});
        return;
    }
    const float dx = bx - ax, dy = by - ay;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0f)) return; // a point has no direction to widen
    const float half = m_fWidth * 0.5f;
    // The segment's direction turned by 90 degrees and scaled to half the width. From (10, 20) to
    // (30, 20) with width 4 this is (0, 2), giving the corners (10, 22), (10, 18), (30, 22), (30,
    // 18) in strip order.
    const float nx = -dy / length * half, ny = dx / length * half;
    const Vertex quad[4] = {{ax + nx, ay + ny, 0.0f, 1.0f, color},
                            {ax - nx, ay - ny, 0.0f, 1.0f, color},
                            {bx + nx, by + ny, 0.0f, 1.0f, color},
                            {bx - nx, by - ny, 0.0f, 1.0f, color}};
    // Quads after the first are joined to the strip by two repeated vertices,
    // which make zero-area triangles.
    if (!m_Vertices.empty()) {
        // Two quads thus take 4 + 2 + 4 = 10 vertices, or 8 triangles, of which the 4 in the
        // middle have no area.
        m_Vertices.push_back(m_Vertices.back());
        m_Vertices.push_back(quad[0]);
    }
    m_Vertices.insert(m_Vertices.end(), quad, quad + 4);
}

void LineDrawer::flush()
{
    if (!m_pDevice || m_Vertices.empty()) {
        m_Vertices.clear();
        return;
    }
    // Must come before setLineStates, or Apply would bring back the drawer's own states instead of
    // the caller's.
    m_pSavedStates->Capture();
    setLineStates(m_pDevice, m_bAntialias);
    if (m_bBatchIsWide) {
        m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, static_cast<UINT>(m_Vertices.size() - 2), m_Vertices.data(),
                                   sizeof(Vertex));
    } else {
        m_pDevice->DrawPrimitiveUP(D3DPT_LINELIST, static_cast<UINT>(m_Vertices.size() / 2), m_Vertices.data(),
                                   sizeof(Vertex));
    }
    ++m_uDrawCalls;
    m_pSavedStates->Apply();
    m_Vertices.clear();
}

} // namespace tz2
