// The mip levels of textures whose pixels live only on the device (the
// default pool, without dynamic usage, so that the device keeps one copy of
// them, where drawing is fastest): written from system memory through the
// device's surface updates and read back through a render target. Used by
// TextureDx9 for its textures with written levels.
//
// Pictures are red, green, blue, alpha (tz2::Image); the textures are
// A8R8G8B8, or A8L8 for grey pictures (their red written as the luminance,
// read back as a grey). Each operation answers false (or null) when a
// device call fails.
#pragma once

#include "fund/image/Image.h"
#include "platform/ComPtr.h"
#include "scene/texture/Texture.h"

#include <d3d9.h>

#include <memory>
#include <vector>

namespace tz2 {

// Each picture into level 0 at its (x, y) and, into each further level of
// the texture, the picture halved once more (`halveImage`) at (x, y) halved
// as often, while the halved picture keeps both sides (the levels below
// keep what they held), through system-memory staging textures (one lock
// each; a lock waits for the device's thread: as few as the pixels need).
// A picture with its `levels` gives its own levels, down to its last one.
// False when a picture does not fit at its place, a given level has not
// the size its halving would have, or a level cannot be written. With
// `halvings` (one picture only): the levels below level 0 are taken from
// there, halving i + 1 for level i + 1, as far as it goes (the rest halved
// here); false when one has not the level's size. Textures are A8R8G8B8 or
// A8L8.
bool writeLevels(IDirect3DDevice9* device, IDirect3DTexture9* texture, const PlacedPicture* pictures, int count,
                 const std::vector<std::unique_ptr<Image>>* halvings = nullptr);
// A placed picture and its texture.
struct LevelsWrite {
    IDirect3DTexture9* texture = nullptr;
    PlacedPicture placed;
};
// How the pieces (each level of each picture) are laid out in staging
// textures: in shelves this many texels wide (wider for a wider piece),
// up to this many rows a staging texture (more for one taller piece).
struct StagingLimits {
    LONG width = 4096;
    LONG rows = 1024;
};
// Each write as the one above, every texture's in one call: the grey
// textures' pieces share staging textures, and the coloured ones'. Nothing
// is written when a picture does not fit; false then, or when a level
// cannot be written (those before it may have been).
bool writeLevels(IDirect3DDevice9* device, const LevelsWrite* writes, int count, const StagingLimits& limits = {});
inline bool writeLevels(IDirect3DDevice9* device, IDirect3DTexture9* texture, const Image& picture, int x, int y)
{
    const PlacedPicture one{&picture, x, y};
    return writeLevels(device, texture, &one, 1);
}

// The levels of a picture of that size whose halvings keep both sides.
UINT levelsOfSize(UINT width, UINT height);

// One level as a picture, whether or not it can be locked: a level that
// cannot is copied into a render target and read from there. Null for
// formats other than A8R8G8B8 and X8R8G8B8, or when the copy fails.
std::unique_ptr<Image> readLevel(IDirect3DDevice9* device, IDirect3DTexture9* texture, UINT level);

} // namespace tz2
