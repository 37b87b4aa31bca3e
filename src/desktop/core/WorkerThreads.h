// The desktop's worker threads, the picture cache they fill and the timers
// the per-frame update polls them with. One instance, `Tarvek::m_Workers`.
//
// `m_Set` owns every worker; the typed pointers beside it are borrowed
// views for the code that talks to one of them (null until that worker is
// made). The set is the last member, so it is destroyed first: every worker
// is stopped and joined before the cache goes.
#pragma once

#include "desktop/core/Owned.h"
#include "desktop/core/Worker.h"
#include "fund/time/Timer.h"

class ListenToDir;
class TextureCache;
class ThreadCheckVersion;
class ThreadLoadData;

struct WorkerThreads {
    // Loaded icon pictures; main thread only.
    Owned<TextureCache> m_TextureCache;
    // The update collects finished pictures every 500 ms (started by the
    // application's constructor) and polls the folder watcher as often.
    tz2::Timer m_TexturePollTimer;
    tz2::Timer m_FolderPollTimer;

    ThreadLoadData* m_ThreadLoadData = nullptr; // picture loader
    ListenToDir* m_ListenToDir = nullptr;       // desktop-folder watcher
    ThreadCheckVersion* m_ThreadCheckVersion = nullptr;

    WorkerSet m_Set;
};
