/*
 * Answers which renderer and texture manager the scene uses: a borrowed pair set by hand, else the
 * application's.
 */
#include "scene/graphic/SceneRenderer.h"

#include "app/WindowApplication.h"

namespace tz2 {
namespace {

Renderer* g_pRenderer = nullptr;
TextureManager* g_pTextures = nullptr;

} // namespace

Renderer* getSceneRenderer()
{
    if (g_pRenderer) return g_pRenderer;
    WindowApplication* application = getApplication();
    return application ? application->getRenderer() : nullptr;
}

TextureManager* getSceneTextureManager()
{
    // A renderer set without textures answers null here, so the application's texture manager is
    // not paired with a foreign renderer.
    if (g_pRenderer || g_pTextures) return g_pTextures;
    WindowApplication* application = getApplication();
    return application ? application->getTextureManager() : nullptr;
}

void setSceneRenderer(Renderer* renderer, TextureManager* textures)
{
    g_pRenderer = renderer;
    g_pTextures = textures;
}

} // namespace tz2
