// Fills a class record while it is built: factory and properties, in the
// class's order. Used by `describeClass` (see Rtti.h for the whole pattern)
// and by templates that build their records by hand.
//
//     c.setFactory();                                    // created by name
//     c.addProperty("Name", tags::PropName(), &C::getName, &C::setName);
//     c.addProperty("Id", tags::PropId(), &C::getId);    // read only
//     c.addAction("Refresh", tags::PropLoaded(), &C::refresh, nullptr);
//     c.addQuery("ObjectAtScreenPos", tags::PropObjectAtScreenPos(), &C::objectAt);
//
// Getters and setters may be members of a base class. An action is given as
// getter, as setter or as both; remember that reading an action property
// with a getter runs it (Property.h).
#pragma once

#include "fund/object/Object.h"
#include "fund/object/Property.h"
#include "fund/object/Rtti.h"

#include <cstddef>

namespace tz2 {

template <class Class>
class ClassBuilder {
public:
    explicit ClassBuilder(Rtti& record) : m_Record(record) {}

    // The record's factory creates `new Class`.
    ClassBuilder& setFactory()
    {
        m_Record.setFactory(&createInstance);
        return *this;
    }
    ClassBuilder& setFactory(ObjectFactory factory)
    {
        m_Record.setFactory(factory);
        return *this;
    }

    // Read-only value property.
    template <class GetT>
    ClassBuilder& addProperty(const char* name, const Rtti& tag, GetT getter)
    {
        m_Record.addProperty(new ExplicitProperty<Class, GetT, std::nullptr_t>(name, getter, nullptr), tag);
        return *this;
    }

    // Read and write value property.
    template <class GetT, class SetT>
    ClassBuilder& addProperty(const char* name, const Rtti& tag, GetT getter, SetT setter)
    {
        m_Record.addProperty(new ExplicitProperty<Class, GetT, SetT>(name, getter, setter), tag);
        return *this;
    }

    ClassBuilder& addAction(const char* name, const Rtti& tag, void (Class::*asGetter)(), void (Class::*asSetter)())
    {
        m_Record.addProperty(new ExplicitPropertyNoParam<Class>(name, asGetter, asSetter), tag);
        return *this;
    }

    template <class R, class Arg>
    ClassBuilder& addQuery(const char* name, const Rtti& tag, R (Class::*query)(Arg) const)
    {
        m_Record.addProperty(new ExplicitPropertyWithReturn<Class, R, Arg>(name, query), tag);
        return *this;
    }

    Rtti& record() { return m_Record; }

private:
    static Object* createInstance() { return new Class; }

    Rtti& m_Record;
};

} // namespace tz2

// Defines the members declared by TZ2_DECLARE_CLASS(Class): the record named
// `Name` with the base record `Base::classRtti()`, built on first use and
// during static initialisation. Write it inside the class's namespace and
// follow it with the definition of `Class::describeClass`.
#define TZ2_DEFINE_CLASS(Class, Name, Base)                            \
    const ::tz2::Rtti& Class::classRtti()                              \
    {                                                                  \
        static ::tz2::Rtti record(Name, &Base::classRtti());           \
        static const bool described = [] {                             \
            ::tz2::ClassBuilder<Class> builder(record);                \
            describeClass(builder);                                    \
            return true;                                               \
        }();                                                           \
        (void)described;                                               \
        return record;                                                 \
    }                                                                  \
    const ::tz2::Rtti* Class::getRtti() const { return &classRtti(); } \
    static const ::tz2::Rtti& tz2ClassRecordAtStartup_##Class = Class::classRtti();
