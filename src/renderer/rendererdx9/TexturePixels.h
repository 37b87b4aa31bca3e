// Pixel operations on level 0 (and the DXT1 levels) of a Direct3D 9 texture,
// used by TextureDx9. Uncompressed levels are 32 bits per pixel in memory
// order blue, green, red, alpha (A8R8G8B8 or X8R8G8B8); every row is reached
// through the pitch the lock reports. Each operation answers false when the
// texture is null or a level cannot be locked.
#pragma once

#include "fund/image/Image.h"
#include "fund/math/Color.h"

#include <d3d9.h>

#include <memory>
#include <string>

namespace tz2 {

// A picture of `width` x `height` pixels from rows of blue, green, red,
// alpha bytes, `pitch` bytes apart.
std::unique_ptr<Image> pictureOfRows(const void* bits, int pitch, int width, int height);
// The picture's first `width` columns and `height` rows into rows of blue,
// green, red, alpha bytes, `pitch` bytes apart, from column `left` on.
void writeRows(const Image& picture, void* bits, int pitch, int left, int width, int height);
// The same from pixels whose rows are `stride` pixels apart.
void writeRows(const ColorRGBAUChar* pixels, int stride, void* bits, int pitch, int left, int width, int height);

// The same for rows of luminance, alpha byte pairs (A8L8): the picture's red
// is the luminance, and back each pixel is that grey.
std::unique_ptr<Image> pictureOfGreyRows(const void* bits, int pitch, int width, int height);
void writeGreyRows(const Image& picture, void* bits, int pitch, int left, int width, int height);
void writeGreyRows(const ColorRGBAUChar* pixels, int stride, void* bits, int pitch, int left, int width, int height);

// Every pixel of level 0 becomes the colour.
bool fillLevel0(IDirect3DTexture9* texture, const ColorRGBAUChar& color);

// Every pixel whose alpha is 0 becomes opaque, every other one transparent:
// GDI draws with alpha 0, so text drawn onto an opaque ground comes out
// opaque on a transparent ground.
bool invertAlphaLevel0(IDirect3DTexture9* texture);

// Level 0 as a picture (red, green, blue, alpha); null for a format other
// than the 32-bit ones.
std::unique_ptr<Image> readLevel0(IDirect3DTexture9* texture);

// Copies the picture into level 0 (the smaller of the two sizes).
bool writeLevel0(IDirect3DTexture9* texture, const Image& image);

// The colour at (x, y) of level 0. For DXT1 red, green and blue are the
// midpoint of the block's two end-point colours and alpha is left as it was;
// for the 32-bit formats all four channels. False outside the level.
bool readLevel0Color(IDirect3DTexture9* texture, int x, int y, ColorRGBAUChar& out);

// The engine's raw DXT1 dump: the bytes FF FE, then the blocks of every level,
// level 0 first, (w / 4) x (h / 4) x 8 bytes each, ending at the first level
// that takes no bytes. Loading checks that the file holds all the blocks the
// texture's levels take before it writes any of them.
bool saveDxt1Dump(IDirect3DTexture9* texture, const std::wstring& path);
bool loadDxt1Dump(IDirect3DTexture9* texture, const std::wstring& path);

// GDI's DrawText into level 0, transparent background, with the font (an
// HFONT) and colour; `rect` starts as (0, 0, width, height) of the level and
// receives what DrawText computes. False when no device context can be had.
bool drawGdiText(IDirect3DTexture9* texture, const std::wstring& text, unsigned format, std::uint8_t red,
                 std::uint8_t green, std::uint8_t blue, void* font, RECT& rect);

} // namespace tz2
