// Reference-counted pointer to an engine object.
//
// `tz2::Ptr` holds one `tz2::Object` (or null) and owns one reference to it:
// constructing from a non-null pointer or copying adds a reference,
// destroying releases it, and the last release deletes the object. `PtrOf<T>`
// is the same holder typed for a subclass, for members that keep e.g. a
// texture; it converts to `Ptr`. Whoever keeps an object keeps a Ptr; a raw
// pointer is borrowed for one call, and code that makes an object hands it
// out as its owner: `makePtr<T>(arguments)`. `PtrOf<T>` works for any class
// with `addRef` and a deleting `release`: the handles of the light callbacks
// (`CallbackPtr`, fund/object/Callback.h) are PtrOf too.
//
// Reference counts are plain counters: one thread at a time may hold and
// release a given object.
#pragma once

#include <cstddef>
#include <utility>

namespace tz2 {

class Object;

template <class T>
class PtrOf {
public:
    PtrOf() = default;
    PtrOf(std::nullptr_t) {}
    PtrOf(T* object) : m_pObject(object)
    {
        if (m_pObject) m_pObject->addRef();
    }
    PtrOf(const PtrOf& other) : PtrOf(other.m_pObject) {}
    template <class U>
    PtrOf(const PtrOf<U>& other) : PtrOf(other.get())
    {}
    PtrOf(PtrOf&& other) noexcept : m_pObject(other.m_pObject) { other.m_pObject = nullptr; }
    ~PtrOf()
    {
        if (m_pObject) m_pObject->release();
    }

    PtrOf& operator=(const PtrOf& other)
    {
        assign(other.m_pObject);
        return *this;
    }
    PtrOf& operator=(PtrOf&& other) noexcept
    {
        if (this != &other) {
            T* old = m_pObject;
            m_pObject = other.m_pObject;
            other.m_pObject = nullptr;
            if (old) old->release();
        }
        return *this;
    }
    PtrOf& operator=(T* object)
    {
        assign(object);
        return *this;
    }

    // Nothing when `object` is the held one; otherwise references the new
    // object first, then releases the old one (which may be what kept the
    // new one alive).
    void assign(T* object)
    {
        if (object == m_pObject) return;
        if (object) object->addRef();
        T* old = m_pObject;
        m_pObject = object;
        if (old) old->release();
    }

    T* get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }

    friend bool operator==(const PtrOf& a, const T* b) { return a.m_pObject == b; }
    friend bool operator!=(const PtrOf& a, const T* b) { return a.m_pObject != b; }

private:
    T* m_pObject = nullptr;
};

template <class T, class U>
bool operator==(const PtrOf<T>& a, const PtrOf<U>& b)
{
    return a.get() == b.get();
}
template <class T, class U>
bool operator!=(const PtrOf<T>& a, const PtrOf<U>& b)
{
    return a.get() != b.get();
}

using Ptr = PtrOf<Object>;

// A new T made from the arguments, held by the owner returned.
template <class T, class... Args>
PtrOf<T> makePtr(Args&&... args)
{
    return PtrOf<T>(new T(std::forward<Args>(args)...));
}

} // namespace tz2
