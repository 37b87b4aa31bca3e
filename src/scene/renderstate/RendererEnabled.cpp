#include "scene/renderstate/RendererEnabled.h"

#include "fund/io/file/serialization/Stream.h"
#include "fund/object/ClassBuilder.h"

namespace tz2 {

TZ2_DEFINE_CLASS(RendererEnabled, "RendererEnabled", Renderstate)
void RendererEnabled::describeClass(ClassBuilder<RendererEnabled>& c) {
    c.setFactory();
    static Rtti tagEnabled("PropRendererEnabled", nullptr);
    c.addProperty("Enabled", tagEnabled, &RendererEnabled::isEnabled, &RendererEnabled::setEnabled);
}

int RendererEnabled::getDiskSpace() const { return Renderstate::getDiskSpace() + 1; }

void RendererEnabled::saveToStream(Stream& stream) const {
    Renderstate::saveToStream(stream);
    stream.writeBool(m_bEnabled);
}

void RendererEnabled::loadObj(Serialization& serializer, Stream& stream) {
    Renderstate::loadObj(serializer, stream);
    bool on;
    if (stream.readBool(on)) m_bEnabled = on;
}

} // namespace tz2
