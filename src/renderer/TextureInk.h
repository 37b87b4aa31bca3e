// Where a texture's mip levels hold texels that are not wholly transparent
// (alpha above 0, "ink"): one bit a texel for each level, kept beside the
// device's copy from the pictures written into the texture, so that a
// sprite's draw can leave out the part of its quad that can only sample
// transparent texels (SpriteScissor.h).
//
// A texel never written counts as ink: only what was written is known to
// be transparent. A map that is not known (`forget`, or never `reset`)
// tells nothing, and every texel counts as ink. Level sizes are the
// device's: each level half the one before, rounded down, at least 1.
//
// The answers of `inkAround` are kept until the next write (a sprite asks
// for the same ones each frame).
//
// Memory: one bit a texel of every level (a 4096 x 16 page with its levels
// about 11 KB), and the kept answers. One thread at a time, as its texture.
#pragma once

#include "fund/math/Color.h"
#include "fund/math/Rect.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tz2 {

class Image;

class TextureInk {
public:
    // Every texel of a texture of that level-0 size and level count ink.
    void reset(int width, int height, int levels);
    // Not known any more: what the texture holds is not told here.
    void forget()
    {
        m_Levels.clear();
        m_Answers.clear();
    }
    bool isKnown() const { return !m_Levels.empty(); }
    int getLevelCount() const { return static_cast<int>(m_Levels.size()); }
    int getLevelWidth(int level) const { return m_Levels[static_cast<size_t>(level)].width; }
    int getLevelHeight(int level) const { return m_Levels[static_cast<size_t>(level)].height; }

    // The picture's alpha becomes `level`'s texels at (x, y) (the part
    // outside the level is left out); nothing for a level the map lacks.
    void write(int level, int x, int y, const Image& picture);
    // The same for `width` x `height` pixels whose rows are `stride` apart.
    void write(int level, int x, int y, const ColorRGBAUChar* pixels, size_t stride, int width, int height);
    // The box (that level's texels, right and bottom exclusive) around the
    // ink of `level` inside `window`; false when there is none there or the
    // map has no such level.
    bool inkWithin(int level, const RectInt& window, RectInt& box) const;
    // For each level, the box of its ink (empty: none) within the window
    // around `source` (level-0 texels): the texels a linear sample inside
    // the source weighs at that level, and `margin` more on every side.
    // The source maps to a level as its size: x to x * level width / width.
    const std::vector<RectInt>& inkAround(const RectInt& source, int margin) const;

private:
    struct Level {
        int width = 0;
        int height = 0;
        size_t wordsPerRow = 0;
        std::vector<std::uint64_t> bits;
    };

    // A question of `inkAround`.
    struct Around {
        int left, top, right, bottom, margin;
        bool operator==(const Around& other) const
        {
            return left == other.left && top == other.top && right == other.right && bottom == other.bottom &&
                   margin == other.margin;
        }
    };
    struct AroundHash {
        size_t operator()(const Around& a) const;
    };
    // The box of the ink inside a window of a level that lies within it.
    RectInt findInk(const Level& level, int left, int top, int right, int bottom) const;

    std::vector<Level> m_Levels;
    mutable std::unordered_map<Around, std::vector<RectInt>, AroundHash> m_Answers;
};

} // namespace tz2
