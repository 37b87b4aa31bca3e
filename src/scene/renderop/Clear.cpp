#include "scene/renderop/Clear.h"

#include "fund/io/file/serialization/Stream.h"
#include "fund/object/ClassBuilder.h"

namespace tz2 {

TZ2_DEFINE_CLASS(Clear, "Clear", Object)
void Clear::describeClass(ClassBuilder<Clear>& c) {
    c.setFactory();
    static Rtti tagClearColor("PropClearColor", nullptr);
    c.addProperty("ClearColor", tagClearColor, &Clear::getClearColor, &Clear::setClearColor);
    static Rtti tagClearDepth("PropClearDepth", nullptr);
    c.addProperty("ClearDepth", tagClearDepth, &Clear::getClearDepth, &Clear::setClearDepth);
    static Rtti tagClearStencil("PropClearStencil", nullptr);
    c.addProperty("ClearStencil", tagClearStencil, &Clear::getClearStencil, &Clear::setClearStencil);
    static Rtti tagColor("PropClearTheColor", nullptr);
    c.addProperty("Color", tagColor, &Clear::getColor, &Clear::setColor);
}

int Clear::getDiskSpace() const { return Object::getDiskSpace() + 3 + 16; }

void Clear::saveToStream(Stream& stream) const {
    Object::saveToStream(stream);
    stream.writeBool(m_bClearColor);
    stream.writeBool(m_bClearDepth);
    stream.writeBool(m_bClearStencil);
    stream.writeColorRGBAFloat(m_Color);
}

void Clear::loadObj(Serialization& serializer, Stream& stream) {
    Object::loadObj(serializer, stream);
    bool flag;
    if (stream.readBool(flag)) m_bClearColor = flag;
    if (stream.readBool(flag)) m_bClearDepth = flag;
    if (stream.readBool(flag)) m_bClearStencil = flag;
    ColorRGBAFloat color;
    if (stream.readColorRGBAFloat(color)) m_Color = color;
}

} // namespace tz2
