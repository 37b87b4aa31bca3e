/*
 * Forwards calls to the renderer, the texture manager and the window of the one application. The
 * two helpers look the application up again on each call and nothing is cached, so a renderer
 * replaced in between is picked up at once. Where the application or its part is missing,
 * functions with a result give a fixed one and the register functions do nothing.
 */
#include "app/EngineFunctions.h"

#include "app/WindowApplication.h"
#include "fund/io/file/Filename.h"
#include "renderer/Renderer.h"
#include "renderer/rendererdx9/RendererDx9.h"
#include "renderer/rendererdx9/TextureDx9.h"
#include "scene/texture/TextureManager.h"

namespace tz2 {
namespace {

// Null without an application and also when the application has no renderer, so callers need a
// single test for both.
Renderer* renderer()
{
    WindowApplication* application = getApplication();
    return application ? application->getRenderer() : nullptr;
}

TextureManager* textureManager()
{
    WindowApplication* application = getApplication();
    return application ? application->getTextureManager() : nullptr;
}

} // namespace

// The result doubles as a success flag: null means that no lists were marked.
WindowApplication* invalidateRenderLists()
{
    WindowApplication* application = getApplication();
    if (application) application->invalidateRenderLists();
    return application;
}

// A caller that divides by the size must allow for 0, the answer without a renderer.
float getRendererWidth()
{
    Renderer* r = renderer();
    return r ? static_cast<float>(r->getWidth()) : 0.0f;
}

float getRendererHeight()
{
    Renderer* r = renderer();
    return r ? static_cast<float>(r->getHeight()) : 0.0f;
}

int getRendererFont(const std::wstring& face, int size, bool italic)
{
    Renderer* r = renderer();
    return r ? r->getFont(face, size, italic) : -1;
}

bool selectRendererFont(int font)
{
    // False stands both for a missing renderer and for a selectFont that failed; the caller cannot
    // tell them apart.
    Renderer* r = renderer();
    return r && r->selectFont(font);
}

int measureRendererText(const wchar_t* text, int length, RectInt& rect, int format)
{
    Renderer* r = renderer();
    // Without a renderer the rectangle keeps what the caller put in it.
    return r ? r->measureText(text, length, rect, format) : 0;
}

int getRenderTargetCount() { return Renderer::kRenderTargetCount; }

Texture* getRenderTarget(int index)
{
    Renderer* r = renderer();
    return r ? r->getRenderTarget(index) : nullptr;
}

IDirect3DTexture9* getD3DTexture(Texture* texture)
{
    // dynamic_cast gives null for a null texture as well as for one of another kind, so the test
    // below covers both.
    TextureDx9* dx9 = dynamic_cast<TextureDx9*>(texture);
    return dx9 ? dx9->getD3DTexture() : nullptr;
}

Texture* createRendererTexture()
{
    Renderer* r = renderer();
    return r ? r->createTexture() : nullptr;
}

IDirect3DDevice9* getD3DDevice()
{
    // A missing renderer passes through the cast as null, just like a renderer of another kind.
    RendererDx9* dx9 = dynamic_cast<RendererDx9*>(renderer());
    return dx9 ? dx9->getDevice() : nullptr;
}

Texture* loadTexture(const Filename& file, bool shellIcon)
{
    TextureManager* manager = textureManager();
    return manager ? manager->getTexture(file, shellIcon) : nullptr;
}

void registerTexture(Texture* texture)
{
    TextureManager* manager = textureManager();
    if (manager && texture) manager->addTexture(texture);
}

void registerPostProcess(PostProcess* effect)
{
    Renderer* r = renderer();
    if (r && effect) r->addPostProcess(effect);
}

int getColorDepth()
{
    WindowApplication* application = getApplication();
    return application ? application->getColorDepth() : 32;
}

// Answers true while there is no application.
bool getFrameParity()
{
    WindowApplication* application = getApplication();
    return application ? application->getFrameParity() : true;
}

void* getMainWindowHandle()
{
    WindowApplication* application = getApplication();
    // The handle travels as void*, so the header can do without windows.h.
    return application ? application->getHwnd() : nullptr;
}

} // namespace tz2
