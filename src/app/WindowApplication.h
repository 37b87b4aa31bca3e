// The application with a window: the application base plus the window part
// attached to the Windows desktop, the renderer, the two root nodes of the
// scene, the main loop with its message pump and the per-frame order of
// input, update and drawing.
//
// The loop either polls (keep-running set: something moves, every turn
// renders) or sleeps in GetMessageW (keep-running clear: one update and one
// frame per message, none while nothing happens). A turn whose last message
// was typing (the window procedure's skip flag) neither updates nor draws.
//
// The constructor stores `this` as the window application (`getApplication`);
// init installs the application's scene host (FrameSceneHost: its renderer,
// texture manager, frame parity, colour depth and render lists, for the scene
// objects) and the destructor removes it. The desktop derives from it and
// supplies `updateFrame` and the device-loss hooks. Main thread only.
#pragma once

#include "app/Application.h"
#include "app/FrameSceneHost.h"
#include "app/window/Window.h"
#include "fund/object/Node.h"
#include "fund/object/Object.h"
#include "fund/object/Ptr.h"

#include <string>

namespace tz2 {

class CommandLine;
class Product;
struct StartupRecord;

class WindowApplication : public Application, public Window, public Object {
    TZ2_DECLARE_CLASS(WindowApplication)

public:
    // `title` names the helper window class (title + "helper"); the three
    // numbers are kept by the window part only.
    WindowApplication(const CommandLine& commandLine, const StartupRecord& startup, const Product& product,
                      const std::wstring& title, int resource1, int resource2, int resource3, bool perUser);
    ~WindowApplication() override;

    // Application start-up, [graphics], [sound] and [renderer] keys,
    // taskbar, desktop attach, OLE, helper window, drops, renderer and
    // cameras, the two roots. A failure after the attach shows the shell's
    // icon list again before init answers false.
    bool init() override;
    // The main loop; false when not initialized.
    bool run() override;
    void quit() override;
    // Releases both root nodes.
    bool exit() override;

    // The per-frame update; nothing here.
    virtual void updateFrame() {}
    // Called by the renderer's device-loss cycle through the desktop.
    virtual void onDeviceLost() = 0;
    virtual void onDeviceReset() = 0;

    // Window part: closing the helper window quits.
    void onClose() override { quit(); }

    // One frame: recover a device that is not ready, else fill the render
    // list from the camera and the rendered root, draw it, end the frame and
    // present. The desktop also calls it for an immediate redraw.
    void renderFrame();

    Node* getRenderedRoot() const { return m_pRenderedRoot.get(); }
    Node* getNotRenderedRoot() const { return m_pNotRenderedRoot.get(); }

    bool isKeepRunning() const { return m_bKeepRunning; }
    void setKeepRunning(bool keepRunning) { m_bKeepRunning = keepRunning; }
    bool getFrameParity() const { return m_bFrameParity; }
    int getColorDepth() const { return m_iColorDepth; }
    bool isPainted() const { return m_bPainted; }
    float getBackgroundSoundVolume() const { return m_fBackgroundSoundVolume; }
    int getPaintingLayerUpdate() const { return m_iPaintingLayerUpdate; }
    int getTaskbarWidth() const { return m_iTaskbarWidth; }
    int getTaskbarHeight() const { return m_iTaskbarHeight; }
    Object* getLoadedScene() const { return m_pLoadedScene.get(); }
    void setLoadedScene(Object* scene) { m_pLoadedScene = scene; }

    // Saves the renderer's screenshot (a BMP file) right before the given
    // frame is presented, counted from the first frame (1 = the first).
    void requestScreenshot(const std::wstring& file, int frame);
    bool isScreenshotPending() const { return !m_ScreenshotFile.empty(); }
    // The file that every screenshot request message (WindowProc.h) saves
    // the next frame into; empty (the default) ignores the requests.
    void setScreenshotOnRequest(const std::wstring& file) { m_ScreenshotOnRequestFile = file; }
    void onScreenshotRequest() override;

protected:
    // The same with the mouse's system calls going through `mouseSystem`
    // (tests leave the display's cursor where it is).
    WindowApplication(const CommandLine& commandLine, const StartupRecord& startup, const Product& product,
                      const std::wstring& title, int resource1, int resource2, int resource3, bool perUser,
                      input::MouseSystem& mouseSystem);

    // Reads the [graphics] switches, [sound] and [renderer]; false when a
    // [graphics] switch or the [sound] or [renderer] group is missing.
    bool readWindowConfig();
    // The base's settings and what `readWindowConfig` needs.
    bool holdsStartSettings(const Ini& config) const override;
    // The start-up failure after the attach: the icon list is shown again.
    bool failAfterAttach();
    // One pass of the message pump (polling or blocking), then the held keys
    // and the pad.
    void pumpMessages();
    // A renderer exists and its init succeeded.
    bool hasReadyRenderer() const;
    // Makes the application's scene host the scene's (init's first step).
    void installSceneHost();

    // The application's scene host; what the desktop hands to its helpers
    // (valid from construction, installed as the scene's by init).
    FrameSceneHost m_SceneHost{*this};
    PtrOf<Node> m_pRenderedRoot;
    PtrOf<Node> m_pNotRenderedRoot;
    float m_fBackgroundSoundVolume = 1.0f;
    bool m_bPainted = true;
    int m_iTaskbarHeight = 0;
    int m_iTaskbarWidth = 0;
    int m_iColorDepth = 32;
    bool m_bFrameParity = true;
    Ptr m_pLoadedScene;
    bool m_bKeepRunning = true;
    int m_iPaintingLayerUpdate = 20;
    bool m_bOleInitialized = false;
    bool m_bFirstFramePresented = false;
    std::wstring m_ScreenshotFile;
    std::wstring m_ScreenshotOnRequestFile;
    int m_iScreenshotFrame = 0;
    int m_iFramesRendered = 0;

private:
    // The [graphics] switches: "true" sets the flag, any other text clears it.
    struct ConfigSwitch {
        const wchar_t* key;
        bool WindowApplication::*flag;
    };
    static const ConfigSwitch kConfigSwitches[6];
};

// The one window application, or null.
WindowApplication* getApplication();

} // namespace tz2
