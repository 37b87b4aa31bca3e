// The engine's abstract renderer.
//
// The drawing, state and device operations the scene graph and the
// application use are pure here and implemented by the device renderer
// (RendererDx9); this base holds what does not depend on the graphics
// interface: the back-buffer size, the device-lost and device-reset
// callbacks, the post-process effects, the five render-target textures, the
// per-sampler current textures, the per-frame statistics, and the dispatcher
// that executes the entries of a render list (`drawBlock`, `drawElement`).
// A renderer that only records its calls stands in for the device in tests.
//
// Device loss: a failed present or render-target draw sets the device-lost
// flag; while it is set, `drawBlock` only asks `isDeviceReady` and clears the
// flag once the device is usable, drawing nothing in that call. Recovering
// the device (`handleLostDevice`) is the frame's business.
//
// The renderer is also the texture manager's TextureDevice, and the maker of
// the device half of post-process effects (`createPostProcessEffect`).
//
// Ownership: the renderer owns its render targets and holds its callbacks by
// reference; it does not own the post-process effects, the textures it is
// given (the per-sampler record only compares them), or the entries of a
// render list. Class record "Renderer" without factory; never stored.
// Main thread only.
#pragma once

#include "fund/math/Color.h"
#include "fund/math/Matrix4.h"
#include "fund/math/Rect.h"
#include "fund/math/Vector2.h"
#include "fund/object/Callback.h"
#include "fund/object/Object.h"
#include "fund/object/Ptr.h"
#include "scene/Material.h"
#include "scene/SceneHost.h"
#include "renderer/FrameTargets.h"
#include "renderer/SpriteRun.h"
#include "scene/texture/TextureDevice.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tz2 {

class AlphaBlend;
class Blend;
class Camera;
class Circle;
class Clear;
class Filename;
class Image;
struct DecodedPicture;
struct TextureWrite;
class MinMagMip;
class Line;
class PostProcess;
class PostProcessEffect;
class Rect;
class RenderBlock;
class RenderingBlock;
class Samplerstate;
class Sprite;
class SpriteBlock;
class Text;
class Texture;
class TextureStageState;
class Transformation;
class Viewport;
struct AlphaTestState;
struct DepthState;
struct MaterialSourceState;
struct RenderStateSet;

class Renderer : public Object, public TextureDevice {
    TZ2_DECLARE_CLASS(Renderer)

public:
    static constexpr int kRenderTargetCount = SceneHost::RenderTargetCount;
    static constexpr int kSamplerCount = 10;

    using DeviceCallback = TextureDevice::DeviceCallback;

    // Width and height of the back buffer in pixels; the creation flag is
    // kept and not read.
    Renderer(int width, int height, bool creationFlag);
    ~Renderer() override;

    // ---- Device and frame ------------------------------------------------
    // Creates the device and everything drawn with it; false on failure.
    virtual bool init() = 0;
    // New back-buffer size: release, reset, restore.
    virtual void resize(int width, int height) = 0;
    // The device exists and is usable now.
    virtual bool isDeviceReady() = 0;
    // Recovers a lost device when it can be reset.
    virtual bool handleLostDevice() = 0;
    virtual void setClearColor(const ColorBGRUChar& color) = 0;
    virtual void setClearColor(const ColorRGBAUChar& color) = 0;
    virtual void setClearColor(const ColorRGBFloat& color) = 0;
    virtual void setClearColor(const ColorRGBAFloat& color) = 0;
    // Binds render-target texture `index` as the colour target of `slot`.
    virtual void setRenderTarget(int index, int slot) = 0;
    // Draws render target 0..4 over the back buffer; false for any other
    // index or when the draw failed.
    virtual bool drawRenderTarget(int index) = 0;
    virtual bool drawFullScreen(Texture* texture) = 0;
    // The back buffer becomes the target of slot 0 again.
    virtual void restoreBackBuffer() = 0;
    virtual bool runPostProcess(PostProcess& effect) = 0;
    // The device half of one post-process effect, for this renderer's
    // device; null without a device.
    virtual std::unique_ptr<PostProcessEffect> createPostProcessEffect() = 0;
    virtual bool beginScene() = 0;
    virtual bool endScene() = 0;
    // False when presenting failed (the device renderer then also sets the
    // device-lost flag).
    virtual bool present() = 0;
    // Makes the object's colour the clear colour, then clears what its flags ask.
    virtual bool clear(const Clear& operation) = 0;
    // Colour, depth and stencil with the clear colour, depth 1, stencil 0.
    virtual bool clear() = 0;
    virtual bool clearTarget() = 0;
    virtual bool clearStencil() = 0;
    virtual bool clearZBuffer() = 0;

    // ---- Fonts and text ----------------------------------------------------
    // The index of the font of that face, size (points) and style, created
    // when missing.
    virtual int getFont(const std::wstring& face, int size, bool italic) = 0;
    // False (nothing changes) for an index that is no font.
    virtual bool selectFont(int font) = 0;
    virtual int currentFont() = 0;
    // Draws `length` characters of `text` in the current font into the
    // rectangle with the engine's format flags; answers the text's height.
    virtual int drawText(const wchar_t* text, int length, const RectInt& rect, int format,
                         const ColorRGBAUChar& color) = 0;
    virtual int drawText(const wchar_t* text, int length, const RectInt& rect, int format,
                         const ColorBGRUChar& color) = 0;
    virtual int drawText(const wchar_t* text, int length, const RectInt& rect, int format,
                         const ColorRGBFloat& color) = 0;
    virtual int drawText(const wchar_t* text, int length, const RectInt& rect, int format,
                         const ColorRGBAFloat& color) = 0;
    // Measures without drawing; `rect` receives the text's box.
    virtual int measureText(const wchar_t* text, int length, RectInt& rect, int format) = 0;

    // ---- Lines (screen pixels) ---------------------------------------------
    virtual void setLineColor(const ColorRGBAUChar& color) = 0;
    virtual void setLineColor(const ColorBGRUChar& color) = 0;
    virtual void setLineColor(const ColorRGBFloat& color) = 0;
    virtual void setLineColor(const ColorRGBAFloat& color) = 0;
    virtual void beginLines(float width, bool antialias) = 0;
    // Antialiasing unchanged.
    virtual void beginLines(float width) = 0;
    virtual void endLines() = 0;
    virtual void drawPolyline(const Vector2Float* points, int count) = 0;
    // Angles in radians; `angleStep` is the step between outline points.
    virtual void drawCircle(float x, float y, float radius, float angleStep) = 0;
    // Spokes from the hub point to every outline point.
    virtual void drawCircleSpokes(float x, float y, float hubX, float hubY, float radius, float angleStep) = 0;
    // Spokes from the centre.
    virtual void drawCircleSpokes(float x, float y, float radius, float angleStep) = 0;
    // Outline inside the rectangle.
    virtual void drawRect(const RectFloat& rect) = 0;
    virtual void drawEllipse(float x, float y, float radiusX, float radiusY, float angleStep) = 0;

    // ---- States, textures, transforms ------------------------------------
    // Filters of sampler 0.
    virtual void setMagFilter(int filter) = 0;
    virtual void setMinFilter(int filter) = 0;
    virtual void setMipFilter(int filter) = 0;
    // New textures of the renderer's kind, reference count 0 (the caller
    // holds them through a Ptr). Without arguments: no file, not loaded.
    Texture* createTexture() override = 0;
    // From a picture (owned by the texture), loaded.
    virtual Texture* createTexture(std::unique_ptr<Image> picture) = 0;
    // From a file, scaled to size x size, loaded.
    virtual Texture* createTexture(const Filename& file, int size, bool shellIcon) = 0;
    // From a file, loaded.
    virtual Texture* createTexture(const Filename& file, bool shellIcon) = 0;
    // Of a file whose picture was decoded already: the picture's size, its
    // mip chain the decoded halvings (the rest halved by the box filter),
    // the image size the file's; loading it again (after a device reset)
    // reads the file.
    virtual Texture* createTexture(const Filename& file, const DecodedPicture& decoded) = 0;
    // Loads the texture again (after a device reset).
    void reloadTexture(Texture& texture) override = 0;
    // Drops the texture's device object (before a device reset).
    void releaseTexture(Texture& texture) override = 0;
    // Each write's picture into its texture as `Texture::writeLevels` does
    // it, all in one call, where the device waits as few times as it can.
    // Here each texture's writes go through its own `writeLevels`, in the
    // order of their first write. False when one of them answers false.
    virtual bool writeTextureLevels(const TextureWrite* writes, int count);
    // Sets and remembers the viewport.
    virtual void setViewport(const Viewport& viewport) = 0;
    virtual void applySamplerState(const Samplerstate& state) = 0;
    virtual void applyRenderStates(const RenderStateSet& states) = 0;
    virtual void applyMaterialSource(const MaterialSourceState& state) = 0;
    virtual void applyMinMagMip(const MinMagMip& state) = 0;
    virtual void applyZState(const DepthState& state) = 0;
    virtual void applyBlend(const Blend& state) = 0;
    virtual void applyAlphaTest(const AlphaTestState& state) = 0;
    virtual void applyAlphaBlend(const AlphaBlend& state) = 0;
    virtual void setMaterial(const Material& material) = 0;
    virtual void setWorldFromTransformation(const Transformation& transformation) = 0;
    virtual void applyTextureStageState(const TextureStageState& state) = 0;
    // Binds the texture to the sampler unless it is null, has no device
    // object or is already current there (see `takeSamplerTexture`).
    virtual void setTexture(int sampler, Texture* texture) = 0;

    // ---- Sprites -----------------------------------------------------------
    // Engine sprite flags.
    virtual void beginSprites(int flags) = 0;
    // The default flags.
    virtual void beginSprites() = 0;
    virtual void endSprites() = 0;
    // One sprite: the source rectangle (texture pixels) modulated by the
    // colour, the tint added; `matrix`, when given, is the sprite transform.
    virtual void drawSpriteTinted(Texture* texture, const RectInt& source, const ColorRGBAUChar& color,
                                  const ColorRGBAUChar& tint, const Matrix4* matrix) = 0;
    virtual void drawSprite(Texture* texture, const RectInt& source, const ColorRGBAUChar& color,
                            const Matrix4* matrix) = 0;

    virtual void setWorld(const Matrix4& matrix) = 0;
    virtual void setView(const Matrix4& matrix) = 0;
    // Also remembered (`getProjectionMatrix`).
    virtual void setProjection(const Matrix4& matrix) = 0;
    // Vertical field of view in radians.
    virtual void setPerspective(float fieldOfView, float aspect, float nearPlane, float farPlane) = 0;
    // The viewport over the whole back buffer.
    virtual void setFullViewport() = 0;
    virtual void getViewport(Viewport& out) = 0;
    // Render target 0 as a BMP file.
    virtual bool saveScreenshot(const Filename& file) = 0;

    // ---- Base operations -------------------------------------------------
    int getWidth() const { return m_iWidth; }
    int getHeight() const { return m_iHeight; }
    bool isInitialized() const { return m_bInitialized; }
    const Matrix4& getProjectionMatrix() const { return m_Projection; }
    const Material& getMaterial() const { return m_Material; }

    // setView with the camera's view matrix.
    void setViewFromCamera(const Camera& camera);
    // The height of one line of the current font: the measured box of "T"
    // in (0, 0, 500, 500), top and left aligned.
    int getTextLineHeight();

    // Append to the list, taking a reference; null is ignored.
    void addDeviceLostCallback(DeviceCallback* callback) override;
    void addDeviceResetCallback(DeviceCallback* callback) override;
    // Remove every entry equal to the callback (`Callback::equals`).
    void removeDeviceLostCallback(DeviceCallback* callback);
    void removeDeviceResetCallback(DeviceCallback* callback);
    // Call every callback in list order. A callback may add or remove
    // callbacks: the call goes through the list as it was when it began.
    void notifyDeviceLost();
    void notifyDeviceReset();

    // Not owned; appended in order. An effect removes itself before it is
    // destroyed, since the list holds plain pointers.
    void addPostProcess(PostProcess* effect);
    // Removes every entry of the effect.
    void removePostProcess(PostProcess* effect);
    const std::vector<PostProcess*>& getPostProcesses() const { return m_PostProcesses; }
    // The previous render-list entry was a post-process effect.
    bool hasPostProcessRun() const { return m_bPostProcessRan; }

    int getRenderTargetCount() const { return kRenderTargetCount; }
    // Render target 0..4, or null (any other index, or not made yet).
    Texture* getRenderTarget(int index) const;
    // The texture render target 0..4 stands for while a list is drawn (see
    // FrameTargets.h); its own outside `drawBlock`.
    Texture* getFrameTarget(int index) const;
    // The passes the last list left out, as they would have copied their
    // source's picture over unchanged.
    int getLeftOutPassCount() const { return m_iLeftOutPasses; }

    bool isDeviceLost() const { return m_bDeviceLost; }

    // Per-frame statistics: entries executed and texture switches.
    void resetFrameCounters();
    int getOperationCount() const { return m_iOperationCount; }
    int getTextureSwitchCount() const { return m_iTextureSwitchCount; }
    // Called by the frame after the render list and before presenting; does
    // nothing here.
    void endFrame();

    // Executes the list's entries in order (see the top of this file for the
    // device-lost case), leaving out the passes that would copy a picture
    // over unchanged where nothing else needs the copy (FrameTargets.h).
    void drawBlock(const RenderingBlock& list);
    // Executes one entry by its class; an entry of a class the renderer does
    // not know (the camera at the head of every list among them) only counts.
    void drawElement(Object& entry);

    // The drawers of the drawable kinds; each does nothing when its own test
    // fails. A sprite is skipped when invisible, transparent (alpha 0),
    // without texture, or when its pixel rectangle lies wholly left of or
    // above the screen (right or bottom edge at 0 or less) or starts at or
    // beyond its right or bottom edge.
    void drawSpriteObject(const Sprite& sprite);
    // When enabled: every present, visible sprite with an alpha above 0, in
    // list order, without position or texture test.
    void drawSpriteBlockObject(const SpriteBlock& block);
    // When enabled: every present element's render, in list order.
    // Renderables draw sprites only (`drawSpriteObject`): a block's
    // sprites, like a sprite block's, are held back until the block ends
    // and then drawn in one sprite batch (`kInOrderSpriteFlags`), each
    // texture's sprites together wherever that changes no pixel
    // (`SpriteRun`).
    void drawRenderBlockObject(const RenderBlock& block);
    // Alpha blending, no sorting, no references: the sprites of a block in
    // the order they are handed to the batch.
    static constexpr int kInOrderSpriteFlags = 16 | 256;
    // Skipped when the text colour's alpha is 0: its font, then its text.
    void drawTextObject(const Text& text);
    // Each only when visible, in its width, antialiasing and colour.
    void drawLineObject(const Line& line);
    void drawRectObject(const Rect& rect);
    // With its axis flag the circle has spokes to its centre.
    void drawCircleObject(const Circle& circle);

protected:
    void setSize(int width, int height);
    void setInitialized(bool initialized) { m_bInitialized = initialized; }
    void setDeviceLost(bool lost) { m_bDeviceLost = lost; }
    // For setProjection.
    void storeProjectionMatrix(const Matrix4& matrix) { m_Projection = matrix; }
    // For setMaterial.
    void storeMaterial(const Material& material) { m_Material.copyFrom(material); }
    // For init: render target 0..4 (other indexes are ignored).
    void storeRenderTarget(int index, Texture* texture);
    // The bookkeeping of setTexture: false for a null texture, a sampler
    // outside 0..9 or the texture already current there; otherwise it becomes
    // current, the switch is counted and the caller binds it.
    bool takeSamplerTexture(int sampler, Texture* texture);
    // The current texture of a sampler (compared only, never used), or null.
    const Texture* getSamplerTexture(int sampler) const;

private:
    static void removeEqual(std::vector<PtrOf<DeviceCallback>>& list, DeviceCallback* callback);
    static void notifyAll(const std::vector<PtrOf<DeviceCallback>>& list);
    void drawRenderToBack(int index);
    // The sprites drawn between the two are held back and drawn together
    // at the end, in one batch.
    void beginSpriteRun();
    void endSpriteRun();
    void drawSpriteOfRun(Texture* texture, const RectInt& source, const ColorRGBAUChar& color,
                         const ColorRGBAUChar& tint, const Matrix4* matrix);

    int m_iWidth;
    int m_iHeight;
    bool m_bCreationFlag;
    bool m_bInitialized = false;
    Matrix4 m_Projection;
    Material m_Material;
    const Texture* m_pSamplerTextures[kSamplerCount] = {};
    std::vector<PtrOf<DeviceCallback>> m_DeviceLostCallbacks;
    std::vector<PtrOf<DeviceCallback>> m_DeviceResetCallbacks;
    bool m_bDeviceLost = false;
    PtrOf<Texture> m_RenderTargets[kRenderTargetCount];
    int m_iOperationCount = 0;
    FrameTargets m_FrameTargets;
    int m_iLeftOutPasses = 0;
    bool m_bSpriteRun = false; // a block's sprites are being drawn
    SpriteRun m_SpriteRun;     // and held back here
    int m_iTextureSwitchCount = 0;
    std::vector<PostProcess*> m_PostProcesses;
    bool m_bPostProcessRan = false;
    // Render-target numbers of RenderToBack entries that named no render
    // target, reported once each.
    std::set<int> m_ReportedRenderToBack;
};

} // namespace tz2
