// Small Direct3D 9 kit for the effect tests: a device on a hidden window,
// textures filled from pixel arrays, the renderer's screen quad drawn through
// an effect, and render targets read back.
#pragma once

#include "tools/ToolRun.h"

#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace effecttest {

// Owns one COM reference.
template <class T>
class Com {
public:
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    // Moving empties the source, so the reference still gets exactly one Release. This is what
    // lets the functions below return a Com by value.
    Com(Com&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    ~Com() { reset(); }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // Hands a creating call the address to fill. The held reference is released first, so one Com
    // can take several outputs in turn. No AddRef happens here: the pointer stored must already
    // carry the reference that this object will release.
    T** out()
    {
        reset();
        return &m_p;
    }
    // Clearing the pointer after the Release keeps a later reset or the destructor from releasing
    // twice; on an empty Com nothing happens.
    void reset()
    {
        if (m_p) m_p->Release();
        m_p = nullptr;
    }

private:
    T* m_p = nullptr;
};

// A folder named by an environment variable, as a Windows path.
using tooltest::folderFromEnvironment;

// Pixel as stored in A8R8G8B8 / X8R8G8B8 surfaces.
inline uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }
// The shift is 0 for blue, 8 for green, 16 for red and 24 for alpha, so channel(0xff102030, 16) is
// 0x10. The signed result lets two channels be subtracted without wrapping.
inline int channel(uint32_t pixel, int shift) { return int((pixel >> shift) & 0xff); }

// True when every channel of the two pixels differs by at most `tolerance`;
// alpha only when `withAlpha`.
inline bool pixelsClose(uint32_t a, uint32_t b, int tolerance, bool withAlpha)
{
    // Stopping at 24 visits blue, green and red; stopping at 32 adds alpha. A difference equal to
    // the tolerance still passes.
    for (int shift = 0; shift < (withAlpha ? 32 : 24); shift += 8)
        if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) return false;
    return true;
}

// The renderer's screen-quad vertex: pretransformed position, two texture
// coordinates (32 bytes).
struct ScreenVertex {
    // The position fills bytes 0 to 15 and the coordinate pairs start at 16 and 24. The vertex
    // declaration built in Device::create repeats these offsets, so both must change together.
    float x, y, z, rhw;
    float u0, v0;
    float u1, v1;
};

// Owns the window, the Direct3D object, the device and the quad's vertex declaration. The methods
// that load, draw or read use the device without checking it, so create must have returned true
// first.
class Device {
public:
    Device() = default;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    ~Device()
    {
        // Released from the dependent object to the one it came from, and the window last, because
        // the device presents to it. Members left empty by a failed create are skipped.
        m_Declaration.reset();
        m_Device.reset();
        m_D3d.reset();
        if (m_Window) DestroyWindow(m_Window);
    }

    // Creates a device whose back buffer is width x height, X8R8G8B8.
    bool create(int width, int height)
    {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"OrvideEffectTest";
        RegisterClassW(&windowClass); // fails harmlessly when already registered
        m_Window = CreateWindowExW(0, L"OrvideEffectTest", L"", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                   windowClass.hInstance, nullptr);
        if (!m_Window) return false;
        *m_D3d.out() = Direct3DCreate9(D3D_SDK_VERSION);
        if (!m_D3d) return false;
        D3DPRESENT_PARAMETERS parameters = {};
        parameters.BackBufferWidth = UINT(width);
        parameters.BackBufferHeight = UINT(height);
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        parameters.BackBufferCount = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.hDeviceWindow = m_Window;
        parameters.Windowed = TRUE;
        // With an automatic depth buffer Direct3D starts with the depth test enabled, so an effect
        // that should ignore depth has to switch it off in its pass.
        parameters.EnableAutoDepthStencil = TRUE;
        parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
        parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
        if (FAILED(m_D3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, m_Window,
                                       D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED, &parameters,
                                       m_Device.out())))
            return false;
        // POSITIONT marks positions already in screen space, which bypass the vertex shader. A
        // test that wants its vertex shader to run needs a declaration of its own with POSITION.
        const D3DVERTEXELEMENT9 elements[] = {
            {0, 0, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITIONT, 0},
            {0, 16, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
            {0, 24, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 1},
            D3DDECL_END(),
        };
        return SUCCEEDED(m_Device->CreateVertexDeclaration(elements, m_Declaration.out()));
    }

    IDirect3DDevice9* get() const { return m_Device.get(); }

    // Returns an empty Com when loading fails; the reason is available only through `result`,
    // which may be left null.
    Com<ID3DXEffect> loadEffect(const std::wstring& path, HRESULT* result = nullptr) const
    {
        Com<ID3DXEffect> effect;
        HRESULT hr = D3DXCreateEffectFromFileW(m_Device.get(), path.c_str(), nullptr, nullptr, 0, nullptr, effect.out(),
                                               nullptr);
        if (result) *result = hr;
        return effect;
    }

    // A texture of `width` x `height` holding `pixels` (row by row), in the
    // default pool; a render target when `renderTarget`.
    Com<IDirect3DTexture9> makeTexture(int width, int height, D3DFORMAT format, const std::vector<uint32_t>& pixels,
                                       bool renderTarget) const
    {
        Com<IDirect3DTexture9> texture;
        if (FAILED(m_Device->CreateTexture(UINT(width), UINT(height), 1, renderTarget ? D3DUSAGE_RENDERTARGET : 0,
                                           format, D3DPOOL_DEFAULT, texture.out(), nullptr)))
            return texture;
        // The texture lies in the default pool and is not locked directly. The pixels go into a
        // system memory surface of the same size and format, and UpdateSurface copies that to
        // level 0.
        Com<IDirect3DSurface9> staging;
        Com<IDirect3DSurface9> level;
        D3DLOCKED_RECT locked;
        if (FAILED(m_Device->CreateOffscreenPlainSurface(UINT(width), UINT(height), format, D3DPOOL_SYSTEMMEM,
                                                         staging.out(), nullptr)) ||
            FAILED(staging->LockRect(&locked, nullptr, 0))) {
            texture.reset();
            return texture;
        }
        // Rows are copied one at a time because the surface pitch may exceed width * 4. The format
        // must use four bytes per pixel, and `pixels` must hold at least width * height values.
        for (int y = 0; y < height; ++y)
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, &pixels[size_t(y) * width],
                        size_t(width) * 4);
        staging->UnlockRect();
        // A failed upload also yields an empty Com, so a caller never receives a texture with
        // undefined contents.
        if (FAILED(texture->GetSurfaceLevel(0, level.out())) ||
            FAILED(m_Device->UpdateSurface(staging.get(), nullptr, level.get(), nullptr)))
            texture.reset();
        return texture;
    }

    // Draws the screen quad over the current render target through every
    // pass of the effect's current technique, as the renderer does.
    bool drawScreenQuad(ID3DXEffect* effect, float z) const
    {
        Com<IDirect3DSurface9> target;
        D3DSURFACE_DESC desc;
        if (FAILED(m_Device->GetRenderTarget(0, target.out())) || FAILED(target->GetDesc(&desc))) return false;
        // Direct3D 9 puts pixel centres at whole coordinates, so the quad is moved by half a pixel
        // to line texels up with pixels. For a 64 wide target it runs from -0.5 to 63.5, and pixel
        // 0 samples at u = 0.5 / 64.
        const float w = float(desc.Width) - 0.5f;
        const float h = float(desc.Height) - 0.5f;
        const ScreenVertex quad[4] = {
            {-0.5f, -0.5f, z, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f},
            {w, -0.5f, z, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f},
            {-0.5f, h, z, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f},
            {w, h, z, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
        };
        if (FAILED(m_Device->BeginScene())) return false;
        bool ok = SUCCEEDED(m_Device->SetVertexDeclaration(m_Declaration.get()));
        UINT passes = 0;
        ok = ok && SUCCEEDED(effect->Begin(&passes, 0));
        // The first failing call ends the loop, and `ok` carries the failure to the result.
        for (UINT pass = 0; ok && pass < passes; ++pass) {
            ok = SUCCEEDED(effect->BeginPass(pass)) &&
                 SUCCEEDED(m_Device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)));
            effect->EndPass();
        }
        // The count stays 0 when Begin was not reached, so End is called only for an effect that
        // reported passes.
        if (passes) effect->End();
        m_Device->EndScene();
        // An effect without passes draws nothing and therefore counts as a failure.
        return ok && passes > 0;
    }

    // The pixels of a render-target surface, row by row.
    std::vector<uint32_t> readPixels(IDirect3DSurface9* surface) const
    {
        // Stays empty on each failure path, so callers can detect one by comparing the size with
        // the expected pixel count.
        std::vector<uint32_t> pixels;
        D3DSURFACE_DESC desc;
        Com<IDirect3DSurface9> copy;
        D3DLOCKED_RECT locked;
        if (FAILED(surface->GetDesc(&desc)) ||
            FAILED(m_Device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                         copy.out(), nullptr)) ||
            FAILED(m_Device->GetRenderTargetData(surface, copy.get())) ||
            FAILED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY)))
            return pixels;
        pixels.resize(size_t(desc.Width) * desc.Height);
        // The pitch is dropped here: the result is tightly packed, with pixel (x, y) at index y *
        // width + x. Like makeTexture, this relies on four bytes per pixel.
        for (UINT y = 0; y < desc.Height; ++y)
            std::memcpy(&pixels[size_t(y) * desc.Width], static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch,
                        size_t(desc.Width) * 4);
        copy->UnlockRect();
        return pixels;
    }

private:
    HWND m_Window = nullptr;
    Com<IDirect3D9> m_D3d;
    Com<IDirect3DDevice9> m_Device;
    Com<IDirect3DVertexDeclaration9> m_Declaration;
};

} // namespace effecttest
