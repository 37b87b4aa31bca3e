// The desktop-folder watcher: one worker thread that waits for files and
// folders to be created, deleted or renamed directly inside one folder and
// raises a flag; the main thread polls the flag (`takeChanged`) and, when it
// was raised, resynchronises the icons with the folder.
//
// The watcher does no file work and never touches an icon: the flag is the
// only datum the threads share, read and written under one lock. Changes of
// size, time or attributes, and anything inside subfolders, are not
// reported. Any number of changes between two polls give one true poll.
//
// When the flag goes from clear to set, the watcher wakes the main thread's
// message pump once (`WorkerWake`), so an idle desktop sees outside changes
// without waiting for input. Besides the two change notifications the thread
// waits on a stop event: `requestStop` ends it at once, whatever happens in
// the folder. A folder that cannot be watched (missing, not a folder) ends
// the thread at once with a line in the log; nothing is shown to the user.
//
// A change is seen from the moment the notifications are set up: `watch`
// sets them up on the owner's thread, so that a change made after it and
// before the thread first runs is not lost (the desktop watches before it
// lists the folder). A thread started without `watch` sets them up itself.
//
// `setPath`, `setWake` and `watch` before `start`; `takeChanged`,
// `requestStop` and `join` from the owner's thread; `setChanged` from any
// thread.
#pragma once

#include "app/thread/Thread.h"
#include "desktop/base/Worker.h"
#include "fund/object/CriticalSection.h"
#include "platform/UniqueHandle.h"

#include <string>

class ListenToDir : public tz2::Thread, public Worker {
public:
    ListenToDir();
    // Stops and joins a thread that still runs.
    ~ListenToDir() override;

    // The folder to watch.
    void setPath(const std::wstring& path) { m_Path = path; }
    const std::wstring& getPath() const { return m_Path; }
    void setWake(const WorkerWake& wake) { m_Wake = wake; }
    // Sets up the two change notifications on the path; false, with a line
    // in the log, when the folder cannot be watched (the thread then ends at
    // once). Before `start`, or again after the thread has ended.
    bool watch();
    // Whether `watch` has set them up for a thread yet to start.
    bool isWatching() const { return m_Files && m_Folders; }

    // Under the lock: the flag is set; wakes the pump when it was clear.
    void setChanged();
    // Under the lock, in one step: answers the flag and clears it.
    bool takeChanged();
    // Under the lock: whether a change waits, without taking it.
    bool hasChanged() const;

    const char* getWorkerName() const override { return "folder watcher"; }
    void requestStop() override;
    bool join(unsigned milliseconds) override;

protected:
    void run() override;

private:
    mutable tz2::CriticalSection m_Lock;
    bool m_bChanged = false;
    std::wstring m_Path;
    WorkerWake m_Wake;
    tz2::KernelHandle m_StopEvent; // manual reset; set by requestStop
    // Set up by `watch`, closed when the thread ends.
    tz2::ChangeNotificationHandle m_Files;
    tz2::ChangeNotificationHandle m_Folders;
};
