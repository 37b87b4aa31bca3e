// The outline of a circle in renderer pixels, optionally with spokes from
// the centre to every point of the outline.
//
// The renderer places points at the angles 0, s, 2s, ... up to 2 pi (s the
// smoothness, in radians), each at (centre x + radius sin angle, centre y +
// radius cos angle), and joins them in order back to the first. The
// smoothness therefore stays above 0: a step of 0 or less (or one that is not
// a number) is refused and the old value kept.
//
// In a stream a Circle is exactly a Node (its name and links): the geometry
// and the Outline fields are not stored.
#pragma once

#include "fund/math/Vector2.h"
#include "scene/graphic/Outline.h"

namespace tz2 {

class Circle : public Outline {
    TZ2_DECLARE_CLASS(Circle)
public:
    Circle() = default;

    void collect(Serialization& serializer) override;

    const Vector2Float& getCenter() const { return m_Center; }
    void setCenter(const Vector2Float& center) { m_Center = center; }
    float getRadius() const { return m_fRadius; }
    void setRadius(float radius) { m_fRadius = radius; }
    float getSmoothness() const { return m_fSmoothness; }
    // Refuses (with an assertion) a step that is not greater than 0.
    void setSmoothness(float smoothness);
    bool getWithAxis() const { return m_bWithAxis; }
    void setWithAxis(bool withAxis) { m_bWithAxis = withAxis; }

private:
    Vector2Float m_Center{0.0f, 0.0f};
    float m_fRadius = 0.0f;
    float m_fSmoothness = 0.05f;
    bool m_bWithAxis = false;
};

} // namespace tz2
