// The scene host of the window application: the renderer, texture manager,
// frame parity, colour depth and render lists of the one application it is
// made for, asked at the moment of each call (the renderer may not exist yet,
// or be replaced). The application installs it in its init and removes it in
// its destructor.
//
// Main thread only.
#pragma once

#include "renderer/RendererSceneHost.h"

namespace tz2 {

class WindowApplication;

class FrameSceneHost final : public RendererSceneHost {
public:
    // `application` is borrowed and must outlive the host.
    explicit FrameSceneHost(WindowApplication& application) : m_Application(application) {}

    TextureManager* getTextureManager() const override;
    bool getFrameParity() const override;
    int getColorDepth() const override;
    void invalidateRenderLists() override;

protected:
    Renderer* getHostRenderer() const override;

private:
    WindowApplication& m_Application;
};

} // namespace tz2
