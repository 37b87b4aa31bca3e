/*
 * Stores and exposes one flag, as a property and as a byte after the base object's record.
 */
#include "renderer/renderlist/IgnoreNode.h"

#include "fund/io/file/serialization/Stream.h"
#include "fund/object/ClassBuilder.h"

namespace tz2 {

TZ2_DEFINE_CLASS(IgnoreNode, "IgnoreNode", Object)
void IgnoreNode::describeClass(ClassBuilder<IgnoreNode>& c)
{
    c.setFactory();
    static Rtti tagIgnore("PropIgnoreNodeIgnore", nullptr);
    c.addProperty("Ignore", tagIgnore, &IgnoreNode::getIgnore, &IgnoreNode::setIgnore);
}

// Counts the byte saveToStream adds; both change together.
int IgnoreNode::getDiskSpace() const { return Object::getDiskSpace() + 1; }

void IgnoreNode::saveToStream(Stream& stream) const
{
    Object::saveToStream(stream);
    stream.writeBool(m_bIgnore);
}

void IgnoreNode::loadObj(Serialization& serializer, Stream& stream)
{
    Object::loadObj(serializer, stream);
    bool ignore = false;
    // A failed read leaves the flag as it was.
    if (stream.readBool(ignore)) m_bIgnore = ignore;
}

} // namespace tz2
