#include "renderer/rendererdx9/TextureLevels.h"

#include "renderer/rendererdx9/TextureLevelLock.h"
#include "renderer/rendererdx9/TexturePixels.h"

#include "fund/image/PictureLevels.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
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

namespace {

// One level of one picture on its way to a texture's level: its pixels (a
// picture, or that level of ready levels), where it goes, and its place in
// the staging texture that carries it.
struct Piece {
    IDirect3DTexture9* texture = nullptr;
    UINT index = 0;
    POINT at = {};
    const Image* image = nullptr;
    const PictureLevels* levels = nullptr;
    LONG width = 0, height = 0;
    size_t staging = 0;
    LONG left = 0, top = 0;
};

// The placed picture's pieces for the texture (of level 0's `desc`): each
// level, down to the texture's last one or the picture's own. Halvings made
// here are kept in `made`. False when the picture leaves the texture or a
// given level has not the size its halving would have.
bool addPieces(IDirect3DTexture9* texture, const D3DSURFACE_DESC& desc, const PlacedPicture& placed,
               const std::vector<std::unique_ptr<Image>>* halvings, std::vector<std::unique_ptr<Image>>& made,
               std::vector<Piece>& pieces)
{
    const PictureLevels* ready = placed.levels;
    if (ready && ready->getLevelCount() <= 0) return false;
    if (!ready && !placed.picture) return false;
    const int width = ready ? ready->getLevelWidth(0) : placed.picture->getWidth();
    const int height = ready ? ready->getLevelHeight(0) : placed.picture->getHeight();
    if (width <= 0 || height <= 0 || placed.x < 0 || placed.y < 0 || placed.x + width > static_cast<int>(desc.Width) ||
        placed.y + height > static_cast<int>(desc.Height))
        return false;
    UINT levels =
        std::min<UINT>(texture->GetLevelCount(), levelsOfSize(static_cast<UINT>(width), static_cast<UINT>(height)));
    if (ready) levels = std::min<UINT>(levels, static_cast<UINT>(ready->getLevelCount()));
    const Image* level = placed.picture;
    for (UINT index = 0; index < levels; ++index) {
        Piece piece;
        piece.texture = texture;
        piece.index = index;
        piece.at = POINT{placed.x >> index, placed.y >> index};
        piece.width = std::max(1, width >> index);
        piece.height = std::max(1, height >> index);
        if (ready) {
            if (ready->getLevelWidth(static_cast<int>(index)) != piece.width ||
                ready->getLevelHeight(static_cast<int>(index)) != piece.height)
                return false;
            piece.levels = ready;
        } else {
            if (index > 0 && halvings && index <= halvings->size()) {
                level = (*halvings)[index - 1].get();
                if (!level || level->getWidth() != piece.width || level->getHeight() != piece.height) return false;
            } else if (index > 0) {
                made.push_back(halveImage(*level));
                level = made.back().get();
            }
            piece.image = level;
        }
        pieces.push_back(piece);
    }
    return true;
}

// Whether `next` continues `run` in its texture's level: the same level and
// rows, starting where the run ends.
bool continuesRun(const Piece& run, LONG runWidth, const Piece& next)
{
    return next.texture == run.texture && next.index == run.index && next.at.y == run.at.y &&
           next.height == run.height && next.at.x == run.at.x + runWidth;
}

// The pieces in the order of their surface updates: those of one texture's
// level together; where none of a level's pieces covers columns of another
// in part (the cells of a label page), from left to right, so that
// neighbours form one update. Pieces on the same columns keep their order
// (where they meet, the later one is the one that stays), as do the pieces
// of a level laid out otherwise; pieces of different levels or textures
// never touch each other's texels, so their order does not matter.
void orderForRuns(std::vector<Piece>& pieces)
{
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.texture != b.texture ? std::less<IDirect3DTexture9*>()(a.texture, b.texture) : a.index < b.index;
    });
    const auto byX = [](const Piece& a, const Piece& b) { return a.at.x < b.at.x; };
    std::vector<Piece> sorted;
    for (auto first = pieces.begin(); first != pieces.end();) {
        auto end = first;
        while (end != pieces.end() && end->texture == first->texture && end->index == first->index) ++end;
        sorted.assign(first, end);
        std::stable_sort(sorted.begin(), sorted.end(), byX);
        bool apart = true;
        for (size_t i = 1; i < sorted.size() && apart; ++i) {
            const Piece& a = sorted[i - 1];
            const Piece& b = sorted[i];
            apart = (b.at.x == a.at.x && b.width == a.width) || b.at.x >= a.at.x + a.width;
        }
        if (apart) std::copy(sorted.begin(), sorted.end(), first);
        first = end;
    }
}

// Writes the pieces (every one into a texture of that format) through
// staging textures in system memory: runs of neighbouring pieces in one
// texture's level (`orderForRuns`) side by side in shelves, one lock per
// staging texture (a lock waits for the device's thread to catch up) and
// one surface update per run, which the device's thread carries out on its
// own time. Each staging texture is the call's own: the device lets it go
// once its updates are done.
bool writePieces(IDirect3DDevice9* device, D3DFORMAT format, std::vector<Piece>& pieces, const StagingLimits& limits)
{
    orderForRuns(pieces);
    LONG shelfWidth = limits.width;
    for (const Piece& piece : pieces) shelfWidth = std::max(shelfWidth, piece.width);
    // A run: pieces [first, end), one surface update; no wider than a shelf.
    struct Run {
        size_t first = 0, end = 0;
        LONG width = 0;
    };
    std::vector<Run> runs;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!runs.empty()) {
            Run& run = runs.back();
            if (continuesRun(pieces[run.first], run.width, pieces[i]) && run.width + pieces[i].width <= shelfWidth) {
                run.width += pieces[i].width;
                run.end = i + 1;
                continue;
            }
        }
        runs.push_back(Run{i, i + 1, pieces[i].width});
    }
    struct Staging {
        LONG width = 0, height = 0;
        size_t first = 0, end = 0; // runs
    };
    std::vector<Staging> stagings(1);
    LONG x = 0, y = 0, shelf = 0;
    for (size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        const LONG height = pieces[run.first].height;
        if (x + run.width > shelfWidth) {
            y += shelf;
            x = shelf = 0;
        }
        if (y > 0 && y + std::max(shelf, height) > limits.rows) {
            stagings.back().height = y + shelf;
            stagings.back().end = r;
            stagings.push_back(Staging{0, 0, r, r});
            x = y = shelf = 0;
        }
        LONG left = x;
        for (size_t i = run.first; i < run.end; ++i) {
            pieces[i].staging = stagings.size() - 1;
            pieces[i].left = left;
            pieces[i].top = y;
            left += pieces[i].width;
        }
        x += run.width;
        shelf = std::max(shelf, height);
        stagings.back().width = std::max(stagings.back().width, x);
    }
    stagings.back().height = y + shelf;
    stagings.back().end = runs.size();

    const bool grey = format == D3DFMT_A8L8;
    const auto writeImage = grey ? static_cast<void (*)(const Image&, void*, int, int, int, int)>(&writeGreyRows)
                                 : static_cast<void (*)(const Image&, void*, int, int, int, int)>(&writeRows);
    const auto writePixels =
        grey ? static_cast<void (*)(const ColorRGBAUChar*, int, void*, int, int, int, int)>(&writeGreyRows)
             : static_cast<void (*)(const ColorRGBAUChar*, int, void*, int, int, int, int)>(&writeRows);
    std::vector<ColorRGBAUChar> scratch;
    for (const Staging& staging : stagings) {
        if (staging.first == staging.end) continue;
        ComPtr<IDirect3DTexture9> texture;
        if (FAILED(device->CreateTexture(static_cast<UINT>(staging.width), static_cast<UINT>(staging.height), 1, 0,
                                         format, D3DPOOL_SYSTEMMEM, texture.outParam(), nullptr)))
            return false;
        const size_t firstPiece = runs[staging.first].first, endPiece = runs[staging.end - 1].end;
        {
            TextureLevelLock lock(texture.get(), 0);
            if (!lock.isLocked()) return false;
            for (size_t i = firstPiece; i < endPiece; ++i) {
                const Piece& piece = pieces[i];
                void* bits =
                    static_cast<std::uint8_t*>(lock.row(0)) + static_cast<ptrdiff_t>(piece.top) * lock.getPitch();
                const int width = static_cast<int>(piece.width), height = static_cast<int>(piece.height);
                if (piece.image) {
                    writeImage(*piece.image, bits, lock.getPitch(), piece.left, width, height);
                } else {
                    scratch.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
                    piece.levels->readLevel(static_cast<int>(piece.index), scratch.data(), static_cast<size_t>(width));
                    writePixels(scratch.data(), width, bits, lock.getPitch(), piece.left, width, height);
                }
            }
        }
        ComPtr<IDirect3DSurface9> source;
        if (FAILED(texture->GetSurfaceLevel(0, source.outParam()))) return false;
        IDirect3DTexture9* targetsOf = nullptr;
        std::vector<ComPtr<IDirect3DSurface9>> targets;
        for (size_t r = staging.first; r < staging.end; ++r) {
            const Piece& piece = pieces[runs[r].first];
            if (piece.texture != targetsOf) {
                targetsOf = piece.texture;
                targets.clear();
                targets.resize(piece.texture->GetLevelCount());
            }
            ComPtr<IDirect3DSurface9>& target = targets[piece.index];
            if (!target && FAILED(piece.texture->GetSurfaceLevel(piece.index, target.outParam()))) return false;
            const RECT from = {piece.left, piece.top, piece.left + runs[r].width, piece.top + piece.height};
            if (FAILED(device->UpdateSurface(source.get(), &from, target.get(), &piece.at))) return false;
        }
    }
    return true;
}

bool isWrittenFormat(D3DFORMAT format) { return format == D3DFMT_A8R8G8B8 || format == D3DFMT_A8L8; }

} // namespace

bool writeLevels(IDirect3DDevice9* device, IDirect3DTexture9* texture, const PlacedPicture* pictures, int count,
                 const std::vector<std::unique_ptr<Image>>* halvings)
{
    if (!device || !texture || !pictures || count <= 0) return false;
    if (halvings && count != 1) return false;
    D3DSURFACE_DESC desc;
    if (FAILED(texture->GetLevelDesc(0, &desc)) || !isWrittenFormat(desc.Format)) return false;
    std::vector<std::unique_ptr<Image>> made;
    std::vector<Piece> pieces;
    for (int i = 0; i < count; ++i)
        if (!addPieces(texture, desc, pictures[i], halvings, made, pieces)) return false;
    return writePieces(device, desc.Format, pieces, StagingLimits());
}

bool writeLevels(IDirect3DDevice9* device, const LevelsWrite* writes, int count, const StagingLimits& limits)
{
    if (!device || !writes || count <= 0) return false;
    std::vector<std::unique_ptr<Image>> made;
    // The pieces of the grey textures and of the coloured ones: a staging
    // texture has one format.
    std::vector<Piece> grey, colour;
    for (int i = 0; i < count; ++i) {
        IDirect3DTexture9* texture = writes[i].texture;
        D3DSURFACE_DESC desc;
        if (!texture || FAILED(texture->GetLevelDesc(0, &desc)) || !isWrittenFormat(desc.Format) ||
            !addPieces(texture, desc, writes[i].placed, nullptr, made, desc.Format == D3DFMT_A8L8 ? grey : colour))
            return false;
    }
    return (grey.empty() || writePieces(device, D3DFMT_A8L8, grey, limits)) &&
           (colour.empty() || writePieces(device, D3DFMT_A8R8G8B8, colour, limits));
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
