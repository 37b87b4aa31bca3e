// A block's sprites in the order that draws each texture's sprites together without changing a pixel.
#include "renderer/SpriteRun.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace tz2 {

namespace {

// The grid's cells are this many pixels on a side.
constexpr int kCellPixels = 32;
// Every box grows by this many pixels on each side.
constexpr float kMarginPixels = 1.0f;
// The box tests a run may make: this many per sprite, and this many more.
constexpr size_t kTestsPerSprite = 24;
constexpr size_t kTestsBase = 4096;
// Layers, keys and indexes each fit in this many bits of one sort key.
constexpr int kSortFieldBits = 21;

} // namespace

void SpriteRun::begin(int width, int height)
{
    m_iWidth = width;
    m_iHeight = height;
    m_bMatrixMissing = false;
    m_Sprites.clear();
}

void SpriteRun::add(Texture* texture, const RectInt& source, const ColorRGBAUChar& color, const ColorRGBAUChar& tint,
                    const Matrix4* matrix)
{
    Sprite sprite;
    sprite.texture = texture;
    sprite.source = source;
    sprite.color = color;
    sprite.tint = tint;
    sprite.hasMatrix = matrix != nullptr;
    if (matrix) sprite.matrix = *matrix;
    m_bMatrixMissing = m_bMatrixMissing || !matrix;
    m_Sprites.push_back(sprite);
}

bool SpriteRun::boxOf(const Sprite& sprite, Box& box) const
{
    // The sprite's quad runs from (0, 0) to the source rectangle's size in
    // its own space; row vectors: (x, y, 0, 1) * matrix.
    const float* m = sprite.matrix.data();
    const float w = static_cast<float>(sprite.source.right - sprite.source.left);
    const float h = static_cast<float>(sprite.source.bottom - sprite.source.top);
    box = Box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    bool plain = true;
    for (const float x : {0.0f, w})
        for (const float y : {0.0f, h}) {
            const float sx = x * m[0] + y * m[4] + m[12];
            const float sy = x * m[1] + y * m[5] + m[13];
            const float sw = x * m[3] + y * m[7] + m[15];
            if (!(sw > 0.0f) || !std::isfinite(sx / sw) || !std::isfinite(sy / sw)) plain = false;
            if (!plain) continue;
            box.left = std::min(box.left, sx / sw);
            box.right = std::max(box.right, sx / sw);
            box.top = std::min(box.top, sy / sw);
            box.bottom = std::max(box.bottom, sy / sw);
        }
    const Box target{0.0f, 0.0f, static_cast<float>(m_iWidth), static_cast<float>(m_iHeight)};
    if (!plain) {
        // Meets everything on the target.
        box = Box{-kMarginPixels, -kMarginPixels, target.right + kMarginPixels, target.bottom + kMarginPixels};
        return true;
    }
    box.left -= kMarginPixels;
    box.top -= kMarginPixels;
    box.right += kMarginPixels;
    box.bottom += kMarginPixels;
    return box.meets(target);
}

bool SpriteRun::assignLayers()
{
    const int columns = (m_iWidth + kCellPixels - 1) / kCellPixels;
    const int rows = (m_iHeight + kCellPixels - 1) / kCellPixels;
    if (columns <= 0 || rows <= 0) return false;
    // The cells the last run filled are emptied (their room kept).
    for (const uint32_t cell : m_TouchedCells) {
        m_Cells[cell].sprites.clear();
        m_Cells[cell].highestLayer = -1;
    }
    m_TouchedCells.clear();
    m_Cells.resize(static_cast<size_t>(columns) * static_cast<size_t>(rows));

    const size_t count = m_Sprites.size();
    m_Boxes.resize(count);
    m_Keys.resize(count);
    m_Layers.assign(count, 0);
    numberKeys();
    const size_t testBound = kTestsBase + kTestsPerSprite * count;
    size_t tests = 0;
    const auto cellOf = [](float at, int cells) {
        return std::clamp(static_cast<int>(std::floor(at / kCellPixels)), 0, cells - 1);
    };
    for (size_t i = 0; i < count; ++i) {
        Box& box = m_Boxes[i];
        // A sprite off the target stays in layer 0, where it meets nothing.
        if (!boxOf(m_Sprites[i], box)) continue;
        const int left = cellOf(box.left, columns), right = cellOf(box.right, columns);
        const int top = cellOf(box.top, rows), bottom = cellOf(box.bottom, rows);
        // The lowest layer above every earlier sprite met of another key
        // and not below any met of its own (those come first in its group).
        int layer = 0;
        for (int row = top; row <= bottom; ++row)
            for (int column = left; column <= right; ++column) {
                const Cell& cell = m_Cells[static_cast<size_t>(row) * columns + column];
                if (cell.highestLayer < layer) continue;
                // The newest first: they hold the highest layers.
                for (auto j = cell.sprites.rbegin(); j != cell.sprites.rend(); ++j) {
                    const int above = m_Layers[*j] + (m_Keys[*j] == m_Keys[i] ? 0 : 1);
                    if (above <= layer) continue;
                    if (++tests > testBound) return false;
                    if (!box.meets(m_Boxes[*j])) continue;
                    layer = above;
                    if (layer > cell.highestLayer) break;
                }
            }
        m_Layers[i] = layer;
        for (int row = top; row <= bottom; ++row)
            for (int column = left; column <= right; ++column) {
                const uint32_t index = static_cast<uint32_t>(row * columns + column);
                Cell& cell = m_Cells[index];
                if (cell.sprites.empty()) m_TouchedCells.push_back(index);
                cell.sprites.push_back(static_cast<uint32_t>(i));
                cell.highestLayer = std::max(cell.highestLayer, layer);
            }
    }
    return true;
}

void SpriteRun::numberKeys()
{
    // Each texture and tint numbered in the order they first came.
    struct KeyHash {
        size_t operator()(const std::pair<const Texture*, uint32_t>& key) const
        {
            return std::hash<const void*>()(key.first) ^ (size_t(key.second) * 0x9E3779B97F4A7C15ull);
        }
    };
    std::unordered_map<std::pair<const Texture*, uint32_t>, uint32_t, KeyHash> keys;
    for (size_t i = 0; i < m_Sprites.size(); ++i) {
        const Sprite& sprite = m_Sprites[i];
        m_Keys[i] =
            keys.emplace(std::make_pair(sprite.texture, sprite.tint.toARGB()), uint32_t(keys.size())).first->second;
    }
}

void SpriteRun::orderByLayerAndKey()
{
    std::vector<uint64_t> sortKeys(m_Sprites.size());
    for (size_t i = 0; i < m_Sprites.size(); ++i)
        sortKeys[i] =
            (uint64_t(m_Layers[i]) << (2 * kSortFieldBits)) | (uint64_t(m_Keys[i]) << kSortFieldBits) | uint64_t(i);
    std::sort(sortKeys.begin(), sortKeys.end());
    const uint64_t indexMask = (uint64_t(1) << kSortFieldBits) - 1;
    for (size_t i = 0; i < sortKeys.size(); ++i) m_Order[i] = static_cast<uint32_t>(sortKeys[i] & indexMask);
}

const std::vector<uint32_t>& SpriteRun::drawOrder()
{
    m_Order.resize(m_Sprites.size());
    std::iota(m_Order.begin(), m_Order.end(), 0u);
    // Layers and keys are below the count, which must fit its field.
    const bool fits = m_Sprites.size() < (size_t(1) << kSortFieldBits);
    if (m_Sprites.size() > 1 && fits && !m_bMatrixMissing && assignLayers()) orderByLayerAndKey();
    return m_Order;
}

} // namespace tz2
