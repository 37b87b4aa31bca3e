// The desktop's worker threads, the picture cache they fill and the timers
// the per-frame update polls them with. One instance, the frame's (`FrameLoop::workers`).
//
// `m_Set` owns every worker; the typed pointers beside it are borrowed
// views for the code that talks to one of them (null until that worker is
// made). The set is the last member, so it is destroyed first: every worker
// is stopped and joined before the cache goes.
//
// The steps below are the main thread's half of the workers: starting them
// (on what the application hands in: its renderer, the wake of its helper
// window), polling them and stopping them all. The picture operations know
// files and sizes; only the delivery offers them to the icons it is given.
#pragma once

#include "desktop/base/Worker.h"
#include "desktop/core/Owned.h"
#include "fund/time/Timer.h"

#include <vector>

struct IconLists;
class LabelPictureWorker;
class ListenToDir;
class TextureCache;
class ThreadCheckDepth;
class ThreadCheckVersion;
class ThreadLoadData;
struct TextureEntry;

namespace tz2 {
class Filename;
class Renderer;
class Texture;
} // namespace tz2

struct WorkerThreads {
    // Asks every worker to stop and joins each within one bound; answers
    // whether all ended. Quit, exit and the application's destructor call
    // it before what the workers use is deleted.
    bool stopAll() { return m_Set.stopAll(); }

    // The picture loader on `renderer`, waking `wake`; false without a
    // renderer or when the thread cannot start (or already runs).
    bool startPictureLoader(tz2::Renderer* renderer, const WorkerWake& wake);
    // The label painter, waking `wake` (its thread starts with the first
    // label ordered); null when it was not made.
    LabelPictureWorker* startLabelPainter(const WorkerWake& wake);
    // The folder watcher's notifications on the folder registered as "root"
    // (created when missing), waking `wake`; a change from then on is seen,
    // however late its thread runs. False when "root" is not registered
    // (logged) or the folder cannot be watched.
    bool watchFolder(const WorkerWake& wake);
    // The folder watcher's thread, on the notifications of `watchFolder`
    // (set up now, waking `wake`, when there are none); false when they
    // cannot be set up or the thread cannot start.
    bool startFolderWatcher(const WorkerWake& wake);
    // Whether the watcher saw a change since the last call; the update's
    // folder poll then brings the icons in line with the folder.
    bool takeFolderChanged();

    // The cached picture of the file and size; on a miss the picture is
    // queued for the loader and null comes back. Nothing is looked up or
    // queued for a preview while previews are switched off.
    tz2::Texture* findOrRequestPicture(const tz2::Filename& file, bool fullSize, bool previewsShown);
    // Takes the loader's finished pictures: each one with a texture joins
    // the cache and is appended to `arrived`, in arrival order. A picture
    // that could not be made is dropped (its icon keeps its placeholder).
    void takeLoadedPictures(std::vector<TextureEntry>& arrived);
    // The update's collection of finished pictures: each one with a texture
    // joins the picture cache (`takeLoadedPictures`) and is offered to every
    // icon of `items.m_Icons`, which takes the one meant for it.
    void deliverLoadedPictures(const IconLists& items);

    // Loaded icon pictures; main thread only.
    Owned<TextureCache> m_TextureCache;
    // The update collects finished pictures every 500 ms (started by the
    // application's constructor) and polls the folder watcher as often.
    tz2::Timer m_TexturePollTimer;
    tz2::Timer m_FolderPollTimer;
    // The log line that the start's pictures all arrived was written.
    bool m_bStartPicturesReported = false;

    ThreadLoadData* m_ThreadLoadData = nullptr; // picture loader
    ListenToDir* m_ListenToDir = nullptr;       // desktop-folder watcher
    ThreadCheckVersion* m_ThreadCheckVersion = nullptr;
    ThreadCheckDepth* m_ThreadCheckDepth = nullptr; // made, never started
    LabelPictureWorker* m_LabelPainter = nullptr;   // labels left for later

    WorkerSet m_Set;
};
