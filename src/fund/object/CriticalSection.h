// The engine's lock: one Windows critical section, initialised with its owner
// and deleted with it.
//
// Recursive: the thread that holds it may enter it again (the object manager
// calls its listeners while holding its lock, and a listener may create
// objects). `lock` / `unlock` make it usable with std::lock_guard. The
// platform's record lives in an opaque buffer so that this header does not
// pull in <windows.h>.
#pragma once

namespace tz2 {

class CriticalSection {
public:
    CriticalSection();
    ~CriticalSection();

    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void lock();
    void unlock();

private:
    // Holds a CRITICAL_SECTION (40 bytes on 64-bit Windows); the source
    // checks the size.
    alignas(void*) unsigned char m_Storage[48];
};

} // namespace tz2
