// The renderer's half of a scene host: answers the scene's questions about
// the renderer, its textures, render targets and post-process effects from
// the renderer that `getHostRenderer` names at the moment of the call (none:
// the neutral answers of SceneHost). The frame's questions (frame parity,
// colour depth, render lists) and the texture manager are left to the host
// that derives from it: the window application's, or a test's.
//
// Main thread only.
#pragma once

#include "scene/SceneHost.h"

namespace tz2 {

class Renderer;

class RendererSceneHost : public SceneHost {
public:
    bool hasRenderer() const override;
    int getRendererWidth() const override;
    int getRendererHeight() const override;
    int getFont(const std::wstring& face, int size, bool italic) override;
    bool selectFont(int font) override;
    int measureText(const wchar_t* text, int length, RectInt& rect, int format) override;
    Texture* createRendererTexture() override;
    bool writeTextureLevels(const TextureWrite* writes, int count) override;
    Texture* getRenderTarget(int index) const override;
    Texture* getFrameRenderTarget(int index) const override;
    void addPostProcess(PostProcess* effect) override;
    void removePostProcess(PostProcess* effect) override;
    std::unique_ptr<PostProcessEffect> createPostProcessEffect() override;

protected:
    // The renderer the answers come from, or null; borrowed.
    virtual Renderer* getHostRenderer() const = 0;
};

} // namespace tz2
