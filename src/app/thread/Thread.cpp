#include "app/thread/Thread.h"

#include <windows.h>

namespace tz2 {

struct ThreadEntry {
    static DWORD WINAPI routine(LPVOID parameter)
    {
        Thread* thread = static_cast<Thread*>(parameter);
        thread->run();
        // The handle was stored before the thread was resumed, and nobody
        // else touches it while the thread lives.
        thread->m_Thread.reset();
        // Last access to the object: after this store the owner may destroy it.
        thread->m_bFinished.store(true);
        return 1;
    }
};

void* createSuspendedThread(Thread& thread, unsigned long& id)
{
    DWORD threadId = 0;
    HANDLE handle = CreateThread(nullptr, 0, &ThreadEntry::routine, &thread, CREATE_SUSPENDED, &threadId);
    id = threadId;
    return handle;
}

ThreadCreateFunc threadCreateFunction = &createSuspendedThread;

bool Thread::start()
{
    if (isRunning()) return false;
    m_bRunning.store(true);
    m_bFinished.store(false);
    unsigned long id = 0;
    // Created suspended so that the handle is stored before the body can end
    // and close it.
    void* handle = threadCreateFunction(*this, id);
    if (!handle) {
        m_bRunning.store(false);
        m_bFinished.store(true);
        return false;
    }
    m_Thread.reset(handle);
    m_ThreadId = id;
    ResumeThread(static_cast<HANDLE>(handle));
    return true;
}

bool Thread::waitUntilFinished(unsigned timeoutMs) const
{
    const ULONGLONG begin = GetTickCount64();
    while (isRunning()) {
        if (timeoutMs != WaitForever && GetTickCount64() - begin >= timeoutMs) return false;
        Sleep(1);
    }
    return true;
}

} // namespace tz2
