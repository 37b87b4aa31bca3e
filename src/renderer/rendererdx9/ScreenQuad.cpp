/*
 * Draws a texture over a whole render target, through an effect when one is loaded and through
 * fixed-function states otherwise. create() builds the device objects and fills two quads of four
 * vertices, one in a vertex buffer for other code to draw and one in memory for draw(). It also
 * records a state block, which the fixed-function path uses to save and restore the states it
 * changes. draw() does nothing until create() has succeeded, and release() returns the object to
 * that empty state.
 */
#include "renderer/rendererdx9/ScreenQuad.h"

#include <cstring>

namespace tz2 {

// The offsets follow the vertex layout: four position floats fill bytes 0 to 15, and the
// coordinate pairs start at 16 and 24. POSITIONT marks positions already in pixels, so no
// transform is applied to them. Change this table together with Vertex.
const D3DVERTEXELEMENT9 ScreenQuad::kElements[4] = {
    {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITIONT, 0},
    {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    {0, 24, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
    D3DDECL_END()};

namespace {

static_assert(sizeof(ScreenQuad::Vertex) == 32, "the screen-quad vertex is 32 bytes");

// Sets (or, inside BeginStateBlock, records) the states of the
// fixed-function quad: the texture's colour and alpha as they are.
void setFixedFunctionStates(IDirect3DDevice9* device, IDirect3DTexture9* texture)
{
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    device->SetTexture(0, texture);
    // SELECTARG1 passes the texture's value through without mixing in vertex or material colour.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    // A disabled stage 1 ends the texture cascade, so states left in later stages cannot alter the
    // picture.
    device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    device->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_FOGENABLE, FALSE);
    device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
}

} // namespace

void ScreenQuad::fillQuad(Vertex* quad, int width, int height, float z, bool secondCoordinatesAsFirst)
{
    // For a target 800 pixels wide the corners lie at -0.5 and 799.5, exactly 800 apart, which
    // puts texel centres on pixel centres.
    const float right = static_cast<float>(width) - 0.5f, bottom = static_cast<float>(height) - 0.5f;
    const float corners[4][4] = {{-0.5f, -0.5f, 0.0f, 0.0f},
                                 {right, -0.5f, 1.0f, 0.0f},
                                 {-0.5f, bottom, 0.0f, 1.0f},
                                 {right, bottom, 1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
        Vertex& v = quad[i];
        v.x = corners[i][0];
        v.y = corners[i][1];
        v.z = z;
        v.rhw = 1.0f;
        v.u0 = corners[i][2];
        v.v0 = corners[i][3];
        v.u1 = secondCoordinatesAsFirst ? v.u0 : 0.0f;
        v.v1 = secondCoordinatesAsFirst ? v.v0 : 0.0f;
    }
}

ScreenQuad::CreateResult ScreenQuad::create(IDirect3DDevice9* device, const std::wstring& effectFile, int width,
                                            int height)
{
    // Starting from the empty state lets create() be called again, for instance with a new size,
    // without mixing old and new objects.
    release();
    if (!device) return CreateResult::Failed;
    // A plain pointer without a reference of its own: the caller must keep the device alive until
    // release().
    m_pDevice = device;
    if (FAILED(device->CreateVertexDeclaration(kElements, m_pDeclaration.outParam()))) {
        release();
        return CreateResult::Failed;
    }
    if (SUCCEEDED(D3DXCreateEffectFromFileW(device, effectFile.c_str(), nullptr, nullptr, 0, nullptr,
                                            m_pEffect.outParam(), nullptr))) {
        m_hTechnique = m_pEffect->GetTechniqueByName("RenderNoLight");
        // An effect without the technique is dropped, so draw() has just one thing to test and
        // takes the fixed-function path.
        if (!m_hTechnique) m_pEffect.reset();
    }
    // The discarding lock below is allowed only on a dynamic buffer.
    if (FAILED(device->CreateVertexBuffer(4 * sizeof(Vertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT,
                                          m_pPostProcessQuad.outParam(), nullptr))) {
        release();
        return CreateResult::Failed;
    }
    Vertex quad[4];
    fillQuad(quad, width, height, 1.0f, true);
    void* bytes = nullptr;
    if (SUCCEEDED(m_pPostProcessQuad->Lock(0, 0, &bytes, D3DLOCK_DISCARD))) {
        std::memcpy(bytes, quad, sizeof(quad));
        m_pPostProcessQuad->Unlock();
    }
    fillQuad(m_ScreenQuad, width, height, 0.5f, false);
    // Calls between BeginStateBlock and EndStateBlock are recorded, not carried out. The block
    // thereby learns which states to save; the recorded values, such as the null texture, are
    // replaced by Capture() before each use.
    if (SUCCEEDED(device->BeginStateBlock())) {
        setFixedFunctionStates(device, nullptr);
        device->SetVertexDeclaration(m_pDeclaration.get());
        device->EndStateBlock(m_pSavedStates.outParam());
    }
    return m_pEffect ? CreateResult::WithEffect : CreateResult::WithoutEffect;
}

void ScreenQuad::release()
{
    m_pSavedStates.reset();
    m_pPostProcessQuad.reset();
    // The handle belongs to the effect and means nothing without it, so the two are cleared
    // together.
    m_hTechnique = nullptr;
    m_pEffect.reset();
    m_pDeclaration.reset();
    m_pDevice = nullptr;
}

void ScreenQuad::draw(IDirect3DTexture9* texture)
{
    if (!m_pDevice || !m_pDeclaration) return;
    if (!m_pEffect) {
        drawFixedFunction(texture);
        return;
    }
    m_pDevice->SetVertexDeclaration(m_pDeclaration.get());
    m_pEffect->SetTechnique(m_hTechnique);
    m_pEffect->SetTexture("g_txScene", texture);
    UINT passes = 0;
    if (FAILED(m_pEffect->Begin(&passes, 0))) return;
    for (UINT pass = 0; pass < passes; ++pass) {
        // A pass that did not begin must not be ended, so it is skipped whole; End() still runs to
        // match Begin().
        if (FAILED(m_pEffect->BeginPass(pass))) continue;
        m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_ScreenQuad, sizeof(Vertex));
        m_pEffect->EndPass();
    }
    m_pEffect->End();
}

void ScreenQuad::drawFixedFunction(IDirect3DTexture9* texture)
{
    // Capture() must come before the states change: it stores the device's current values, which
    // Apply() puts back after the draw. A state added to setFixedFunctionStates is covered
    // automatically, because create() records through the same function.
    if (m_pSavedStates) m_pSavedStates->Capture();
    setFixedFunctionStates(m_pDevice, texture);
    m_pDevice->SetVertexDeclaration(m_pDeclaration.get());
    m_pDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, m_ScreenQuad, sizeof(Vertex));
    if (m_pSavedStates) m_pSavedStates->Apply();
}

} // namespace tz2
