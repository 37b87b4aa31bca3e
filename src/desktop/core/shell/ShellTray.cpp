// The shell part's ties to the shell outside the scene: the tray icon and menu, the start-up shortcut, starting the update check.
#include "desktop/core/shell/DesktopShell.h"

#include "desktop/core/shell/StartupShortcut.h"
#include "desktop/core/shell/UpdateCheck.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/io/file/logger/Logger.h"

#include "BuildConfig.h"

namespace {

const int kTrayIconResource = 157;
const float kNoUpdateCheckMs = 2000.0f;

} // namespace

void DesktopShell::installTrayIcon(HINSTANCE instance)
{
    HICON picture = LoadIconW(instance ? instance : GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kTrayIconResource));
    if (!picture) {
        tz2::getLogger().writeLine("The program has no icon 157; the tray shows the default one.");
        picture = LoadIconW(nullptr, IDI_APPLICATION);
    }
    const HWND helper = m_Calls.helperWindow ? m_Calls.helperWindow() : nullptr;
    if (!m_TrayIcon.install(helper, picture, ORVIDE_PRODUCT_NAME))
        tz2::getLogger().writeLine("The shell took no tray icon yet; it is added when the taskbar starts.");
}

void DesktopShell::onTaskbarCreated() { m_TrayIcon.reinstall(); }

void DesktopShell::removeTrayIcon() { m_TrayIcon.remove(); }

void DesktopShell::showTrayMenu(HWND window)
{
    HMENU menu = buildTrayMenu(TrayMenuTexts::fromLang(m_Lang), hasStartupShortcut());
    if (!menu) return;
    trackTrayMenu(window, menu);
    DestroyMenu(menu);
}

void DesktopShell::onTrayToggleStartup() { setStartupShortcut(!hasStartupShortcut()); }

bool DesktopShell::setStartupShortcut(bool create)
{
    std::wstring link, target;
    if (!StartupShortcut::locate(link, target)) {
        tz2::getLogger().writeLine("Could not find the Startup folder or the program's own file.");
        return false;
    }
    const StartupShortcut shortcut(link, target, m_ShellLinkFactory);
    return create ? shortcut.create() : shortcut.remove();
}

bool DesktopShell::hasStartupShortcut() const
{
    std::wstring link, target;
    return StartupShortcut::locate(link, target) && StartupShortcut(link, target).exists();
}

void DesktopShell::setUpdateCheck(ThreadCheckVersion* check, int ourMajor)
{
    m_pUpdateCheck = check;
    m_iOurMajor = ourMajor;
}

void DesktopShell::startUpdateCheck()
{
    if (!m_pUpdateCheck) return;
    UpdateSettings settings;
    if (!settings.read(m_Config)) {
        tz2::getLogger().writeLine("Update check: config.ini holds no usable [update] group.");
        return;
    }
    if (settings.m_Server.empty()) return;
    // The worker gets its own copy of the text, read here on the main thread.
    m_Lang.selectGroup(L"info");
    const std::wstring question = m_Lang.getText(L"newversionavailable");
    m_pUpdateCheck->startCheck(settings, question, m_iOurMajor);
}

void DesktopShell::startUpdateCheckAtStartup(const std::vector<std::wstring>& arguments)
{
    if (wantsUpdateCheckAtStartup(arguments, m_Config)) startUpdateCheck();
}

void DesktopShell::checkForUpdatesFromMenu()
{
    // Without a server (the installed default) or a usable [update] group
    // the check would do nothing at all: the user is told so.
    UpdateSettings settings;
    if (!settings.read(m_Config) || settings.m_Server.empty()) {
        m_Lang.selectGroup(L"info");
        if (m_Calls.showCentredMessage) m_Calls.showCentredMessage(m_Lang.getText(L"noupdatecheck"), kNoUpdateCheckMs);
        return;
    }
    startUpdateCheck();
}
