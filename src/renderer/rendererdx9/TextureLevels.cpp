#include "renderer/rendererdx9/TextureLevels.h"

#include "renderer/rendererdx9/TextureLevelLock.h"
#include "renderer/rendererdx9/TexturePixels.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tz2 {

namespace {

bool is32Bit(D3DFORMAT format) { return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8; }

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
    if (FAILED(texture->GetLevelDesc(0, &desc)) || desc.Format != D3DFMT_A8R8G8B8) return false;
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
    if (FAILED(device->CreateTexture(static_cast<UINT>(stripWidth), static_cast<UINT>(stripHeight), 1, 0,
                                     D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, staging.outParam(), nullptr)))
        return false;
    {
        TextureLevelLock lock(staging.get(), 0);
        if (!lock.isLocked()) return false;
        for (const Piece& piece : pieces)
            writeRows(*piece.level, lock.row(0), lock.getPitch(), piece.left, piece.level->getWidth(),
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
    if (FAILED(texture->GetLevelDesc(level, &desc)) || !is32Bit(desc.Format)) return nullptr;
    {
        TextureLevelLock lock(texture, level, D3DLOCK_READONLY);
        if (lock.isLocked())
            return pictureOfRows(lock.row(0), lock.getPitch(), static_cast<int>(desc.Width),
                                 static_cast<int>(desc.Height));
    }
    // Not lockable: the level is stretched 1:1 into a render target, whose
    // data a system-memory surface can take.
    ComPtr<IDirect3DSurface9> source, target, copy;
    if (FAILED(texture->GetSurfaceLevel(level, source.outParam())) ||
        FAILED(device->CreateRenderTarget(desc.Width, desc.Height, desc.Format, D3DMULTISAMPLE_NONE, 0, FALSE,
                                          target.outParam(), nullptr)) ||
        FAILED(device->StretchRect(source.get(), nullptr, target.get(), nullptr, D3DTEXF_NONE)) ||
        FAILED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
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
