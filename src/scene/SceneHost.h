// What the scene asks of the program that shows it: the renderer's size,
// fonts and text measuring, textures of the renderer's kind and its render
// targets, the texture manager, the device half of post-process effects, and
// the frame's parity, colour depth and render lists.
//
// The scene layer owns this interface and never reaches above it: the frame
// (the window application) implements it and installs it while it lives;
// tests and tools that draw without a window install a host of their own.
// While none is installed, `getSceneHost` answers a host without a renderer,
// whose every answer is the neutral value given below.
//
// The host and everything it hands out stay the host's: pointers are
// borrowed for the call. Main thread only.
#pragma once

#include "fund/math/Rect.h"

#include <memory>
#include <string>

namespace tz2 {

class PostProcess;
class PostProcessEffect;
class Texture;
class TextureManager;
struct TextureWrite;

class SceneHost {
public:
    // The renderer's render targets are numbered 0 to 4.
    static constexpr int RenderTargetCount = 5;
    // The texture numbers that alternate with the frame parity (render
    // switches of RenderToBack and PostProcess): 80 while the parity is set,
    // 81 while it is clear. They name no render target.
    static constexpr int SwitchTextureParitySet = 80;
    static constexpr int SwitchTextureParityClear = 81;

    SceneHost() = default;
    SceneHost(const SceneHost&) = delete;
    SceneHost& operator=(const SceneHost&) = delete;
    virtual ~SceneHost();

    // ---- The renderer --------------------------------------------------------
    // Whether there is a renderer; false: every renderer answer below is neutral.
    virtual bool hasRenderer() const = 0;
    // The back buffer's size in pixels; 0 without a renderer.
    virtual int getRendererWidth() const = 0;
    virtual int getRendererHeight() const = 0;
    // The renderer's font index for the face, size (points) and style,
    // created when missing; 0 without a renderer.
    virtual int getFont(const std::wstring& face, int size, bool italic) = 0;
    // Makes the font current for measuring; false for an index that is no
    // font (the current one stays) and without a renderer.
    virtual bool selectFont(int font) = 0;
    // Measures `length` characters of `text` in the current font with the
    // engine's format flags, without drawing; `rect` receives the text's box.
    // Answers the text's height; 0 (rect unchanged) without a renderer.
    virtual int measureText(const wchar_t* text, int length, RectInt& rect, int format) = 0;

    // ---- Textures ------------------------------------------------------------
    // A new empty texture of the renderer's kind, reference count 0 (the
    // caller holds it through a Ptr); null without a renderer.
    virtual Texture* createRendererTexture() = 0;
    // Render target 0 to 4; null for any other index and without a renderer.
    virtual Texture* getRenderTarget(int index) const = 0;
    // The texture render target 0 to 4 stands for in the frame being drawn:
    // its own, unless the renderer let it stand for another one's (a pass
    // that would have copied that one's picture over unchanged, or a pass
    // whose output was one of its own inputs). Effects bind and draw into
    // these; null as for `getRenderTarget`.
    virtual Texture* getFrameRenderTarget(int index) const { return getRenderTarget(index); }
    // Each write's picture into its texture (of the renderer's kind) as
    // `Texture::writeLevels` does it, all in one call, where the device
    // waits as few times as it can; false without a renderer or when a
    // write fails (see the renderer's `writeTextureLevels`).
    virtual bool writeTextureLevels(const TextureWrite* writes, int count) = 0;
    // The texture manager of the picture files; null when there is none.
    virtual TextureManager* getTextureManager() const = 0;

    // ---- Post-processing -----------------------------------------------------
    // The renderer's list of effects that it releases before a device reset
    // and reloads after it (plain pointers: an effect removes itself before
    // it is destroyed). Nothing without a renderer.
    virtual void addPostProcess(PostProcess* effect) = 0;
    virtual void removePostProcess(PostProcess* effect) = 0;
    // The device half of one post-process effect, made for the renderer's
    // device; null without a renderer that has a device.
    virtual std::unique_ptr<PostProcessEffect> createPostProcessEffect() = 0;

    // ---- The frame -----------------------------------------------------------
    // The frame parity, inverted after every rendered frame; true before the
    // first frame and without a frame.
    virtual bool getFrameParity() const = 0;
    // Bits per pixel of the back buffer; 32 without a frame.
    virtual int getColorDepth() const = 0;
    // Marks the frame's render lists for rebuilding, for scene objects that
    // change what the render-list walk collects. Nothing without a frame.
    virtual void invalidateRenderLists() = 0;
};

// The installed host, or the neutral host while none is installed.
SceneHost& getSceneHost();
// Installs the host (borrowed; null goes back to the neutral host).
void setSceneHost(SceneHost* host);
// Whether a host is installed.
bool hasSceneHost();

} // namespace tz2
