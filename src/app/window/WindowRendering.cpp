// Construction and destruction of the window part, and its renderer with the
// companions it owns: texture manager, render lists and cameras.
#include "app/window/Window.h"

#include "app/EngineFunctions.h"

#include "renderer/Renderer.h"
#include "renderer/rendererdx9/RendererDx9.h"
#include "renderer/renderlist/RenderingBlock.h"
#include "renderer/renderlist/RenderingBlockManager.h"
#include "scene/camera/Camera.h"
#include "scene/camera/Frustum.h"
#include "scene/texture/TextureManager.h"

namespace tz2 {
namespace {

const float kPi = 3.14159265358979f;

} // namespace

Window::Window(void* instance, const std::wstring& title, int resource1, int resource2, int resource3)
    : Window(instance, title, resource1, resource2, resource3, input::standardMouseSystem())
{}

// The mouse system is handed to the Mouse base and the remaining arguments are only stored; no
// renderer exists until createRenderer runs. The three input bases get their pointer to this
// window in the body, once all bases and members are constructed.
Window::Window(void* instance, const std::wstring& title, int resource1, int resource2, int resource3,
               input::MouseSystem& mouseSystem)
    : Mouse(mouseSystem), m_pInstance(instance), m_Title(title), m_iResource1(resource1), m_iResource2(resource2),
      m_iResource3(resource3)
{
    Mouse::bindWindow(this);
    Keyboard::bindWindow(this);
    Pad::bindWindow(this);
}

Window::~Window()
{
    // The explicit resets fix the order of teardown. The texture manager was built on a raw
    // pointer to the renderer and goes first; the renderer goes before the helper window, which it
    // may be presenting into.
    m_pTextureManager = nullptr;
    m_pRenderer = nullptr;
    destroyHelperWindow();
    restoreFolderView();
    m_pCamera = nullptr;
    m_pCameraStatic = nullptr;
    m_pCameraLight = nullptr;
    m_pRenderingBlock = nullptr;
    m_pLoadingBlock = nullptr;
    m_pRenderingBlockManager = nullptr;
}

// The getters lend pointers that the window still owns. They are null before createRenderer has
// made the object, and a renderer created anew makes earlier pointers stale.
Renderer* Window::getRenderer() const { return m_pRenderer.get(); }

Camera* Window::getCamera() const { return m_pCamera.get(); }

Camera* Window::getCameraStatic() const { return m_pCameraStatic.get(); }

Camera* Window::getCameraLight() const { return m_pCameraLight.get(); }

RenderingBlock* Window::getRenderingBlock() const { return m_pRenderingBlock.get(); }

RenderingBlock* Window::getLoadingBlock() const { return m_pLoadingBlock.get(); }

bool Window::getRendererSize(int& width, int& height) const
{
    // Without a renderer both outputs keep their old values, so callers have to check the result.
    if (!m_pRenderer) return false;
    width = m_pRenderer->getWidth();
    height = m_pRenderer->getHeight();
    return true;
}

// The caller takes ownership of the returned object. The colour depth is set here because
// createRenderer calls init only later.
Renderer* Window::newRenderer(HWND view, int width, int height, bool flag)
{
    RendererDx9* renderer = new RendererDx9(view, width, height, flag);
    renderer->setColorDepth(getColorDepth());
    return renderer;
}

// Needs the main window handle. When init fails, the new renderer, texture manager and blocks stay
// in place but the camera setup below has not run, so false means that the cameras may still be
// null.
bool Window::createRenderer(int width, int height, bool flag)
{
    if (!m_Hwnd) return false;
    // The old texture manager refers to the old renderer, so it is dropped before that renderer is
    // replaced.
    m_pTextureManager = nullptr;
    m_pRenderer = newRenderer(m_Hwnd, width, height, flag);
    m_pTextureManager = makePtr<TextureManager>(m_pRenderer.get());

    m_pLoadingBlock = makePtr<RenderingBlock>();
    m_pLoadingBlock->setName(L"LoadingBlock");
    m_pRenderingBlock = makePtr<RenderingBlock>();
    m_pRenderingBlock->setName(L"RenderingBlock");
    m_pRenderingBlockManager = makePtr<RenderingBlockManager>();
    m_pRenderingBlockManager->setName(L"RenderingBlockManager");

    // Runs before init, so the present destination is already set when init starts.
    presentIntoHelperUnderWine();
    if (!m_pRenderer->init()) return false;

    m_pCamera = makePtr<Camera>();
    m_pCamera->setName(L"camera");
    m_pRenderer->setViewFromCamera(*m_pCamera);
    m_pCameraStatic = makePtr<Camera>();
    m_pCameraStatic->setName(L"camerastatic");
    m_pCameraLight = makePtr<Camera>();
    m_pCameraLight->setName(L"cameralight");

    const float fieldOfView = kPi / 6.0f;
    // The field of view is kPi / 6, or 30 degrees. The casts keep the aspect ratio fractional:
    // 1920 by 1080 gives about 1.78, where integer division would give 1.
    m_pRenderer->setPerspective(fieldOfView, static_cast<float>(width) / static_cast<float>(height), 50.0f, 2000.0f);
    Frustum frustum;
    frustum.setup(0.01f, 2000.0f, fieldOfView, static_cast<float>(m_pRenderer->getWidth()),
                  static_cast<float>(m_pRenderer->getHeight()));
    // All three cameras start with the same frustum and projection. The matrix is read back from
    // the renderer, so setPerspective has to come first.
    for (Camera* camera : {m_pCamera.get(), m_pCameraStatic.get(), m_pCameraLight.get()}) {
        camera->setFrustum(frustum);
        camera->setProjectionMatrix(m_pRenderer->getProjectionMatrix());
    }
    m_pCameraStatic->updateViewAndNotify();
    return true;
}

void Window::deleteRenderer() { m_pRenderer = nullptr; }

void Window::invalidateRenderLists()
{
    // Either block may still be null before the first createRenderer; the call then does nothing
    // for it.
    if (m_pLoadingBlock) m_pLoadingBlock->setDirty();
    if (m_pRenderingBlock) m_pRenderingBlock->setDirty();
}

void Window::presentIntoHelperUnderWine()
{
    if (!isRunningOnWine() || !m_HelperHwnd) return;
    // Under Wine only a top-level window shows Direct3D output: present into
    // the helper popup, taking its part of the back buffer 1:1.
    RendererDx9* renderer = dynamic_cast<RendererDx9*>(m_pRenderer.get());
    // A renderer of another type has no present destination to set and is left as it is.
    if (!renderer) return;
    // The helper's rectangle relative to the client origin: with the helper at x 100, the client
    // at x 20 and a helper width of 300, the source runs from 80 to 380.
    RECT source = {m_iHelperX - m_iClientX, m_iHelperY - m_iClientY, m_iHelperX - m_iClientX + m_iHelperWidth,
                   m_iHelperY - m_iClientY + m_iHelperHeight};
    renderer->setPresentDestination(m_HelperHwnd, &source);
}

} // namespace tz2
