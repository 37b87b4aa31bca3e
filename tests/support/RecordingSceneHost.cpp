/*
 * Puts itself in as the scene host for its lifetime and counts texture-level writes and
 * render-list invalidations; writes still go on to the base class, invalidations only to the
 * test's action.
 */
#include "support/RecordingSceneHost.h"

namespace tz2test {

RecordingSceneHost::RecordingSceneHost(tz2::Renderer* renderer, tz2::TextureManager* textures)
    : m_pPrevious(tz2::hasSceneHost() ? &tz2::getSceneHost() : nullptr), m_pRenderer(renderer), m_pTextures(textures)
{
    tz2::setSceneHost(this);
}

RecordingSceneHost::~RecordingSceneHost()
{
    // Another host installed in the meantime stays: the previous one returns only while this one
    // is still current.
    if (&tz2::getSceneHost() == this) tz2::setSceneHost(m_pPrevious);
}

void RecordingSceneHost::setRenderer(tz2::Renderer* renderer, tz2::TextureManager* textures)
{
    m_pRenderer = renderer;
    m_pTextures = textures;
}

tz2::Texture* RecordingSceneHost::createRendererTexture()
{
    return m_pTextureMaker ? m_pTextureMaker() : RendererSceneHost::createRendererTexture();
}

bool RecordingSceneHost::writeTextureLevels(const tz2::TextureWrite* writes, int count)
{
    ++m_iTextureLevelWrites;
    return RendererSceneHost::writeTextureLevels(writes, count);
}

void RecordingSceneHost::invalidateRenderLists()
{
    ++m_iInvalidations;
    if (m_InvalidationAction) m_InvalidationAction();
}

} // namespace tz2test
