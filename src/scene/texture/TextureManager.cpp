#include "scene/texture/TextureManager.h"

#include "fund/object/Callback.h"
#include "fund/object/ClassBuilder.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureDevice.h"

namespace tz2 {

TZ2_DEFINE_CLASS(TextureManager, "TextureManager", Object)
void TextureManager::describeClass(ClassBuilder<TextureManager>&) {}

TextureManager::TextureManager(TextureDevice* renderer) : m_pRenderer(renderer)
{
    if (!m_pRenderer) return;
    m_pRenderer->addDeviceLostCallback(new MethodCallback<TextureManager>(this, &TextureManager::releaseAllTextures));
    m_pRenderer->addDeviceResetCallback(new MethodCallback<TextureManager>(this, &TextureManager::reloadAllTextures));
}

TextureManager::~TextureManager() = default;

Texture* TextureManager::getTexture(const Filename& file, bool shellIcon)
{
    for (const PtrOf<Texture>& texture : m_FileTextures)
        if (texture->isFile(file, shellIcon)) return texture.get();
    if (!m_pRenderer) return nullptr;
    Texture* texture = m_pRenderer->createTexture();
    if (!texture) return nullptr;
    // Held by the list before it loads, so that nothing in the load can
    // release the only reference.
    m_FileTextures.emplace_back(texture);
    texture->setShellIcon(shellIcon);
    texture->setFilename(file);
    return texture;
}

void TextureManager::addTexture(Texture* texture)
{
    if (!texture) return;
    for (const PtrOf<Texture>& held : m_FileTextures)
        if (held.get() == texture) return;
    m_FileTextures.emplace_back(texture);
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
    for (const PtrOf<Texture>& texture : m_FileTextures) m_pRenderer->reloadTexture(*texture);
    for (const PtrOf<Texture>& texture : m_PictureTextures) m_pRenderer->reloadTexture(*texture);
}

} // namespace tz2
