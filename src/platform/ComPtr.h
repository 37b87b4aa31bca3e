// Owning pointer to one COM interface (Direct3D, D3DX, the shell's folders,
// links, data objects, image lists and file operations), for every layer.
//
// Holds one reference and releases it in its destructor, so no caller writes
// Release. Not copyable; moving hands the reference on. `adopt` takes over a
// reference the caller already owns (what a Create function returned);
// `outParam` releases what is held and hands out the address for a Create or
// Get function's out-parameter, which then fills it with an owned reference.
#pragma once

#include <utility>

namespace tz2 {

template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    ComPtr& operator=(ComPtr&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_p = other.m_p;
            other.m_p = nullptr;
        }
        return *this;
    }
    ~ComPtr() { reset(); }

    // Takes over one reference that the caller owns.
    void adopt(T* pointer)
    {
        if (pointer == m_p) return;
        reset();
        m_p = pointer;
    }

    // Releases the held reference and leaves the pointer null.
    void reset()
    {
        T* old = m_p;
        m_p = nullptr;
        if (old) old->Release();
    }

    // Gives the held reference to the caller, who must release it.
    T* detach()
    {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }

    T** outParam()
    {
        reset();
        return &m_p;
    }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

} // namespace tz2
