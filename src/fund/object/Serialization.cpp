/*
 * Turns a graph of linked objects into one flat stream and rebuilds it from there. For saving,
 * objects enter m_Collection once each through collect, and save writes a count, a record for each
 * object and then their link records in the same order. Loading follows the same two passes: load
 * first creates the objects, which are filed by reference through registerLoaded, and only then
 * restores links, since a link may point to an object whose record comes later. The static
 * functions chain these steps and drop what a failed load made with releaseLoaded.
 */
#include "fund/object/Serialization.h"

#include "fund/debug/Assert.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/serialization/Stream.h"
#include "fund/object/Node.h"
#include "fund/object/Object.h"
#include "fund/object/Ptr.h"
#include "fund/object/Rtti.h"

#include <climits>
#include <string>

namespace tz2 {

Serialization::Serialization() = default;
Serialization::~Serialization() = default;

// The set tells whether an object was met before and the vector keeps the order. Both must change
// together, because save numbers and writes the records by their place in the vector.
bool Serialization::collect(Object* object)
{
    if (!object || !m_Collected.insert(object).second) return false;
    m_Collection.push_back(object);
    return true;
}

bool Serialization::isCollected(const Object* object) const { return m_Collected.count(object) != 0; }

std::unique_ptr<Stream> Serialization::save()
{
    // The 4 bytes are the object count ahead of the records: disk spaces of 40 and 60 give 4 + 40
    // + 60 = 104. The sum is 64 bits wide so that it can pass INT_MAX and be caught below instead
    // of overflowing.
    long long total = 4;
    for (const Object* object : m_Collection) {
        const int space = object->getDiskSpace();
        TZ2_ASSERT(space >= 0, "Error in Serialization::save. Negative disk space.");
        if (space > 0) total += space;
    }
    if (total > INT_MAX) {
        TZ2_FAIL("Error in Serialization::save. Graph too large for one stream.");
        total = 0; // every write then fails, and the stream is not saved
    }
    auto stream = std::make_unique<Stream>(static_cast<int>(total));
    m_RecordSizes.assign(m_Collection.size(), 0);

    // Keys in collection order: the n-th record is n, whoever refers to it first.
    for (const Object* object : m_Collection) stream->referenceOf(object);

    stream->writeInt(static_cast<int>(m_Collection.size()));
    for (size_t i = 0; i < m_Collection.size(); ++i) {
        const int start = stream->getPosition();
        m_Collection[i]->saveToStream(*stream);
        m_RecordSizes[i] = stream->getPosition() - start;
        // Only a record that is too large can be told here; one that is too small shows after its
        // links are added.
        if (m_RecordSizes[i] > m_Collection[i]->getDiskSpace()) TZ2_FAIL("Object saved more than allowed!");
    }
    for (size_t i = 0; i < m_Collection.size(); ++i) {
        const int start = stream->getPosition();
        m_Collection[i]->saveLinksToStream(*stream);
        // The size continues from the first pass: with a disk space of 40, a record of 30 bytes
        // must be followed by exactly 10 bytes of links to pass the check.
        m_RecordSizes[i] += stream->getPosition() - start;
        const int space = m_Collection[i]->getDiskSpace();
        if (m_RecordSizes[i] > space)
            TZ2_FAIL("Object saved more than specified!");
        else if (m_RecordSizes[i] < space)
            TZ2_FAIL("Object saved less than specified!");
    }
    return stream;
}

bool Serialization::load(Stream& stream)
{
    int count = 0;
    if (!stream.readInt(count) || count < 0) {
        TZ2_FAIL("Error in Serialization::load. No valid object count.");
        return false;
    }
    for (int i = 0; i < count; ++i) {
        // The count comes from the data itself and may promise more records than follow, so each
        // round checks for the end first.
        if (stream.atEnd()) {
            TZ2_FAIL("Error in Serialization::load. Data ends before the last object.");
            return false;
        }
        std::string className;
        if (!stream.readString(className)) {
            TZ2_FAIL("Error in Serialization::load. Could not read a class name.");
            return false;
        }
        Object* object = createObjectByName(className);
        if (!object) {
            TZ2_FAIL("In Serialization::load. Could not create object!");
            return false;
        }
        object->loadObj(*this, stream);
        if (stream.hasReadFailed()) {
            TZ2_FAIL("Error in Serialization::load. Damaged object record.");
            return false;
        }
    }
    // Objects without links read nothing here, so a record that is missing
    // shows as a failed read of the object that needs it.
    for (size_t i = 0; i < m_Loaded.size(); ++i) {
        m_Loaded[i]->loadLinksFromStream(*this, stream);
        if (stream.hasReadFailed()) {
            TZ2_FAIL("Error in Serialization::load. Damaged link record.");
            return false;
        }
    }
    return true;
}

bool Serialization::loadFile(const Filename& filename)
{
    Stream stream;
    // Kept apart from the result so that loadGraph can tell a file it could not read from one that
    // was read but is damaged.
    m_bFileRead = stream.loadFile(filename);
    if (!m_bFileRead) return false;
    return load(stream);
}

Object* Serialization::getRoot() const { return m_Loaded.empty() ? nullptr : m_Loaded.front(); }

void Serialization::registerLoaded(int reference, Object* object)
{
    if (!object) return;
    // An object with a repeated or zero reference is listed here too, so its links are still read
    // and releaseLoaded reaches it.
    m_Loaded.push_back(object);
    if (reference != 0) m_References.emplace(reference, object);
}

Object* Serialization::findByOldAddress(int reference) const
{
    auto found = m_References.find(reference);
    return found == m_References.end() ? nullptr : found->second;
}

void Serialization::releaseLoaded()
{
    // Nobody else knows the objects of a failed load: hold each once, cut
    // the links among them (a cycle would keep its members alive) and let
    // go, which deletes them.
    std::vector<Ptr> held(m_Loaded.begin(), m_Loaded.end());
    m_Loaded.clear();
    m_References.clear();
    // The held pointers keep each object alive through this loop, so cutting one node's links
    // cannot delete an object still to be visited.
    for (const Ptr& object : held)
        if (auto* node = dynamic_cast<Node*>(object.get())) node->removeAllLinks();
}

bool Serialization::saveGraph(Object* root, const Filename& filename)
{
    if (!root) return false;
    Serialization serializer;
    root->collect(serializer);
    std::unique_ptr<Stream> stream = serializer.save();
    return stream->saveFile(filename);
}

Object* Serialization::loadGraph(const Filename& filename)
{
    Serialization serializer;
    const bool loaded = serializer.loadFile(filename);
    if (!serializer.wasFileRead()) {
        TZ2_FAIL("Could not load object");
        return nullptr;
    }
    if (!loaded) {
        // A damaged file gives nothing (the load has reported what failed).
        serializer.releaseLoaded();
        return nullptr;
    }
    Object* root = serializer.getRoot();
    // A count of 0 is a successful load that leaves m_Loaded empty, so a missing root is still
    // possible here.
    if (!root) TZ2_FAIL("Could not get object");
    return root;
}

Object* Serialization::cloneGraph(Object* root)
{
    if (!root) return nullptr;
    Serialization saver;
    root->collect(saver);
    std::unique_ptr<Stream> stream = saver.save();
    // A graph too large for one stream ends here as well, because save gives it a stream of size
    // 0.
    if (stream->hasWriteFailed()) return nullptr;
    // The loader files the copy under the number this stream gave the original, so the key must be
    // asked of the same stream.
    const int rootReference = stream->referenceOf(root);
    // Saving leaves the position behind the last link record, while load begins by reading the
    // count at the start.
    stream->rewind();

    Serialization loader;
    if (!loader.load(*stream)) {
        loader.releaseLoaded();
        return nullptr;
    }
    return loader.findByOldAddress(rootReference);
}

} // namespace tz2
