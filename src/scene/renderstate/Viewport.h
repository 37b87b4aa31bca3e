// Viewport: pixel position and size of a viewport and its depth range.
//
// The six fields have the order and the types of Direct3D 9's viewport
// record (four unsigned 32-bit values, two floats), so the renderer copies
// them one to one; the renderer's get-viewport fills one with its current
// viewport, which is how the application uses it. Defaults: 0, 0, 1024 by
// 768, depth 0 to 0.
//
// The renderer's dispatcher has no case for it. It stores nothing beyond the
// object record: a loaded Viewport has the defaults.
#pragma once

#include "fund/object/Object.h"

namespace tz2 {

class Viewport : public Object {
    TZ2_DECLARE_CLASS(Viewport)
public:
    Viewport() = default;

    unsigned long getX() const { return m_uX; }
    void setX(unsigned long x) { m_uX = x; }
    unsigned long getY() const { return m_uY; }
    void setY(unsigned long y) { m_uY = y; }
    unsigned long getWidth() const { return m_uWidth; }
    void setWidth(unsigned long width) { m_uWidth = width; }
    unsigned long getHeight() const { return m_uHeight; }
    void setHeight(unsigned long height) { m_uHeight = height; }
    float getMinZ() const { return m_fMinZ; }
    void setMinZ(float z) { m_fMinZ = z; }
    float getMaxZ() const { return m_fMaxZ; }
    void setMaxZ(float z) { m_fMaxZ = z; }

private:
    static_assert(sizeof(unsigned long) == 4, "Viewport fields are Direct3D's 32-bit DWORDs");

    unsigned long m_uX = 0;
    unsigned long m_uY = 0;
    unsigned long m_uWidth = 1024;
    unsigned long m_uHeight = 768;
    float m_fMinZ = 0.0f;
    float m_fMaxZ = 0.0f;
};

} // namespace tz2
