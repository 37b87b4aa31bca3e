// The window application's main loop with a recording renderer and posted
// messages: turns, updates and frames are counted, never timed.
#include "app/ProgramEntry.h"
#include "app/WindowApplication.h"
#include "app/window/WindowProc.h"

#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/object/Rtti.h"
#include "scene/SceneHost.h"
#include "scene/texture/Texture.h"
#include "scene/texture/TextureManager.h"
#include "support/RecordingRenderer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <thread>

namespace {

class LoopApplication : public tz2::WindowApplication {
public:
    LoopApplication()
        : WindowApplication(tz2::CommandLine(L"test"), tz2::StartupRecord{}, tz2::Product(L"Maker", L"Loop", 1, 0),
                            L"RunLoopTest", 0, 0, 0, true)
    {}
    ~LoopApplication() override
    {
        if (m_View) DestroyWindow(m_View);
    }

    // The window part without a desktop: a view window of the test's own,
    // the real helper window over it and a recording renderer, with the
    // application's scene host installed as init installs it.
    //
    // The helper window stays hidden: the tests beside this one share the
    // display, and a pointer moving over a shown window, or a window of
    // theirs coming or going over it, would bring messages (and so turns)
    // that no case posted.
    bool setUpWithoutDesktop()
    {
        installSceneHost();
        // The window logs its steps; give the log a file of the test's own.
        tz2::getLogger().init(tz2::Filename((tz2test::makeTempFolder(L"log") + L"/logger.log").c_str()));
        m_View = CreateWindowExW(0, L"STATIC", L"view", WS_POPUP, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        m_Hwnd = m_View;
        m_iShowCommand = SW_HIDE;
        if (!m_View || !createHelperWindow() || !createRenderer(640, 480, false)) return false;
        m_pRenderedRoot = new tz2::Node;
        m_bInitialized = true;
        setKeepRunning(false);
        drainQueue();
        recording()->takeLog();
        return true;
    }

    // Dispatches what window creation left in the queue (the loop does not
    // run, so it all goes to the default procedure).
    void drainQueue()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }

    void post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        ASSERT_TRUE(PostMessageW(getHelperHwnd(), message, wParam, lParam));
    }

    tz2test::RecordingRenderer* recording() const { return static_cast<tz2test::RecordingRenderer*>(getRenderer()); }
    int count(const std::string& line) const
    {
        const auto& log = recording()->getLog();
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }

    bool loadConfig(const std::wstring& file) { return m_Config.load(tz2::Filename(file.c_str())); }
    bool readWindowConfig() { return WindowApplication::readWindowConfig(); }

    void updateFrame() override { ++updates; }
    void onKeyUp(int) override { ++keyUps; }
    void onDeviceLost() override {}
    void onDeviceReset() override {}

    int updates = 0;
    int keyUps = 0;

protected:
    tz2::Renderer* newRenderer(HWND, int width, int height, bool) override
    {
        return new tz2test::RecordingRenderer(width, height);
    }

private:
    HWND m_View = nullptr;
};

// Posts WM_CLOSE to the helper window from another thread after a while, so
// that a loop with nothing to do can be ended.
class DelayedClose {
public:
    DelayedClose(HWND helper, int milliseconds)
        : m_Thread([=] {
              Sleep(milliseconds);
              PostMessageW(helper, WM_CLOSE, 0, 0);
          })
    {}
    ~DelayedClose() { m_Thread.join(); }

private:
    std::thread m_Thread;
};

const LPARAM kRepeat = LPARAM(1) << 30;

TEST(RunLoop, BlockingModeGivesOneUpdateAndOneFramePerMessage)
{
    LoopApplication app;
    ASSERT_TRUE(app.setUpWithoutDesktop());
    app.post(WM_COMMAND, 5);
    app.post(WM_KEYUP, 'A');
    app.post(WM_COMMAND, 6);
    // A worker's wake-up is a turn like any other message.
    app.post(tz2::kWorkerWakeMessage);
    app.post(WM_CLOSE);
    EXPECT_TRUE(app.run());
    EXPECT_EQ(app.updates, 4);
    EXPECT_EQ(app.count("present"), 4);
    EXPECT_EQ(app.keyUps, 1);
    EXPECT_FALSE(app.isRunning());
}

TEST(RunLoop, TypingAndSystemTimerTurnsNeitherUpdateNorDraw)
{
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } cases[] = {
        {"key auto-repeat", WM_KEYDOWN, 'A', kRepeat},
        {"character", WM_CHAR, 'a', 0},
        {"system character", WM_SYSCHAR, 'a', 0},
        {"system key repeat", WM_SYSKEYDOWN, VK_MENU, kRepeat},
        {"system timer", 0x0118, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopApplication app;
        ASSERT_TRUE(app.setUpWithoutDesktop());
        app.post(c.message, c.wParam, c.lParam);
        app.post(c.message, c.wParam, c.lParam);
        app.post(WM_CLOSE);
        app.run();
        EXPECT_EQ(app.updates, 0);
        EXPECT_EQ(app.count("present"), 0);
    }
}

TEST(RunLoop, NoInputMeansNoTurnInBlockingModeAndEveryTurnDrawsWhenPolling)
{
    // Even hidden, the helper window may now and then hear of the shared
    // display (another test's windows coming and going): such a rest is
    // measured again. A loop that woke itself would turn in every rest.
    int updates = -1, presents = -1;
    for (int attempt = 0; attempt < 5 && !(updates == 0 && presents == 0); ++attempt) {
        LoopApplication blocking;
        ASSERT_TRUE(blocking.setUpWithoutDesktop());
        {
            DelayedClose close(blocking.getHelperHwnd(), 300);
            blocking.run();
        }
        updates = blocking.updates;
        presents = blocking.count("present");
    }
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(presents, 0);

    LoopApplication polling;
    ASSERT_TRUE(polling.setUpWithoutDesktop());
    polling.setKeepRunning(true);
    {
        DelayedClose close(polling.getHelperHwnd(), 300);
        polling.run();
    }
    EXPECT_GT(polling.updates, 1);
    EXPECT_EQ(polling.count("present"), polling.updates);
}

// The test hook: each request message saves the frame its own turn renders,
// into the file named for requests; without a file the message does nothing.
TEST(RunLoop, ScreenshotRequestSavesTheNextFrameIntoTheNamedFile)
{
    auto shotsAndFrames = [](LoopApplication& app) {
        std::vector<std::string> log = app.recording()->takeLog();
        log.erase(std::remove_if(
                      log.begin(), log.end(),
                      [](const std::string& line) { return line != "present" && line.find("saveScreenshot") != 0; }),
                  log.end());
        return log;
    };
    {
        LoopApplication app;
        ASSERT_TRUE(app.setUpWithoutDesktop());
        app.post(tz2::kScreenshotRequestMessage);
        app.post(WM_CLOSE);
        app.run();
        EXPECT_EQ(shotsAndFrames(app), std::vector<std::string>{"present"}) << "no file named: no screenshot";
    }
    LoopApplication app;
    ASSERT_TRUE(app.setUpWithoutDesktop());
    app.setScreenshotOnRequest(L"C:/shots/next.bmp");
    app.post(WM_COMMAND, 1);
    app.post(tz2::kScreenshotRequestMessage);
    app.post(WM_COMMAND, 2);
    app.post(tz2::kScreenshotRequestMessage);
    app.post(WM_CLOSE);
    app.run();
    const std::vector<std::string> expected = {"present", "saveScreenshot C:/shots/next.bmp", "present",
                                               "present", "saveScreenshot C:/shots/next.bmp", "present"};
    EXPECT_EQ(shotsAndFrames(app), expected);
    EXPECT_FALSE(app.isScreenshotPending());
}

TEST(RunLoop, DeviceNotReadyIsRecoveredWithoutPresenting)
{
    LoopApplication app;
    ASSERT_TRUE(app.setUpWithoutDesktop());
    app.recording()->deviceReady = false;
    app.post(WM_COMMAND, 1);
    app.post(WM_COMMAND, 2);
    app.post(WM_CLOSE);
    app.run();
    EXPECT_EQ(app.updates, 2);
    EXPECT_EQ(app.count("handleLostDevice"), 1);
    EXPECT_EQ(app.count("present"), 1);
}

TEST(RunLoop, MessagesBeforeTheLoopRunsReachOnlyTheDefaultProcedure)
{
    LoopApplication app;
    ASSERT_TRUE(app.setUpWithoutDesktop());
    SendMessageW(app.getHelperHwnd(), WM_KEYUP, 'A', 0);
    EXPECT_EQ(app.keyUps, 0);
    app.post(WM_KEYUP, 'B');
    app.post(WM_CLOSE);
    app.run();
    EXPECT_EQ(app.keyUps, 1);
    // After the loop the window procedure passes everything on again.
    SendMessageW(app.getHelperHwnd(), WM_KEYUP, 'C', 0);
    EXPECT_EQ(app.keyUps, 1);
}

TEST(RunLoop, UninitializedApplicationDoesNotRunAndExitReleasesTheRoots)
{
    LoopApplication app;
    EXPECT_FALSE(app.run());
    ASSERT_TRUE(app.setUpWithoutDesktop());
    EXPECT_NE(app.getRenderedRoot(), nullptr);
    EXPECT_TRUE(app.exit());
    EXPECT_EQ(app.getRenderedRoot(), nullptr);
    EXPECT_EQ(app.getNotRenderedRoot(), nullptr);
}

// Textures named by a scene file are made by the application's renderer and
// join its texture manager, so that they follow the device's loss and reset;
// render-target switches read the loop's frame parity; the scene host leaves
// with the application.
TEST(RunLoop, SceneHostReachesTheApplication)
{
    {
        LoopApplication app;
        ASSERT_TRUE(app.setUpWithoutDesktop());
        tz2::Ptr created(tz2::createObjectByName("Texture"));
        auto* texture = dynamic_cast<tz2::Texture*>(created.get());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(app.recording()->takeLog(), std::vector<std::string>{"createTexture"});
        tz2::TextureManager* manager = tz2::getSceneHost().getTextureManager();
        ASSERT_EQ(manager, app.getTextureManager());
        manager->addTexture(texture);
        manager->addTexture(texture);
        const auto& held = app.getTextureManager()->getFileTextures();
        EXPECT_EQ(std::count(held.begin(), held.end(), texture), 1);

        EXPECT_TRUE(tz2::getSceneHost().getFrameParity());
        app.post(WM_COMMAND, 5);
        app.post(WM_CLOSE);
        app.run();
        EXPECT_EQ(app.count("present"), 1);
        EXPECT_FALSE(tz2::getSceneHost().getFrameParity()) << "one frame inverts the parity";
    }
    EXPECT_FALSE(tz2::hasSceneHost());
    EXPECT_TRUE(tz2::getSceneHost().getFrameParity());
    EXPECT_EQ(tz2::createObjectByName("Texture"), nullptr);
}

TEST(WindowConfig, SwitchesAreTrueOnlyForTheExactTextAndGroupsAreRequired)
{
    const std::wstring folder = tz2test::makeTempFolder(L"windowconfig");
    const std::string complete =
        "[graphics]\r\nshowwincursor=true\r\nshowmenu=True\r\nshowwindows=yes\r\nshowcursor=true\r\n"
        "showloadingsprite=false\r\npainted=true\r\n[sound]\r\nsoundbackgroundvolume=0.25\r\n"
        "[renderer]\r\npaintinglayerupdate=7\r\n";
    struct Case {
        const char* name;
        std::string text;
        bool result;
    } cases[] = {
        {"complete", complete, true},
        {"missing graphics key", "[graphics]\r\nshowwincursor=true\r\n[sound]\r\n[renderer]\r\n", false},
        {"missing sound group",
         "[graphics]\r\nshowwincursor=1\r\nshowmenu=1\r\nshowwindows=1\r\nshowcursor=1\r\nshowloadingsprite=1\r\n"
         "painted=1\r\n[renderer]\r\npaintinglayerupdate=7\r\n",
         false},
        {"missing renderer group",
         "[graphics]\r\nshowwincursor=1\r\nshowmenu=1\r\nshowwindows=1\r\nshowcursor=1\r\nshowloadingsprite=1\r\n"
         "painted=1\r\n[sound]\r\nsoundbackgroundvolume=0.25\r\n",
         false},
        {"numbers keep defaults",
         "[graphics]\r\nshowwincursor=1\r\nshowmenu=1\r\nshowwindows=1\r\nshowcursor=1\r\nshowloadingsprite=1\r\n"
         "painted=1\r\n[sound]\r\nx=1\r\n[renderer]\r\nx=1\r\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring file = folder + L"/config.ini";
        ASSERT_TRUE(tz2::writeFile(file, c.text.data(), c.text.size()));
        LoopApplication app;
        ASSERT_TRUE(app.loadConfig(file));
        EXPECT_EQ(app.readWindowConfig(), c.result);
    }

    const std::wstring file = folder + L"/config.ini";
    ASSERT_TRUE(tz2::writeFile(file, complete.data(), complete.size()));
    LoopApplication app;
    ASSERT_TRUE(app.loadConfig(file));
    ASSERT_TRUE(app.readWindowConfig());
    EXPECT_TRUE(app.isShowWindowsCursor());
    EXPECT_FALSE(app.isShowMenu());    // "True"
    EXPECT_FALSE(app.isShowWindows()); // "yes"
    EXPECT_TRUE(app.isShowCursor());
    EXPECT_FALSE(app.isShowLoadingSprite());
    EXPECT_TRUE(app.isPainted());
    EXPECT_FLOAT_EQ(app.getBackgroundSoundVolume(), 0.25f);
    EXPECT_EQ(app.getPaintingLayerUpdate(), 7);

    LoopApplication defaults;
    EXPECT_FLOAT_EQ(defaults.getBackgroundSoundVolume(), 1.0f);
    EXPECT_EQ(defaults.getPaintingLayerUpdate(), 20);
}

} // namespace
