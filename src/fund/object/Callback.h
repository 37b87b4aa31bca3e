// Callbacks: calling back into an object without knowing its class.
//
// Two families:
// - `Callback` / `MethodCallback`: full objects (reference counted through
//   `tz2::Ptr`, reflected, never saved). A method callback calls a member
//   function without arguments on a receiver object. It can be bound from
//   text, for example by the scene editor: write the property "Receiver"
//   with the receiver's object id first, then "MethodName" with the name of
//   one of the receiver's action properties (Property.h). The receiver must
//   be exactly of the callback's receiver class (not a subclass). The
//   callback holds no reference to its receiver; it remembers the receiver's
//   id and answers a receiver that has been destroyed since as no receiver,
//   so invoking it then does nothing.
// - `Callback1Param` / `Callback2Param`: light callables with one or two
//   arguments, not objects, counted by a count of their own and always held
//   through a `CallbackPtr` (the last handle deletes them).
//   `FunctionCallback1Param` wraps a free function, `MethodCallback2Param` a
//   member function of a receiver that must outlive it.
//
// Every template instance has a class record named after the template and
// its type arguments as the run-time type information spells them, demangled
// ("MethodCallback<tz2::TextureManager,void>"); the records are built during
// static initialisation. Main thread only; the counts are plain counters.
#pragma once

#include "fund/object/ClassBuilder.h"
#include "fund/object/Object.h"
#include "fund/object/ObjectManager.h"
#include "fund/object/Property.h"
#include "fund/object/PropertyTags.h"
#include "fund/object/Ptr.h"
#include "fund/object/Rtti.h"

#include <initializer_list>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace tz2 {

// "Template<A,B,...>" from the demangled names of the types.
std::string callbackRecordName(const char* templateName, std::initializer_list<const std::type_info*> types);

// ---- Object callbacks -------------------------------------------------------

template <class R = void>
class Callback : public Object {
public:
    static const Rtti& classRtti()
    {
        static Rtti record(callbackRecordName("Callback", {&typeid(R)}), &Object::classRtti());
        return record;
    }
    const Rtti* getRtti() const override { return &classRtti(); }

    // Same class record, same receiver, same method.
    virtual bool equals(const Callback& other) const = 0;
    // Both a (live) receiver and a method are set.
    virtual bool isSet() const = 0;
    // Calls the method on the receiver; nothing (R's default value) when the
    // callback is not set.
    virtual R invoke() = 0;
    // The receiver, or null when there is none or it has been destroyed.
    virtual Object* getReceiver() const = 0;

protected:
    Callback() { (void)sm_pStartupRecord; }

private:
    static const Rtti* const sm_pStartupRecord;
};

template <class R>
const Rtti* const Callback<R>::sm_pStartupRecord = &Callback<R>::classRtti();

// Object id read from "Receiver" when there is no receiver.
constexpr unsigned kNoCallbackReceiver = 2147483647u;

template <class Receiver, class R = void>
class MethodCallback : public Callback<R> {
    static_assert(std::is_base_of<Object, Receiver>::value, "a callback receiver is a tz2::Object");

public:
    using Method = R (Receiver::*)();

    static const Rtti& classRtti()
    {
        static MethodCallbackRtti record(callbackRecordName("MethodCallback", {&typeid(Receiver), &typeid(R)}),
                                         &Callback<R>::classRtti());
        static const bool described = [] {
            registerProperties(record);
            return true;
        }();
        (void)described;
        return record;
    }
    const Rtti* getRtti() const override { return &classRtti(); }

    // "Set" (read only), "Receiver" (object id) and "MethodName", in that order.
    static void registerProperties(Rtti& record)
    {
        ClassBuilder<MethodCallback> c(record);
        c.addProperty("Set", tags::PropCallbackIsSet(), &MethodCallback::isSet);
        c.addProperty("Receiver", tags::PropCallbackReceiver(), &MethodCallback::getReceiverId,
                      &MethodCallback::setReceiverId);
        c.addProperty("MethodName", tags::PropCallbackMethodName(), &MethodCallback::getMethodName,
                      &MethodCallback::setMethodName);
    }

    // Either may be null; the method name starts empty.
    explicit MethodCallback(Receiver* receiver = nullptr, Method method = nullptr) : m_Method(method)
    {
        (void)sm_pStartupRecord;
        bindReceiver(receiver);
    }

    bool equals(const Callback<R>& other) const override
    {
        const auto* o = dynamic_cast<const MethodCallback*>(&other);
        return o && o->getRtti() == getRtti() && o->m_pReceiver == m_pReceiver && o->m_Method == m_Method;
    }

    bool isSet() const override { return liveReceiver() != nullptr && m_Method != nullptr; }

    R invoke() override
    {
        Receiver* receiver = liveReceiver();
        if (!receiver || !m_Method) return R();
        return (receiver->*m_Method)();
    }

    Object* getReceiver() const override { return liveReceiver(); }

    // The receiver's object id, or kNoCallbackReceiver.
    unsigned getReceiverId() const { return liveReceiver() ? m_uReceiverId : kNoCallbackReceiver; }

    // Makes the live object of that id the receiver when its class record is
    // exactly the receiver class's, and clears the method (the name stays);
    // any other id changes nothing.
    void setReceiverId(unsigned id)
    {
        Object* object = ObjectManager::instance().findObject(id);
        if (!object || !object->isExactly(Receiver::classRtti())) return;
        Receiver* receiver = dynamic_cast<Receiver*>(object);
        if (!receiver) return;
        bindReceiver(receiver);
        m_Method = nullptr;
    }

    const std::string& getMethodName() const { return m_MethodName; }

    // Stores the name and clears the method; then, when the receiver has an
    // action property of that name declared for the receiver class, takes its
    // action (the getter's when it has both). Otherwise the callback stays
    // not set.
    void setMethodName(const std::string& name)
    {
        m_MethodName = name;
        m_Method = nullptr;
        Receiver* receiver = liveReceiver();
        if (!receiver || !receiver->isExactly(Receiver::classRtti())) return;
        if constexpr (std::is_void<R>::value) {
            const auto* action = dynamic_cast<const ExplicitPropertyNoParam<Receiver>*>(receiver->findProperty(name));
            if (action) m_Method = action->getGetterAction() ? action->getGetterAction() : action->getSetterAction();
        }
    }

    // Method callbacks are never saved: they collect, write and read nothing.
    void collect(Serialization&) override {}
    int getDiskSpace() const override { return 0; }
    void saveToStream(Stream&) const override {}
    void saveLinksToStream(Stream&) const override {}
    void loadObj(Serialization&, Stream&) override {}
    void loadLinksFromStream(Serialization&, Stream&) override {}

private:
    void bindReceiver(Receiver* receiver)
    {
        m_pReceiver = receiver;
        m_pReceiverObject = receiver;
        m_uReceiverId = receiver ? receiver->getId() : kNoCallbackReceiver;
    }

    // The receiver while the object of its id is still the one bound: ids are
    // never reused, so a destroyed receiver is never mistaken for a new one.
    Receiver* liveReceiver() const
    {
        if (!m_pReceiver) return nullptr;
        return ObjectManager::instance().findObject(m_uReceiverId) == m_pReceiverObject ? m_pReceiver : nullptr;
    }

    static const Rtti* const sm_pStartupRecord;

    Receiver* m_pReceiver = nullptr;
    // The same receiver seen as an object, taken while it was alive.
    const Object* m_pReceiverObject = nullptr;
    unsigned m_uReceiverId = kNoCallbackReceiver;
    Method m_Method;
    std::string m_MethodName;
};

template <class Receiver, class R>
const Rtti* const MethodCallback<Receiver, R>::sm_pStartupRecord = &MethodCallback<Receiver, R>::classRtti();

// ---- Light callbacks --------------------------------------------------------

// Base of the light callbacks: reflected by a record, counted by a count of
// its own (0 on construction), deleted through its virtual destructor by the
// last `release`.
class LightCallback {
public:
    virtual ~LightCallback() = default;

    LightCallback(const LightCallback&) = delete;
    LightCallback& operator=(const LightCallback&) = delete;

    virtual const Rtti* getRtti() const = 0;
    bool isExactly(const Rtti& record) const { return getRtti() == &record; }
    bool isExactly(const Rtti* record) const { return record && getRtti() == record; }
    bool isKindOf(const Rtti& record) const
    {
        for (const Rtti* r = getRtti(); r; r = r->getBase())
            if (r == &record) return true;
        return false;
    }
    bool isKindOf(const Rtti* record) const { return record && isKindOf(*record); }

    void addRef() { ++m_iReferences; }
    // Deletes the callback when the count is then 0 or below.
    void release()
    {
        if (--m_iReferences <= 0) delete this;
    }
    int getReferenceCount() const { return m_iReferences; }

protected:
    LightCallback() = default;

private:
    int m_iReferences = 0;
};

template <class R, class A>
class Callback1Param : public LightCallback {
public:
    static const Rtti& classRtti()
    {
        static Rtti record(callbackRecordName("Callback1Param", {&typeid(R), &typeid(A)}), &Object::classRtti());
        return record;
    }
    const Rtti* getRtti() const override { return &classRtti(); }

    virtual bool equals(const Callback1Param& other) const = 0;
    virtual R invoke(A argument) = 0;

protected:
    Callback1Param() { (void)sm_pStartupRecord; }

private:
    static const Rtti* const sm_pStartupRecord;
};

template <class R, class A>
const Rtti* const Callback1Param<R, A>::sm_pStartupRecord = &Callback1Param<R, A>::classRtti();

template <class R, class A>
class FunctionCallback1Param : public Callback1Param<R, A> {
public:
    using Function = R (*)(A);

    static const Rtti& classRtti()
    {
        static Rtti record(callbackRecordName("FunctionCallback1Param", {&typeid(R), &typeid(A)}),
                           &Callback1Param<R, A>::classRtti());
        return record;
    }
    const Rtti* getRtti() const override { return &classRtti(); }

    explicit FunctionCallback1Param(Function function) : m_pFunction(function) { (void)sm_pStartupRecord; }

    bool equals(const Callback1Param<R, A>& other) const override
    {
        const auto* o = dynamic_cast<const FunctionCallback1Param*>(&other);
        return o && o->getRtti() == getRtti() && o->m_pFunction == m_pFunction;
    }

    // R's default value without a function.
    R invoke(A argument) override
    {
        if (!m_pFunction) return R();
        return m_pFunction(argument);
    }

private:
    static const Rtti* const sm_pStartupRecord;
    Function m_pFunction;
};

template <class R, class A>
const Rtti* const FunctionCallback1Param<R, A>::sm_pStartupRecord = &FunctionCallback1Param<R, A>::classRtti();

template <class R, class A, class B>
class Callback2Param : public LightCallback {
public:
    static const Rtti& classRtti()
    {
        static Rtti record(callbackRecordName("Callback2Param", {&typeid(R), &typeid(A), &typeid(B)}), nullptr);
        return record;
    }
    const Rtti* getRtti() const override { return &classRtti(); }

    virtual bool equals(const Callback2Param& other) const = 0;
    virtual R invoke(A first, B second) = 0;

protected:
    Callback2Param() { (void)sm_pStartupRecord; }

private:
    static const Rtti* const sm_pStartupRecord;
};

template <class R, class A, class B>
const Rtti* const Callback2Param<R, A, B>::sm_pStartupRecord = &Callback2Param<R, A, B>::classRtti();

template <class Receiver, class R, class A, class B>
class MethodCallback2Param : public Callback2Param<R, A, B> {
public:
    using Method = R (Receiver::*)(A, B);

    static const Rtti& classRtti()
    {
        static Rtti record(
            callbackRecordName("MethodCallback2Param", {&typeid(Receiver), &typeid(R), &typeid(A), &typeid(B)}),
            &Callback2Param<R, A, B>::classRtti());
        return record;
    }
    const Rtti* getRtti() const override { return &classRtti(); }

    // The receiver is not referenced and must outlive the callback.
    MethodCallback2Param(Receiver* receiver, Method method) : m_pReceiver(receiver), m_Method(method)
    {
        (void)sm_pStartupRecord;
    }

    bool equals(const Callback2Param<R, A, B>& other) const override
    {
        const auto* o = dynamic_cast<const MethodCallback2Param*>(&other);
        return o && o->getRtti() == getRtti() && o->m_pReceiver == m_pReceiver && o->m_Method == m_Method;
    }

    // R's default value without receiver or method.
    R invoke(A first, B second) override
    {
        if (!m_pReceiver || !m_Method) return R();
        return (m_pReceiver->*m_Method)(first, second);
    }

private:
    static const Rtti* const sm_pStartupRecord;
    Receiver* m_pReceiver;
    Method m_Method;
};

template <class Receiver, class R, class A, class B>
const Rtti* const
    MethodCallback2Param<Receiver, R, A, B>::sm_pStartupRecord = &MethodCallback2Param<Receiver, R, A, B>::classRtti();

// Handle owning one reference to a light callback: the engine's one
// reference holder (fund/object/Ptr.h) over the callback's own count. Copying
// adds one, the destructor gives it back, the last handle deletes the
// callback, and a handle of a derived callback converts to one of its base.
template <class T>
using CallbackPtr = PtrOf<T>;

} // namespace tz2
