// What the screen-space line drawings Rect, Circle and Line have in common:
// visibility, line colour, line width in pixels and antialiasing.
//
// Outline carries no class record of its own; Rect, Circle and Line are
// registered with the base record "Node" and offer these fields as their own
// properties. None of the three stores its fields in a stream: a loaded
// outline has the defaults (visible, opaque white, width 1, no
// antialiasing). Setters only store; the render list is not told, since it
// holds the objects themselves. Main thread only.
#pragma once

#include "fund/math/Color.h"
#include "fund/object/Node.h"

namespace tz2 {

class Outline : public Node {
public:
    const ColorRGBAUChar& getColor() const { return m_Color; }
    void setColor(const ColorRGBAUChar& color) { m_Color = color; }
    bool isVisible() const { return m_bVisible; }
    void setVisible(bool visible) { m_bVisible = visible; }
    float getWidth() const { return m_fWidth; }
    void setWidth(float width) { m_fWidth = width; }
    bool getAntialiasing() const { return m_bAntialiasing; }
    void setAntialiasing(bool antialiasing) { m_bAntialiasing = antialiasing; }

protected:
    Outline() = default;

private:
    bool m_bVisible = true;
    ColorRGBAUChar m_Color{255, 255, 255, 255};
    float m_fWidth = 1.0f;
    bool m_bAntialiasing = false;
};

} // namespace tz2
