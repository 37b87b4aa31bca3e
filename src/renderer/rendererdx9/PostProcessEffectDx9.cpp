/*
 * Loads a D3DX effect whose technique describes itself through annotations, and draws its first
 * pass over a quad. Loading looks up the handles of the source textures and parameters and reports
 * defaults and neutral ranges to the caller's slots. Afterwards sources are bound by slot, and
 * draw sets the output and the parameter values before it runs the pass. The effect pointer is set
 * only at the end of a successful load, and binding and drawing do nothing while it is null.
 */
#include "renderer/rendererdx9/PostProcessEffectDx9.h"

#include "renderer/rendererdx9/ScreenQuad.h"
#include "renderer/rendererdx9/TextureDx9.h"

#include <string>

namespace tz2 {
namespace {

IDirect3DTexture9* deviceTextureOf(Texture* texture)
{
    return texture && texture->isKindOf(TextureDx9::classRtti()) ? static_cast<TextureDx9*>(texture)->getD3DTexture()
                                                                 : nullptr;
}

} // namespace

PostProcessEffectDx9::PostProcessEffectDx9(IDirect3DDevice9* device) : m_pDevice(device) {}

PostProcessEffectDx9::~PostProcessEffectDx9() = default;

bool PostProcessEffectDx9::load(const std::wstring& path, ParameterSlot (&slots)[ParameterSlots])
{
    // Handles point into the effect they came from: none survives it.
    m_pEffect.reset();
    m_hTechnique = nullptr;
    m_iPassThroughSource = -1;
    for (D3DXHANDLE& handle : m_SourceHandles) handle = nullptr;
    for (D3DXHANDLE& handle : m_ParamHandles) handle = nullptr;
    if (!m_pDevice) return false;

    // Kept local until every check has passed, so that an early return leaves the object without
    // an effect.
    ComPtr<ID3DXEffect> effect;
    if (FAILED(D3DXCreateEffectFromFileW(m_pDevice, path.c_str(), nullptr, nullptr, 0, nullptr, effect.outParam(),
                                         nullptr)))
        return false;
    D3DXHANDLE technique = effect->GetTechniqueByName("PostProcess");
    D3DXTECHNIQUE_DESC description;
    if (!technique || FAILED(effect->GetTechniqueDesc(technique, &description))) return false;

    for (int slot = 0; slot < SourceSlots; ++slot) {
        // The effect counts its sources from 1: slot 0 is g_txSrcColor1. A source the effect lacks
        // gives a null handle, which bindSource skips.
        const std::string name = "g_txSrcColor" + std::to_string(slot + 1);
        m_SourceHandles[slot] = effect->GetParameterByName(nullptr, name.c_str());
    }
    for (int slot = 0; slot < ParameterSlots; ++slot) {
        const std::string name = "Parameter" + std::to_string(slot);
        D3DXHANDLE annotation = effect->GetAnnotationByName(technique, name.c_str());
        LPCSTR parameterName = nullptr;
        if (annotation && SUCCEEDED(effect->GetString(annotation, &parameterName)) && parameterName) {
            // The annotation holds the name of another parameter: if Parameter0 is the string
            // "g_vTint", slot 0 drives g_vTint. When no parameter has that name, the slot still
            // counts as annotated, but its handle is null and draw skips it.
            m_ParamHandles[slot] = effect->GetParameterByName(nullptr, parameterName);
            slots[slot].isAnnotated = true;
        }
        D3DXHANDLE defaults = effect->GetAnnotationByName(technique, (name + "Def").c_str());
        D3DXVECTOR4 value;
        if (defaults && SUCCEEDED(effect->GetVector(defaults, &value))) {
            slots[slot].hasDefault = true;
            slots[slot].defaultValue = Vector4Float(value.x, value.y, value.z, value.w);
        }
        D3DXHANDLE low = effect->GetAnnotationByName(technique, (name + "NeutralLow").c_str());
        D3DXHANDLE high = effect->GetAnnotationByName(technique, (name + "NeutralHigh").c_str());
        D3DXVECTOR4 lowValue, highValue;
        // A range needs both ends; with only one of them the caller's slot is left as it was.
        if (low && high && SUCCEEDED(effect->GetVector(low, &lowValue)) &&
            SUCCEEDED(effect->GetVector(high, &highValue))) {
            slots[slot].hasNeutralRange = true;
            slots[slot].neutralLow = Vector4Float(lowValue.x, lowValue.y, lowValue.z, lowValue.w);
            slots[slot].neutralHigh = Vector4Float(highValue.x, highValue.y, highValue.z, highValue.w);
        }
    }
    INT passThrough = -1;
    D3DXHANDLE through = effect->GetAnnotationByName(technique, "PassThrough");
    if (through && SUCCEEDED(effect->GetInt(through, &passThrough)) && passThrough >= 0 && passThrough < SourceSlots)
        m_iPassThroughSource = passThrough;
    if (FAILED(effect->SetTechnique(technique))) return false;

    m_hTechnique = technique;
    m_pEffect = std::move(effect);
    return true;
}

void PostProcessEffectDx9::bindSource(int slot, Texture* texture)
{
    if (!m_pEffect || slot < 0 || slot >= SourceSlots || !m_SourceHandles[slot]) return;
    // A null texture, or one that is not a TextureDx9, clears the source instead of leaving the
    // previous texture bound.
    m_pEffect->SetTexture(m_SourceHandles[slot], deviceTextureOf(texture));
}

void PostProcessEffectDx9::draw(IDirect3DDevice9* device, IDirect3DVertexBuffer9* quad, Texture* output,
                                const Vector4Float* params, int count)
{
    if (!m_pEffect || !device) return;
    // Without an output texture the pass draws into the target already set. The target set here
    // stays bound after the draw, so restoring it is up to the caller.
    if (IDirect3DTexture9* target = deviceTextureOf(output)) {
        ComPtr<IDirect3DSurface9> surface;
        if (SUCCEEDED(target->GetSurfaceLevel(0, surface.outParam()))) device->SetRenderTarget(0, surface.get());
    }
    for (int slot = 0; slot < count && slot < ParameterSlots; ++slot) {
        if (!m_ParamHandles[slot]) continue;
        const D3DXVECTOR4 value(params[slot].x, params[slot].y, params[slot].z, params[slot].w);
        // Set before BeginPass, which sends the values to the device; a change inside the pass
        // would need CommitChanges.
        m_pEffect->SetVector(m_ParamHandles[slot], &value);
    }
    if (!m_pDeclaration || m_pDeclarationDevice != device) {
        // Forgotten before the attempt, so that after a failed creation the next draw tries again
        // instead of using a declaration that was not made.
        m_pDeclarationDevice = nullptr;
        if (FAILED(device->CreateVertexDeclaration(ScreenQuad::kElements, m_pDeclaration.outParam()))) return;
        m_pDeclarationDevice = device;
    }
    device->SetVertexDeclaration(m_pDeclaration.get());
    UINT passes = 0;
    // With flags 0, D3DX saves the device states the effect changes and End puts them back, so End
    // must follow every successful Begin, even when BeginPass fails.
    if (FAILED(m_pEffect->Begin(&passes, 0))) return;
    if (SUCCEEDED(m_pEffect->BeginPass(0))) {
        device->SetStreamSource(0, quad, 0, sizeof(ScreenQuad::Vertex));
        device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        m_pEffect->EndPass();
    }
    m_pEffect->End();
}

} // namespace tz2
