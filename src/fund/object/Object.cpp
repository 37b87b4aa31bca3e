/*
 * Ties an object's life to the registry and answers questions about its class. A constructor draws
 * an id and registers under it, the destructor takes the entry out, and release decides when that
 * destructor runs. Class tests and property lookup start at the record getRtti returns and follow
 * getBase upwards, so a derived class takes part by overriding getRtti.
 */
#include "fund/object/Object.h"

#include "fund/object/ClassBuilder.h"
#include "fund/object/ObjectManager.h"
#include "fund/object/PropertyTags.h"

#include <atomic>

namespace tz2 {
namespace {

// Not covered by the manager's lock: drawing an id is one atomic step, so two
// threads constructing objects never share one.
std::atomic<unsigned> g_nextId{0};

} // namespace

const Rtti& Object::classRtti()
{
    static Rtti record("Object", nullptr);
    // The initialiser of a local static runs once, even when threads race to the first call, so
    // the properties are added a single time. describeClass gets the record through the builder
    // and must not call classRtti, which would re-enter this initialiser.
    static const bool described = [] {
        ClassBuilder<Object> builder(record);
        describeClass(builder);
        return true;
    }();
    (void)described;
    return record;
}

// Builds the record during static initialisation (see Rtti.h).
static const Rtti& s_objectRecord = Object::classRtti();

void Object::describeClass(ClassBuilder<Object>& c)
{
    tags::createObjectTags();
    c.setFactory(&Object::create);
    c.addProperty("Name", tags::PropName(), &Object::getName, &Object::setName);
    c.addProperty("Id", tags::PropId(), &Object::getId);
    c.addProperty("NrReferences", tags::PropNrRef(), &Object::getReferenceCount);
    c.addProperty("DiskSpace", tags::PropDiskSpace(), &Object::getDiskSpace);
}

Object* Object::create() { return new Object; }

// The id is set before the body runs, which registerObject relies on because it files the object
// under getId.
Object::Object() : m_uId(g_nextId.fetch_add(1)) { ObjectManager::instance().registerObject(this); }

Object::~Object() { ObjectManager::instance().unregisterObject(this); }

const Rtti* Object::getRtti() const { return &classRtti(); }

bool Object::isExactly(const Rtti& record) const { return getRtti() == &record; }

bool Object::isExactly(const Rtti* record) const { return record && getRtti() == record; }

bool Object::isKindOf(const Rtti& record) const
{
    // Records are compared by address, beginning with the object's own, so an object is also a
    // kind of its own class.
    for (const Rtti* r = getRtti(); r; r = r->getBase())
        if (r == &record) return true;
    return false;
}

bool Object::isKindOf(const Rtti* record) const { return record && isKindOf(*record); }

void Object::release()
{
    // A count of 1 drops to 0 and deletes; a count still at 0 drops to -1 and deletes too, so
    // release also disposes of an object no handle ever held.
    if (--m_iReferences <= 0) delete this;
}

const Property* Object::findProperty(const std::string& name) const
{
    // The most derived record is asked first, so its property hides a base's property of the same
    // name.
    for (const Rtti* r = getRtti(); r; r = r->getBase())
        if (const Property* property = r->findProperty(name)) return property;
    return nullptr;
}

} // namespace tz2
