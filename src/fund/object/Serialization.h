// Saver and loader of object graphs: the engine's object files (the scene
// file data/scene/scene.qv among them).
//
// A graph is collected by walking from a root through each object's
// `Object::collect` (nodes follow their links), then written as
//     int32 N, N object records, N link records
// in collection order (depth first from the root, each node before what its
// links reach), little-endian, no header. Each record starts with the class
// name, the object's 4-byte reference, its name and its record value, then
// the fields its classes add, base first; the link records are what
// `Object::saveLinksToStream` writes (nothing for objects without links).
// References are the stream's keys (Stream::referenceOf): the n-th collected
// object is n, null is 0; they only pair records and links within one file.
//
// Loading creates one object per record by class name, registers it under
// the reference its record carries (`registerLoaded`, called by
// `Object::loadObj`), then lets every loaded object reconnect its links
// through `findByOldAddress`. Object files are outside input: a damaged,
// truncated or hostile file stops the load with false (and an assertion when
// a class cannot be created); it never reads outside the data.
//
// A serializer serves one save or one load. It holds no references: loaded
// objects start with reference count 0 and are held only by the links the
// load restores; the caller takes the root. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

namespace tz2 {

class Filename;
class Object;
class Stream;

class Serialization {
public:
    Serialization();
    ~Serialization();

    Serialization(const Serialization&) = delete;
    Serialization& operator=(const Serialization&) = delete;

    // Appends the object to the collection unless it is already there (or is
    // null). Answers true when it was added, so that a collect walk goes on
    // only through objects it meets for the first time: shared objects are
    // saved once and cycles end.
    bool collect(Object* object);
    bool isCollected(const Object* object) const;
    const std::vector<Object*>& getCollection() const { return m_Collection; }

    // A new stream holding the collection in the file layout, sized by the
    // objects' disk spaces. Size checks: a record larger than its disk space
    // reports "Object saved more than allowed!"; record plus links larger or
    // smaller than it report "Object saved more than specified!" or "Object
    // saved less than specified!". Saving goes on after a report; a write
    // that did not fit leaves the stream marked (Stream::hasWriteFailed).
    std::unique_ptr<Stream> save();

    // Reads the file layout, creating the objects. False when a record's
    // class cannot be created ("In Serialization::load. Could not create
    // object!"), the count is negative, the data ends before N records, or a
    // record or link record cannot be read; the objects loaded until then
    // remain (see `releaseLoaded`), and links are restored only when every
    // record was read.
    bool load(Stream& stream);
    // Reads the whole file and loads it: the load's result, false also when
    // the file cannot be read (see `wasFileRead`).
    bool loadFile(const Filename& filename);
    // Whether the last `loadFile` could read its file.
    bool wasFileRead() const { return m_bFileRead; }

    // The first loaded object, or null.
    Object* getRoot() const;
    const std::vector<Object*>& getLoadedObjects() const { return m_Loaded; }

    // Appends the object to the loaded objects and maps the reference to it.
    // The first object of a reference keeps it; 0 stays the null reference.
    void registerLoaded(int reference, Object* object);
    // The object loaded under the reference, or null.
    Object* findByOldAddress(int reference) const;
    // For a load that failed, whose objects nobody holds: cuts the links of
    // every loaded node and lets go of every loaded object, which deletes
    // them, cycles among them included. The serializer then holds none.
    void releaseLoaded();

    // The three graph operations of tz2::Object, built on the above:
    // saves the graph reachable from `root` into one file, `root` first
    // (false when the stream or the file could not be written);
    static bool saveGraph(Object* root, const Filename& filename);
    // the first object of a saved graph, or null: "Could not load object"
    // when the file cannot be read, "Could not get object" when it yields no
    // object. A damaged file gives null too (the load has reported its
    // assertion), and every object its load made is deleted again;
    static Object* loadGraph(const Filename& filename);
    // a deep copy of the graph reachable from `root` (new ids; names, fields
    // and links copied): the copy of `root`, reference count 0; null (with
    // the assertion of what failed) when the copy could not be made.
    static Object* cloneGraph(Object* root);

private:
    std::unordered_set<const Object*> m_Collected;
    std::vector<Object*> m_Collection;
    std::vector<Object*> m_Loaded;
    std::map<int, Object*> m_References;
    std::vector<int> m_RecordSizes;
    bool m_bFileRead = false;
};

} // namespace tz2
