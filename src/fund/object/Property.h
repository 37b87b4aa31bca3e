// Properties: one value of a class made readable and writable as wide text
// by name, without the caller knowing the class.
//
// A property belongs to one class record, is registered under a tag and is
// bound to member functions of the class. Properties are created once while
// the record is built and shared by every instance; each call names the
// object to act on (an object of another class, or null, is reported and
// left alone). They hold no per-call state, so they are usable from any
// thread the object itself may be used on.
//
// Kinds:
// - Value property (`ExplicitProperty`): a getter (const or non-const member
//   returning the value or a reference to it) and an optional setter (member
//   taking the value). Writable exactly when it has a setter. Writing
//   converts the text (PropertyText.h) starting from the current value, so
//   fields the text does not give keep their values, then calls the setter,
//   which decides what the value does.
// - Action property (`ExplicitPropertyNoParam`): a member function without
//   argument or result, held as getter, as setter, or both. READING ONE THAT
//   HAS A GETTER RUNS THE ACTION and gives "noparam"; without a getter it
//   reads as an empty text and runs nothing. Writing any text runs the action
//   held as setter (writable exactly when there is one). A listing of
//   properties checks `isAction` before reading.
// - Query property (`ExplicitPropertyWithReturn`): a const member taking an
//   argument and returning a result (a hit test at a screen position). Never
//   writable; reads as an empty text; callers that know the class use the
//   method itself.
#pragma once

#include "fund/debug/Assert.h"
#include "fund/object/Object.h"
#include "fund/object/PropertyText.h"

#include <cstddef>
#include <string>
#include <type_traits>

namespace tz2 {

class Property {
public:
    Property(const char* name, bool writable) : m_Name(name ? name : ""), m_bWritable(writable) {}
    virtual ~Property() = default;

    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;

    // Converts the text and calls the setter on `object`; nothing without one.
    virtual void setFromString(Object* object, const std::wstring& text) const = 0;
    // Calls the getter on `object` and gives the value's text; empty without
    // a getter. An action property runs its action (see above).
    virtual std::wstring getAsString(Object* object) const = 0;
    virtual bool isAction() const { return false; }

    const std::string& getName() const { return m_Name; }
    bool isWritable() const { return m_bWritable; }

protected:
    // `object` as the property's class, or null (reported) when it is not one.
    template <class Class>
    static Class* targetOf(Object* object, const char* method);

private:
    std::string m_Name;
    bool m_bWritable;
};

namespace detail {

template <class M>
struct GetterTraits;
template <class C, class R>
struct GetterTraits<R (C::*)() const> {
    using Value = std::decay_t<R>;
};
template <class C, class R>
struct GetterTraits<R (C::*)()> {
    using Value = std::decay_t<R>;
};
template <class C, class R>
struct GetterTraits<R (C::*)() const noexcept> {
    using Value = std::decay_t<R>;
};
template <class C, class R>
struct GetterTraits<R (C::*)() noexcept> {
    using Value = std::decay_t<R>;
};

} // namespace detail

// Value property. `GetT` is the getter's member-function pointer type, `SetT`
// the setter's or std::nullptr_t for a read-only property. The value type is
// the getter's result without reference and const.
template <class Class, class GetT, class SetT>
class ExplicitProperty : public Property {
public:
    using Value = typename detail::GetterTraits<GetT>::Value;

    ExplicitProperty(const char* name, GetT getter, SetT setter)
        : Property(name, isSetterGiven(setter)), m_Getter(getter), m_Setter(setter)
    {
        TZ2_ASSERT(getter != nullptr, "Error in ExplicitProperty::ExplicitProperty. No getter.");
    }

    void setFromString(Object* object, const std::wstring& text) const override
    {
        if constexpr (!std::is_same_v<SetT, std::nullptr_t>) {
            if (!m_Setter) return;
            Class* target =
                targetOf<Class>(object, "Error in Property::setFromString. Object is not of the property's class.");
            if (!target) return;
            Value value{};
            if (m_Getter) value = (target->*m_Getter)();
            PropertyText<Value>::read(text, value);
            (target->*m_Setter)(value);
        } else {
            (void)object;
            (void)text;
        }
    }

    std::wstring getAsString(Object* object) const override
    {
        if (!m_Getter) return std::wstring();
        Class* target =
            targetOf<Class>(object, "Error in Property::getAsString. Object is not of the property's class.");
        if (!target) return std::wstring();
        return PropertyText<Value>::write((target->*m_Getter)());
    }

private:
    static bool isSetterGiven(SetT setter)
    {
        if constexpr (std::is_same_v<SetT, std::nullptr_t>) {
            (void)setter;
            return false;
        } else {
            return setter != nullptr;
        }
    }

    GetT m_Getter;
    SetT m_Setter;
};

// Action property (see the warning at the top of this file).
template <class Class>
class ExplicitPropertyNoParam : public Property {
public:
    using Action = void (Class::*)();

    ExplicitPropertyNoParam(const char* name, Action asGetter, Action asSetter)
        : Property(name, asSetter != nullptr), m_Getter(asGetter), m_Setter(asSetter)
    {}

    // Runs the action held as setter, whatever the text.
    void setFromString(Object* object, const std::wstring&) const override
    {
        if (!m_Setter) return;
        if (Class* target =
                targetOf<Class>(object, "Error in Property::setFromString. Object is not of the property's class."))
            (target->*m_Setter)();
    }

    // Runs the action held as getter and gives "noparam"; empty without one.
    std::wstring getAsString(Object* object) const override
    {
        if (!m_Getter) return std::wstring();
        Class* target =
            targetOf<Class>(object, "Error in Property::getAsString. Object is not of the property's class.");
        if (!target) return std::wstring();
        (target->*m_Getter)();
        return L"noparam";
    }

    bool isAction() const override { return true; }

    // The bound actions (null when not given), for callbacks bound by name.
    Action getGetterAction() const { return m_Getter; }
    Action getSetterAction() const { return m_Setter; }

private:
    Action m_Getter;
    Action m_Setter;
};

// Query property: never writable, reads as an empty text.
template <class Class, class R, class Arg>
class ExplicitPropertyWithReturn : public Property {
public:
    using Query = R (Class::*)(Arg) const;

    ExplicitPropertyWithReturn(const char* name, Query query) : Property(name, false), m_Query(query) {}

    void setFromString(Object*, const std::wstring&) const override {}
    std::wstring getAsString(Object*) const override { return std::wstring(); }

    Query getQuery() const { return m_Query; }

private:
    Query m_Query;
};

template <class Class>
Class* Property::targetOf(Object* object, const char* message)
{
    Class* target = dynamic_cast<Class*>(object);
    if (!target) TZ2_FAIL(message);
    return target;
}

} // namespace tz2
