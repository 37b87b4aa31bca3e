// Sole ownership of an object whose type the holder may know only by name.
//
// `Owned<T>` is a std::unique_ptr whose deleter was chosen where the object
// was made (`makeOwned<T>`, where T is complete), so a header can hold a
// member of a type it only forward-declares, and the holder's destructor
// deletes it without ever seeing the type's definition. An empty Owned
// deletes nothing. Ownership rules are those of std::unique_ptr.
#pragma once

#include <memory>
#include <utility>

template <class T>
struct OwnedDeleter {
    void (*destroy)(T*) = nullptr;
    void operator()(T* object) const
    {
        if (object && destroy) destroy(object);
    }
};

template <class T>
using Owned = std::unique_ptr<T, OwnedDeleter<T>>;

template <class T, class... Args>
Owned<T> makeOwned(Args&&... args)
{
    return Owned<T>(new T(std::forward<Args>(args)...), OwnedDeleter<T>{[](T* object) { delete object; }});
}
