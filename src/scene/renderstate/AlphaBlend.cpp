#include "scene/renderstate/AlphaBlend.h"

#include "fund/io/file/serialization/Stream.h"
#include "fund/object/ClassBuilder.h"
#include "fund/object/PropertyTags.h"

namespace tz2 {

TZ2_DEFINE_CLASS(AlphaBlend, "AlphaBlend", Renderstate)
void AlphaBlend::describeClass(ClassBuilder<AlphaBlend>& c) {
    c.setFactory();
    c.addProperty("Enabled", tags::PropAlphaBlendEnabled(), &AlphaBlend::isEnabled, &AlphaBlend::setEnabled);
}

int AlphaBlend::getDiskSpace() const { return Renderstate::getDiskSpace() + 1; }

void AlphaBlend::saveToStream(Stream& stream) const {
    Renderstate::saveToStream(stream);
    stream.writeBool(m_bEnabled);
}

void AlphaBlend::loadObj(Serialization& serializer, Stream& stream) {
    Renderstate::loadObj(serializer, stream);
    bool on;
    if (stream.readBool(on)) m_bEnabled = on;
}

} // namespace tz2
