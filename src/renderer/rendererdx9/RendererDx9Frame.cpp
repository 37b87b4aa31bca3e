// RendererDx9: clear colour and clears, scene begin and end, present, render
// targets, full-screen drawing, and the making and start of post-process effects.
#include "renderer/rendererdx9/RendererDx9.h"

#include "renderer/rendererdx9/PostProcessEffectDx9.h"
#include "renderer/rendererdx9/TextureDx9.h"
#include "scene/graphic/postprocess/PostProcess.h"
#include "scene/renderop/Clear.h"

namespace tz2 {

void RendererDx9::setClearColor(const ColorBGRUChar& color) { m_ClearColor = color.toARGB(); }
void RendererDx9::setClearColor(const ColorRGBAUChar& color) { m_ClearColor = color.toARGB(); }
void RendererDx9::setClearColor(const ColorRGBFloat& color) { m_ClearColor = color.toARGB(); }
void RendererDx9::setClearColor(const ColorRGBAFloat& color) { m_ClearColor = color.toARGB(); }

bool RendererDx9::clearWith(DWORD flags)
{
    // Nothing may draw while a Reset is pending: Wine's next Reset would fail
    // or crash after it.
    if (!m_pDevice || m_bResetPending) return true;
    return SUCCEEDED(m_pDevice->Clear(0, nullptr, flags, m_ClearColor, 1.0f, 0));
}

bool RendererDx9::clear() { return clearWith(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL); }
bool RendererDx9::clearTarget() { return clearWith(D3DCLEAR_TARGET); }
bool RendererDx9::clearZBuffer() { return clearWith(D3DCLEAR_ZBUFFER); }
bool RendererDx9::clearStencil() { return clearWith(D3DCLEAR_STENCIL); }

bool RendererDx9::clear(const Clear& operation)
{
    setClearColor(operation.getColor());
    DWORD flags = 0;
    if (operation.getClearColor()) flags |= D3DCLEAR_TARGET;
    if (operation.getClearDepth()) flags |= D3DCLEAR_ZBUFFER;
    if (operation.getClearStencil()) flags |= D3DCLEAR_STENCIL;
    return flags == 0 || clearWith(flags);
}

bool RendererDx9::beginScene()
{
    if (!m_pDevice || m_bResetPending) return true;
    return SUCCEEDED(m_pDevice->BeginScene());
}

bool RendererDx9::endScene()
{
    if (!m_pDevice || m_bResetPending) return true;
    return SUCCEEDED(m_pDevice->EndScene());
}

bool RendererDx9::present()
{
    if (!m_pDevice || m_bResetPending) return false;
    const HRESULT res =
        m_pDevice->Present(m_bHasPresentSource ? &m_PresentSource : nullptr, nullptr, m_PresentWindow, nullptr);
    if (FAILED(res)) {
        setDeviceLost(true);
        return false;
    }
    waitUntilPresented();
    return true;
}

void RendererDx9::waitUntilPresented()
{
    // Wine's Direct3D runs the device's work, the present's X calls
    // included, on a thread of its own that shares the X connection with the
    // window calls of this thread. When an X error reaches that thread while
    // this one waits in a window call (a dialog shown: its owner, the window
    // presented into, is moved), Xlib's error path and the waiting reply lock
    // each other for good. So the frame is done before anything else runs
    // here. An event query is marked when the device has done all that was
    // issued before it; a lost device answers an error at once.
    //
    // The wait sleeps between its polls: one that only yielded kept this
    // core busy for as long as the device drew (tens of milliseconds a
    // frame under a software rasterizer), taken from the rasterizer's own
    // threads. The polls of the first `kQuickPollMicroseconds` only yield,
    // so that a frame the device has as good as done costs no sleep.
    if (!m_pPresentDone &&
        (FAILED(m_pDevice->CreateQuery(D3DQUERYTYPE_EVENT, m_pPresentDone.outParam())) || !m_pPresentDone))
        return;
    IDirect3DQuery9* done = m_pPresentDone.get();
    if (FAILED(done->Issue(D3DISSUE_END))) return;
    LARGE_INTEGER frequency, start, now;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    const LONGLONG quick = frequency.QuadPart * kQuickPollMicroseconds / 1000000;
    const LONGLONG giveUp = frequency.QuadPart * kPresentWaitMilliseconds / 1000;
    while (done->GetData(nullptr, 0, D3DGETDATA_FLUSH) == S_FALSE) {
        QueryPerformanceCounter(&now);
        const LONGLONG waited = now.QuadPart - start.QuadPart;
        if (waited >= giveUp) return;
        if (waited < quick)
            SwitchToThread();
        else
            Sleep(1);
    }
}

void RendererDx9::setRenderTarget(int index, int slot)
{
    if (!m_pDevice || slot < 0 || slot > 3) return;
    if (index < 0) {
        // Slot 0 always has a target; the other slots can be unbound.
        if (slot > 0) m_pDevice->SetRenderTarget(static_cast<DWORD>(slot), nullptr);
        return;
    }
    if (index >= kRenderTargetCount) return;
    auto* target = static_cast<TextureDx9*>(getRenderTarget(index));
    if (!target || !target->getD3DTexture()) return;
    ComPtr<IDirect3DSurface9> surface;
    if (FAILED(target->getD3DTexture()->GetSurfaceLevel(0, surface.outParam()))) return;
    if (SUCCEEDED(m_pDevice->SetRenderTarget(static_cast<DWORD>(slot), surface.get())) && slot == 0)
        m_iCurrentRenderTarget = index;
}

void RendererDx9::restoreBackBuffer()
{
    if (!m_pDevice || !m_pBackBuffer) return;
    m_pDevice->SetRenderTarget(0, m_pBackBuffer.get());
    m_iCurrentRenderTarget = -1;
}

bool RendererDx9::drawRenderTarget(int index)
{
    if (index < 0 || index >= kRenderTargetCount) return false;
    return drawFullScreen(getRenderTarget(index));
}

bool RendererDx9::drawFullScreen(Texture* texture)
{
    if (!m_pDevice || m_bResetPending) return true;
    restoreBackBuffer();
    clear();
    beginScene();
    IDirect3DTexture9* d3dTexture = nullptr;
    if (texture && texture->isKindOf(TextureDx9::classRtti()))
        d3dTexture = static_cast<TextureDx9*>(texture)->getD3DTexture();
    m_Screen.draw(d3dTexture);
    endScene();
    return true;
}

std::unique_ptr<PostProcessEffect> RendererDx9::createPostProcessEffect()
{
    if (!m_pDevice) return nullptr;
    return std::make_unique<PostProcessEffectDx9>(m_pDevice.get());
}

bool RendererDx9::runPostProcess(PostProcess& effect)
{
    if (!m_pDevice || m_bResetPending) return true;
    m_pDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    m_pDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    m_pDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
    m_pDevice->SetRenderState(D3DRS_MULTISAMPLEANTIALIAS, FALSE);
    effect.render(m_pDevice.get(), m_Screen.getPostProcessQuad(), !hasPostProcessRun());
    return true;
}

} // namespace tz2
