// RendererDx9: render, sampler and texture-stage states, material,
// transforms, viewport, textures and their sampler slots, screenshots.
#include "renderer/rendererdx9/RendererDx9.h"

#include "fund/image/Image.h"
#include "fund/io/file/Filename.h"
#include "renderer/StateRecords.h"
#include "renderer/rendererdx9/AbsoluteFile.h"
#include "renderer/rendererdx9/ShellIconPainter.h"
#include "renderer/rendererdx9/StateMapping.h"
#include "renderer/rendererdx9/TextureDx9.h"
#include "renderer/rendererdx9/TextureLevels.h"
#include "scene/Material.h"
#include "scene/Transformation.h"
#include "scene/renderstate/AlphaBlend.h"
#include "scene/renderstate/Blend.h"
#include "scene/renderstate/MinMagMip.h"
#include "scene/renderstate/Samplerstate.h"
#include "scene/renderstate/TextureStageState.h"
#include "scene/renderstate/Viewport.h"

#include <d3dx9tex.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tz2 {

namespace {

D3DCOLORVALUE toColorValue(const ColorRGBAFloat& c) { return D3DCOLORVALUE{c.r, c.g, c.b, c.a}; }

// The matrix is reinterpreted in place, neither copied nor transposed, so Matrix4 must keep
// sixteen contiguous floats in the element order of D3DMATRIX. The pointer is good only while the
// matrix passed in exists.
const D3DMATRIX* asD3DMatrix(const Matrix4& matrix) { return reinterpret_cast<const D3DMATRIX*>(matrix.data()); }

} // namespace

// ---- States --------------------------------------------------------------------

// Whatever filter is asked for, sampler 0 filters linearly.
void RendererDx9::setMagFilter(int)
{
    if (m_pDevice) m_pDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
}
void RendererDx9::setMinFilter(int)
{
    if (m_pDevice) m_pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
}
void RendererDx9::setMipFilter(int)
{
    if (m_pDevice) m_pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
}

// The three values are handed over, but the setters ignore them, so every MinMagMip state ends as
// linear filtering on sampler 0, between mip levels too.
void RendererDx9::applyMinMagMip(const MinMagMip& state)
{
    setMinFilter(state.getMin());
    setMagFilter(state.getMag());
    setMipFilter(state.getMip());
}

// Type and value reach the device as they are, with no mapping, so they must already be Direct3D 9
// numbers. A filter type sent this way bypasses the setters above and can give sampler 0 a filter
// other than linear.
void RendererDx9::applySamplerState(const Samplerstate& state)
{
    if (!m_pDevice) return;
    m_pDevice->SetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(state.getType()),
                               static_cast<DWORD>(state.getValue()));
}

void RendererDx9::applyTextureStageState(const TextureStageState& state)
{
    if (!m_pDevice) return;
    std::uint32_t value;
    // Only the value is translated; the type is cast as it stands. When the mapping refuses the
    // pair, the stage keeps the setting it had.
    if (!dx9map::mapTextureStageValue(state.getType(), state.getValue(), value)) return;
    m_pDevice->SetTextureStageState(static_cast<DWORD>(state.getStage()),
                                    static_cast<D3DTEXTURESTAGESTATETYPE>(state.getType()), value);
}

void RendererDx9::applyAlphaBlend(const AlphaBlend& state)
{
    if (!m_pDevice) return;
    m_pDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, state.isEnabled() ? TRUE : FALSE);
}

void RendererDx9::applyAlphaTest(const AlphaTestState& state)
{
    if (!m_pDevice) return;
    m_pDevice->SetRenderState(D3DRS_ALPHATESTENABLE, state.enabled ? TRUE : FALSE);
}

void RendererDx9::applyZState(const DepthState& state)
{
    if (!m_pDevice) return;
    m_pDevice->SetRenderState(D3DRS_ZENABLE, state.zEnabled ? D3DZB_TRUE : D3DZB_FALSE);
    m_pDevice->SetRenderState(D3DRS_ZWRITEENABLE, state.zWriteEnabled ? TRUE : FALSE);
    std::uint32_t function;
    // An unmapped compare function leaves the device's previous one in force, although both depth
    // switches above have already changed.
    if (dx9map::mapCompareFunction(state.compareFunction, function)) m_pDevice->SetRenderState(D3DRS_ZFUNC, function);
}

// The two factors are mapped and set independently: if one has no mapping, it keeps its old value
// while the other still changes. Blending itself is switched by applyAlphaBlend, so the factors
// have no visible effect until that is on.
void RendererDx9::applyBlend(const Blend& state)
{
    if (!m_pDevice) return;
    std::uint32_t factor;
    if (dx9map::mapBlendSource(state.getSourceBlend(), factor)) m_pDevice->SetRenderState(D3DRS_SRCBLEND, factor);
    if (dx9map::mapBlendDestination(state.getDestBlend(), factor)) m_pDevice->SetRenderState(D3DRS_DESTBLEND, factor);
}

void RendererDx9::applyMaterialSource(const MaterialSourceState& state)
{
    if (!m_pDevice) return;
    // With COLORVERTEX off, Direct3D takes the material's colours whatever the source states say,
    // so it is switched on before a source is chosen. It stays on even when the mapping below
    // fails.
    m_pDevice->SetRenderState(D3DRS_COLORVERTEX, TRUE);
    std::uint32_t renderState, source;
    if (dx9map::mapMaterialColorState(state.whichColor, renderState) && dx9map::mapMaterialSource(state.source, source))
        m_pDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(renderState), source);
}

// Applies just the states present in the set; an absent one is skipped, not reset, so the device
// keeps what an earlier call left there.
void RendererDx9::applyRenderStates(const RenderStateSet& states)
{
    if (!m_pDevice) return;
    if (states.alphaBlend) applyAlphaBlend(*states.alphaBlend);
    if (states.alphaTest) applyAlphaTest(*states.alphaTest);
    // Both factors go through mapRenderStatesBlend here, not through the separate source and
    // destination mappings of applyBlend. A change to one route therefore doesn't reach the other.
    if (states.blend) {
        std::uint32_t factor;
        if (dx9map::mapRenderStatesBlend(states.blend->getSourceBlend(), factor))
            m_pDevice->SetRenderState(D3DRS_SRCBLEND, factor);
        if (dx9map::mapRenderStatesBlend(states.blend->getDestBlend(), factor))
            m_pDevice->SetRenderState(D3DRS_DESTBLEND, factor);
    }
    if (states.depth) applyZState(*states.depth);
}

// ---- Material and transforms ---------------------------------------------------------

void RendererDx9::setMaterial(const Material& material)
{
    storeMaterial(material);
    // The Direct3D copy is filled before the device is checked, so m_D3dMaterial holds the latest
    // material even when there is no device to receive it.
    m_D3dMaterial.Diffuse = toColorValue(material.getDiffuse());
    m_D3dMaterial.Ambient = toColorValue(material.getAmbient());
    m_D3dMaterial.Specular = toColorValue(material.getSpecular());
    m_D3dMaterial.Emissive = toColorValue(material.getEmissive());
    m_D3dMaterial.Power = material.getPower();
    if (m_pDevice) m_pDevice->SetMaterial(&m_D3dMaterial);
}

void RendererDx9::setWorld(const Matrix4& matrix)
{
    if (m_pDevice) m_pDevice->SetTransform(D3DTS_WORLD, asD3DMatrix(matrix));
}

void RendererDx9::setWorldFromTransformation(const Transformation& transformation)
{
    setWorld(transformation.getMatrix());
}

void RendererDx9::setView(const Matrix4& matrix)
{
    if (m_pDevice) m_pDevice->SetTransform(D3DTS_VIEW, asD3DMatrix(matrix));
}

void RendererDx9::setProjection(const Matrix4& matrix)
{
    // The matrix is stored first and without regard to the device, so the stored projection
    // follows each call even when nothing can be sent. setPerspective gets the same treatment
    // because it passes through here.
    storeProjectionMatrix(matrix);
    if (m_pDevice) m_pDevice->SetTransform(D3DTS_PROJECTION, asD3DMatrix(matrix));
}

void RendererDx9::setPerspective(float fieldOfView, float aspect, float nearPlane, float farPlane)
{
    setProjection(dx9map::perspectiveMatrix(fieldOfView, aspect, nearPlane, farPlane));
}

// ---- Viewport ----------------------------------------------------------------------------

void RendererDx9::setViewportRecord(const D3DVIEWPORT9& viewport)
{
    // The record is kept with or without a device, and getViewport answers from it instead of
    // asking Direct3D. Viewport changes must therefore come through this method, or the record and
    // the device drift apart.
    m_Viewport = viewport;
    if (m_pDevice) m_pDevice->SetViewport(&m_Viewport);
}

void RendererDx9::setViewport(const Viewport& viewport)
{
    setViewportRecord(D3DVIEWPORT9{viewport.getX(), viewport.getY(), viewport.getWidth(), viewport.getHeight(),
                                   viewport.getMinZ(), viewport.getMaxZ()});
}

void RendererDx9::setFullViewport()
{
    // For a renderer of 800 x 600 this gives {0, 0, 800, 600, 0.0, 1.0}. The size is read at the
    // time of the call, so a later size change needs another call.
    setViewportRecord(D3DVIEWPORT9{0, 0, static_cast<DWORD>(getWidth()), static_cast<DWORD>(getHeight()), 0.0f, 1.0f});
}

void RendererDx9::getViewport(Viewport& out)
{
    out.setX(m_Viewport.X);
    out.setY(m_Viewport.Y);
    out.setWidth(m_Viewport.Width);
    out.setHeight(m_Viewport.Height);
    out.setMinZ(m_Viewport.MinZ);
    out.setMaxZ(m_Viewport.MaxZ);
}

// ---- Textures -------------------------------------------------------------------------------

void RendererDx9::setTexture(int sampler, Texture* texture)
{
    // Null is ignored rather than taken as a request to unbind: the sampler keeps its previous
    // texture. The type check has to precede the static_cast below.
    if (!texture || !texture->isKindOf(TextureDx9::classRtti())) return;
    IDirect3DTexture9* d3dTexture = static_cast<TextureDx9*>(texture)->getD3DTexture();
    // The D3D texture is tested first, so a texture without one never reaches takeSamplerTexture.
    // When that call returns false, the device is left alone.
    if (!d3dTexture || !takeSamplerTexture(sampler, texture)) return;
    if (m_pDevice) m_pDevice->SetTexture(static_cast<DWORD>(sampler), d3dTexture);
}

// Makes the texture object without loading anything. As in the overloads below, the result is a
// plain pointer from new.
Texture* RendererDx9::createTexture() { return new TextureDx9(m_pDevice.get()); }

Texture* RendererDx9::createTexture(std::unique_ptr<Image> picture)
{
    TextureDx9* texture = new TextureDx9(m_pDevice.get(), std::move(picture));
    texture->load();
    return texture;
}

Texture* RendererDx9::createTexture(const Filename& file, int size, bool shellIcon)
{
    TextureDx9* texture = new TextureDx9(m_pDevice.get(), file, shellIcon, false);
    // The size is set before load(), so that it is already in place when loading starts.
    texture->setSize(size, size);
    texture->load();
    return texture;
}

Texture* RendererDx9::createTexture(const Filename& file, bool shellIcon)
{
    TextureDx9* texture = new TextureDx9(m_pDevice.get(), file, shellIcon, false);
    texture->load();
    return texture;
}

Texture* RendererDx9::createTexture(const Filename& file, const DecodedPicture& decoded)
{
    TextureDx9* texture = new TextureDx9(m_pDevice.get(), file, false, false);
    // The pixels come from the decoded picture, so loadDecoded takes the place of load(); the file
    // name is still given to the texture.
    texture->loadDecoded(decoded);
    return texture;
}

void RendererDx9::reloadTexture(Texture& texture)
{
    // The sampler records are dealt with before load(), while the texture still has its old
    // contents.
    forgetSamplerTextures(&texture);
    texture.load();
}

// Builds a key from the icon's index in the system image list, so files that show the same icon
// get the same key: index 3 gives "system image list 3" for each of them. On failure the key is
// left unchanged.
bool RendererDx9::getShellIconKey(const Filename& file, std::wstring& key)
{
    std::wstring path = file.getFullPath();
    // The shell expects backslashes: "C:/a/b.txt" becomes "C:\a\b.txt" before it is asked.
    std::replace(path.begin(), path.end(), L'/', L'\\');
    int index = 0;
    // Between beginShellIconKeys and endShellIconKeys the answer comes through the per-type cache;
    // outside that span the shell is asked for each file.
    if (!(m_pShellIconIndexes ? m_pShellIconIndexes->find(path, index) : findShellIconIndex(path, index))) return false;
    key = L"system image list " + std::to_wstring(index);
    return true;
}

// Starts with an empty cache. A second call before endShellIconKeys discards what the first had
// learnt, so the pairs do not nest.
void RendererDx9::beginShellIconKeys() { m_pShellIconIndexes = std::make_unique<ShellIconIndexes>(); }

void RendererDx9::endShellIconKeys() { m_pShellIconIndexes.reset(); }

void RendererDx9::releaseTexture(Texture& texture)
{
    // The sampler records are handled first, before the D3D texture they may refer to is given up.
    forgetSamplerTextures(&texture);
    if (texture.isKindOf(TextureDx9::classRtti())) static_cast<TextureDx9&>(texture).releaseD3DTexture();
}

bool RendererDx9::writeTextureLevels(const TextureWrite* writes, int count)
{
    if (!m_pDevice || !writes || count <= 0) return false;
    std::vector<LevelsWrite> device(static_cast<size_t>(count));
    // The whole batch is checked and gathered before anything is written: one null, foreign or
    // compressed texture refuses all the writes, including valid ones earlier in the array.
    for (int i = 0; i < count; ++i) {
        Texture* texture = writes[i].texture;
        if (!texture || !texture->isKindOf(TextureDx9::classRtti()) || texture->isCompressed()) return false;
        device[static_cast<size_t>(i)] =
            LevelsWrite{static_cast<TextureDx9*>(texture)->getD3DTexture(), writes[i].placed};
    }
    return writeLevels(m_pDevice.get(), device.data(), count);
}

// ---- Screenshot ------------------------------------------------------------------------------

bool RendererDx9::saveScreenshot(const Filename& file)
{
    if (!m_pDevice || m_bResetPending) return false;
    // GetRenderTarget adds a reference to the surface; the ComPtr gives it back on each way out.
    ComPtr<IDirect3DSurface9> target;
    if (FAILED(m_pDevice->GetRenderTarget(0, target.outParam()))) return false;
    // The copy takes the target's own size and format: GetRenderTargetData
    // copies only between equal ones (a 16-bit back buffer on a 32-bit
    // desktop included).
    D3DSURFACE_DESC desc;
    if (FAILED(target->GetDesc(&desc))) return false;
    ComPtr<IDirect3DSurface9> copy;
    // GetRenderTargetData can only copy into system memory, hence the pool. It also fails for a
    // multisampled target, and then no file is written.
    if (FAILED(m_pDevice->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                      copy.outParam(), nullptr)))
        return false;
    if (FAILED(m_pDevice->GetRenderTargetData(target.get(), copy.get()))) return false;
    const Filename absolute = absoluteFile(file);
    // The format is BMP whatever extension the file name carries.
    return SUCCEEDED(D3DXSaveSurfaceToFileW(absolute.getFullPath().c_str(), D3DXIFF_BMP, copy.get(), nullptr, nullptr));
}

} // namespace tz2
