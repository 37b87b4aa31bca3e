// The scene host of tests: the renderer and texture manager it is given
// (borrowed; either may be null), the frame parity and colour depth the test
// sets, and a record of the render-list invalidations.
//
// Making one installs it as the scene host; destroying it installs again the
// host that was installed before (none, as a rule). Texture creation by class
// name goes to the renderer's createTexture unless a test names another maker.
#pragma once

#include "renderer/RendererSceneHost.h"

#include <functional>

namespace tz2 {
class TextureManager;
}

namespace tz2test {

class RecordingSceneHost final : public tz2::RendererSceneHost {
public:
    explicit RecordingSceneHost(tz2::Renderer* renderer = nullptr, tz2::TextureManager* textures = nullptr);
    ~RecordingSceneHost() override;

    void setRenderer(tz2::Renderer* renderer, tz2::TextureManager* textures);
    void setFrameParity(bool set) { m_bFrameParity = set; }
    void setColorDepth(int bitsPerPixel) { m_iColorDepth = bitsPerPixel; }
    // Makes the textures that creation by class name asks for (null: the
    // renderer's createTexture).
    void setTextureMaker(tz2::Texture* (*maker)()) { m_pTextureMaker = maker; }
    // Called on every invalidation, after it is counted.
    void setInvalidationAction(std::function<void()> action) { m_InvalidationAction = std::move(action); }
    int getInvalidationCount() const { return m_iInvalidations; }

    tz2::Texture* createRendererTexture() override;
    // Counted, then the renderer's.
    bool writeTextureLevels(const tz2::TextureWrite* writes, int count) override;
    int getTextureLevelWriteCount() const { return m_iTextureLevelWrites; }
    tz2::TextureManager* getTextureManager() const override { return m_pTextures; }
    bool getFrameParity() const override { return m_bFrameParity; }
    int getColorDepth() const override { return m_iColorDepth; }
    void invalidateRenderLists() override;

protected:
    tz2::Renderer* getHostRenderer() const override { return m_pRenderer; }

private:
    tz2::SceneHost* m_pPrevious;
    tz2::Renderer* m_pRenderer;
    tz2::TextureManager* m_pTextures;
    bool m_bFrameParity = true;
    int m_iColorDepth = 32;
    int m_iTextureLevelWrites = 0;
    tz2::Texture* (*m_pTextureMaker)() = nullptr;
    std::function<void()> m_InvalidationAction;
    int m_iInvalidations = 0;
};

} // namespace tz2test
