// The part of the target a sprite's draw can change: the pixels whose
// samples of the sprite's texture may reach a texel with ink (TextureInk.h).
//
// A sprite batch draws with alpha blending whose alpha test lets only
// fragments with an alpha above 0 through, and the fragment's alpha is the
// texture's times the colour's: a fragment that samples only transparent
// texels changes no pixel. Drawn with a scissor rectangle around the rest,
// the sprite gives the same picture while the rasterizer shades fewer
// pixels (a label's cell is mostly transparent on both sides of its text).
//
// The rule, for a sprite of a plain 2D matrix (no perspective), sampled
// with point, linear or anisotropic filters, clamped at the texture's
// edges, with or without mip levels: the sampler's level of detail is log2 of the texels
// a pixel step covers, told from the matrix within the ways a device
// measures it (the longer of the two steps, or the sum of a step's parts),
// with a quarter of a level to spare and the bias added; the levels it may
// take reach from level 0 to the next one above that. At a level, a linear
// sample reaches half a texel around its point (a quarter more is spared),
// a clamped one also the edge texels from outside; an anisotropic filter
// spreads its taps along the pixel's longer step, within that step of the
// sample point (a whole step is spared on each side). The rectangle is the
// box of the ink each such level can reach, mapped to the target and grown
// by a pixel on every side (a device's half-pixel offsets and rounding stay
// inside it), within the target. A sprite cut is drawn on its own (the
// batch's queue is drawn before its scissor is set): a cut that spares
// fewer than `kSpriteCutLeastPixels` pixels of the sprite's box is not worth
// that, and the sprite is drawn whole.
#pragma once

#include "fund/math/Matrix4.h"
#include "fund/math/Rect.h"

namespace tz2 {

class TextureInk;

constexpr int kSpriteCutLeastPixels = 32;

enum class SpriteCut {
    Whole, // no pixel can be left out (or the rule does not apply)
    Cut,   // only the pixels of the rectangle can change
    None,  // no pixel can change
};

// How the sampler takes its samples.
struct SpriteSampling {
    float lodBias = 0.0f;
    bool anisotropic = false; // more than one tap a sample
};

// `source` in level-0 texels of the ink's texture, `matrix` the sprite's
// transform (row vectors, the quad from (0, 0) to the source's size),
// `target` the pixels the draw may reach.
SpriteCut cutSprite(const TextureInk& ink, const RectInt& source, const Matrix4& matrix, const RectInt& target,
                    const SpriteSampling& sampling, RectInt& scissor);

} // namespace tz2
