// The shell side of the desktop: config.ini and the options it drives (the
// desktop settings, the colours' load and save, the label font), the tray
// icon and its menu, the start-up shortcut and the update check.
//
// The part owns that state and its operations. It gets at construction the
// few things it works on (the settings file, the language texts, the
// colours, the icons whose labels a new font redraws) and `ShellCalls`, the
// handful of calls it makes into the rest of the desktop; it never sees the
// application. Files by concern: ShellSettings.cpp, ShellTray.cpp. Main
// thread only.
#pragma once

#include "desktop/base/DesktopSettings.h"
#include "desktop/base/LabelFont.h"
#include "desktop/base/SaveRetry.h"
#include "desktop/base/ShellLink.h"
#include "desktop/core/TrayIcon.h"

#include <windows.h>

#include <functional>
#include <string>

struct ColorScheme;
class ThreadCheckVersion;
struct IconDrawing;
struct IconLists;

namespace tz2 {
class Ini;
class Lang;
class Logger;
} // namespace tz2

// Chooses a font as ChooseFontW does: true on OK with the chosen
// description in `font` (which holds the last one on entry) and `color`.
using FontChooser = bool (*)(HWND owner, LOGFONTW& font, COLORREF& color);

// The standard font dialog, centred on the work area.
bool showFontDialog(HWND owner, LOGFONTW& font, COLORREF& color);

// What the shell side asks of the rest of the desktop, one slot each,
// filled by the application's constructor; an empty slot does nothing (a
// window answers null). A test puts recording ones in.
struct ShellCalls {
    // The window the program's dialogs hang on (the helper window, the
    // scene's window before it exists) and the helper window itself.
    std::function<HWND()> dialogOwner;
    std::function<HWND()> helperWindow;
    // A centred message over the scene for that long.
    std::function<void(const std::wstring& text, float milliseconds)> showCentredMessage;
};

class DesktopShell {
public:
    // `perUser`: the settings are the user's copy of config.ini, brought up
    // to the installed one at the start. `items` and `drawing` are the icons
    // whose labels a new label font redraws.
    DesktopShell(tz2::Ini& config, tz2::Lang& lang, bool perUser, ColorScheme& colors, IconLists& items,
                 IconDrawing& drawing, ShellCalls calls);
    DesktopShell(const DesktopShell&) = delete;
    DesktopShell& operator=(const DesktopShell&) = delete;

    // ---- Settings and config.ini (ShellSettings.cpp) -------------------
    // Before any setting is read: adds to the user's config.ini the groups
    // and keys of the installed one that it lacks (values kept) and saves
    // it when any were added; nothing for a program-wide copy.
    void upgradeUserConfig();
    // The start-up's read: the desktop settings in their order (false when
    // [options], [graphics] or "themedirectory" is missing), then the label
    // font of [graphics] "font" and "fontheight"; each step logged.
    bool readSettings(tz2::Logger& log);
    // Saves config.ini into "configappdata"; a save that fails is logged
    // and tried again (`configSave`) until one goes through.
    bool saveConfig();
    // A failed save whose next try is due is tried now (the frame's poll).
    void saveConfigWhenDue();
    // A switch of [graphics] inverted, written into its key (an existing
    // one only) and config.ini saved whole.
    void toggleGraphicsSwitch(bool DesktopSettings::*member);
    // The 25 colour settings from the user's config.ini, or with true from
    // the installed one; nothing is saved.
    void loadColors(bool fromDefaults);
    // Writes the 25 colour settings (existing keys only) and saves config.ini.
    void saveColors();
    // The font dialog (through the font chooser); on OK a new label font,
    // the icons' labels redrawn, "font" and "fontheight" saved.
    void chooseFont();
    // The label font from a face and height; the icons redraw their labels.
    void createLabelFont(const std::wstring& face, int height);

    DesktopSettings& settings() { return m_Settings; }
    const DesktopSettings& settings() const { return m_Settings; }
    const LabelFont& labelFont() const { return m_LabelFont; }
    LabelFont& labelFont() { return m_LabelFont; }
    // A config.ini save that failed and waits for its next try.
    SaveRetry& configSave() { return m_ConfigSave; }
    const SaveRetry& configSave() const { return m_ConfigSave; }
    // The font dialog, the system's until a test puts its own.
    void setFontChooser(FontChooser chooser) { m_FontChooser = chooser; }

    // ---- The tray and the start-up shortcut (ShellTray.cpp) ------------
    // The notification-area icon (icon 157 of `instance`, callback 0x8000)
    // for the helper window, added by init (`removeTrayIcon` at quit);
    // added again when the taskbar is made anew (`onTaskbarCreated`).
    void installTrayIcon(HINSTANCE instance);
    void onTaskbarCreated();
    void removeTrayIcon();
    // The tray menu (show, start-up, exit) at the cursor, owned by `window`.
    void showTrayMenu(HWND window);
    // The tray's start-up item: the shortcut made or taken away.
    void onTrayToggleStartup();
    // The start-up shortcut in the user's Startup folder; false on failure.
    bool setStartupShortcut(bool create);
    bool hasStartupShortcut() const;
    const TrayIcon& trayIcon() const { return m_TrayIcon; }
    // What makes the shell link, the system's until a test puts its own.
    void setShellLinkFactory(ShellLinkFactory factory) { m_ShellLinkFactory = factory; }

    // ---- The update check (ShellTray.cpp) ------------------------------
    // The worker the checks run on (the application's, which stops and
    // joins it); none: no check starts.
    void setUpdateCheck(ThreadCheckVersion* check, int ourMajor);
    // One update check with the [update] settings; nothing without a
    // server or while a check runs.
    void startUpdateCheck();
    // The options menu's row: the check, or the centred message that none
    // is configured.
    void checkForUpdatesFromMenu();

private:
    HWND dialogOwner() const { return m_Calls.dialogOwner ? m_Calls.dialogOwner() : nullptr; }
    void redrawIconLabels();

    tz2::Ini& m_Config;
    tz2::Lang& m_Lang;
    const bool m_bPerUser;
    ColorScheme& m_Colors;
    IconLists& m_Items;
    IconDrawing& m_Drawing;
    ShellCalls m_Calls;

    DesktopSettings m_Settings;
    SaveRetry m_ConfigSave;
    LabelFont m_LabelFont;
    FontChooser m_FontChooser = &showFontDialog;

    TrayIcon m_TrayIcon;
    ShellLinkFactory m_ShellLinkFactory = &createShellLinkObject;

    ThreadCheckVersion* m_pUpdateCheck = nullptr;
    int m_iOurMajor = 1;
};
