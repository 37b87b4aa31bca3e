// The desktop's worker threads, the picture cache they fill and the timers
// the per-frame update polls them with. One instance, `Tarvek::m_Workers`.
//
// `m_Set` owns every worker; the typed pointers beside it are borrowed
// views for the code that talks to one of them (null until that worker is
// made). The set is the last member, so it is destroyed first: every worker
// is stopped and joined before the cache goes.
//
// The picture operations below are the main thread's half of the picture
// loader: they know files and sizes, never icons.
#pragma once

#include "desktop/base/Worker.h"
#include "desktop/core/Owned.h"
#include "fund/time/Timer.h"

#include <vector>

class ListenToDir;
class TextureCache;
class ThreadCheckDepth;
class ThreadCheckVersion;
class ThreadLoadData;
struct TextureEntry;

namespace tz2 {
class Filename;
class Texture;
} // namespace tz2

struct WorkerThreads {
    // The cached picture of the file and size; on a miss the picture is
    // queued for the loader and null comes back. Nothing is looked up or
    // queued for a preview while previews are switched off.
    tz2::Texture* findOrRequestPicture(const tz2::Filename& file, bool fullSize, bool previewsShown);
    // Takes the loader's finished pictures: each one with a texture joins
    // the cache and is appended to `arrived`, in arrival order. A picture
    // that could not be made is dropped (its icon keeps its placeholder).
    void takeLoadedPictures(std::vector<TextureEntry>& arrived);

    // Loaded icon pictures; main thread only.
    Owned<TextureCache> m_TextureCache;
    // The update collects finished pictures every 500 ms (started by the
    // application's constructor) and polls the folder watcher as often.
    tz2::Timer m_TexturePollTimer;
    tz2::Timer m_FolderPollTimer;

    ThreadLoadData* m_ThreadLoadData = nullptr; // picture loader
    ListenToDir* m_ListenToDir = nullptr;       // desktop-folder watcher
    ThreadCheckVersion* m_ThreadCheckVersion = nullptr;
    ThreadCheckDepth* m_ThreadCheckDepth = nullptr; // made, never started

    WorkerSet m_Set;
};
