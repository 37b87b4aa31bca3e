// A renderer without a device that writes every call it receives into a
// log, so that the render list, the dispatcher, the drawables and the
// texture cache run in tests without Direct3D.
//
// Log lines are the operation's name followed by its arguments, separated
// by single spaces: numbers as written by an output stream (six significant
// digits), colours packed as 8 hex digits of ARGB, rectangles as four
// numbers, booleans 0 or 1, textures by `label`. Tests compare whole lines.
//
// Behaviour besides logging, chosen to mirror the device renderer's
// contracts: `init` makes five render-target textures ("rendertarget0" to
// "rendertarget4"); `drawRenderTarget` answers false outside 0..4 or while
// `renderTargetDrawSucceeds` is false; `present` answers `presentSucceeds`;
// `isDeviceReady` answers `deviceReady`; `handleLostDevice` runs the
// device-lost callbacks, then the device-reset callbacks, makes the device
// ready and answers true. `setTexture` binds only a loaded texture that is
// not current on its sampler (the base's bookkeeping), logging every call.
// `getShellIconKey` asks `shellIconKey` (none: no file's icon has a key);
// `beginShellIconKeys` and `endShellIconKeys` count in
// `shellIconKeyBatchesBegun` and `shellIconKeyBatchesOpen`, unlogged.
// `createPostProcessEffect` makes none (there is no device), so no
// post-process effect loads. Fonts are a list of (face, size, italic); `measureText` gives a box of
// 8 pixels per character by `lineHeight`, which `drawText` answers.
//
// RecordingTexture "loads" when it has a picture, or a file that exists on
// disk; releasing drops its loaded flag. `writeLevels` logs one line per
// call (each picture's place and size) and copies the pictures into level 0
// of a picture of the texture's own (made transparent
// by the load of an empty texture with written levels), which `getImage`
// answers. Its other operations log and answer their neutral value.
#pragma once

#include "renderer/Renderer.h"
#include "scene/texture/Texture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tz2test {

class RecordingRenderer;

class RecordingTexture : public tz2::Texture {
public:
    // `renderer` receives the texture's log lines; it may be null.
    explicit RecordingTexture(RecordingRenderer* renderer);
    RecordingTexture(RecordingRenderer* renderer, std::unique_ptr<tz2::Image> picture);
    RecordingTexture(RecordingRenderer* renderer, const tz2::Filename& file, bool shellIcon);

    // Drops the "device object" (the loaded flag).
    void releaseDevice();

    bool setImage(const tz2::Image& picture) override;
    bool load() override;
    bool paintRegion(const tz2::TexturePaint& paint) override;
    bool updateAlphaFromImage(const tz2::RectInt& region) override;
    bool updateFromImage() override;
    bool fill(const tz2::ColorRGBAUChar& color) override;
    bool loadCompressedLevels(const tz2::Filename& file) override;
    bool loadFromMemory(const void* bytes, int byteCount) override;
    void drawText(const std::wstring& text, unsigned format, const tz2::ColorBGRUChar& color,
                  tz2::GdiFontHandle font) override;
    int measureText(tz2::RectInt& rect, const std::wstring& text, unsigned format, tz2::GdiFontHandle font) override;
    bool generateMipMaps() override;
    bool save(const tz2::Filename& file, const tz2::PixelFormat& format) override;
    bool paintPixels(const tz2::TexturePaint& paint) override;
    bool paintPixelsRGB(const tz2::TexturePaint& paint) override;
    bool paintPixelsChannel(const tz2::TexturePaint& paint) override;
    std::unique_ptr<tz2::Image> getImage() override;
    bool getColor(tz2::ColorRGBAUChar& out, int x, int y) override;
    std::unique_ptr<tz2::Image> getCachedImage() override;
    bool writeLevels(const tz2::PlacedPicture* pictures, int count) override;
    using tz2::Texture::writeLevels;

private:
    void record(const std::string& line) const;

    RecordingRenderer* m_pRenderer;
    std::unique_ptr<tz2::Image> m_pWritten; // level 0 of a texture with written levels
};

class RecordingRenderer : public tz2::Renderer {
public:
    explicit RecordingRenderer(int width = 1024, int height = 768);

    // The texture's name, else its file's full path, else "#" and its id;
    // "null" for none.
    static std::string label(const tz2::Texture* texture);

    std::vector<std::string> takeLog();
    const std::vector<std::string>& getLog() const { return m_Log; }
    void record(const std::string& line) { m_Log.push_back(line); }

    bool deviceReady = true;
    bool presentSucceeds = true;
    bool renderTargetDrawSucceeds = true;
    int lineHeight = 16;
    std::function<bool(const tz2::Filename&, std::wstring&)> shellIconKey;
    int shellIconKeyBatchesBegun = 0;
    int shellIconKeyBatchesOpen = 0;

    bool init() override;
    void resize(int width, int height) override;
    bool isDeviceReady() override;
    bool handleLostDevice() override;
    void setClearColor(const tz2::ColorBGRUChar& color) override;
    void setClearColor(const tz2::ColorRGBAUChar& color) override;
    void setClearColor(const tz2::ColorRGBFloat& color) override;
    void setClearColor(const tz2::ColorRGBAFloat& color) override;
    void setRenderTarget(int index, int slot) override;
    bool drawRenderTarget(int index) override;
    bool drawFullScreen(tz2::Texture* texture) override;
    void restoreBackBuffer() override;
    bool runPostProcess(tz2::PostProcess& effect) override;
    std::unique_ptr<tz2::PostProcessEffect> createPostProcessEffect() override;
    bool beginScene() override;
    bool endScene() override;
    bool present() override;
    bool clear(const tz2::Clear& operation) override;
    bool clear() override;
    bool clearTarget() override;
    bool clearStencil() override;
    bool clearZBuffer() override;

    int getFont(const std::wstring& face, int size, bool italic) override;
    bool selectFont(int font) override;
    int currentFont() override;
    int drawText(const wchar_t* text, int length, const tz2::RectInt& rect, int format,
                 const tz2::ColorRGBAUChar& color) override;
    int drawText(const wchar_t* text, int length, const tz2::RectInt& rect, int format,
                 const tz2::ColorBGRUChar& color) override;
    int drawText(const wchar_t* text, int length, const tz2::RectInt& rect, int format,
                 const tz2::ColorRGBFloat& color) override;
    int drawText(const wchar_t* text, int length, const tz2::RectInt& rect, int format,
                 const tz2::ColorRGBAFloat& color) override;
    int measureText(const wchar_t* text, int length, tz2::RectInt& rect, int format) override;

    void setLineColor(const tz2::ColorRGBAUChar& color) override;
    void setLineColor(const tz2::ColorBGRUChar& color) override;
    void setLineColor(const tz2::ColorRGBFloat& color) override;
    void setLineColor(const tz2::ColorRGBAFloat& color) override;
    void beginLines(float width, bool antialias) override;
    void beginLines(float width) override;
    void endLines() override;
    void drawPolyline(const tz2::Vector2Float* points, int count) override;
    void drawCircle(float x, float y, float radius, float angleStep) override;
    void drawCircleSpokes(float x, float y, float hubX, float hubY, float radius, float angleStep) override;
    void drawCircleSpokes(float x, float y, float radius, float angleStep) override;
    void drawRect(const tz2::RectFloat& rect) override;
    void drawEllipse(float x, float y, float radiusX, float radiusY, float angleStep) override;

    void setMagFilter(int filter) override;
    void setMinFilter(int filter) override;
    void setMipFilter(int filter) override;
    tz2::Texture* createTexture() override;
    tz2::Texture* createTexture(std::unique_ptr<tz2::Image> picture) override;
    tz2::Texture* createTexture(const tz2::Filename& file, int size, bool shellIcon) override;
    tz2::Texture* createTexture(const tz2::Filename& file, bool shellIcon) override;
    tz2::Texture* createTexture(const tz2::Filename& file, const tz2::DecodedPicture& decoded) override;
    void reloadTexture(tz2::Texture& texture) override;
    void releaseTexture(tz2::Texture& texture) override;
    bool getShellIconKey(const tz2::Filename& file, std::wstring& key) override;
    void beginShellIconKeys() override;
    void endShellIconKeys() override;
    void setViewport(const tz2::Viewport& viewport) override;
    void applySamplerState(const tz2::Samplerstate& state) override;
    void applyRenderStates(const tz2::RenderStateSet& states) override;
    void applyMaterialSource(const tz2::MaterialSourceState& state) override;
    void applyMinMagMip(const tz2::MinMagMip& state) override;
    void applyZState(const tz2::DepthState& state) override;
    void applyBlend(const tz2::Blend& state) override;
    void applyAlphaTest(const tz2::AlphaTestState& state) override;
    void applyAlphaBlend(const tz2::AlphaBlend& state) override;
    void setMaterial(const tz2::Material& material) override;
    void setWorldFromTransformation(const tz2::Transformation& transformation) override;
    void applyTextureStageState(const tz2::TextureStageState& state) override;
    void setTexture(int sampler, tz2::Texture* texture) override;

    void beginSprites(int flags) override;
    void beginSprites() override;
    void endSprites() override;
    void drawSpriteTinted(tz2::Texture* texture, const tz2::RectInt& source, const tz2::ColorRGBAUChar& color,
                          const tz2::ColorRGBAUChar& tint, const tz2::Matrix4* matrix) override;
    void drawSprite(tz2::Texture* texture, const tz2::RectInt& source, const tz2::ColorRGBAUChar& color,
                    const tz2::Matrix4* matrix) override;

    void setWorld(const tz2::Matrix4& matrix) override;
    void setView(const tz2::Matrix4& matrix) override;
    void setProjection(const tz2::Matrix4& matrix) override;
    void setPerspective(float fieldOfView, float aspect, float nearPlane, float farPlane) override;
    void setFullViewport() override;
    void getViewport(tz2::Viewport& out) override;
    bool saveScreenshot(const tz2::Filename& file) override;

private:
    struct FontEntry {
        std::wstring face;
        int size;
        bool italic;
    };

    std::vector<std::string> m_Log;
    std::vector<FontEntry> m_Fonts;
    int m_iCurrentFont = 0;
    // X, Y, width, height, minimum and maximum depth of the current viewport.
    unsigned long m_Viewport[4] = {0, 0, 0, 0};
    float m_ViewportDepth[2] = {0.0f, 1.0f};
};

} // namespace tz2test
