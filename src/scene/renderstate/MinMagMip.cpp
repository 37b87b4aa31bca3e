#include "scene/renderstate/MinMagMip.h"

#include "fund/io/file/serialization/Stream.h"
#include "fund/object/ClassBuilder.h"

namespace tz2 {

TZ2_DEFINE_CLASS(MinMagMip, "MinMagMip", Renderstate)
void MinMagMip::describeClass(ClassBuilder<MinMagMip>& c) {
    c.setFactory();
    static Rtti tagMin("PropMinMagMipMin", nullptr);
    c.addProperty("Min", tagMin, &MinMagMip::getMin, &MinMagMip::setMin);
    static Rtti tagMag("PropMinMagMipMag", nullptr);
    c.addProperty("Mag", tagMag, &MinMagMip::getMag, &MinMagMip::setMag);
    static Rtti tagMip("PropMinMagMipMip", nullptr);
    c.addProperty("Mip", tagMip, &MinMagMip::getMip, &MinMagMip::setMip);
}

int MinMagMip::getDiskSpace() const { return Renderstate::getDiskSpace() + 12; }

void MinMagMip::saveToStream(Stream& stream) const {
    Renderstate::saveToStream(stream);
    stream.writeInt(m_iMin);
    stream.writeInt(m_iMag);
    stream.writeInt(m_iMip);
}

void MinMagMip::loadObj(Serialization& serializer, Stream& stream) {
    Renderstate::loadObj(serializer, stream);
    int filter;
    if (stream.readInt(filter)) m_iMin = filter;
    if (stream.readInt(filter)) m_iMag = filter;
    if (stream.readInt(filter)) m_iMip = filter;
}

} // namespace tz2
