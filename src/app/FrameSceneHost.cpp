/*
 * Answers the scene by forwarding each call to the borrowed application; nothing is stored, so the
 * application must still be alive whenever the scene asks.
 */
#include "app/FrameSceneHost.h"

#include "app/WindowApplication.h"

namespace tz2 {

TextureManager* FrameSceneHost::getTextureManager() const { return m_Application.getTextureManager(); }

bool FrameSceneHost::getFrameParity() const { return m_Application.getFrameParity(); }

int FrameSceneHost::getColorDepth() const { return m_Application.getColorDepth(); }

void FrameSceneHost::invalidateRenderLists() { m_Application.invalidateRenderLists(); }

Renderer* FrameSceneHost::getHostRenderer() const { return m_Application.getRenderer(); }

} // namespace tz2
