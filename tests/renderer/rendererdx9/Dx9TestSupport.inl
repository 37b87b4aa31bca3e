// Definitions of Dx9TestSupport.h; each test executable includes them once.
#include <cstring>

namespace dx9test {

inline LRESULT CALLBACK testWindowProcedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    return DefWindowProcW(window, message, w, l);
}

inline TestWindow::TestWindow()
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = testWindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"OrvideDx9TestWindow";
    RegisterClassW(&windowClass);  // fails harmlessly when already registered
    m_Hwnd = CreateWindowExW(0, L"OrvideDx9TestWindow", L"dx9 test", WS_POPUP | WS_VISIBLE, 0, 0, kWindowSize,
                             kWindowSize, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

inline TestWindow::~TestWindow()
{
    if (m_Hwnd) DestroyWindow(m_Hwnd);
}

inline Pixels readRenderTarget(IDirect3DDevice9* device)
{
    Pixels out;
    if (!device) return out;
    IDirect3DSurface9* target = nullptr;
    if (FAILED(device->GetRenderTarget(0, &target))) return out;
    D3DSURFACE_DESC desc;
    target->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    if (SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM, &copy,
                                                      nullptr)) &&
        SUCCEEDED(device->GetRenderTargetData(target, copy))) {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            out.width = static_cast<int>(desc.Width);
            out.height = static_cast<int>(desc.Height);
            out.argb.resize(static_cast<size_t>(out.width) * out.height);
            for (int y = 0; y < out.height; ++y)
                std::memcpy(&out.argb[static_cast<size_t>(y) * out.width],
                            static_cast<const char*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch,
                            4 * static_cast<size_t>(out.width));
            copy->UnlockRect();
        }
    }
    if (copy) copy->Release();
    target->Release();
    return out;
}

inline IDirect3DDevice9* createDevice(IDirect3D9* d3d, HWND window)
{
    if (!d3d || !window) return nullptr;
    D3DPRESENT_PARAMETERS parameters = {};
    parameters.BackBufferWidth = kWindowSize;
    parameters.BackBufferHeight = kWindowSize;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window;
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    IDirect3DDevice9* device = nullptr;
    if (FAILED(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                 D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, &parameters, &device)))
        return nullptr;
    return device;
}

} // namespace dx9test
