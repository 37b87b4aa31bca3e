// The scissor rectangle around the pixels a sprite's draw can change.
#include "renderer/SpriteScissor.h"

#include "renderer/TextureInk.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tz2 {

namespace {

// Levels of detail spared above the measured one.
constexpr double kLevelSlack = 0.25;
// Texels spared beyond a linear sample's reach, at each level.
constexpr double kTexelSlack = 0.25;
// Pixels the rectangle grows by on every side.
constexpr double kPixelMargin = 1.0;
// Pixels a sample may lie outside the quad (the rounding of its corners,
// some eight times what a rasterizer's subpixel steps give).
constexpr double kSampleSpare = 1.0 / 32.0;
// Coordinates are kept within this, far outside any target.
constexpr double kFar = 1e9;

int toInt(double value) { return static_cast<int>(std::clamp(value, -kFar, kFar)); }

struct Box {
    double left = std::numeric_limits<double>::infinity();
    double top = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double bottom = -std::numeric_limits<double>::infinity();
    bool isEmpty() const { return !(left <= right && top <= bottom); }
    void add(double x, double y)
    {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
};

// The pixels of a box in the sprite's own space on the target, grown by
// the margin, within the target (empty when it misses it).
RectInt pixelsOf(const float* m, const Box& local, const RectInt& target)
{
    Box screen;
    for (const double x : {local.left, local.right})
        for (const double y : {local.top, local.bottom})
            screen.add(x * m[0] + y * m[4] + m[12], x * m[1] + y * m[5] + m[13]);
    RectInt pixels(toInt(std::floor(screen.left - kPixelMargin)), toInt(std::floor(screen.top - kPixelMargin)),
                   toInt(std::ceil(screen.right + kPixelMargin)), toInt(std::ceil(screen.bottom + kPixelMargin)));
    pixels.left = std::max(pixels.left, target.left);
    pixels.top = std::max(pixels.top, target.top);
    pixels.right = std::min(pixels.right, target.right);
    pixels.bottom = std::min(pixels.bottom, target.bottom);
    return pixels;
}

bool isEmpty(const RectInt& rect) { return rect.left >= rect.right || rect.top >= rect.bottom; }

long long areaOf(const RectInt& rect)
{
    return isEmpty(rect) ? 0 : static_cast<long long>(rect.right - rect.left) * (rect.bottom - rect.top);
}

bool contains(const RectInt& outer, const RectInt& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

} // namespace

SpriteCut cutSprite(const TextureInk& ink, const RectInt& source, const Matrix4& matrix, const RectInt& target,
                    const SpriteSampling& sampling, RectInt& scissor)
{
    if (!ink.isKnown()) return SpriteCut::Whole;
    const float* m = matrix.data();
    // A plain 2D transform: no perspective, every value finite.
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m[i])) return SpriteCut::Whole;
    if (m[3] != 0.0f || m[7] != 0.0f || m[15] != 1.0f || !std::isfinite(sampling.lodBias)) return SpriteCut::Whole;
    const double width = source.right - source.left, height = source.bottom - source.top;
    if (width <= 0 || height <= 0) return SpriteCut::Whole;
    const double det = double(m[0]) * m[5] - double(m[4]) * m[1];
    if (!(std::fabs(det) > 1e-12)) return SpriteCut::Whole;
    // The texels (of level 0) a step of a pixel covers along each axis.
    const double xPerX = m[5] / det, yPerX = -m[1] / det, xPerY = -m[4] / det, yPerY = m[0] / det;
    const double rho = std::max(std::fabs(xPerX) + std::fabs(yPerX), std::fabs(xPerY) + std::fabs(yPerY));
    const double highestLod = std::log2(rho) + sampling.lodBias + kLevelSlack;
    const int levels = ink.getLevelCount();
    const int highestLevel =
        highestLod >= levels ? levels - 1 : std::clamp(static_cast<int>(std::floor(highestLod)) + 1, 0, levels - 1);

    // The texels (of level 0) a pixel's step covers along each texture axis.
    const double stepX = std::fabs(xPerX) + std::fabs(xPerY), stepY = std::fabs(yPerX) + std::fabs(yPerY);
    // The quad's own samples, with what rounding may add (level-0 texels).
    const double spareX = kSampleSpare * stepX, spareY = kSampleSpare * stepY;
    const double infinity = std::numeric_limits<double>::infinity();
    const double width0 = ink.getLevelWidth(0), height0 = ink.getLevelHeight(0);
    Box reached;
    // Around the texels the quad's samples weigh at each level: one more
    // on every side, and what the samples' rounding may add there (most at
    // level 0), at least 2 (so that a sprite asks the same each frame).
    const int margin = std::max(2, 1 + toInt(std::ceil(std::max(spareX, spareY))));
    const std::vector<RectInt>& boxes = ink.inkAround(source, margin);
    for (int level = 0; level <= highestLevel; ++level) {
        const int levelWidth = ink.getLevelWidth(level), levelHeight = ink.getLevelHeight(level);
        const double fx = levelWidth / width0, fy = levelHeight / height0;
        const RectInt& box = boxes[static_cast<size_t>(level)];
        if (box.left >= box.right) continue;
        // The sample points that may weigh that ink; an edge texel is also
        // what a clamped sample beyond it takes.
        reached.add(box.left == 0 ? -infinity : (box.left - 0.5 - kTexelSlack) / fx,
                    box.top == 0 ? -infinity : (box.top - 0.5 - kTexelSlack) / fy);
        reached.add(box.right == levelWidth ? infinity : (box.right + 0.5 + kTexelSlack) / fx,
                    box.bottom == levelHeight ? infinity : (box.bottom + 0.5 + kTexelSlack) / fy);
    }
    if (reached.isEmpty()) return SpriteCut::None;
    // Anisotropic taps lie up to a pixel's step beyond the sample point.
    if (sampling.anisotropic) {
        reached.left -= stepX;
        reached.right += stepX;
        reached.top -= stepY;
        reached.bottom += stepY;
    }

    // In the sprite's own space, within the quad's samples.
    const Box whole{-spareX, -spareY, width + spareX, height + spareY};
    const Box part{std::max(reached.left - source.left, whole.left), std::max(reached.top - source.top, whole.top),
                   std::min(reached.right - source.left, whole.right),
                   std::min(reached.bottom - source.top, whole.bottom)};
    if (part.isEmpty()) return SpriteCut::None;
    const RectInt cut = pixelsOf(m, part, target);
    if (isEmpty(cut)) return SpriteCut::None;
    const RectInt all = pixelsOf(m, whole, target);
    if (contains(cut, all) || areaOf(all) - areaOf(cut) < kSpriteCutLeastPixels) return SpriteCut::Whole;
    scissor = cut;
    return SpriteCut::Cut;
}

} // namespace tz2
