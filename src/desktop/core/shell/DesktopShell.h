// The shell side of the desktop: config.ini and the options it drives (the
// desktop settings, the colours' load and save, the label font), the tray
// icon and its menu, the start-up shortcut, the update check and the
// program's native dialogs (Rename, Set text, Search, Add Filetype, the
// about box and the font list; the scene editor's borrow their slots).
//
// The part owns that state and its operations. It gets at construction the
// few things it works on (`ShellParts`: the settings file, the language
// texts, the colours, the icons) and `ShellCalls`, the calls it makes into
// the rest of the desktop; it never sees the application. Files by concern:
// ShellSettings.cpp, ShellTray.cpp, ShellDialogs.cpp. Main thread only.
#pragma once

#include "desktop/base/DesktopSettings.h"
#include "desktop/base/LabelFont.h"
#include "desktop/base/SaveRetry.h"
#include "desktop/base/ShellLink.h"
#include "desktop/core/shell/DesktopDialogs.h"
#include "desktop/core/shell/TrayIcon.h"
#include "desktop/interaction/DialogWindow.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct ColorScheme;
class Icon;
class ThreadCheckVersion;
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

// What the shell side works on, borrowed from the desktop.
struct ShellParts {
    tz2::Ini& config;
    tz2::Lang& lang;
    // The settings are the user's copy of config.ini, brought up to the
    // installed one at the start.
    bool perUser;
    ColorScheme& colors;
    // The icons: the dialogs rename the marked one and look for names taken.
    IconLists& items;
};

// What the shell side asks of the rest of the desktop, one slot each,
// filled by the application's constructor; an empty slot does nothing (a
// window answers null, a question false). A test puts recording ones in.
struct ShellCalls {
    // The program's module and its two windows: the dialogs hang on the
    // helper window, on the scene's window before the helper exists.
    std::function<HINSTANCE()> instance;
    std::function<HWND()> helperWindow;
    std::function<HWND()> sceneWindow;
    // A centred message over the scene for that long.
    std::function<void(const std::wstring& text, float milliseconds)> showCentredMessage;
    // The Rename and Set text dialogs: the icon takes the text as its name
    // (a note's text); false when it refused. Then the layout changed.
    std::function<bool(Icon& icon, const std::wstring& text)> renameIcon;
    std::function<void()> markLayoutChanged;
    // The Search dialog: marking by the name's beginning, the count shown.
    std::function<void(const std::wstring& text)> selectByName;
    std::function<void()> showFoundCount;
    // The top bar's move and zoom buttons keep their names.
    std::function<bool(const Icon* icon)> isMoveOrZoomButton;
    // The Add Filetype dialog: the pair added to configaddfiles.ini.
    std::function<bool(const std::wstring& name, const std::wstring& extension)> addNewFileTemplate;
    // A new label font: every icon redraws its label.
    std::function<void()> redrawIconLabels;
};

class DesktopShell {
public:
    DesktopShell(const ShellParts& parts, ShellCalls calls);
    // Leaves the COM apartment entered by `enterComApartment`: the part goes
    // after the parts that hold shell objects.
    ~DesktopShell();
    DesktopShell(const DesktopShell&) = delete;
    DesktopShell& operator=(const DesktopShell&) = delete;

    // The main thread's COM apartment, which the shell's objects need (the
    // links, the recycle bin, the drop target, the file operations, the
    // common dialogs); entered once, before the window application starts.
    void enterComApartment();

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
    // A switch of [graphics] set, written into its key (an existing one
    // only: else it holds for this run) and config.ini saved whole.
    void setGraphicsSwitch(bool DesktopSettings::*member, bool on);
    // The same with the switch inverted (the options rows).
    void toggleGraphicsSwitch(bool DesktopSettings::*member);
    // A name chosen for [graphics] `key` (the language, the theme), taking
    // effect at the next start: stored and config.ini saved when the key
    // held another (a key the file lacks is not added: not kept).
    void storeGraphicsChoice(const wchar_t* key, const std::wstring& name);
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
    // The start-up's check: not with "--no-update-check" among the command
    // line's `arguments`, nor with [update] checkatstartup=0.
    void startUpdateCheckAtStartup(const std::vector<std::wstring>& arguments);
    // The options menu's row: the check, or the centred message that none
    // is configured.
    void checkForUpdatesFromMenu();

    // ---- The native dialogs (ShellDialogs.cpp) --------------------------
    // Closing with `end` destroys the window; without, only the members are
    // cleared. Each opener brings an open one of its kind to the front.
    // Rename (163), or Set text (166) for a text icon, on `target`; false
    // while either is open or when `target` is null.
    bool openRenameDialogFor(Icon* target);
    // The same on the first marked icon; the scene's fixed icons and icons
    // without a label keep their names ("cantrenameicon").
    void openRenameDialog();
    // The two dialogs' text: a name another icon shows ("namegiven") or one
    // the icon refuses ("cantrenameicon") leaves the dialog open; else both
    // close and the layout changed.
    void renameTargetIcon(const std::wstring& text);
    void closeRenameDialog(bool end);
    void closeSetTextDialog(bool end);
    // An icon is forgotten: the Rename or Set text dialog on it ends.
    void forgetRenameTarget(Icon* icon);
    // Search (168): marks as the text changes, Enter shows the count.
    void openSearchDialog();
    void closeSearchDialog(bool end);
    // Add Filetype (167): a refused pair shows why (the name, the
    // extension, or neither: not added). Opening and closing set the add
    // menu's hold flag.
    void openAddFileTypeDialog();
    void closeAddFileTypeDialog(bool end);
    // The about box (105), with a handle of its own: scene presses leave it.
    void openAboutDialog();
    // The font list (165); its choice is not used.
    void openFontListDialog();
    void closeFontListDialog(bool end);
    // A button press in the scene ends Rename, Set text, Search and the font
    // list, whichever is open.
    void closeDialogsOnScenePress();
    // The owner of the program's dialogs and common dialogs: the helper
    // window (the scene's window before it exists); with the helper window
    // taking the activation back when a dialog ends.
    HWND dialogOwner() const;
    DialogPlace dialogPlace() const;
    // The handles and open flags, the scene editor's among them.
    DesktopDialogs& dialogs() { return m_Dialogs; }
    const DesktopDialogs& dialogs() const { return m_Dialogs; }
    // What the part asks of the desktop; a test puts recording calls in.
    ShellCalls& calls() { return m_Calls; }

private:
    // The text of `key` in the language group `group` as a centred message.
    void showMessage(const wchar_t* group, const wchar_t* key, float milliseconds);

    tz2::Ini& m_Config;
    tz2::Lang& m_Lang;
    const bool m_bPerUser;
    ColorScheme& m_Colors;
    IconLists& m_Items;
    ShellCalls m_Calls;

    DesktopSettings m_Settings;
    SaveRetry m_ConfigSave;
    LabelFont m_LabelFont;
    FontChooser m_FontChooser = &showFontDialog;

    TrayIcon m_TrayIcon;
    ShellLinkFactory m_ShellLinkFactory = &createShellLinkObject;

    ThreadCheckVersion* m_pUpdateCheck = nullptr;
    int m_iOurMajor = 1;

    DesktopDialogs m_Dialogs;
    bool m_bComEntered = false;
};
