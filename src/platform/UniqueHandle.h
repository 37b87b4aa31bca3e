// Owning holder of one Windows handle, for every layer.
//
// `UniqueHandle<Traits>` holds one handle of the kind its traits describe and
// closes it in its destructor, so no caller writes CloseHandle, FindClose,
// DeleteObject, ReleaseDC, DeleteDC, closesocket or GlobalFree. Not copyable; moving
// hands the handle on. The traits give the handle's type, the value that
// means "none" (null for most kinds, INVALID_HANDLE_VALUE for files and
// searches, INVALID_SOCKET for sockets) and the function that closes it.
//
// The traits below cover the kinds the program opens and allocates. Their
// types are the plain forms (void* for HANDLE, a template argument for GDI
// objects), so that this header needs no Windows header and may be included
// by any header; the close functions live in UniqueHandle.cpp.
#pragma once

#include <cstdint>

namespace tz2 {

template <class Traits>
class UniqueHandle {
public:
    using Type = typename Traits::Type;

    UniqueHandle() = default;
    // Takes over the handle (the invalid value: holds none).
    explicit UniqueHandle(Type handle) : m_Handle(handle) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : m_Handle(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept
    {
        if (this != &other) reset(other.release());
        return *this;
    }

    bool isValid() const { return m_Handle != Traits::invalid(); }
    explicit operator bool() const { return isValid(); }
    Type get() const { return m_Handle; }

    // Closes the held handle (when it is one) and takes `handle`.
    void reset(Type handle = Traits::invalid())
    {
        const Type old = m_Handle;
        m_Handle = handle;
        if (old != Traits::invalid()) Traits::close(old);
    }

    // Gives the handle to the caller, who must close it; holds none after.
    Type release()
    {
        const Type handle = m_Handle;
        m_Handle = Traits::invalid();
        return handle;
    }

    // Closes the held handle and hands out the address for a function that
    // writes a new handle into its out-parameter.
    Type* outParam()
    {
        reset();
        return &m_Handle;
    }

private:
    Type m_Handle = Traits::invalid();
};

namespace handles {

void closeKernelObject(void* handle);
void closeFindSearch(void* handle);
void closeChangeNotification(void* handle);
void deleteGdiObject(void* object);
void destroyIcon(void* icon);
void releaseScreenDc(void* dc);
void deleteDc(void* dc);
void closeSocket(std::uintptr_t socket);
void freeGlobalMemory(void* block);

// INVALID_HANDLE_VALUE.
inline void* invalidHandleValue() { return reinterpret_cast<void*>(static_cast<std::intptr_t>(-1)); }

} // namespace handles

// Kernel objects that are null when missing: threads, mutexes, events.
struct KernelHandleTraits {
    using Type = void*;
    static Type invalid() { return nullptr; }
    static void close(Type handle) { handles::closeKernelObject(handle); }
};

// Files opened by CreateFileW, INVALID_HANDLE_VALUE when missing.
struct FileHandleTraits {
    using Type = void*;
    static Type invalid() { return handles::invalidHandleValue(); }
    static void close(Type handle) { handles::closeKernelObject(handle); }
};

// Searches of FindFirstFileW, closed with FindClose.
struct FindHandleTraits {
    using Type = void*;
    static Type invalid() { return handles::invalidHandleValue(); }
    static void close(Type handle) { handles::closeFindSearch(handle); }
};

// Folder change notifications of FindFirstChangeNotificationW,
// INVALID_HANDLE_VALUE when missing, closed with FindCloseChangeNotification.
struct ChangeNotificationTraits {
    using Type = void*;
    static Type invalid() { return handles::invalidHandleValue(); }
    static void close(Type handle) { handles::closeChangeNotification(handle); }
};

// GDI objects (bitmaps, fonts, brushes) of type T, deleted with DeleteObject.
template <class T = void*>
struct GdiObjectTraits {
    using Type = T;
    static Type invalid() { return nullptr; }
    static void close(Type object) { handles::deleteGdiObject(object); }
};

// Icons of type T (HICON), destroyed with DestroyIcon.
template <class T = void*>
struct IconTraits {
    using Type = T;
    static Type invalid() { return nullptr; }
    static void close(Type icon) { handles::destroyIcon(icon); }
};

// The screen's device context of GetDC(nullptr), of type T (HDC), given back
// with ReleaseDC(nullptr, dc).
template <class T = void*>
struct ScreenDcTraits {
    using Type = T;
    static Type invalid() { return nullptr; }
    static void close(Type dc) { handles::releaseScreenDc(dc); }
};

// A device context of the program's own, such as CreateCompatibleDC's, of
// type T (HDC), deleted with DeleteDC.
template <class T = void*>
struct OwnDcTraits {
    using Type = T;
    static Type invalid() { return nullptr; }
    static void close(Type dc) { handles::deleteDc(dc); }
};

// Windows Sockets sockets (SOCKET), INVALID_SOCKET when missing.
struct SocketTraits {
    using Type = std::uintptr_t;
    static Type invalid() { return ~Type(0); }
    static void close(Type socket) { handles::closeSocket(socket); }
};

// Global memory blocks of GlobalAlloc (HGLOBAL), freed with GlobalFree:
// held until the clipboard or a storage medium takes them over (`release`).
struct GlobalMemoryTraits {
    using Type = void*;
    static Type invalid() { return nullptr; }
    static void close(Type block) { handles::freeGlobalMemory(block); }
};

using KernelHandle = UniqueHandle<KernelHandleTraits>;
using FileHandle = UniqueHandle<FileHandleTraits>;
using FindHandle = UniqueHandle<FindHandleTraits>;
using ChangeNotificationHandle = UniqueHandle<ChangeNotificationTraits>;
using SocketHandle = UniqueHandle<SocketTraits>;
using GlobalMemory = UniqueHandle<GlobalMemoryTraits>;

} // namespace tz2
