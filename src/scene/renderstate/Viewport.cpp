/*
 * Lets a viewport be created through its class description and exposes position, size and depth
 * range as six read-write properties.
 */
#include "scene/renderstate/Viewport.h"

#include "fund/object/ClassBuilder.h"
#include "fund/object/PropertyTags.h"

namespace tz2 {

TZ2_DEFINE_CLASS(Viewport, "Viewport", Object)
void Viewport::describeClass(ClassBuilder<Viewport>& c)
{
    c.setFactory();
    // The four pixel values are unsigned, so a setter given -1 stores 4294967295.
    c.addProperty("X", tags::PropViewportX(), &Viewport::getX, &Viewport::setX);
    c.addProperty("Y", tags::PropViewportY(), &Viewport::getY, &Viewport::setY);
    c.addProperty("Width", tags::PropViewportWidth(), &Viewport::getWidth, &Viewport::setWidth);
    c.addProperty("Height", tags::PropViewportHeight(), &Viewport::getHeight, &Viewport::setHeight);
    c.addProperty("MinZ", tags::PropViewportMinZ(), &Viewport::getMinZ, &Viewport::setMinZ);
    c.addProperty("MaxZ", tags::PropViewportMaxZ(), &Viewport::getMaxZ, &Viewport::setMaxZ);
}

} // namespace tz2
