// Tarvek's workers: starting the picture loader and the folder watcher, collecting from them, stopping them all.
#include "desktop/core/Tarvek.h"

#include "app/DirectoryManager.h"
#include "desktop/core/TextureCache.h"
#include "desktop/core/ThreadLoadData.h"
#include "desktop/items/Icon.h"
#include "desktop/items/ListenToDir.h"
#include "fund/io/file/logger/Logger.h"

#include <memory>
#include <vector>

// Asks every worker to stop and joins each within one bound; answers
// whether all ended. Quit and the destructor call it.
bool Tarvek::stopWorkers() { return m_Workers.m_Set.stopAll(); }

// The picture loader on the window's renderer, waking the helper window;
// false without a renderer or when the thread cannot start.
bool Tarvek::startPictureLoader()
{
    ThreadLoadData* loader = m_Workers.m_ThreadLoadData;
    tz2::Renderer* renderer = getRenderer();
    if (!loader || !renderer || loader->isRunning()) return false;
    loader->setTextureMaker(std::make_unique<RendererTextureMaker>(*renderer));
    loader->setWake(WorkerWake(getHelperHwnd()));
    return loader->start();
}

// The folder watcher's notifications on the folder registered as "root"
// (created when missing), waking the helper window; a change from then
// on is seen, however late its thread runs. False when "root" is not
// registered or the folder cannot be watched.
bool Tarvek::watchDesktopFolder()
{
    ListenToDir* watcher = m_Workers.m_ListenToDir;
    if (!watcher || watcher->isRunning()) return false;
    std::wstring root;
    if (!tz2::getDirectoryManager().getPath(root, "root", true)) {
        tz2::getLogger().writeLine("Folder watcher: no folder is registered as \"root\"; not watching.");
        return false;
    }
    watcher->setPath(root);
    watcher->setWake(WorkerWake(getHelperHwnd()));
    return watcher->watch();
}

// The folder watcher's thread, on the notifications of
// `watchDesktopFolder` (set up now when there are none); false when
// they cannot be set up or the thread cannot start.
bool Tarvek::startFolderWatcher()
{
    ListenToDir* watcher = m_Workers.m_ListenToDir;
    if (!watcher || watcher->isRunning()) return false;
    if (!watcher->isWatching() && !watchDesktopFolder()) return false;
    return watcher->start();
}

// The update's collection of finished pictures: each one with a texture
// joins the picture cache and is offered to every icon.
void Tarvek::deliverLoadedPictures()
{
    std::vector<TextureEntry> arrived;
    m_Workers.takeLoadedPictures(arrived);
    // Every icon is offered every picture and takes the one meant for it.
    for (const TextureEntry& picture : arrived)
        for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons)
            icon->applyLoadedPicture(picture.m_Path, picture.m_pTexture.get(), picture.m_bFullSize);
}

// The update's folder poll: when the watcher saw a change since the last
// poll, the icons are brought in line with the folder.
void Tarvek::pollFolderWatcher()
{
    if (m_Workers.m_ListenToDir && m_Workers.m_ListenToDir->takeChanged()) syncDesktopFolder();
}
