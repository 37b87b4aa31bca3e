// Which texels of each level of a texture hold ink, from the pictures written into it.
#include "renderer/TextureInk.h"

#include "fund/image/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tz2 {

namespace {

// Each word of a level's `bits` covers 64 texels, lowest bit leftmost; a row starts on a word of
// its own.
constexpr int kWordBits = 64;
// The answers kept at most.
constexpr size_t kMaxAnswers = 1024;

// The ink bits of `count` (at most 64) pixels: bit i for pixel i.
std::uint64_t inkBits(const ColorRGBAUChar* pixels, int count)
{
    // Most of a label's pixels are transparent: a run of them costs one test.
    std::uint32_t any = 0;
    for (int i = 0; i < count; ++i) any |= pixels[i].a;
    if (any == 0) return 0;
    std::uint64_t bits = 0;
    // The widening to 64 bits comes before the shift, since `i` runs up to 63.
    for (int i = 0; i < count; ++i) bits |= std::uint64_t(pixels[i].a != 0) << i;
    return bits;
}

// The mask of bits [from, to) of a word (0 <= from <= to <= 64).
std::uint64_t bitRange(int from, int to)
{
    // A shift by 64 is undefined, so a range reaching the word's end takes all ones instead. For
    // [3, 6): 0b111111 without 0b000111 leaves 0b111000.
    const std::uint64_t upTo = to >= kWordBits ? ~std::uint64_t(0) : (std::uint64_t(1) << to) - 1;
    return upTo & ~((std::uint64_t(1) << from) - 1);
}

// Neither builtin has a defined result for 0, so `findInk` skips empty words before calling these.
int lowestBit(std::uint64_t word) { return __builtin_ctzll(word); }
int highestBit(std::uint64_t word) { return kWordBits - 1 - __builtin_clzll(word); }

} // namespace

size_t TextureInk::AroundHash::operator()(const Around& a) const
{
    // The casts through 32 bits keep a negative edge from sign-extending over the upper half of
    // the hash.
    std::uint64_t h = std::uint64_t(std::uint32_t(a.margin));
    for (const int v : {a.left, a.top, a.right, a.bottom}) h = (h ^ std::uint32_t(v)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h ^ (h >> 29));
}

void TextureInk::reset(int width, int height, int levels)
{
    // Sizes or a level count of 0 or less leave the map not known, and `cutSprite` then answers
    // `Whole`.
    m_Levels.clear();
    m_Answers.clear();
    if (width <= 0 || height <= 0 || levels <= 0) return;
    m_Levels.resize(static_cast<size_t>(levels));
    for (int k = 0; k < levels; ++k) {
        Level& level = m_Levels[static_cast<size_t>(k)];
        // The shift stops at 30 because one by the width of an int or more is undefined. A 100 x
        // 16 texture has a level 5 of 3 x 1.
        level.width = std::max(1, width >> std::min(k, 30));
        level.height = std::max(1, height >> std::min(k, 30));
        // Rounded up: 100 texels take 2 words. The spare bits past the width stay set, and
        // `findInk` masks them out.
        level.wordsPerRow = (static_cast<size_t>(level.width) + kWordBits - 1) / kWordBits;
        level.bits.assign(level.wordsPerRow * static_cast<size_t>(level.height), ~std::uint64_t(0));
    }
}

void TextureInk::write(int level, int x, int y, const Image& picture)
{
    write(level, x, y, picture.getPixels(), static_cast<size_t>(picture.getWidth()), picture.getWidth(),
          picture.getHeight());
}

void TextureInk::write(int levelIndex, int x, int y, const ColorRGBAUChar* pixels, size_t stride, int width, int height)
{
    if (levelIndex < 0 || levelIndex >= getLevelCount() || !pixels) return;
    // This also ends every reference `inkAround` has handed out.
    m_Answers.clear();
    Level& level = m_Levels[static_cast<size_t>(levelIndex)];
    const int left = std::max(x, 0), right = std::min(x + width, level.width);
    const int top = std::max(y, 0), bottom = std::min(y + height, level.height);
    if (left >= right || top >= bottom) return;
    for (int row = top; row < bottom; ++row) {
        // `row` is never below `y`, so the offset is not negative: with `y` = -2 the first row
        // taken is the picture's third.
        const ColorRGBAUChar* line = pixels + static_cast<size_t>(row - y) * stride;
        std::uint64_t* words = level.bits.data() + static_cast<size_t>(row) * level.wordsPerRow;
        // Word by word: the written bits of each word replaced by the picture's.
        for (int from = left; from < right;) {
            const int word = from / kWordBits, first = from % kWordBits;
            // Stopping at the word's end keeps the count within 64. Texels 60 to 69 go as bits 60
            // to 63 of word 0, then bits 0 to 5 of word 1.
            const int to = std::min(right, (word + 1) * kWordBits);
            const std::uint64_t mask = bitRange(first, first + (to - from));
            const std::uint64_t ink = inkBits(line + (from - x), to - from) << first;
            // Clearing first lets transparent pixels erase older ink; neighbours outside the mask
            // keep theirs.
            words[word] = (words[word] & ~mask) | ink;
            from = to;
        }
    }
}

// `box` is left untouched when the level is lacking or the clipped window is empty.
bool TextureInk::inkWithin(int levelIndex, const RectInt& window, RectInt& box) const
{
    if (levelIndex < 0 || levelIndex >= getLevelCount()) return false;
    const Level& level = m_Levels[static_cast<size_t>(levelIndex)];
    const int left = std::max(window.left, 0), right = std::min(window.right, level.width);
    const int top = std::max(window.top, 0), bottom = std::min(window.bottom, level.height);
    if (left >= right || top >= bottom) return false;
    box = findInk(level, left, top, right, bottom);
    return box.left < box.right;
}

// Needs a known map, as level 0's size is read. The reference lasts until the next write, `reset`
// or `forget`, or until a later call finds the store full and empties it.
const std::vector<RectInt>& TextureInk::inkAround(const RectInt& source, int margin) const
{
    // Bounded: tiny sprites ask with many margins.
    if (m_Answers.size() >= kMaxAnswers) m_Answers.clear();
    const auto [answer, isNew] =
        m_Answers.try_emplace(Around{source.left, source.top, source.right, source.bottom, margin});
    if (!isNew) return answer->second;
    std::vector<RectInt>& boxes = answer->second;
    boxes.resize(m_Levels.size());
    const double width = getLevelWidth(0), height = getLevelHeight(0);
    for (size_t k = 0; k < m_Levels.size(); ++k) {
        const Level& level = m_Levels[k];
        // The ratio uses the rounded size: level 3 of a width of 100 is 12 wide, giving 0.12. At a
        // ratio of 0.5 and margin 2, a source from 10 to 20 gives the window 2 to 13.
        const double fx = level.width / width, fy = level.height / height;
        // A linear sample at x weighs texels floor(x - 0.5) and the next.
        const RectInt window(static_cast<int>(std::floor(source.left * fx - 0.5)) - margin,
                             static_cast<int>(std::floor(source.top * fy - 0.5)) - margin,
                             static_cast<int>(std::floor(source.right * fx - 0.5)) + 2 + margin,
                             static_cast<int>(std::floor(source.bottom * fy - 0.5)) + 2 + margin);
        if (!inkWithin(static_cast<int>(k), window, boxes[k])) boxes[k] = RectInt(0, 0, 0, 0);
    }
    return boxes;
}

// The window must be non-empty and clipped to the level, as `inkWithin` ensures; rows and words
// are not checked here.
RectInt TextureInk::findInk(const Level& level, int left, int top, int right, int bottom) const
{
    // `right` is exclusive: 128 ends in word 1, where 128 / 64 would name a word too far.
    const int firstWord = left / kWordBits, lastWord = (right - 1) / kWordBits;
    // The box starts inside out, so the first row with ink sets every edge.
    int inkLeft = right, inkRight = left, inkTop = bottom, inkBottom = top;
    for (int row = top; row < bottom; ++row) {
        const std::uint64_t* words = level.bits.data() + static_cast<size_t>(row) * level.wordsPerRow;
        // The row's first and last ink texel inside the window.
        int rowLeft = -1, rowRight = -1;
        for (int word = firstWord; word <= lastWord; ++word) {
            const int from = word == firstWord ? left % kWordBits : 0;
            // For `right` = 128 this gives 64, the whole word, where a plain remainder would give
            // 0.
            const int to = word == lastWord ? (right - 1) % kWordBits + 1 : kWordBits;
            const std::uint64_t bits = words[word] & bitRange(from, to);
            if (!bits) continue;
            // Words go left to right, so the first with ink fixes the left edge and each later one
            // moves the right edge on.
            if (rowLeft < 0) rowLeft = word * kWordBits + lowestBit(bits);
            rowRight = word * kWordBits + highestBit(bits) + 1;
        }
        if (rowLeft < 0) continue;
        inkLeft = std::min(inkLeft, rowLeft);
        inkRight = std::max(inkRight, rowRight);
        inkTop = std::min(inkTop, row);
        inkBottom = row + 1;
    }
    // Still inside out means that no row had ink.
    if (inkLeft >= inkRight) return RectInt(0, 0, 0, 0);
    return RectInt(inkLeft, inkTop, inkRight, inkBottom);
}

} // namespace tz2
