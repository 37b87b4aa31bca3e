/*
 * Answers requests for a file's picture or shell icon from indexes, has the renderer make a
 * texture on a miss, and passes device loss and reset on to the listed textures. The vectors own
 * the references, while the maps and the set hold bare pointers that stay valid because nothing
 * leaves the vectors.
 */
#include "scene/texture/TextureManager.h"

#include "fund/object/Callback.h"
#include "fund/object/ClassBuilder.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureDevice.h"

#include <utility>

namespace tz2 {

TZ2_DEFINE_CLASS(TextureManager, "TextureManager", Object)
void TextureManager::describeClass(ClassBuilder<TextureManager>&) {}

TextureManager::TextureManager(TextureDevice* renderer) : m_pRenderer(renderer)
{
    if (!m_pRenderer) return;
    // The renderer's list takes the reference to each callback, so the manager keeps no pointer to
    // them.
    m_pRenderer->addDeviceLostCallback(new MethodCallback<TextureManager>(this, &TextureManager::releaseAllTextures));
    m_pRenderer->addDeviceResetCallback(new MethodCallback<TextureManager>(this, &TextureManager::reloadAllTextures));
}

TextureManager::~TextureManager() = default;

TextureManager::ShellIconBatch::ShellIconBatch(TextureManager* manager) : m_pManager(manager)
{
    // Only the step from 0 to 1 begins key sharing; a nested batch goes from 1 to 2 and begins
    // nothing.
    if (m_pManager && m_pManager->m_iShellIconBatches++ == 0 && m_pManager->m_pRenderer)
        m_pManager->m_pRenderer->beginShellIconKeys();
}

TextureManager::ShellIconBatch::~ShellIconBatch()
{
    // The count drops before the renderer is tested, mirroring the constructor, so the two stay
    // balanced.
    if (m_pManager && --m_pManager->m_iShellIconBatches == 0 && m_pManager->m_pRenderer)
        m_pManager->m_pRenderer->endShellIconKeys();
}

Texture* TextureManager::getTexture(const Filename& file, bool shellIcon)
{
    // Separate indexes let one path have both a picture and an icon.
    std::unordered_map<std::wstring, Texture*>& byPath = m_ByPath[shellIcon ? 1 : 0];
    const auto known = byPath.find(file.getFullPath());
    if (known != byPath.end()) return known->second;
    if (!m_pRenderer) return nullptr;
    std::wstring key;
    const bool keyed = shellIcon && m_pRenderer->getShellIconKey(file, key);
    if (keyed) {
        const auto shared = m_ShellIconsByKey.find(key);
        if (shared != m_ShellIconsByKey.end()) {
            // Records this path too, so its next lookup succeeds without asking for a key.
            byPath.emplace(file.getFullPath(), shared->second);
            return shared->second;
        }
    }
    Texture* texture = m_pRenderer->createTexture();
    if (!texture) return nullptr;
    // Held by the list before it loads, so that nothing in the load can
    // release the only reference.
    texture->setShellIcon(shellIcon);
    m_FileTextures.emplace_back(texture);
    m_InFileList.insert(texture);
    byPath.emplace(file.getFullPath(), texture);
    if (keyed) m_ShellIconsByKey.emplace(std::move(key), texture);
    // Loads last, so a lookup of the same file during the load finds this texture instead of
    // making a second.
    texture->setFilename(file);
    return texture;
}

void TextureManager::addTexture(Texture* texture)
{
    // The insert both tests and records membership.
    if (!texture || !m_InFileList.insert(texture).second) return;
    m_FileTextures.emplace_back(texture);
    if (texture->hasFile())
        m_ByPath[texture->isShellIcon() ? 1 : 0].emplace(texture->getFilename().getFullPath(), texture);
}

void TextureManager::releaseAllTextures()
{
    if (!m_pRenderer) return;
    for (const PtrOf<Texture>& texture : m_FileTextures) m_pRenderer->releaseTexture(*texture);
    for (const PtrOf<Texture>& texture : m_PictureTextures) m_pRenderer->releaseTexture(*texture);
}

void TextureManager::reloadAllTextures()
{
    if (!m_pRenderer) return;
    // The list must not grow during this loop, as that could invalidate its iterators.
    for (const PtrOf<Texture>& texture : m_FileTextures) m_pRenderer->reloadTexture(*texture);
    for (const PtrOf<Texture>& texture : m_PictureTextures) m_pRenderer->reloadTexture(*texture);
}

} // namespace tz2
