// The sprites of one block, held back while the block draws and handed out
// at its end in an order that draws every sprite of one texture and tint
// together where that changes no pixel.
//
// A sprite batch draws its sprites in the order given, each run of
// consecutive sprites of one texture in one draw of the device. A block's
// sprites come picture, label, picture, label, ..., so in their own order
// almost every sprite was a draw of its own: most of a frame of many icons.
// Two sprites whose screen areas do not meet can be drawn in either order
// with the same result. So the run hands its sprites out by layer, then by
// texture and tint (a key, numbered in the order each first came), then in
// their own order, and gives each sprite the lowest layer that is above
// that of every earlier sprite of another key it meets and not below that
// of any earlier one of its own key it meets (0 when it meets none). A
// sprite still comes after every earlier sprite it meets, so every pixel
// sees its sprites in the order they came: the picture is exactly that of
// the sprites drawn one by one. Labels that reach over each other in a row
// of icons, one page of labels after another, thus stay one run a page.
//
// A sprite's area is the box around its source rectangle's corners under
// its matrix, a pixel wider on every side (the device's half-pixel offset
// and rounding stay inside it). A sprite whose box lies wholly off the
// target changes no pixel and meets nothing; one whose matrix gives no
// plain box (a corner behind the eye, a value not finite) meets everything.
// Boxes are found through a grid of cells over the target; when a run's
// tests of box against box exceed a bound of a few per sprite (sprites piled
// on each other), or a sprite came without its own matrix (it draws with the
// one before it), the run hands its sprites out in their own order.
//
// Textures are only compared and handed back, never used or kept beyond the
// run. Main thread only.
#pragma once

#include "fund/math/Color.h"
#include "fund/math/Matrix4.h"
#include "fund/math/Rect.h"

#include <cstdint>
#include <vector>

namespace tz2 {

class Texture;

class SpriteRun {
public:
    struct Sprite {
        Texture* texture = nullptr;
        RectInt source;
        ColorRGBAUChar color;
        ColorRGBAUChar tint;
        Matrix4 matrix;
        bool hasMatrix = false; // else it keeps the transform before it
    };

    // Empties the run for a target of `width` x `height` pixels.
    void begin(int width, int height);
    // Appends a sprite; `matrix` null draws it with the transform of the one
    // before it.
    void add(Texture* texture, const RectInt& source, const ColorRGBAUChar& color, const ColorRGBAUChar& tint,
             const Matrix4* matrix);
    bool isEmpty() const { return m_Sprites.empty(); }
    size_t size() const { return m_Sprites.size(); }
    const Sprite& at(size_t index) const { return m_Sprites[index]; }

    // The indexes of the sprites in the order to draw them (see above).
    const std::vector<uint32_t>& drawOrder();

private:
    struct Box {
        float left, top, right, bottom;
        bool meets(const Box& other) const
        {
            return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
        }
    };
    struct Cell {
        std::vector<uint32_t> sprites;
        int highestLayer = -1;
    };

    // The sprite's box on the target; false when it lies wholly off it.
    bool boxOf(const Sprite& sprite, Box& box) const;
    // Each sprite's layer; false when the tests exceeded their bound.
    bool assignLayers();
    // Each sprite's key: its texture and tint, numbered as they first came.
    void numberKeys();
    void orderByLayerAndKey();

    int m_iWidth = 0;
    int m_iHeight = 0;
    bool m_bMatrixMissing = false;
    std::vector<Sprite> m_Sprites;
    std::vector<Box> m_Boxes;
    std::vector<uint32_t> m_Keys;
    std::vector<int> m_Layers;
    std::vector<Cell> m_Cells;
    std::vector<uint32_t> m_TouchedCells;
    std::vector<uint32_t> m_Order;
};

} // namespace tz2
