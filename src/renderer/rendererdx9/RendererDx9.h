// The renderer on Direct3D 9 and D3DX 9.
//
// Device: created by init for the window given to the constructor (windowed,
// hardware vertex processing, multithreaded so that the loader thread may
// create textures while the main thread draws). Everything in the default
// pool (render targets, screen quads, fonts, line and sprite objects, and
// through the device-lost callbacks the textures of the texture manager) is
// released before every Reset and made again after it. A Reset that keeps
// failing is tried a few times and then left to a later frame: the device
// then counts as not ready, and the frame's handleLostDevice tries again.
//
// Presenting: by default into the device window. `setPresentDestination`
// names another window (and optionally the part of the back buffer to show);
// Direct3D output into a child window does not reach the screen under Wine,
// so the application presents into a top-level helper window there.
// `present` returns when the device has done the frame (see
// waitUntilPresented), so that no window call of the caller runs while the
// device still draws into a window.
//
// Lines, circles, ellipses and rectangle outlines are drawn with Direct3D
// primitives of the renderer's own (LineDrawer); texts through D3DX fonts
// with the renderer's shared sprite object. Full-screen drawing uses the
// screen effect data/shaders/scene.fx of the program folder, or a
// fixed-function quad when the effect cannot be loaded.
//
// Main thread only, except that textures may be created and loaded on one
// other thread.
#pragma once

#include "renderer/Renderer.h"
#include "platform/ComPtr.h"
#include "renderer/rendererdx9/FontCache.h"
#include "renderer/rendererdx9/LineDrawer.h"
#include "renderer/rendererdx9/ScreenQuad.h"
#include "renderer/rendererdx9/ShellIconPainter.h"

#include <d3d9.h>
#include <d3dx9core.h>

#include <cstdint>
#include <memory>

namespace tz2 {

class TextureDx9;

class RendererDx9 : public Renderer {
public:
    // Reset attempts of one recovery, 50 ms apart, before it is left to a
    // later frame.
    static constexpr int kResetAttempts = 4;

    RendererDx9(HWND window, int width, int height, bool creationFlag);
    ~RendererDx9() override;

    // Bits per pixel of the back buffer: 32 gives X8R8G8B8, anything else
    // X1R5G5B5. Read by init and by every reset; 32 until set (the window
    // passes the desktop's colour depth before init).
    void setColorDepth(int bitsPerPixel) { m_iColorDepth = bitsPerPixel; }
    // Present into another window than the device window (null: the device
    // window); with a source rectangle only that part of the back buffer is
    // shown, 1:1 when it has the destination's size (null: all of it).
    void setPresentDestination(HWND window, const RECT* sourceRect);

    IDirect3DDevice9* getDevice() const { return m_pDevice.get(); }
    // The back-buffer format chosen for the colour depth.
    D3DFORMAT getBackBufferFormat() const;
    // True while the device objects are released and the device waits for a
    // successful Reset.
    bool isResetPending() const { return m_bResetPending; }
    bool hasScreenEffect() const { return m_Screen.hasEffect(); }
    std::uint32_t getClearColor() const { return m_ClearColor; }
    std::uint32_t getLineColor() const { return m_LineColor; }
    int getFontCount() const { return m_Fonts.getCount(); }
    // The render-target index last bound to slot 0 (-1 for the back buffer).
    int getCurrentRenderTarget() const { return m_iCurrentRenderTarget; }

    // ---- Renderer -----------------------------------------------------------
    bool init() override;
    void resize(int width, int height) override;
    bool isDeviceReady() override;
    bool handleLostDevice() override;
    void setClearColor(const ColorBGRUChar& color) override;
    void setClearColor(const ColorRGBAUChar& color) override;
    void setClearColor(const ColorRGBFloat& color) override;
    void setClearColor(const ColorRGBAFloat& color) override;
    void setRenderTarget(int index, int slot) override;
    bool drawRenderTarget(int index) override;
    bool drawFullScreen(Texture* texture) override;
    void restoreBackBuffer() override;
    bool runPostProcess(PostProcess& effect) override;
    std::unique_ptr<PostProcessEffect> createPostProcessEffect() override;
    bool beginScene() override;
    bool endScene() override;
    bool present() override;
    bool clear(const Clear& operation) override;
    bool clear() override;
    bool clearTarget() override;
    bool clearStencil() override;
    bool clearZBuffer() override;

    int getFont(const std::wstring& face, int size, bool italic) override;
    bool selectFont(int font) override;
    int currentFont() override { return m_Font; }
    int drawText(const wchar_t* text, int length, const RectInt& rect, int format,
                 const ColorRGBAUChar& color) override;
    int drawText(const wchar_t* text, int length, const RectInt& rect, int format, const ColorBGRUChar& color) override;
    int drawText(const wchar_t* text, int length, const RectInt& rect, int format, const ColorRGBFloat& color) override;
    int drawText(const wchar_t* text, int length, const RectInt& rect, int format,
                 const ColorRGBAFloat& color) override;
    int measureText(const wchar_t* text, int length, RectInt& rect, int format) override;

    void setLineColor(const ColorRGBAUChar& color) override { m_LineColor = color.toARGB(); }
    void setLineColor(const ColorBGRUChar& color) override { m_LineColor = color.toARGB(); }
    void setLineColor(const ColorRGBFloat& color) override { m_LineColor = color.toARGB(); }
    void setLineColor(const ColorRGBAFloat& color) override { m_LineColor = color.toARGB(); }
    void beginLines(float width, bool antialias) override;
    void beginLines(float width) override;
    void endLines() override;
    void drawPolyline(const Vector2Float* points, int count) override;
    void drawCircle(float x, float y, float radius, float angleStep) override;
    void drawCircleSpokes(float x, float y, float hubX, float hubY, float radius, float angleStep) override;
    void drawCircleSpokes(float x, float y, float radius, float angleStep) override;
    void drawRect(const RectFloat& rect) override;
    void drawEllipse(float x, float y, float radiusX, float radiusY, float angleStep) override;

    void setMagFilter(int filter) override;
    void setMinFilter(int filter) override;
    void setMipFilter(int filter) override;
    Texture* createTexture() override;
    Texture* createTexture(std::unique_ptr<Image> picture) override;
    Texture* createTexture(const Filename& file, int size, bool shellIcon) override;
    Texture* createTexture(const Filename& file, bool shellIcon) override;
    Texture* createTexture(const Filename& file, const DecodedPicture& decoded) override;
    void reloadTexture(Texture& texture) override;
    void releaseTexture(Texture& texture) override;
    // Every write through one call of the device's level writer.
    bool writeTextureLevels(const TextureWrite* writes, int count) override;
    // The system image list's index of the file type's icon, which the shell
    // icons of its textures show.
    bool getShellIconKey(const Filename& file, std::wstring& key) override;
    // Between them the index is asked once per file type where the type
    // decides it (ShellIconIndexes).
    void beginShellIconKeys() override;
    void endShellIconKeys() override;
    void setViewport(const Viewport& viewport) override;
    void applySamplerState(const Samplerstate& state) override;
    void applyRenderStates(const RenderStateSet& states) override;
    void applyMaterialSource(const MaterialSourceState& state) override;
    void applyMinMagMip(const MinMagMip& state) override;
    void applyZState(const DepthState& state) override;
    void applyBlend(const Blend& state) override;
    void applyAlphaTest(const AlphaTestState& state) override;
    void applyAlphaBlend(const AlphaBlend& state) override;
    void setMaterial(const Material& material) override;
    void setWorldFromTransformation(const Transformation& transformation) override;
    void applyTextureStageState(const TextureStageState& state) override;
    void setTexture(int sampler, Texture* texture) override;

    void beginSprites(int flags) override;
    void beginSprites() override;
    void endSprites() override;
    void drawSpriteTinted(Texture* texture, const RectInt& source, const ColorRGBAUChar& color,
                          const ColorRGBAUChar& tint, const Matrix4* matrix) override;
    void drawSprite(Texture* texture, const RectInt& source, const ColorRGBAUChar& color,
                    const Matrix4* matrix) override;

    void setWorld(const Matrix4& matrix) override;
    void setView(const Matrix4& matrix) override;
    void setProjection(const Matrix4& matrix) override;
    void setPerspective(float fieldOfView, float aspect, float nearPlane, float farPlane) override;
    void setFullViewport() override;
    void getViewport(Viewport& out) override;
    bool saveScreenshot(const Filename& file) override;

private:
    void fillPresentParameters();
    bool initBuffers();
    void releaseDeviceObjects();
    // Reset with bounded retries; false leaves the objects released and the
    // reset pending.
    bool resetDevice();
    void restoreDeviceObjects();
    bool createRenderTargetTexture(TextureDx9& target);
    bool createLineObject();
    bool createSpriteObject();
    // The samplers whose current texture is `texture` (any, for null) are
    // forgotten, so that the next setTexture binds again.
    void forgetSamplerTextures(const Texture* texture);
    bool clearWith(DWORD flags);
    // Returns when the device has done the frame just presented (at most
    // kPresentWaitMilliseconds: a device that never answers stalls no frame
    // for longer).
    void waitUntilPresented();
    static constexpr unsigned kPresentWaitMilliseconds = 2000;
    // How long the wait only yields before it sleeps a millisecond between
    // two polls.
    static constexpr unsigned kQuickPollMicroseconds = 300;
    int drawTextPacked(const wchar_t* text, int length, const RectInt& rect, int format, std::uint32_t argb);
    void drawSegments(const std::vector<LineSegment>& segments);
    void drawEllipseShape(float x, float y, float rx, float ry, float step, const Vector2Float* hub);
    bool prepareSprite(Texture* texture, const Matrix4* matrix, IDirect3DTexture9*& d3dTexture);
    void setViewportRecord(const D3DVIEWPORT9& viewport);

    HWND m_Hwnd;
    HWND m_PresentWindow = nullptr;
    RECT m_PresentSource = {};
    bool m_bHasPresentSource = false;
    int m_iColorDepth = 32;

    ComPtr<IDirect3D9> m_pD3d;
    D3DPRESENT_PARAMETERS m_PresentParameters = {};
    ComPtr<IDirect3DDevice9> m_pDevice;
    D3DVIEWPORT9 m_Viewport = {};
    D3DCAPS9 m_Caps = {};
    std::uint32_t m_ClearColor = 0xFF000000u;
    bool m_bResetPending = false;

    ComPtr<IDirect3DSurface9> m_pBackBuffer;
    // The event query the present waits on, made once per device.
    ComPtr<IDirect3DQuery9> m_pPresentDone;
    ScreenQuad m_Screen;
    int m_iCurrentRenderTarget = -1;

    FontCache m_Fonts;
    int m_Font = 0;

    LineDrawer m_Lines;
    bool m_bHaveLines = false;
    float m_fLineWidth = 1.0f;
    std::uint32_t m_LineColor = 0xFFFFFFFFu;

    ComPtr<ID3DXSprite> m_pSprite;
    bool m_bSpriteBatchOpen = false;
    // The tint the open batch's stage states give (valid once set in it).
    bool m_bBatchTintSet = false;
    std::uint32_t m_uBatchTint = 0;

    D3DMATERIAL9 m_D3dMaterial = {};
    // Stands in the per-sampler record for "nothing known", so that the next
    // setTexture of any texture binds again.
    PtrOf<Texture> m_pNoTexture;
    // What the shell answered of each file type, between beginShellIconKeys
    // and endShellIconKeys.
    std::unique_ptr<ShellIconIndexes> m_pShellIconIndexes;
};

} // namespace tz2
