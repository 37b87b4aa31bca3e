// The main thread's half of the picture loader: cache lookups, requests and taking finished pictures.
#include "desktop/core/WorkerThreads.h"

#include "desktop/core/TextureCache.h"
#include "desktop/core/ThreadLoadData.h"

// Lookup and collection form one loop on the main thread. A miss hands the absolute path to the
// loader, and a later collection puts the finished texture into the cache, where a repeated lookup
// of that file and size can find it.
tz2::Texture* WorkerThreads::findOrRequestPicture(const tz2::Filename& file, bool fullSize, bool previewsShown)
{
    if (!fullSize && !previewsShown) return nullptr;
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
        if (m_TextureCache) m_TextureCache->add(result);
        // Moving the entry comes last, because the cache has to read it first.
        arrived.push_back(std::move(result));
    }
}
