#include "renderer/rendererdx9/TextureLevels.h"

#include "renderer/rendererdx9/TextureLevelLock.h"
#include "renderer/rendererdx9/TexturePixels.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tz2 {

namespace {

bool is32Bit(D3DFORMAT format) { return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8; }

// The texture's level drawn 1:1 over the whole target (the level's size),
// each texel's colour and alpha as they are: no blending, point sampling of
// that level. The device's states, render target and depth surface are
// given back afterwards.
bool drawLevel(IDirect3DDevice9* device, IDirect3DTexture9* texture, UINT level, IDirect3DSurface9* target, UINT width,
               UINT height)
{
    ComPtr<IDirect3DStateBlock9> saved;
    ComPtr<IDirect3DSurface9> oldTarget, oldDepth;
    if (FAILED(device->CreateStateBlock(D3DSBT_ALL, saved.outParam())) ||
        FAILED(device->GetRenderTarget(0, oldTarget.outParam())))
        return false;
    device->GetDepthStencilSurface(oldDepth.outParam());
    bool drawn = SUCCEEDED(device->SetRenderTarget(0, target));
    if (drawn) {
        device->SetDepthStencilSurface(nullptr);
        const D3DVIEWPORT9 viewport = {0, 0, width, height, 0.0f, 1.0f};
        device->SetViewport(&viewport);
        device->SetVertexShader(nullptr);
        device->SetPixelShader(nullptr);
        device->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
        for (const D3DRENDERSTATETYPE off :
             {D3DRS_ZENABLE, D3DRS_ALPHABLENDENABLE, D3DRS_ALPHATESTENABLE, D3DRS_LIGHTING, D3DRS_FOGENABLE,
              D3DRS_STENCILENABLE, D3DRS_SCISSORTESTENABLE, D3DRS_SRGBWRITEENABLE})
            device->SetRenderState(off, FALSE);
        device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
        device->SetTexture(0, texture);
        device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        // Drawn at the level's size the level of detail is that level's;
        // the largest level allowed keeps it there.
        device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
        device->SetSamplerState(0, D3DSAMP_MAXMIPLEVEL, level);
        device->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, 0);
        device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
        device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
        device->SetSamplerState(0, D3DSAMP_SRGBTEXTURE, FALSE);
        device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
        device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
        device->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        // Pixel centres on texel centres.
        const float right = static_cast<float>(width) - 0.5f, bottom = static_cast<float>(height) - 0.5f;
        const struct {
            float x, y, z, rhw, u, v;
        } quad[4] = {{-0.5f, -0.5f, 0.0f, 1.0f, 0.0f, 0.0f},
                     {right, -0.5f, 0.0f, 1.0f, 1.0f, 0.0f},
                     {-0.5f, bottom, 0.0f, 1.0f, 0.0f, 1.0f},
                     {right, bottom, 0.0f, 1.0f, 1.0f, 1.0f}};
        // Inside a scene already (a frame being drawn) the draw joins it.
        const bool ownScene = SUCCEEDED(device->BeginScene());
        drawn = SUCCEEDED(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(quad[0])));
        if (ownScene) device->EndScene();
    }
    device->SetRenderTarget(0, oldTarget.get());
    device->SetDepthStencilSurface(oldDepth.get());
    saved->Apply();
    return drawn;
}

} // namespace

UINT levelsOfSize(UINT width, UINT height)
{
    UINT levels = 1;
    for (UINT side = std::min(width, height); side > 1; side /= 2) ++levels;
    return levels;
}

bool writeLevels(IDirect3DDevice9* device, IDirect3DTexture9* texture, const PlacedPicture* pictures, int count,
                 const std::vector<std::unique_ptr<Image>>* halvings)
{
    if (!device || !texture || !pictures || count <= 0) return false;
    if (halvings && count != 1) return false;
    D3DSURFACE_DESC desc;
    if (FAILED(texture->GetLevelDesc(0, &desc)) || (desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_A8L8))
        return false;
    const bool grey = desc.Format == D3DFMT_A8L8;
    // Every level of every picture side by side in one staging surface: one
    // lock (a lock waits for the device's thread to catch up) and a surface
    // update per level and picture, which the device's thread carries out
    // on its own time.
    struct Piece {
        const Image* level;
        LONG left;
        POINT at;
        UINT index;
    };
    std::vector<std::unique_ptr<Image>> made;
    std::vector<Piece> pieces;
    LONG stripWidth = 0, stripHeight = 0;
    for (int i = 0; i < count; ++i) {
        const PlacedPicture& placed = pictures[i];
        if (!placed.picture || placed.picture->getWidth() <= 0 || placed.picture->getHeight() <= 0 || placed.x < 0 ||
            placed.y < 0 || placed.x + placed.picture->getWidth() > static_cast<int>(desc.Width) ||
            placed.y + placed.picture->getHeight() > static_cast<int>(desc.Height))
            return false;
        const UINT levels =
            std::min<UINT>(texture->GetLevelCount(), levelsOfSize(static_cast<UINT>(placed.picture->getWidth()),
                                                                  static_cast<UINT>(placed.picture->getHeight())));
        const Image* level = placed.picture;
        for (UINT index = 0; index < levels; ++index) {
            if (index > 0 && halvings && index <= halvings->size()) {
                level = (*halvings)[index - 1].get();
                if (!level || level->getWidth() != std::max(1, placed.picture->getWidth() >> index) ||
                    level->getHeight() != std::max(1, placed.picture->getHeight() >> index))
                    return false;
            } else if (index > 0) {
                made.push_back(halveImage(*level));
                level = made.back().get();
            }
            pieces.push_back(Piece{level, stripWidth, POINT{placed.x >> index, placed.y >> index}, index});
            stripWidth += level->getWidth();
            stripHeight = std::max<LONG>(stripHeight, level->getHeight());
        }
    }
    // A staging texture of the call's own: the device lets it go once the
    // updates are done.
    ComPtr<IDirect3DTexture9> staging;
    if (FAILED(device->CreateTexture(static_cast<UINT>(stripWidth), static_cast<UINT>(stripHeight), 1, 0, desc.Format,
                                     D3DPOOL_SYSTEMMEM, staging.outParam(), nullptr)))
        return false;
    {
        TextureLevelLock lock(staging.get(), 0);
        if (!lock.isLocked()) return false;
        const auto write = grey ? &writeGreyRows : &writeRows;
        for (const Piece& piece : pieces)
            write(*piece.level, lock.row(0), lock.getPitch(), piece.left, piece.level->getWidth(),
                  piece.level->getHeight());
    }
    ComPtr<IDirect3DSurface9> source;
    if (FAILED(staging->GetSurfaceLevel(0, source.outParam()))) return false;
    std::vector<ComPtr<IDirect3DSurface9>> targets(texture->GetLevelCount());
    for (const Piece& piece : pieces) {
        ComPtr<IDirect3DSurface9>& target = targets[piece.index];
        if (!target && FAILED(texture->GetSurfaceLevel(piece.index, target.outParam()))) return false;
        const RECT from = {piece.left, 0, piece.left + piece.level->getWidth(), piece.level->getHeight()};
        if (FAILED(device->UpdateSurface(source.get(), &from, target.get(), &piece.at))) return false;
    }
    return true;
}

std::unique_ptr<Image> readLevel(IDirect3DDevice9* device, IDirect3DTexture9* texture, UINT level)
{
    if (!device || !texture) return nullptr;
    D3DSURFACE_DESC desc;
    if (FAILED(texture->GetLevelDesc(level, &desc)) || (!is32Bit(desc.Format) && desc.Format != D3DFMT_A8L8))
        return nullptr;
    {
        TextureLevelLock lock(texture, level, D3DLOCK_READONLY);
        if (lock.isLocked())
            return (desc.Format == D3DFMT_A8L8 ? &pictureOfGreyRows : &pictureOfRows)(
                lock.row(0), lock.getPitch(), static_cast<int>(desc.Width), static_cast<int>(desc.Height));
    }
    // Not lockable: the level is stretched 1:1 into a render target, whose
    // data a system-memory surface can take. A grey level is drawn there
    // instead (the device renders into no grey format, and Wine's stretch
    // from one gives its luminance as alpha too).
    const D3DFORMAT targetFormat = is32Bit(desc.Format) ? desc.Format : D3DFMT_A8R8G8B8;
    ComPtr<IDirect3DSurface9> source, target, copy;
    if (FAILED(texture->GetSurfaceLevel(level, source.outParam())) ||
        FAILED(device->CreateRenderTarget(desc.Width, desc.Height, targetFormat, D3DMULTISAMPLE_NONE, 0, FALSE,
                                          target.outParam(), nullptr)) ||
        (desc.Format == D3DFMT_A8L8
             ? !drawLevel(device, texture, level, target.get(), desc.Width, desc.Height)
             : FAILED(device->StretchRect(source.get(), nullptr, target.get(), nullptr, D3DTEXF_NONE))) ||
        FAILED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, targetFormat, D3DPOOL_SYSTEMMEM,
                                                   copy.outParam(), nullptr)) ||
        FAILED(device->GetRenderTargetData(target.get(), copy.get())))
        return nullptr;
    D3DLOCKED_RECT locked;
    if (FAILED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return nullptr;
    auto image = pictureOfRows(locked.pBits, locked.Pitch, static_cast<int>(desc.Width), static_cast<int>(desc.Height));
    copy->UnlockRect();
    return image;
}

} // namespace tz2
