/*
 * Forwards the scene's calls to the renderer, fetching the pointer anew in each method and keeping
 * none, so the renderer may appear, change or go between two calls. Without one, queries answer 0,
 * false or null, and adding or removing an effect does nothing.
 */
#include "renderer/RendererSceneHost.h"

#include "renderer/Renderer.h"
#include "scene/graphic/postprocess/PostProcessEffect.h"

namespace tz2 {

bool RendererSceneHost::hasRenderer() const { return getHostRenderer() != nullptr; }

int RendererSceneHost::getRendererWidth() const
{
    const Renderer* renderer = getHostRenderer();
    return renderer ? renderer->getWidth() : 0;
}

int RendererSceneHost::getRendererHeight() const
{
    const Renderer* renderer = getHostRenderer();
    return renderer ? renderer->getHeight() : 0;
}

int RendererSceneHost::getFont(const std::wstring& face, int size, bool italic)
{
    Renderer* renderer = getHostRenderer();
    return renderer ? renderer->getFont(face, size, italic) : 0;
}

bool RendererSceneHost::selectFont(int font)
{
    Renderer* renderer = getHostRenderer();
    return renderer && renderer->selectFont(font);
}

int RendererSceneHost::measureText(const wchar_t* text, int length, RectInt& rect, int format)
{
    Renderer* renderer = getHostRenderer();
    // Without a renderer `rect` stays as the caller passed it and holds no measured box.
    return renderer ? renderer->measureText(text, length, rect, format) : 0;
}

Texture* RendererSceneHost::createRendererTexture()
{
    Renderer* renderer = getHostRenderer();
    return renderer ? renderer->createTexture() : nullptr;
}

bool RendererSceneHost::writeTextureLevels(const TextureWrite* writes, int count)
{
    Renderer* renderer = getHostRenderer();
    return renderer && renderer->writeTextureLevels(writes, count);
}

Texture* RendererSceneHost::getRenderTarget(int index) const
{
    const Renderer* renderer = getHostRenderer();
    // Null also stands for an index outside 0..4 or a target not made yet.
    return renderer ? renderer->getRenderTarget(index) : nullptr;
}

Texture* RendererSceneHost::getFrameRenderTarget(int index) const
{
    const Renderer* renderer = getHostRenderer();
    return renderer ? renderer->getFrameTarget(index) : nullptr;
}

void RendererSceneHost::addPostProcess(PostProcess* effect)
{
    // Nothing is queued: an effect added while there is no renderer is lost to one that comes
    // later.
    if (Renderer* renderer = getHostRenderer()) renderer->addPostProcess(effect);
}

void RendererSceneHost::removePostProcess(PostProcess* effect)
{
    // Must reach the renderer the effect was added to, since that one's list holds a plain
    // pointer.
    if (Renderer* renderer = getHostRenderer()) renderer->removePostProcess(effect);
}

std::unique_ptr<PostProcessEffect> RendererSceneHost::createPostProcessEffect()
{
    Renderer* renderer = getHostRenderer();
    // Null also when the renderer has no device.
    return renderer ? renderer->createPostProcessEffect() : nullptr;
}

} // namespace tz2
