// Class records and stream behaviour of Rect, Circle and Line.
#include "scene/graphic/Circle.h"
#include "scene/graphic/Line.h"
#include "scene/graphic/Rect.h"

#include "fund/debug/Assert.h"
#include "fund/object/ClassBuilder.h"
#include "fund/object/PropertyTags.h"
#include "fund/object/Serialization.h"

namespace tz2 {
namespace {

// The four Outline properties every outline class registers first.
template <class Class>
void addOutlineProperties(ClassBuilder<Class>& c)
{
    // Taking the accessors through Class binds Outline's inherited getters and setters to the
    // concrete class being registered.
    c.addProperty("Color", tags::PropColor(), &Class::getColor, &Class::setColor);
    c.addProperty("Visible", tags::PropVisible(), &Class::isVisible, &Class::setVisible);
    c.addProperty("Width", tags::PropLineWidth(), &Class::getWidth, &Class::setWidth);
    c.addProperty("Antialiasing", tags::PropLineAntialiasing(), &Class::getAntialiasing, &Class::setAntialiasing);
}

} // namespace

TZ2_DEFINE_CLASS(Rect, "Rect", Node)
void Rect::describeClass(ClassBuilder<Rect>& c)
{
    c.setFactory();
    addOutlineProperties(c);
    c.addProperty("Rect", tags::PropRect(), &Rect::getRect, &Rect::setRect);
}

void Rect::collect(Serialization& serializer)
{
    // Node's own collecting runs before this object is handed to the serializer; Circle keeps the
    // same order.
    Node::collect(serializer);
    serializer.collect(this);
}

TZ2_DEFINE_CLASS(Circle, "Circle", Node)
void Circle::describeClass(ClassBuilder<Circle>& c)
{
    c.setFactory();
    addOutlineProperties(c);
    c.addProperty("Center", tags::PropCenter(), &Circle::getCenter, &Circle::setCenter);
    c.addProperty("Radius", tags::PropRadius(), &Circle::getRadius, &Circle::setRadius);
    // Property writes go through setSmoothness, so the check for a positive step applies to them
    // as well.
    c.addProperty("Smoothness", tags::PropSmoothness(), &Circle::getSmoothness, &Circle::setSmoothness);
    c.addProperty("WithAxis", tags::PropWithAxis(), &Circle::getWithAxis, &Circle::setWithAxis);
}

void Circle::collect(Serialization& serializer)
{
    Node::collect(serializer);
    serializer.collect(this);
}

void Circle::setSmoothness(float smoothness)
{
    // The negated test also catches NaN, for which every comparison is false; `smoothness <= 0.0f`
    // would let it through. The default 0.05 gives about 126 steps round the circle, while a step
    // of 0 would never advance.
    if (!(smoothness > 0.0f)) {
        TZ2_FAIL("Error in Circle::setSmoothness. The smoothness must be greater than 0.");
        return;
    }
    m_fSmoothness = smoothness;
}

TZ2_DEFINE_CLASS(Line, "Line", Node)
void Line::describeClass(ClassBuilder<Line>& c)
{
    c.setFactory();
    addOutlineProperties(c);
    c.addProperty("StartPoint", tags::PropLineStart(), &Line::getStartPoint, &Line::setStartPoint);
    c.addProperty("EndPoint", tags::PropLineEnd(), &Line::getEndPoint, &Line::setEndPoint);
}

// A Line saves no links, so it collects only itself: what hangs under it
// stays out of the file rather than being saved as records nothing links.
void Line::collect(Serialization& serializer) { Object::collect(serializer); }

// Counts the Object part alone, in step with the two empty link methods below. If links are ever
// stored, the size, the saving and the loading have to change together.
int Line::getDiskSpace() const { return Object::getDiskSpace(); }

void Line::saveLinksToStream(Stream&) const {}

// Consumes nothing from the stream because saveLinksToStream writes nothing; reading here would
// take bytes that belong to whatever follows.
void Line::loadLinksFromStream(Serialization&, Stream&) {}

} // namespace tz2
