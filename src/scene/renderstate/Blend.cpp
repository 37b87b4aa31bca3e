#include "scene/renderstate/Blend.h"

#include "fund/io/file/serialization/Stream.h"
#include "fund/object/ClassBuilder.h"
#include "fund/object/PropertyTags.h"

namespace tz2 {

TZ2_DEFINE_CLASS(Blend, "Blend", Renderstate)
void Blend::describeClass(ClassBuilder<Blend>& c) {
    c.setFactory();
    c.addProperty("SrcBlend", tags::PropSourceBlend(), &Blend::getSourceBlend, &Blend::setSourceBlend);
    c.addProperty("DestBlend", tags::PropDestBlend(), &Blend::getDestBlend, &Blend::setDestBlend);
}

int Blend::getDiskSpace() const { return Renderstate::getDiskSpace() + 8; }

void Blend::saveToStream(Stream& stream) const {
    Renderstate::saveToStream(stream);
    stream.writeInt(m_iSourceBlend);
    stream.writeInt(m_iDestBlend);
}

void Blend::loadObj(Serialization& serializer, Stream& stream) {
    Renderstate::loadObj(serializer, stream);
    int factor;
    if (stream.readInt(factor)) m_iSourceBlend = factor;
    if (stream.readInt(factor)) m_iDestBlend = factor;
}

} // namespace tz2
