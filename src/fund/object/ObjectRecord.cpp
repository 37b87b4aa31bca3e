// The save and load protocol of Object and Node: object records, node link
// records, and the file and copy operations built on the serializer.
#include "fund/object/Node.h"
#include "fund/object/Object.h"

#include "fund/debug/Assert.h"
#include "fund/io/file/serialization/Stream.h"
#include "fund/object/Serialization.h"

namespace tz2 {

namespace {
const int kLinkRecordFormat = -888;
} // namespace

void Object::collect(Serialization& serializer) { serializer.collect(this); }

int Object::getDiskSpace() const { return getRtti()->getNameDiskSize() + wstringDiskSpace(m_Name) + 4 + 4; }

void Object::saveToStream(Stream& stream) const
{
    stream.writeRttiName(getRtti());
    stream.writePointer(this);
    stream.writeWString(m_Name);
    stream.writeInt(m_iRecordValue);
}

void Object::saveLinksToStream(Stream&) const {}

void Object::loadObj(Serialization& serializer, Stream& stream)
{
    int reference = 0;
    stream.readInt(reference);
    serializer.registerLoaded(reference, this);
    stream.readWString(m_Name);
    stream.readInt(m_iRecordValue);
}

void Object::loadLinksFromStream(Serialization&, Stream&) {}

bool Object::saveToFile(const Filename& filename) { return Serialization::saveGraph(this, filename); }

Object* Object::loadFromFile(const Filename& filename) { return Serialization::loadGraph(filename); }

Object* Object::clone() { return Serialization::cloneGraph(this); }

void Node::collect(Serialization& serializer)
{
    // A node met again (shared, or through a cycle of a loaded graph) is not
    // walked again.
    if (!serializer.collect(this)) return;
    for (const auto& entry : m_Links) {
        // A copy, so that a collect override cannot pull the list away.
        const LinkList links = entry.second;
        for (const Ptr& link : links) link->collect(serializer);
    }
}

int Node::getDiskSpace() const
{
    int size = Object::getDiskSpace() + 8;
    for (const auto& entry : m_Links)
        size += entry.first->getNameDiskSize() + 4 + 4 * static_cast<int>(entry.second.size());
    return size;
}

void Node::saveLinksToStream(Stream& stream) const
{
    Object::saveLinksToStream(stream);
    stream.writeInt(kLinkRecordFormat);
    stream.writeInt(static_cast<int>(m_Links.size()));
    for (const auto& entry : m_Links) {
        stream.writeRttiName(entry.first);
        stream.writeInt(static_cast<int>(entry.second.size()));
        for (const Ptr& link : entry.second) stream.writePointer(link.get());
    }
}

// Each reference is resolved through the serializer; a type whose name no
// record has drops its links.
bool Node::readLinkTable(Serialization& serializer, Stream& stream, int typeCount, bool addLinks)
{
    for (int t = 0; t < typeCount; ++t) {
        std::string typeName;
        int count = 0;
        if (!stream.readString(typeName)) return false;
        const Rtti* linkType = findRtti(typeName);
        if (!stream.readInt(count)) return false;
        // The type takes its place even when it holds no links, as it had
        // when it was saved.
        if (addLinks && linkType) listOf(*linkType);
        for (int i = 0; i < count; ++i) {
            int reference = 0;
            if (!stream.readInt(reference)) return false;
            Object* object = serializer.findByOldAddress(reference);
            if (!object) {
                TZ2_FAIL("Error in loadLinksFromStream. Object not loaded");
                continue;
            }
            if (addLinks && linkType) addLink(object, *linkType);
        }
    }
    return true;
}

void Node::loadLinksFromStream(Serialization& serializer, Stream& stream)
{
    Object::loadLinksFromStream(serializer, stream);
    int head = 0;
    if (!stream.readInt(head)) return;
    if (head == kLinkRecordFormat) {
        int typeCount = 0;
        if (!stream.readInt(typeCount)) return;
        readLinkTable(serializer, stream, typeCount, true);
        return;
    }
    // The earlier form: `head` is the type count of a first table, which is
    // linked; a second table follows whose objects are only verified.
    if (!readLinkTable(serializer, stream, head, true)) return;
    int secondCount = 0;
    if (!stream.readInt(secondCount)) return;
    readLinkTable(serializer, stream, secondCount, false);
}

} // namespace tz2
