/*
 * Takes a windowed program from start-up to its last frame. Init installs the scene host, reads
 * the settings, attaches to the desktop, starts OLE and the renderer and creates the two root
 * nodes; run refuses to start until all of that has succeeded. Each turn of run pumps messages,
 * updates and draws, and the skip flag tells it whether the pump left anything worth drawing. Quit
 * only clears the running flag, which the loop checks between its steps. A screenshot request
 * waits in fields until renderFrame reaches its frame number.
 */
#include "app/WindowApplication.h"

#include "app/ProgramEntry.h"
#include "app/window/WindowProc.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/object/ClassBuilder.h"
#include "renderer/Renderer.h"
#include "renderer/renderlist/RenderingBlock.h"
#include "scene/SceneHost.h"

#include <ole2.h>

namespace tz2 {
namespace {

WindowApplication* g_pApplication = nullptr;

// WM_SYSTIMER, which the headers leave out.
constexpr UINT kSystemTimerMessage = 0x0118;

} // namespace

TZ2_DEFINE_CLASS(WindowApplication, "WindowApplication", Object)
void WindowApplication::describeClass(ClassBuilder<WindowApplication>&) {}

WindowApplication* getApplication() { return g_pApplication; }

WindowApplication::WindowApplication(const CommandLine& commandLine, const StartupRecord& startup,
                                     const Product& product, const std::wstring& title, int resource1, int resource2,
                                     int resource3, bool perUser)
    : WindowApplication(commandLine, startup, product, title, resource1, resource2, resource3, perUser,
                        input::standardMouseSystem())
{}

WindowApplication::WindowApplication(const CommandLine& commandLine, const StartupRecord& startup,
                                     const Product& product, const std::wstring& title, int resource1, int resource2,
                                     int resource3, bool perUser, input::MouseSystem& mouseSystem)
    : Application(commandLine, product, perUser),
      Window(startup.instance, title, resource1, resource2, resource3, mouseSystem)
{
    // Set after both bases are constructed, so code that runs inside their constructors does not
    // find this object through getApplication yet.
    g_pApplication = this;
}

WindowApplication::~WindowApplication()
{
    // The scene references go first, while getApplication and an installed scene host still
    // answer, so a destructor that runs here can reach both.
    m_pLoadedScene = nullptr;
    m_pRenderedRoot = nullptr;
    m_pNotRenderedRoot = nullptr;
    // OleUninitialize has to balance a successful OleInitialize, so it depends on the flag and not
    // on whether init finished.
    if (m_bOleInitialized) OleUninitialize();
    // The address check leaves a host that someone else installed in place.
    if (&getSceneHost() == &m_SceneHost) setSceneHost(nullptr);
    if (g_pApplication == this) g_pApplication = nullptr;
}

void WindowApplication::installSceneHost() { setSceneHost(&m_SceneHost); }

// Shared by readWindowConfig and holdsStartSettings, so a new row is both read and required. The
// size in the header has to grow with it; a size larger than the list would leave rows with null
// keys.
const WindowApplication::ConfigSwitch WindowApplication::kConfigSwitches[6] = {
    {L"showwincursor", &WindowApplication::m_bShowWindowsCursor},
    {L"showmenu", &WindowApplication::m_bShowMenu},
    {L"showwindows", &WindowApplication::m_bShowWindows},
    {L"showcursor", &WindowApplication::m_bShowCursor},
    {L"showloadingsprite", &WindowApplication::m_bShowLoadingSprite},
    {L"painted", &WindowApplication::m_bPainted},
};

bool WindowApplication::readWindowConfig()
{
    m_Config.selectGroup(L"graphics");
    for (const ConfigSwitch& s : kConfigSwitches) {
        std::wstring value;
        if (!m_Config.getString(value, s.key)) return false;
        // The match is exact: "true" sets the flag, while "True" or "1" clears it.
        this->*s.flag = value == L"true";
    }
    m_Config.selectGroup(L"sound");
    if (!m_Config.getValue(m_fBackgroundSoundVolume, L"soundbackgroundvolume")) return false;
    m_Config.selectGroup(L"renderer");
    if (!m_Config.getValue(m_iPaintingLayerUpdate, L"paintinglayerupdate")) return false;
    return true;
}

// Only looks whether the entries exist and changes no member. For sound and renderer the group
// alone is enough.
bool WindowApplication::holdsStartSettings(const Ini& config) const
{
    if (!Application::holdsStartSettings(config)) return false;
    const IniGroup* graphics = config.findGroup(L"graphics");
    for (const ConfigSwitch& s : kConfigSwitches)
        if (!graphics || !graphics->findEntry(s.key)) return false;
    return config.findGroup(L"sound") && config.findGroup(L"renderer");
}

bool WindowApplication::failAfterAttach()
{
    restoreFolderView();
    return false;
}

bool WindowApplication::init()
{
    installSceneHost();
    if (!Application::init()) return false;
    Logger& log = getLogger();
    log.indent();
    // Stays false through each early return below, so run answers false after a failed init.
    m_bInitialized = false;
    log.write("Read config file").endLine();
    if (!readWindowConfig()) return false;

    RECT taskbar;
    if (measureTaskbar(taskbar)) {
        m_iTaskbarHeight = taskbar.bottom - taskbar.top;
        m_iTaskbarWidth = taskbar.right - taskbar.left;
    }

    log.write("Create windows").endLine();
    // A failed attach returns directly; the failures after it go through failAfterAttach, which
    // brings the folder view back.
    if (!attachToDesktop(static_cast<int>(WS_POPUP), 0, 0, -1, -1, SW_SHOW, false)) return false;
    if (FAILED(OleInitialize(nullptr))) return failAfterAttach();
    // Recorded at once, so the destructor balances the call even when a later step fails.
    m_bOleInitialized = true;
    if (!createHelperWindow()) return failAfterAttach();
    enableDragAndDrop(true);

    log.write("Create renderer").endLine();
    if (!createRenderer(getWidth(), getHeight(), false)) {
        log.beginMessageBox(errorCaption())
            .write("Initialization failed! Could not create the directx 9 renderer.")
            .endLine();
        return failAfterAttach();
    }

    m_pRenderedRoot = makePtr<Node>();
    m_pRenderedRoot->setName(L"RenderedNode");
    m_pNotRenderedRoot = makePtr<Node>();
    m_pNotRenderedRoot->setName(L"NotRenderedNode");

    m_bInitialized = true;
    log.unindent();
    log.write("Application inited").endLine();
    return true;
}

// Called during the pump or the update, this ends the loop before that turn draws.
void WindowApplication::quit() { m_bRunning = false; }

bool WindowApplication::exit()
{
    m_pRenderedRoot = nullptr;
    m_pNotRenderedRoot = nullptr;
    return true;
}

// Polling empties the queue and may find nothing; blocking waits for one message and handles just
// that one. The keyboard and pad are updated after either, once per pass.
void WindowApplication::pumpMessages()
{
    MSG message;
    if (m_bKeepRunning) {
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) break;
            // Cleared before each dispatch, so only the last message decides: a key message that
            // sets the flag, followed by a mouse move that does not, still gets a frame.
            setSkipFlag(false);
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    } else {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        setSkipFlag(false);
        // GetMessageW answers -1 on an error, and then the message holds nothing to dispatch.
        if (got != -1) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
            // The system's own timer (caret blink, the hover and leave
            // tracking that each mouse move requests; Wine sends it ten times
            // a second while the pointer rests over the window) changes
            // nothing of ours: no update and no frame for it.
            if (message.message == kSystemTimerMessage) setSkipFlag(true);
        }
    }
    Keyboard::update();
    Pad::update();
}

bool WindowApplication::run()
{
    if (!m_bInitialized) return false;
    m_bRunning = true;
    do {
        m_FrameTimer.beginFrame();
        const bool rendererReady = hasReadyRenderer();
        if (rendererReady) {
            // A polling pass with an empty queue clears nothing itself, so a skip left from the
            // previous turn would otherwise suppress this one too.
            setSkipFlag(false);
            pumpMessages();
        }
        // In a do-while loop, continue goes on to the condition, so a quit is still noticed on a
        // skipped turn.
        if (isSkipFlagSet()) continue;
        if (!m_bRunning) break;
        if (hasReadyRenderer()) updateFrame();
        if (!m_bRunning) break;
        renderFrame();
        m_bFrameParity = !m_bFrameParity;
        m_FrameTimer.endFrame();
    } while (m_bRunning);
    return true;
}

// Replaces a request that is still waiting; an empty file name cancels it.
void WindowApplication::requestScreenshot(const std::wstring& file, int frame)
{
    m_ScreenshotFile = file;
    m_iScreenshotFrame = frame;
}

void WindowApplication::onScreenshotRequest()
{
    // The message's own turn renders the next frame.
    if (!m_ScreenshotOnRequestFile.empty()) requestScreenshot(m_ScreenshotOnRequestFile, m_iFramesRendered + 1);
}

bool WindowApplication::hasReadyRenderer() const
{
    Renderer* renderer = getRenderer();
    return renderer && renderer->isInitialized();
}

void WindowApplication::renderFrame()
{
    Renderer* renderer = getRenderer();
    if (!renderer) return;
    // A turn spent on recovery is not counted, so screenshot numbers refer to frames that were
    // really drawn.
    if (!renderer->isDeviceReady()) {
        renderer->handleLostDevice();
        return;
    }
    renderer->resetFrameCounters();
    RenderingBlock* list = getRenderingBlock();
    if (m_pRenderedRoot && list) {
        list->fill(getCamera(), m_pRenderedRoot.get());
        renderer->drawBlock(*list);
    }
    renderer->endFrame();
    ++m_iFramesRendered;
    // For frame 3 the counter reaches 3 here just before the third present. A number already
    // passed is served by the next frame.
    if (!m_ScreenshotFile.empty() && m_iFramesRendered >= m_iScreenshotFrame) {
        const bool saved = renderer->saveScreenshot(Filename(m_ScreenshotFile.c_str()));
        Logger& log = getLogger();
        log.write(saved ? "Screenshot saved." : "Screenshot could not be saved.").endLine();
        // Cleared after a failed save as well, so the save is not tried again on each frame.
        m_ScreenshotFile.clear();
    }
    renderer->present();
    if (!m_bFirstFramePresented) {
        m_bFirstFramePresented = true;
        getLogger().write("First frame presented.").endLine();
    }
}

} // namespace tz2
