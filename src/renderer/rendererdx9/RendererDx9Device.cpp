// RendererDx9: construction, device creation, the objects made with the
// device, reset and recovery.
#include "renderer/rendererdx9/RendererDx9.h"

#include "fund/debug/Assert.h"
#include "fund/io/file/File.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/math/Color.h"
#include "renderer/rendererdx9/TextureDx9.h"
#include "scene/graphic/postprocess/PostProcess.h"

namespace tz2 {

namespace {

// The pause comes only between attempts in resetDevice, never before the first: three attempts
// would sleep twice, 100 ms in all, on the calling thread.
constexpr DWORD kResetRetryMilliseconds = 50;
constexpr DWORD kDeviceSamplers = 16;

void reportError(const std::string& text) { getLogger().beginMessageBox(L"Error!").write(text).endLine(); }

void logStep(const std::string& text) { getLogger().write(text).endLine(); }

std::wstring screenEffectFile()
{
    std::wstring path = L"data/shaders/scene.fx";
    prependProgramFolder(path);
    return path;
}

} // namespace

// The m_pNoTexture object made here carries no device. It stands in the sampler record for
// "nothing bound", so forgetSamplerTextures can tell an empty sampler from a used one by comparing
// pointers.
RendererDx9::RendererDx9(HWND window, int width, int height, bool creationFlag)
    : Renderer(width, height, creationFlag), m_Hwnd(window), m_pNoTexture(makePtr<TextureDx9>())
{}

// Release runs from the dependent objects to their makers: an open sprite batch is ended while its
// sprite still exists, everything made with the device goes before the device, and the interface
// that made the device goes last.
RendererDx9::~RendererDx9()
{
    endSprites();
    m_pSprite.reset();
    m_Lines.release();
    m_Fonts.clear();
    notifyDeviceLost();
    for (int i = 0; i < kRenderTargetCount; ++i) storeRenderTarget(i, nullptr);
    m_Screen.release();
    m_pBackBuffer.reset();
    m_pPresentDone.reset();
    m_pDevice.reset();
    m_pD3d.reset();
}

void RendererDx9::setPresentDestination(HWND window, const RECT* sourceRect)
{
    m_PresentWindow = window;
    m_bHasPresentSource = sourceRect != nullptr;
    // The rectangle is copied, so the caller's RECT need not outlive the call. With null the old
    // copy stays, but present ignores it because m_bHasPresentSource is false.
    if (sourceRect) m_PresentSource = *sourceRect;
}

// Any depth other than 32 gives the 16-bit format. The render target textures ask for this format
// too, so they match the back buffer.
D3DFORMAT RendererDx9::getBackBufferFormat() const { return m_iColorDepth == 32 ? D3DFMT_X8R8G8B8 : D3DFMT_X1R5G5B5; }

// Everything is filled in again before each CreateDevice and Reset, because Direct3D may write to
// the structure it is given. The size comes from getWidth and getHeight, so a changed size takes
// effect at the next Reset.
void RendererDx9::fillPresentParameters()
{
    D3DPRESENT_PARAMETERS& p = m_PresentParameters;
    p = D3DPRESENT_PARAMETERS();
    p.BackBufferWidth = static_cast<UINT>(getWidth());
    p.BackBufferHeight = static_cast<UINT>(getHeight());
    p.BackBufferFormat = getBackBufferFormat();
    p.BackBufferCount = 1;
    p.MultiSampleType = D3DMULTISAMPLE_NONE;
    p.MultiSampleQuality = 0;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = m_Hwnd;
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D24S8;
    p.Flags = 0;
    // Windowed mode requires a refresh rate of 0 here.
    p.FullScreen_RefreshRateInHz = 0;
    p.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
}

// Only a missing interface, caps, display mode or device makes this return false. The results for
// lines, sprite, render targets and buffers are not passed on; the drawing methods check
// m_bHaveLines and m_pSprite instead. Every way out undoes the log indent made at the start.
bool RendererDx9::init()
{
    Logger& log = getLogger();
    log.indent();
    const auto fail = [&log](const std::string& text) {
        reportError(text);
        log.unindent();
        return false;
    };
    setInitialized(false);
    logStep("Init interface.");
    m_pD3d.adopt(Direct3DCreate9(D3D_SDK_VERSION));
    if (!m_pD3d) return fail("Creation of interface unsuccessful!");
    logStep("Read device caps.");
    if (FAILED(m_pD3d->GetDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &m_Caps))) return fail("Could not get caps!");
    D3DDISPLAYMODE mode;
    if (FAILED(m_pD3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode)))
        return fail("Initialization of directx 9 renderer failed. Could not get adapter display mode!");
    fillPresentParameters();
    logStep("Init device.");
    // There is no fallback to software vertex processing: an adapter without the hardware kind
    // ends in the failure branch. The multithreaded flag makes Direct3D guard its calls with a
    // lock.
    const HRESULT res = m_pD3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_Hwnd,
                                             D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED,
                                             &m_PresentParameters, m_pDevice.outParam());
    if (FAILED(res)) {
        reportError("Initialization of directx 9 renderer failed. Could not create the device.");
        if (res == D3DERR_INVALIDCALL)
            reportError("The method call is invalid. For example, a method's parameter may have an invalid value.");
        else if (res == D3DERR_NOTAVAILABLE)
            reportError("Does not support the queried technique.");
        else if (res == D3DERR_OUTOFVIDEOMEMORY)
            reportError("Out of video memory.");
        m_pDevice.reset();
        log.unindent();
        return false;
    }
    setFullViewport();
    logStep("Init standard font.");
    m_Font = getFont(L"Arial", 12, false);
    TZ2_ASSERT(m_Font == 0, "m_Font == 0");
    logStep("Init line.");
    createLineObject();
    setLineColor(ColorRGBAFloat(1.0f, 1.0f, 1.0f, 1.0f));
    logStep("Init sprite.");
    createSpriteObject();
    setInitialized(true);
    for (int i = 0; i < kRenderTargetCount; ++i) {
        const PtrOf<TextureDx9> target = makePtr<TextureDx9>(m_pDevice.get());
        // The target is stored whether or not its texture can be made. One without a texture stays
        // in its slot, and setRenderTarget then leaves the current binding alone.
        storeRenderTarget(i, target.get());
        createRenderTargetTexture(*target);
    }
    initBuffers();
    log.unindent();
    return true;
}

// Render target textures must live in the default pool, which does not survive a Reset. So
// releaseDeviceObjects drops them and restoreDeviceObjects calls this again, which also gives them
// the new size.
bool RendererDx9::createRenderTargetTexture(TextureDx9& target)
{
    ComPtr<IDirect3DTexture9> texture;
    if (FAILED(m_pDevice->CreateTexture(static_cast<UINT>(getWidth()), static_cast<UINT>(getHeight()), 1,
                                        D3DUSAGE_RENDERTARGET, getBackBufferFormat(), D3DPOOL_DEFAULT,
                                        texture.outParam(), nullptr)))
        return false;
    target.setD3DTexture(texture.detach());
    return true;
}

bool RendererDx9::createLineObject()
{
    m_bHaveLines = m_Lines.create(m_pDevice.get());
    return m_bHaveLines;
}

bool RendererDx9::createSpriteObject()
{
    m_bSpriteBatchOpen = false;
    return SUCCEEDED(D3DXCreateSprite(m_pDevice.get(), m_pSprite.outParam()));
}

bool RendererDx9::initBuffers()
{
    logStep("Init VBs");
    const ScreenQuad::CreateResult result =
        m_Screen.create(m_pDevice.get(), screenEffectFile(), getWidth(), getHeight());
    if (result == ScreenQuad::CreateResult::Failed) {
        logStep("Coud not create vertex buffer");
        return false;
    }
    // Slot 0 holds the back buffer right after creation or a Reset, so this must run before any
    // other target is bound. The reference taken here has to go before the next Reset. An index of
    // -1 means the back buffer is current.
    m_pDevice->GetRenderTarget(0, m_pBackBuffer.outParam());
    m_iCurrentRenderTarget = -1;
    if (result == ScreenQuad::CreateResult::WithoutEffect) {
        // Full-screen drawing goes on with the fixed-function quad.
        TZ2_FAIL("Could not create screen effect!");
        return false;
    }
    return true;
}

// Does its work once per Reset: m_bResetPending turns later calls into no-ops until
// restoreDeviceObjects clears it.
void RendererDx9::releaseDeviceObjects()
{
    if (m_bResetPending || !m_pDevice) return;
    endSprites();
    m_pSprite.reset();
    m_Lines.release();
    m_bHaveLines = false;
    m_Fonts.releaseFonts();
    // Only the device textures go; the TextureDx9 objects keep their slots and are refilled after
    // the Reset.
    for (int i = 0; i < kRenderTargetCount; ++i)
        if (auto* target = static_cast<TextureDx9*>(getRenderTarget(i))) target->releaseD3DTexture();
    notifyDeviceLost();
    for (PostProcess* effect : getPostProcesses())
        if (effect) effect->releaseEffect();
    // Nothing the device still holds may keep a default-pool object alive
    // through the Reset.
    if (m_pBackBuffer) m_pDevice->SetRenderTarget(0, m_pBackBuffer.get());
    // Slots 1 to 3 can be unbound with null, but slot 0 cannot, which is why it gets the back
    // buffer above.
    for (DWORD slot = 1; slot < 4; ++slot) m_pDevice->SetRenderTarget(slot, nullptr);
    for (DWORD sampler = 0; sampler < kDeviceSamplers; ++sampler) m_pDevice->SetTexture(sampler, nullptr);
    m_pDevice->SetStreamSource(0, nullptr, 0, 0);
    m_pDevice->SetIndices(nullptr);
    forgetSamplerTextures(nullptr);
    m_Screen.release();
    m_pBackBuffer.reset();
    m_pPresentDone.reset();
    // From here on clears, scenes and present do nothing, and getFont hands out no device.
    m_bResetPending = true;
}

// Needs releaseDeviceObjects first, since Reset fails while default-pool objects are alive. After
// the last failed attempt m_bResetPending is still set, so handleLostDevice can try again on a
// later call.
bool RendererDx9::resetDevice()
{
    for (int attempt = 0; attempt < kResetAttempts; ++attempt) {
        if (attempt > 0) Sleep(kResetRetryMilliseconds);
        fillPresentParameters();
        if (SUCCEEDED(m_pDevice->Reset(&m_PresentParameters))) return true;
    }
    return false;
}

// Call only after a successful Reset. The flag is cleared first, which opens the drawing methods
// again; initBuffers then takes the fresh back buffer, and the post-process effects are reloaded
// last.
void RendererDx9::restoreDeviceObjects()
{
    m_bResetPending = false;
    setFullViewport();
    initBuffers();
    m_Fonts.restoreFonts(m_pDevice.get());
    createLineObject();
    createSpriteObject();
    for (int i = 0; i < kRenderTargetCount; ++i)
        if (auto* target = static_cast<TextureDx9*>(getRenderTarget(i))) createRenderTargetTexture(*target);
    notifyDeviceReset();
    for (PostProcess* effect : getPostProcesses())
        if (effect) effect->reloadEffect();
}

bool RendererDx9::isDeviceReady()
{
    return m_pDevice && !m_bResetPending && m_pDevice->TestCooperativeLevel() == D3D_OK;
}

// Returns true when the device can be used. While it is still lost, false tells the caller to try
// again later. After a Reset that failed earlier, the release step returns at once and only the
// Reset is repeated.
bool RendererDx9::handleLostDevice()
{
    if (!m_pDevice) return false;
    const HRESULT level = m_pDevice->TestCooperativeLevel();
    if (level == D3D_OK && !m_bResetPending) return true;
    // A Reset that failed earlier leaves the device waiting for one, whatever
    // the cooperative level says.
    if (level != D3DERR_DEVICENOTRESET && level != D3D_OK) return false;
    releaseDeviceObjects();
    if (!resetDevice()) return false;
    restoreDeviceObjects();
    return true;
}

void RendererDx9::resize(int width, int height)
{
    // The size is stored before anything can return, because both the present parameters and the
    // render target textures read it from there.
    setSize(width, height);
    if (!m_pDevice) return;
    // A lost device cannot be reset yet; handleLostDevice resets it with the
    // new size once it can.
    const HRESULT level = m_pDevice->TestCooperativeLevel();
    if (level != D3D_OK && level != D3DERR_DEVICENOTRESET) return;
    releaseDeviceObjects();
    if (resetDevice()) restoreDeviceObjects();
}

// Null clears every recorded sampler, a texture only those holding it. The record and the device
// are changed together, so neither keeps a reference to a texture about to be released.
void RendererDx9::forgetSamplerTextures(const Texture* texture)
{
    for (int sampler = 0; sampler < kSamplerCount; ++sampler) {
        const Texture* current = getSamplerTexture(sampler);
        if (!current || current == m_pNoTexture.get()) continue;
        if (texture && current != texture) continue;
        takeSamplerTexture(sampler, m_pNoTexture.get());
        if (m_pDevice) m_pDevice->SetTexture(static_cast<DWORD>(sampler), nullptr);
    }
}

} // namespace tz2
