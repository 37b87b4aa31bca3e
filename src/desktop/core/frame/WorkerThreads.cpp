// The main thread's half of the workers: starting the picture loader, label painter and folder watcher, cache lookups,
// requests, taking finished pictures and folder changes.
#include "desktop/core/frame/WorkerThreads.h"

#include "app/DirectoryManager.h"
#include "desktop/core/frame/TextureCache.h"
#include "desktop/core/frame/ThreadLoadData.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/LabelPictureWorker.h"
#include "desktop/items/ListenToDir.h"
#include "fund/io/file/logger/Logger.h"

#include <memory>
#include <string>

// Hands work to the worker threads and brings their results back to the main thread. The loader
// and the folder watcher get their inputs and wake before their threads start, and a start is
// refused when the worker is missing or already running. A picture lookup that misses the cache
// becomes a request; a later poll takes the finished picture, caches it and offers it to the
// icons, so a null answer means "not yet" rather than failure.
bool WorkerThreads::startPictureLoader(tz2::Renderer* renderer, const WorkerWake& wake)
{
    ThreadLoadData* loader = m_ThreadLoadData;
    if (!loader || !renderer || loader->isRunning()) return false;
    loader->setTextureMaker(std::make_unique<RendererTextureMaker>(*renderer));
    loader->setWake(wake);
    return loader->start();
}

LabelPictureWorker* WorkerThreads::startLabelPainter(const WorkerWake& wake)
{
    if (m_LabelPainter) m_LabelPainter->setWake(wake);
    return m_LabelPainter;
}

bool WorkerThreads::watchFolder(const WorkerWake& wake)
{
    ListenToDir* watcher = m_ListenToDir;
    if (!watcher || watcher->isRunning()) return false;
    std::wstring root;
    if (!tz2::getDirectoryManager().getPath(root, "root", true)) {
        tz2::getLogger().writeLine("Folder watcher: no folder is registered as \"root\"; not watching.");
        return false;
    }
    watcher->setPath(root);
    watcher->setWake(wake);
    return watcher->watch();
}

bool WorkerThreads::startFolderWatcher(const WorkerWake& wake)
{
    ListenToDir* watcher = m_ListenToDir;
    if (!watcher || watcher->isRunning()) return false;
    // Notifications set up by an earlier `watchFolder` are kept together with the wake given then;
    // the one passed here counts only when they are set up now.
    if (!watcher->isWatching() && !watchFolder(wake)) return false;
    return watcher->start();
}

bool WorkerThreads::takeFolderChanged() { return m_ListenToDir && m_ListenToDir->takeChanged(); }

tz2::Texture* WorkerThreads::findOrRequestPicture(const tz2::Filename& file, bool fullSize, bool previewsShown)
{
    // The preview switch does not touch full-size pictures: they are looked up and requested
    // either way.
    if (!fullSize && !previewsShown) return nullptr;
    // A copy is made absolute, so the cache lookup and the loader's request use the same form of
    // the path whichever one the caller passed.
    tz2::Filename absolute = file;
    absolute.setRelative(false);
    if (m_TextureCache)
        if (tz2::Texture* cached = m_TextureCache->find(absolute, fullSize)) return cached;
    if (m_ThreadLoadData) m_ThreadLoadData->requestTexture(absolute, fullSize);
    return nullptr;
}

void WorkerThreads::takeLoadedPictures(std::vector<TextureEntry>& arrived)
{
    if (!m_ThreadLoadData) return;
    std::vector<TextureEntry> results;
    m_ThreadLoadData->takeResults(results);
    for (TextureEntry& result : results) {
        if (!result.m_pTexture) continue;
        // Cached before the move below, which may leave `result` without its texture.
        if (m_TextureCache) m_TextureCache->add(result);
        arrived.push_back(std::move(result));
    }
}

void WorkerThreads::deliverLoadedPictures(const IconLists& items)
{
    // `arrived` keeps its entries until both loops end, so the bare texture pointer handed to an
    // icon is valid throughout the call.
    std::vector<TextureEntry> arrived;
    takeLoadedPictures(arrived);
    // Every icon is offered every picture and takes the one meant for it.
    for (const TextureEntry& picture : arrived)
        for (const tz2::PtrOf<Icon>& icon : items.m_Icons)
            icon->applyLoadedPicture(picture.m_Path, picture.m_pTexture.get(), picture.m_bFullSize);
}
