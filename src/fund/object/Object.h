// Root of every engine and application object that is named, counted,
// reflected or saved.
//
// An object carries a wide-string name, an id unique within the run (drawn
// atomically, so objects may be constructed on worker threads; the first
// object gets 0 and ids are never reused), an intrusive reference count and
// its class record. A new object has reference count 0: whoever creates it
// hands it to a `tz2::Ptr`; `release` deletes it when the count drops to 0 or
// below. Construction and destruction register with the `ObjectManager`.
//
// Save and load protocol (used by `tz2::Serialization`): `collect` adds the
// object to the serializer's collection, `getDiskSpace` answers exactly the
// bytes `saveToStream` plus `saveLinksToStream` write, `loadObj` reads the
// record back (its class name has been read by the loader) and
// `loadLinksFromStream` reconnects links once every record is loaded. An
// override first calls its base's operation, then writes or reads its own
// fields in a fixed order, and its `getDiskSpace` adds exactly its bytes.
//
// Object record: class name (int32 count + bytes), the object's 4-byte
// reference, name (int32 unit count + UTF-16 units), record value (int32 1).
#pragma once

#include "fund/object/Rtti.h"

#include <string>

namespace tz2 {

class Filename;
class Property;
class Serialization;
class Stream;

class Object {
public:
    static const Rtti& classRtti();

    Object();
    virtual ~Object();

    // Copies are made with `clone`, which gives them ids of their own.
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const Rtti* getRtti() const;
    // True when `record` is the object's own class record.
    virtual bool isExactly(const Rtti& record) const;
    virtual bool isExactly(const Rtti* record) const;
    // True when `record` is the object's class record or one of its bases.
    virtual bool isKindOf(const Rtti& record) const;
    virtual bool isKindOf(const Rtti* record) const;

    virtual void collect(Serialization& serializer);
    virtual int getDiskSpace() const;
    virtual void saveToStream(Stream& stream) const;
    // Writes nothing for a plain object.
    virtual void saveLinksToStream(Stream& stream) const;
    virtual void loadObj(Serialization& serializer, Stream& stream);
    // Reads nothing for a plain object.
    virtual void loadLinksFromStream(Serialization& serializer, Stream& stream);

    void addRef() { ++m_iReferences; }
    // Deletes the object when the count is then 0 or below.
    void release();

    const std::wstring& getName() const { return m_Name; }
    void setName(const std::wstring& name) { m_Name = name; }
    unsigned getId() const { return m_uId; }
    int getReferenceCount() const { return m_iReferences; }

    // The first property of that name on the class record, else on its bases
    // up the chain; null when none has it.
    const Property* findProperty(const std::string& name) const;

    // Saves the graph reachable from this object into one file, this object
    // first. False when the file could not be written.
    bool saveToFile(const Filename& filename);
    // The first object of a saved graph (reference count 0; the objects below
    // it are held by its links), or null: "Could not load object" when the
    // file cannot be read, "Could not get object" when it holds none, and
    // for a damaged file, whose partly loaded objects are deleted again.
    static Object* loadFromFile(const Filename& filename);
    // A deep copy of the graph reachable from this object (new ids; names,
    // fields and links copied); the copy of this object, reference count 0.
    Object* clone();

    // Factory of the "Object" record.
    static Object* create();

private:
    static void describeClass(ClassBuilder<Object>& builder);

    std::wstring m_Name;
    unsigned m_uId;
    int m_iReferences = 0;
    // Written into the saved record and read back; nothing else uses it.
    int m_iRecordValue = 1;
};

} // namespace tz2
