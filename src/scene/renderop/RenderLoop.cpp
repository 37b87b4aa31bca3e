#include "scene/renderop/RenderLoop.h"

#include "fund/io/file/serialization/Stream.h"
#include "fund/object/ClassBuilder.h"

namespace tz2 {

TZ2_DEFINE_CLASS(RenderFor, "RenderFor", Object)
void RenderFor::describeClass(ClassBuilder<RenderFor>& c) {
    c.setFactory();
    static Rtti tagNrLoops("PropRenderForNrLoops", nullptr);
    c.addProperty("NrLoops", tagNrLoops, &RenderFor::getNrLoops, &RenderFor::setNrLoops);
}

int RenderFor::getDiskSpace() const { return Object::getDiskSpace() + 4; }

void RenderFor::saveToStream(Stream& stream) const {
    Object::saveToStream(stream);
    stream.writeInt(m_iNrLoops);
}

void RenderFor::loadObj(Serialization& serializer, Stream& stream) {
    Object::loadObj(serializer, stream);
    int count;
    if (stream.readInt(count)) m_iNrLoops = count;
}

TZ2_DEFINE_CLASS(RenderForEnd, "RenderForEnd", Object)
void RenderForEnd::describeClass(ClassBuilder<RenderForEnd>& c) { c.setFactory(); }

} // namespace tz2
