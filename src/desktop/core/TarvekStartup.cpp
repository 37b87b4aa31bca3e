// Tarvek's construction and destruction, the one instance and its life-cycle overrides.
#include "desktop/core/Tarvek.h"

#include "app/ProgramEntry.h"
#include "desktop/core/TextureCache.h"
#include "desktop/core/ThreadLoadData.h"
#include "desktop/core/UpdateCheck.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/ListenToDir.h"
#include "fund/object/ClassBuilder.h"
#include "fund/version/Product.h"

#include "BuildConfig.h"

#include <shlobj.h>

namespace {

Tarvek* g_pInstance = nullptr;

tz2::Product orvideProduct()
{
    return tz2::Product(ORVIDE_COMPANY_NAME, ORVIDE_PRODUCT_NAME, ORVIDE_VERSION_MAJOR, ORVIDE_VERSION_MINOR);
}

} // namespace

TZ2_DEFINE_CLASS(Tarvek, "Tarvek", tz2::WindowApplication)
void Tarvek::describeClass(tz2::ClassBuilder<Tarvek>&) {}

Tarvek::Tarvek(const tz2::CommandLine& commandLine, const tz2::StartupRecord& startup)
    : WindowApplication(commandLine, startup, orvideProduct(), ORVIDE_PRODUCT_NAME, 157, 101, -1, true)
{
    m_Workers.m_TextureCache = makeOwned<TextureCache>();
    m_Workers.m_ThreadLoadData = m_Workers.m_Set.add(std::make_unique<ThreadLoadData>());
    m_Workers.m_ListenToDir = m_Workers.m_Set.add(std::make_unique<ListenToDir>());
    m_Workers.m_ThreadCheckVersion = m_Workers.m_Set.add(std::make_unique<ThreadCheckVersion>());
    bindYesNoActions();
    bindDesktopCalls();
    g_pInstance = this;
    m_Workers.m_TexturePollTimer.start();
    m_Workers.m_FolderPollTimer.start();
}

Tarvek::~Tarvek()
{
    // Before any member goes: no worker, and no dialog, may outlive what it
    // uses.
    stopWorkers();
    destroyDesktopDialogs();
    removeTrayIcon();
    if (g_pInstance == this) g_pInstance = nullptr;
}

Tarvek* Tarvek::getInstance() { return g_pInstance; }

const wchar_t* Tarvek::findWideChar(const wchar_t* chars, wchar_t c, size_t count)
{
    if (!chars) return nullptr;
    for (size_t i = 0; i < count; ++i)
        if (chars[i] == c) return chars + i;
    return nullptr;
}

bool Tarvek::init()
{
    if (!WindowApplication::init()) return false;
    // Before any setting is read: a user copy from an earlier build gains
    // the keys it lacks.
    upgradeUserConfig();
    registerEditorListeners();
    installTrayIcon();
    // The workers in their start-up order: pictures, the folder, the update.
    startPictureLoader();
    startFolderWatcher();
    startUpdateCheckAtStartup();
    return true;
}

void Tarvek::quit()
{
    // The changes of the last 600 ms and the records that wait.
    flushLayout();
    removeEditorListeners();
    stopWorkers();
    removeTrayIcon();
    WindowApplication::quit();
}

bool Tarvek::exit() { return WindowApplication::exit(); }

// The desktop's own frame, device and drop work joins these with the icons.
void Tarvek::updateFrame()
{
    // The update may wait in a modal loop (the drag out); handlers reached
    // meanwhile see it running.
    const HandlerNesting::Entry entry(m_Nesting);
    if (entry.isNested()) return;
    saveLayoutWhenDue();
}
