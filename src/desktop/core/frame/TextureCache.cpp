// The picture cache: lookup, adding, removing and freeing its device textures.
#include "desktop/core/frame/TextureCache.h"

#include "renderer/rendererdx9/TextureDx9.h"

#include <algorithm>

// Keeps pictures in a plain list searched from the front by path and size, and frees their
// Direct3D 9 textures on demand, the type test guarding the cast.
void TextureEntry::releaseDeviceTexture() const
{
    if (m_pTexture && m_pTexture->isKindOf(tz2::TextureDx9::classRtti()))
        static_cast<tz2::TextureDx9*>(m_pTexture.get())->releaseD3DTexture();
}

std::vector<TextureEntry>::const_iterator TextureCache::findEntry(const tz2::Filename& path, bool fullSize) const
{
    return std::find_if(m_Entries.begin(), m_Entries.end(), [&](const TextureEntry& entry) {
        return entry.m_bFullSize == fullSize && entry.m_Path == path;
    });
}

tz2::Texture* TextureCache::find(const tz2::Filename& path, bool fullSize) const
{
    const auto found = findEntry(path, fullSize);
    return found == m_Entries.end() ? nullptr : found->m_pTexture.get();
}

void TextureCache::add(const TextureEntry& entry) { m_Entries.push_back(entry); }

void TextureCache::remove(const tz2::Filename& path, bool fullSize)
{
    const auto found = findEntry(path, fullSize);
    // An unknown picture changes nothing; of duplicates, the later ones stay.
    if (found != m_Entries.end()) m_Entries.erase(found);
}

void TextureCache::releaseAll()
{
    // Freed before the list is emptied: erasing drops only the cache's reference, and a texture
    // still referenced elsewhere would keep its device memory.
    for (const TextureEntry& entry : m_Entries) entry.releaseDeviceTexture();
    m_Entries.clear();
}
