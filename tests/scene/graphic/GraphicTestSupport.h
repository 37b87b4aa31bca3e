// Fixture of the drawable-node tests: a recording renderer of a chosen size
// stands in as the scene host's renderer (and as the maker of textures loaded
// by class name), together with a texture manager of its own.
#pragma once

#include "scene/texture/Texture.h"
#include "scene/texture/TextureManager.h"
#include "support/RecordingRenderer.h"
#include "support/RecordingSceneHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace graphictest {

class SceneRendererTest : public testing::Test {
protected:
    void SetUp() override { useRenderer(1000, 700); }

    void TearDown() override
    {
        m_pHost.reset();
        m_pTextures.reset();
        m_pRenderer.reset();
        m_Retired.clear();
    }

    // A fresh renderer of that size (its render targets made) and texture
    // manager become the scene's. The previous renderer stays alive until
    // the test ends, since textures made with it log into it.
    void useRenderer(int width, int height)
    {
        if (!m_pHost) m_pHost = std::make_unique<tz2test::RecordingSceneHost>();
        m_pHost->setRenderer(nullptr, nullptr);
        m_pTextures.reset();
        if (m_pRenderer) m_Retired.push_back(std::move(m_pRenderer));
        m_pRenderer = std::make_unique<tz2test::RecordingRenderer>(width, height);
        m_pRenderer->addRef(); // held by the fixture, never by a Ptr
        m_pRenderer->init();
        m_pTextures = std::make_unique<tz2::TextureManager>(m_pRenderer.get());
        m_pTextures->addRef();
        m_pHost->setRenderer(m_pRenderer.get(), m_pTextures.get());
        s_pCurrent = m_pRenderer.get();
        m_pHost->setTextureMaker(&makeTexture);
    }

    tz2test::RecordingRenderer& renderer() { return *m_pRenderer; }
    tz2test::RecordingSceneHost& host() { return *m_pHost; }
    tz2::TextureManager& textures() { return *m_pTextures; }

    // An empty texture of the recording renderer with that device size.
    static tz2::Texture* newTexture(int width, int height)
    {
        auto* texture = new tz2test::RecordingTexture(s_pCurrent);
        texture->setSize(width, height);
        return texture;
    }

private:
    static tz2::Texture* makeTexture() { return new tz2test::RecordingTexture(s_pCurrent); }

    static inline tz2test::RecordingRenderer* s_pCurrent = nullptr;
    std::unique_ptr<tz2test::RecordingSceneHost> m_pHost;
    std::unique_ptr<tz2test::RecordingRenderer> m_pRenderer;
    std::unique_ptr<tz2::TextureManager> m_pTextures;
    std::vector<std::unique_ptr<tz2test::RecordingRenderer>> m_Retired;
};

} // namespace graphictest
