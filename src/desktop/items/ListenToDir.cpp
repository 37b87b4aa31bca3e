// The desktop-folder watcher's thread: two change notifications and a stop event, and the change flag.
#include "desktop/items/ListenToDir.h"

#include "fund/io/file/logger/Logger.h"
#include "fund/scalartypes/string/StringConversion.h"

#include <windows.h>

#include <mutex>

namespace {

void logWatcher(const std::string& what, const std::wstring& path)
{
    tz2::getLogger().writeLine("Folder watcher: " + what + " " + tz2::toNarrow(path) + ".");
}

} // namespace

ListenToDir::ListenToDir() : m_StopEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

ListenToDir::~ListenToDir()
{
    requestStop();
    join(Thread::WaitForever);
}

void ListenToDir::setChanged()
{
    bool wasSet = false;
    {
        std::lock_guard<tz2::CriticalSection> hold(m_Lock);
        wasSet = m_bChanged;
        m_bChanged = true;
    }
    if (!wasSet) m_Wake.post();
}

bool ListenToDir::takeChanged()
{
    std::lock_guard<tz2::CriticalSection> hold(m_Lock);
    const bool changed = m_bChanged;
    m_bChanged = false;
    return changed;
}

bool ListenToDir::hasChanged() const
{
    std::lock_guard<tz2::CriticalSection> hold(m_Lock);
    return m_bChanged;
}

void ListenToDir::requestStop()
{
    stop();
    if (m_StopEvent) SetEvent(m_StopEvent.get());
}

bool ListenToDir::join(unsigned milliseconds) { return waitUntilFinished(milliseconds); }

bool ListenToDir::watch()
{
    m_Files.reset(FindFirstChangeNotificationW(m_Path.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME));
    m_Folders.reset(FindFirstChangeNotificationW(m_Path.c_str(), FALSE, FILE_NOTIFY_CHANGE_DIR_NAME));
    if (m_Files && m_Folders) return true;
    m_Files.reset();
    m_Folders.reset();
    logWatcher("cannot watch", m_Path);
    return false;
}

void ListenToDir::run()
{
    if (!m_StopEvent) {
        logWatcher("no stop event; not watching", m_Path);
        return;
    }
    // A stop asked for before this start has cleared the running flag
    // already, so the stale signal may go.
    ResetEvent(m_StopEvent.get());
    if (!isWatching() && !watch()) return;
    // Whatever ends the thread, a later start sets them up afresh.
    const tz2::ChangeNotificationHandle files(m_Files.release());
    const tz2::ChangeNotificationHandle folders(m_Folders.release());
    // The stop event first: when it and a change are signalled together, the
    // stop wins.
    const HANDLE waited[3] = {m_StopEvent.get(), files.get(), folders.get()};
    while (shouldKeepRunning()) {
        const DWORD result = WaitForMultipleObjects(3, waited, FALSE, INFINITE);
        if (result == WAIT_OBJECT_0) break;
        if (result != WAIT_OBJECT_0 + 1 && result != WAIT_OBJECT_0 + 2) {
            // A failed wait would fail again at once: end rather than spin.
            logWatcher("the wait failed; stopped watching", m_Path);
            break;
        }
        setChanged();
        // A notification that cannot be re-armed stays signalled: end
        // rather than spin.
        if (!FindNextChangeNotification(waited[result - WAIT_OBJECT_0])) {
            logWatcher("the notification failed; stopped watching", m_Path);
            break;
        }
    }
}
