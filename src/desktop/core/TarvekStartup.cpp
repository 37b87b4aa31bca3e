// Tarvek's construction and destruction, the one instance and its life-cycle overrides.
#include "desktop/core/Tarvek.h"

#include "app/ProgramEntry.h"
#include "fund/io/file/File.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/io/file/TextDecoding.h"
#include "fund/time/Random.h"
#include "fund/object/Callback.h"
#include "renderer/Renderer.h"
#include "scene/renderstate/Renderstate.h"
#include "desktop/core/ScreenRectIndex.h"
#include "desktop/core/frame/TextureCache.h"
#include "desktop/core/frame/ThreadLoadData.h"
#include "desktop/core/shell/UpdateCheck.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/ListenToDir.h"
#include "fund/object/ClassBuilder.h"
#include "fund/version/Product.h"

#include "BuildConfig.h"

#include <commctrl.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <utility>
#include <vector>

namespace {

Tarvek* g_pInstance = nullptr;

// How long the start's notice of a set-aside config.ini holds: long
// enough to read two lines.
constexpr float kNoticeMilliseconds = 8000.0f;

tz2::Product orvideProduct()
{
    return tz2::Product(ORVIDE_COMPANY_NAME, ORVIDE_PRODUCT_NAME, ORVIDE_VERSION_MAJOR, ORVIDE_VERSION_MINOR);
}

} // namespace

TZ2_DEFINE_CLASS(Tarvek, "Tarvek", tz2::WindowApplication)
void Tarvek::describeClass(tz2::ClassBuilder<Tarvek>&) {}

// Product "Orvide" of "Kavio", version of the build; window title
// "Orvide", icon 157, menu 101. Every member at its default, no thread
// started. The destructor stops and joins the workers and clears the
// instance pointer.
Tarvek::Tarvek(const tz2::CommandLine& commandLine, const tz2::StartupRecord& startup)
    : Tarvek(commandLine, startup, tz2::input::standardMouseSystem())
{}

Tarvek::Tarvek(const tz2::CommandLine& commandLine, const tz2::StartupRecord& startup,
               tz2::input::MouseSystem& mouseSystem)
    : WindowApplication(commandLine, startup, orvideProduct(), ORVIDE_PRODUCT_NAME, 157, 101, -1, true, mouseSystem)
{
    // The update check joins the frame's workers, which stop and join it
    // with theirs.
    WorkerThreads& workers = m_Frame.workers();
    workers.m_ThreadCheckVersion = workers.m_Set.add(std::make_unique<ThreadCheckVersion>());
    m_Shell.setUpdateCheck(workers.m_ThreadCheckVersion, getProduct().getMajor());
    g_pInstance = this;
}

Tarvek::~Tarvek()
{
    // Before any member goes: no worker, and no dialog, may outlive what it
    // uses.
    m_Frame.workers().stopAll();
    m_SceneEditor.removeEditorListeners();
    m_Shell.dialogs().destroyWindows();
    m_Input.hover() = HoverState();
    m_Icons.items().removeAll();
    m_Shell.removeTrayIcon();
    // The shell's objects go while COM is still there for them.
    m_Files.releaseShellOperations();
    m_Scene.releaseRecycleBinFolder();
    if (g_pInstance == this) g_pInstance = nullptr;
}

// The one instance; null before it is made and after it is deleted.
Tarvek* Tarvek::getInstance() { return g_pInstance; }

// The first of the first `count` characters equal to `c`; null when
// there is none or `count` is 0.
const wchar_t* Tarvek::findWideChar(const wchar_t* chars, wchar_t c, size_t count)
{
    if (!chars) return nullptr;
    for (size_t i = 0; i < count; ++i)
        if (chars[i] == c) return chars + i;
    return nullptr;
}

namespace {

// EnumDisplayMonitors' callback: the rectangle joins the list given as the
// user value.
BOOL CALLBACK addMonitor(HMONITOR, HDC, LPRECT rect, LPARAM list)
{
    auto* monitors = reinterpret_cast<std::vector<tz2::RectInt>*>(list);
    if (monitors && rect) monitors->emplace_back(rect->left, rect->top, rect->right, rect->bottom);
    return TRUE;
}

// The display's monitors in virtual-screen pixels, in enumeration order.
std::vector<tz2::RectInt> displayMonitors()
{
    std::vector<tz2::RectInt> monitors;
    EnumDisplayMonitors(nullptr, nullptr, &addMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

// The shell's icon-cache start (shell32 ordinal 660) when present; the
// result is the library's load error or 0.
HRESULT initShellIconCache()
{
    wchar_t folder[261] = {};
    const UINT length = GetSystemDirectoryW(folder, 261);
    if (length == 0 || length >= 261) return HRESULT_FROM_WIN32(GetLastError());
    const std::wstring path = std::wstring(folder) + L"\\SHELL32.DLL";
    HMODULE shell = LoadLibraryW(path.c_str());
    if (!shell) return HRESULT_FROM_WIN32(GetLastError());
    using IconCacheInit = BOOL(WINAPI*)(BOOL);
    if (auto start = reinterpret_cast<IconCacheInit>(
            reinterpret_cast<void*>(GetProcAddress(shell, reinterpret_cast<LPCSTR>(660)))))
        start(TRUE);
    FreeLibrary(shell);
    return 0;
}

} // namespace

// The desktop's start-up: the window application, the monitors, the
// settings (a missing [options], [graphics] or "themedirectory" fails),
// the label font, colours and ids, the recycle bin, the device
// callbacks, the drop target, the bindings, the scene (a scene file
// that cannot drive the desktop fails), the desktop folder's icons with
// the last run's layout, the first snapshot, the workers and one warm-up
// frame. Any failure after the window application's start shows the
// shell's icon list again, leaves no drop target and starts no thread.
bool Tarvek::init()
{
    tz2::registerRenderStates();
    m_Shell.enterComApartment();
    if (!WindowApplication::init()) return false;
    // Every failure from here on leaves the shell as it was: the icon list
    // shown again, no drop target, no thread.
    if (!initDesktop()) {
        m_Files.revokeDropTarget();
        m_SceneEditor.removeEditorListeners();
        m_Shell.removeTrayIcon();
        return failAfterAttach();
    }
    return true;
}

// Init after the window application's start; false at a failed step.
bool Tarvek::initDesktop()
{
    tz2::Logger& log = tz2::getLogger();
    std::vector<tz2::RectInt> monitors = displayMonitors();
    // Never empty: without a monitor the renderer's rectangle stands in.
    if (monitors.empty()) {
        tz2::Renderer* renderer = getRenderer();
        monitors.emplace_back(0, 0, renderer ? renderer->getWidth() : getWidth(),
                              renderer ? renderer->getHeight() : getHeight());
    }
    m_Camera.setMonitors(std::move(monitors));
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_LISTVIEW_CLASSES | ICC_ANIMATE_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    initShellIconCache();

    // Before any setting is read: a user copy from an earlier build gains
    // the keys it lacks.
    m_Shell.upgradeUserConfig();
    if (!m_Shell.readSettings(log)) return false;
    m_Lang.selectGroup(L"info");
    m_Shell.loadColors(false);
    m_Layout.loadNextIconId();

    log.writeLine("Read recycle bin directory.");
    m_Scene.readRecycleBinFolder(m_Hwnd);

    log.writeLine("Add callbacks");
    if (tz2::Renderer* renderer = getRenderer()) {
        renderer->addDeviceLostCallback(new tz2::MethodCallback<Tarvek>(this, &Tarvek::onDeviceLost));
        renderer->addDeviceResetCallback(new tz2::MethodCallback<Tarvek>(this, &Tarvek::onDeviceReset));
        m_Camera.spaces().m_fEdgeBand = 5.0f / float(renderer->getWidth());
    }
    m_Files.registerDropTarget();

    m_Input.bindHandlers(*this);
    m_SceneEditor.registerEditorListeners();

    log.writeLine("Init scene graph");
    InitCommonControls();
    tz2::seedRandom();
    if (!m_Scene.createScene()) return false;
    m_Frame.overlays().attach(m_Scene.elements());
    m_Gestures.attach(m_Scene.elements());
    // Once, at the start that set the user's damaged config.ini aside;
    // before the first layout save, whose failure the user hears of at a
    // later try then.
    if (isUserConfigSetAside()) m_Frame.overlays().showCentredMessage(L"info", L"configsetaside", kNoticeMilliseconds);

    log.writeLine("Add icon to desktop");
    // Watched before it is listed: a file made after the listing, before
    // the watcher's thread first runs, still gets its icon.
    const WorkerWake wake(getHelperHwnd());
    const bool watched = m_Frame.workers().watchFolder(wake);
    // The labels left for later are painted on a thread of their own from
    // the listing on.
    m_Icons.drawing().m_PendingLabels.setPainter(m_Frame.workers().startLabelPainter(wake));
    m_Icons.collectDesktopIcons();
    log.writeLine("Load camera path");
    m_Camera.loadCameraPath();
    // The arrangement of the last run, before the first save of this one.
    m_Layout.restoreLayoutAtStartup();
    log.writeLine("Load icons");
    m_Layout.saveSnapshot();

    log.writeLine("Check for update");
    m_Shell.installTrayIcon(static_cast<HINSTANCE>(m_pInstance));
    m_Frame.workers().startPictureLoader(getRenderer(), wake);
    if (watched) m_Frame.workers().startFolderWatcher(wake);
    m_Lang.selectGroup(L"info");
    // Skipped with "--no-update-check" or [update] checkatstartup=0.
    m_Shell.startUpdateCheckAtStartup(getCommandLine().getArguments());

    log.writeLine("Warm up");
    onMove(200, 200);
    updateFrame();
    log.writeLine("Initialization successful");
    return true;
}

// Revokes the drop target, stops and joins the workers, flushes a
// pending layout save, shows the icon list, ends OLE, deletes the
// renderer and ends the main loop; a second quit does nothing.
void Tarvek::quit()
{
    // The shutdown runs once: a second quit (the close message after an
    // exit command) only ends the loop again.
    if (m_bQuitDone) {
        WindowApplication::quit();
        return;
    }
    m_bQuitDone = true;
    m_Files.revokeDropTarget();
    m_SceneEditor.removeEditorListeners();
    m_Frame.workers().stopAll();
    // The changes of the last 600 ms and the records that wait, and a view
    // still waiting to be recorded, and a config.ini save that waits: the
    // next start shows what the user left.
    if (m_Shell.configSave().isPending()) m_Shell.saveConfig();
    m_Layout.flushAtQuit();
    m_Camera.recordCameraPathAtQuit();
    m_Shell.removeTrayIcon();
    restoreFolderView();
    if (m_bOleInitialized) {
        OleUninitialize();
        m_bOleInitialized = false;
    }
    deleteRenderer();
    WindowApplication::quit();
}

// The icons and groups (the workers have ended), then the scene.
bool Tarvek::exit()
{
    // The workers have ended (quit); the icons and groups go before the
    // scene they hang in.
    m_Frame.workers().stopAll();
    m_Icons.drawing().m_PendingLabels.setPainter(nullptr);
    m_Input.hover() = HoverState();
    m_Icons.items().removeAll();
    m_pLoadedScene = nullptr;
    return WindowApplication::exit();
}
