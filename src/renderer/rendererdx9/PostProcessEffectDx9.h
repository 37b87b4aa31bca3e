// The device half of a PostProcess on Direct3D 9: a D3DX effect loaded from
// a compiled effect file, the handles of its source textures and parameter
// slots, and the drawing of its pass over the renderer's post-process quad.
//
// Made by RendererDx9::createPostProcessEffect for the renderer's device. The
// effect holds a reference to that device, so it stays valid even when it
// outlives the renderer; it lives in no pool that a reset clears, but the
// PostProcess drops it before every device reset all the same and loads a new
// one afterwards. Main thread only.
#pragma once

#include "platform/ComPtr.h"
#include "scene/graphic/postprocess/PostProcessEffect.h"

#include <d3dx9effect.h>

namespace tz2 {

class PostProcessEffectDx9 : public PostProcessEffect {
public:
    // `device` is not owned; the effect made from it holds its reference.
    explicit PostProcessEffectDx9(IDirect3DDevice9* device);
    ~PostProcessEffectDx9() override;

    bool load(const std::wstring& path, ParameterSlot (&slots)[ParameterSlots]) override;
    int getPassThroughSource() const override { return m_iPassThroughSource; }
    void bindSource(int slot, Texture* texture) override;
    void draw(IDirect3DDevice9* device, IDirect3DVertexBuffer9* quad, Texture* output, const Vector4Float* params,
              int count) override;

private:
    IDirect3DDevice9* m_pDevice;
    ComPtr<ID3DXEffect> m_pEffect;
    D3DXHANDLE m_hTechnique = nullptr;
    D3DXHANDLE m_SourceHandles[SourceSlots] = {};
    D3DXHANDLE m_ParamHandles[ParameterSlots] = {};
    int m_iPassThroughSource = -1;
    // The screen-quad declaration, made for the device it was first drawn
    // with (it holds a reference to that device).
    ComPtr<IDirect3DVertexDeclaration9> m_pDeclaration;
    IDirect3DDevice9* m_pDeclarationDevice = nullptr;
};

} // namespace tz2
