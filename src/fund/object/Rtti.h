// Class records and the class registry.
//
// Every class that is reflected, saved or created by name has one record, a
// `tz2::Rtti`: its name, its base class's record, an optional factory and the
// properties registered on it with their tags. The same record type is also a
// bare identity: property tags ("PropVisible") and node link types ("Child")
// are records without base, factory or properties. Every record enters itself
// into one registry by its exact, case-sensitive name; the first record of a
// name stays registered, a later one of the same name only works as an
// identity.
//
// How a class registers itself
// ----------------------------
// 1. In the class body (first line, it leaves the access at private):
//        class Sprite : public Node {
//            TZ2_DECLARE_CLASS(Sprite)
//        public:
//            ...
// 2. In the class's source file (include "fund/object/ClassBuilder.h"):
//        TZ2_DEFINE_CLASS(Sprite, "Sprite", Node)
//        void Sprite::describeClass(ClassBuilder<Sprite>& c)
//        {
//            c.setFactory();  // only for classes created by name
//            c.addProperty("Visible", tags::PropVisible(), &Sprite::isVisible, &Sprite::setVisible);
//            c.addProperty("Id", tags::PropId(), &Sprite::getId);  // read only
//        }
// The record is built on first use of `Sprite::classRtti()` (a function-local
// static, so records of other files may be in any state of initialisation),
// and the macro also builds it during static initialisation so that the
// registry knows every class that is linked into the program before the
// entry runs. `describeClass` runs once, in that first use; it must not call
// `classRtti()` of its own class. Properties are registered in the order of
// the calls; see ClassBuilder.h for the property kinds.
//
// Threading: records are complete before the entry runs and only read
// afterwards; building one on first use is guarded by the language.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tz2 {

class Object;
class Property;
template <class Class>
class ClassBuilder;

// Creates a new object with reference count 0.
using ObjectFactory = Object* (*)();

class Rtti {
public:
    // Stores name and base (which may still be unconstructed: only its
    // address is kept) and enters the record into the registry.
    Rtti(const char* name, const Rtti* base);
    Rtti(const std::string& name, const Rtti* base);
    // Removes the record's registry entry when it is the registered one.
    virtual ~Rtti();

    Rtti(const Rtti&) = delete;
    Rtti& operator=(const Rtti&) = delete;

    const std::string& getName() const { return m_Name; }
    // Bytes the name takes in a stream: int32 count plus the characters.
    int getNameDiskSize() const { return m_iNameDiskSize; }
    const Rtti* getBase() const { return m_pBase; }

    bool hasFactory() const { return m_pFactory != nullptr; }
    // Always true; registering initialisers keep the result.
    bool setFactory(ObjectFactory factory);
    // A new object (reference count 0), or null without a factory.
    Object* create() const;

    // Appends the property (the record takes ownership) and maps the tag to
    // it unless the tag is already mapped; answers 0.
    int addProperty(Property* property, const Rtti& tag);

    // Properties of this record only; a base's live on the base record.
    int getPropertyCount() const { return static_cast<int>(m_Properties.size()); }
    // The first property of that name on this record, or null.
    const Property* findProperty(const std::string& name) const;
    const Property* findPropertyByTag(const Rtti& tag) const;
    bool hasPropertyTag(const Rtti& tag) const;
    // False when the record has no property of that name.
    bool isPropertyWritable(const std::string& name) const;

    // Reads the first property of that name on `object` as text; empty when
    // there is none. Reading runs the action of an action property that has
    // a getter (see Property.h).
    std::wstring getPropertyAsString(const std::string& name, Object* object) const;
    // Writes the first property of that name; nothing when there is none.
    void setPropertyFromString(const std::string& name, Object* object, const std::wstring& text) const;
    // Name and value text of the property at `index` of this record; false
    // (outputs cleared) for an index out of range. Reads the value, so a
    // listing that must not run actions checks `Property::isAction` first.
    bool getPropertyAt(Object* object, int index, std::string& name, std::wstring& value) const;
    // The property at `index` of this record, or null.
    const Property* getProperty(int index) const;

private:
    std::string m_Name;
    int m_iNameDiskSize;
    const Rtti* m_pBase;
    ObjectFactory m_pFactory = nullptr;
    std::vector<std::unique_ptr<Property>> m_Properties;
    std::unordered_map<const Rtti*, const Property*> m_TagMap;
};

// Records of method-callback templates; no fields or operations of its own.
class MethodCallbackRtti : public Rtti {
public:
    using Rtti::Rtti;
};

using RttiRegistry = std::unordered_map<std::string, const Rtti*>;
// "No entry" is the registry's end.
using RttiEntry = RttiRegistry::const_iterator;

// The only access to the registry; exactly one mode applies, tested in order:
// insert (enter name -> record unless the name is taken; answers no entry),
// first (the first entry, to walk all records), end (where a walk stops), or
// lookup (the entry of `name`). A failed lookup shows the box "Rtti Not
// Found" with the name through `tz2::messageBoxFunction`, reports the
// assertion "rttiRegistration. No rtti found!" and answers no entry. The
// walk order is the table's own.
RttiEntry rttiRegistration(const std::string& name, const Rtti* record, bool insert, bool first, bool end);

// Lookup mode of `rttiRegistration`: the record, or null (reported as above).
const Rtti* findRtti(const std::string& name);

// A new object of the named class (reference count 0), or null when the name
// is not registered (reported as above) or its record has no factory.
Object* createObjectByName(const std::string& name);

} // namespace tz2

// Declares the class-record members of a class derived from tz2::Object; see
// the comment at the top of this file.
#define TZ2_DECLARE_CLASS(Class)                 \
public:                                          \
    static const ::tz2::Rtti& classRtti();       \
    const ::tz2::Rtti* getRtti() const override; \
                                                 \
private:                                         \
    static void describeClass(::tz2::ClassBuilder<Class>& builder);
