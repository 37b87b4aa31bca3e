// The outline of a rectangle in renderer pixels, drawn by the renderer's
// line primitives with the Outline's colour, width and antialiasing.
//
// In a stream a Rect is exactly a Node (its name and links): the rectangle
// and the Outline fields are not stored.
#pragma once

#include "fund/math/Rect.h"
#include "scene/graphic/Outline.h"

namespace tz2 {

class Rect : public Outline {
    TZ2_DECLARE_CLASS(Rect)
public:
    Rect() = default;

    void collect(Serialization& serializer) override;

    const RectFloat& getRect() const { return m_Rect; }
    void setRect(const RectFloat& rect) { m_Rect = rect; }

private:
    RectFloat m_Rect;
};

} // namespace tz2
