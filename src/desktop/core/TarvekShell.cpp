// Tarvek's ties to the shell outside the scene: the tray icon and menu, and starting the update check.
#include "desktop/core/Tarvek.h"

#include "desktop/core/UpdateCheck.h"
#include "fund/io/file/logger/Logger.h"

#include "BuildConfig.h"

namespace {

const int kTrayIconResource = 157;

} // namespace

// The notification-area icon (icon 157, callback 0x8000), added by init
// (quit takes it away, `m_TrayIcon.remove`); added again when the taskbar is
// made anew.
void Tarvek::installTrayIcon()
{
    HINSTANCE instance = m_pInstance ? static_cast<HINSTANCE>(m_pInstance) : GetModuleHandleW(nullptr);
    HICON picture = LoadIconW(instance, MAKEINTRESOURCEW(kTrayIconResource));
    if (!picture) {
        tz2::getLogger().writeLine("The program has no icon 157; the tray shows the default one.");
        picture = LoadIconW(nullptr, IDI_APPLICATION);
    }
    if (!m_TrayIcon.install(getHelperHwnd(), picture, ORVIDE_PRODUCT_NAME))
        tz2::getLogger().writeLine("The shell took no tray icon yet; it is added when the taskbar starts.");
}

void Tarvek::onTaskbarCreated() { m_TrayIcon.reinstall(); }

void Tarvek::showTrayMenu(HWND window)
{
    HMENU menu = buildTrayMenu(TrayMenuTexts::fromLang(m_Lang), hasStartupShortcut());
    if (!menu) return;
    trackTrayMenu(window, menu);
    DestroyMenu(menu);
}

// "Show" has nothing to bring back: the desktop is always shown.
void Tarvek::onTrayShow() {}

void Tarvek::onTrayToggleStartup() { setStartupShortcut(!hasStartupShortcut()); }

void Tarvek::onTrayExit() { quit(); }

// One update check with the [update] settings; nothing without a server
// or while a check runs.
void Tarvek::startUpdateCheck()
{
    UpdateSettings settings;
    if (!settings.read(m_Config)) {
        tz2::getLogger().writeLine("Update check: config.ini holds no usable [update] group.");
        return;
    }
    if (settings.m_Server.empty()) return;
    // The worker gets its own copy of the text, read here on the main thread.
    m_Lang.selectGroup(L"info");
    const std::wstring question = m_Lang.getText(L"newversionavailable");
    m_Workers.m_ThreadCheckVersion->startCheck(settings, question, getProduct().getMajor());
}
