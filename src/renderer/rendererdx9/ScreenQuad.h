// The renderer's full-screen drawing: the screen-quad vertex declaration,
// the screen effect with its technique "RenderNoLight" (a texture in
// "g_txScene" drawn over the whole target), the post-process quad (a
// 128-byte vertex buffer that post-process effects draw) and the screen quad
// in memory.
//
// Both quads cover a target of the given size with the half-pixel shift
// Direct3D 9 needs for texel-exact drawing: corners at -0.5 and size - 0.5,
// top-left, top-right, bottom-left, bottom-right, drawn as a triangle strip.
// When the effect file cannot be loaded (Wine compiles no effects from text,
// and the file may be missing), drawing uses a fixed-function textured quad
// with point sampling instead: the same picture, without the effect.
//
// Everything here lives in the default pool or holds device state: release
// before a device reset and create again afterwards. Main thread only.
#pragma once

#include "platform/ComPtr.h"

#include <d3dx9effect.h>

#include <string>

namespace tz2 {

class ScreenQuad {
public:
    // Vertex of both quads (32 bytes).
    struct Vertex {
        float x, y, z, rhw;
        float u0, v0;
        float u1, v1;
    };

    // The vertex declaration of both quads: transformed position (4
    // floats), texture coordinates 0 and 1 (2 floats each).
    static const D3DVERTEXELEMENT9 kElements[4];

    enum class CreateResult { Failed, WithoutEffect, WithEffect };

    // The declaration, effect (from `effectFile`, an absolute path), vertex
    // buffer and in-memory quad for a target of width x height pixels. Failed
    // when the declaration or the buffer cannot be made; WithoutEffect when
    // only the effect is missing (drawing then uses the fixed-function quad).
    CreateResult create(IDirect3DDevice9* device, const std::wstring& effectFile, int width, int height);
    void release();

    bool hasEffect() const { return static_cast<bool>(m_pEffect); }
    ID3DXEffect* getEffect() const { return m_pEffect.get(); }
    IDirect3DVertexBuffer9* getPostProcessQuad() const { return m_pPostProcessQuad.get(); }
    const Vertex* getScreenQuad() const { return m_ScreenQuad; }

    // Draws the texture over the current target (inside a scene); the
    // device's states are restored afterwards. Nothing without a device.
    void draw(IDirect3DTexture9* texture);

private:
    static void fillQuad(Vertex* quad, int width, int height, float z, bool secondCoordinatesAsFirst);
    void drawFixedFunction(IDirect3DTexture9* texture);

    IDirect3DDevice9* m_pDevice = nullptr;
    ComPtr<IDirect3DVertexDeclaration9> m_pDeclaration;
    ComPtr<ID3DXEffect> m_pEffect;
    D3DXHANDLE m_hTechnique = nullptr;
    ComPtr<IDirect3DVertexBuffer9> m_pPostProcessQuad;
    ComPtr<IDirect3DStateBlock9> m_pSavedStates;
    Vertex m_ScreenQuad[4] = {};
};

} // namespace tz2
