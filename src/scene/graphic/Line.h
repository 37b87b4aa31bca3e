// A straight line between two points in renderer pixels, handed to the
// renderer as a two-point polyline.
//
// Although a Line is a Node, a stream holds only its object record (class,
// reference, name): neither its geometry and Outline fields nor its links
// are saved or loaded, and saving a graph collects the Line alone, not what
// it links.
#pragma once

#include "fund/math/Vector2.h"
#include "scene/graphic/Outline.h"

namespace tz2 {

class Line : public Outline {
    TZ2_DECLARE_CLASS(Line)
public:
    Line() = default;

    void collect(Serialization& serializer) override;
    int getDiskSpace() const override;
    void saveLinksToStream(Stream& stream) const override;
    void loadLinksFromStream(Serialization& serializer, Stream& stream) override;

    const Vector2Float& getStartPoint() const { return m_Points[0]; }
    void setStartPoint(const Vector2Float& point) { m_Points[0] = point; }
    const Vector2Float& getEndPoint() const { return m_Points[1]; }
    void setEndPoint(const Vector2Float& point) { m_Points[1] = point; }
    // Start then end: the polyline the renderer draws.
    const Vector2Float* getPoints() const { return m_Points; }

private:
    Vector2Float m_Points[2] = {{0.0f, 0.0f}, {0.0f, 0.0f}};
};

} // namespace tz2
