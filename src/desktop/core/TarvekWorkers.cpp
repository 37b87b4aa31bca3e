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

bool Tarvek::stopWorkers() { return m_Workers.m_Set.stopAll(); }

bool Tarvek::startPictureLoader()
{
    ThreadLoadData* loader = m_Workers.m_ThreadLoadData;
    tz2::Renderer* renderer = getRenderer();
    if (!loader || !renderer || loader->isRunning()) return false;
    loader->setTextureMaker(std::make_unique<RendererTextureMaker>(*renderer));
    loader->setWake(WorkerWake(getHelperHwnd()));
    return loader->start();
}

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

bool Tarvek::startFolderWatcher()
{
    ListenToDir* watcher = m_Workers.m_ListenToDir;
    if (!watcher || watcher->isRunning()) return false;
    if (!watcher->isWatching() && !watchDesktopFolder()) return false;
    return watcher->start();
}

void Tarvek::deliverLoadedPictures()
{
    std::vector<TextureEntry> arrived;
    m_Workers.takeLoadedPictures(arrived);
    // Every icon is offered every picture and takes the one meant for it.
    for (const TextureEntry& picture : arrived)
        for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons)
            icon->applyLoadedPicture(picture.m_Path, picture.m_pTexture.get(), picture.m_bFullSize);
}

void Tarvek::pollFolderWatcher()
{
    if (m_Workers.m_ListenToDir && m_Workers.m_ListenToDir->takeChanged()) syncDesktopFolder();
}
