// The shell part's settings: config.ini read, upgraded and saved, its switches, the colours' load and save, the label font.
#include "desktop/core/shell/DesktopShell.h"

#include "app/DialogCentring.h"
#include "desktop/base/ColorScheme.h"
#include "desktop/core/shell/ConfigUpgrade.h"
#include "desktop/core/shell/UserFiles.h"
#include "desktop/items/IconLists.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/ini/Ini.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/scalartypes/string/StringConversion.h"

#include <commdlg.h>

// Keeps the settings in memory, the label font and config.ini in step. Changes are put into
// m_Config first and then written by saveConfig; when a write fails the change stays in m_Config,
// and saveConfigWhenDue writes again once m_ConfigSave says so. The installed config.ini is only
// read here, to fill in keys the user's copy lacks and to supply default colours. Several methods
// share m_Config's selected group, so each one selects "graphics" itself before it reads or stores
// by key.
bool showFontDialog(HWND owner, LOGFONTW& font, COLORREF& color)
{
    CHOOSEFONTW choice = {};
    choice.lStructSize = sizeof(choice);
    choice.hwndOwner = owner;
    choice.lpLogFont = &font;
    // Centred on the work area, as the program's own dialogs are.
    choice.Flags = CF_SCREENFONTS | CF_EFFECTS | CF_ENABLEHOOK | (font.lfFaceName[0] ? CF_INITTOLOGFONTSTRUCT : 0);
    choice.lpfnHook = &tz2::centringDialogHook;
    choice.rgbColors = color;
    // Zero stands for Cancel as well as for a failure; color then keeps the caller's value.
    if (!ChooseFontW(&choice)) return false;
    color = choice.rgbColors;
    return true;
}

DesktopShell::DesktopShell(const ShellParts& parts, ShellCalls calls)
    : m_Config(parts.config), m_Lang(parts.lang), m_bPerUser(parts.perUser), m_Colors(parts.colors),
      m_Items(parts.items), m_Calls(std::move(calls))
{}

DesktopShell::~DesktopShell()
{
    // Balances only a successful CoInitialize made by this object.
    if (m_bComEntered) CoUninitialize();
}

void DesktopShell::enterComApartment()
{
    // S_FALSE (COM already entered on this thread) counts as success too and needs its own
    // CoUninitialize. After a failure the flag stays false, so a later call tries again.
    if (!m_bComEntered) m_bComEntered = SUCCEEDED(CoInitialize(nullptr));
}

bool DesktopShell::saveConfig()
{
    std::wstring path;
    if (!userFile("configappdata", L"config.ini", true, path)) {
        tz2::getLogger().writeLine("Could not save config.ini: \"configappdata\" is not registered.");
        // This path does not report to m_ConfigSave, so by itself it starts no retry.
        return false;
    }
    if (m_Config.save(tz2::Filename(path.c_str()))) {
        if (m_ConfigSave.isPending())
            tz2::getLogger().writeLine("config.ini is saved after " + std::to_string(m_ConfigSave.failures()) +
                                       " failed tries.");
        m_ConfigSave.succeeded();
        return true;
    }
    // Most likely another program reads it just now: the change waits and
    // the save is tried again.
    if (!m_ConfigSave.isPending())
        tz2::getLogger().writeLine("Could not save config.ini to " + tz2::toNarrow(path) + "; it is tried again.");
    // Told after the pending test above, so that a row of failures is logged at its first one and
    // not at each retry.
    m_ConfigSave.failed();
    return false;
}

void DesktopShell::saveConfigWhenDue()
{
    // The result can be ignored: a failed try reports itself to m_ConfigSave, which sets the next
    // one.
    if (m_ConfigSave.isDue()) saveConfig();
}

void DesktopShell::upgradeUserConfig()
{
    if (!m_bPerUser) return;
    std::wstring path;
    tz2::Ini installed;
    if (!userFile("configdata", L"config.ini", false, path) || !installed.load(tz2::Filename(path.c_str()))) {
        tz2::getLogger().writeLine("Could not read the installed config.ini to bring the user's copy up to date.");
        return;
    }
    const int added = addMissingKeys(m_Config, installed);
    // With nothing added the file is left alone, so an up-to-date copy is not rewritten at each
    // start.
    if (added == 0) return;
    tz2::getLogger().writeLine("Added " + std::to_string(added) +
                               " settings of the installed config.ini to the user's copy.");
    saveConfig();
}

bool DesktopShell::readSettings(tz2::Logger& log)
{
    log.writeLine("Read Orvide configurations.");
    log.indent();
    // The desktop's settings of config.ini in the start-up order.
    if (!readDesktopSettings(m_Config, m_Settings, &log)) {
        // Both ways out undo the indent, or the later log lines would stay shifted.
        log.unindent();
        log.writeLine("The settings lack the group [options] or [graphics], or \"themedirectory\".");
        return false;
    }
    log.writeLine("graphics");
    m_Config.selectGroup(L"graphics");
    log.writeLine("font");
    // The present font name and height are the starting values for the two reads from [graphics].
    std::wstring face = m_LabelFont.m_FontName;
    m_Config.getString(face, L"font");
    log.writeLine("fontheight");
    int height = m_LabelFont.m_iFontHeight;
    m_Config.getValue(height, L"fontheight");
    log.writeLine("selectFont");
    // A font that cannot be made is only logged there; the settings still count as read.
    createLabelFont(face, height);
    log.writeLine("font selected");
    log.unindent();
    return true;
}

void DesktopShell::toggleGraphicsSwitch(bool DesktopSettings::*member)
{
    setGraphicsSwitch(member, !(m_Settings.*member));
}

void DesktopShell::setGraphicsSwitch(bool DesktopSettings::*member, bool on)
{
    // Set before the store, which takes the value from m_Settings.
    m_Settings.*member = on;
    // A key the file lacks is not added: the switch holds for this run only.
    if (!storeDesktopSetting(m_Config, m_Settings, member)) {
        // A member without a key gives null, which is logged as an empty name.
        const wchar_t* key = desktopSettingKey(member);
        tz2::getLogger().writeLine("config.ini has no key " + tz2::toNarrow(key ? key : L"") +
                                   "; the switch holds for this run.");
    }
    saveConfig();
}

void DesktopShell::storeGraphicsChoice(const wchar_t* key, const std::wstring& name)
{
    m_Config.selectGroup(L"graphics");
    std::wstring stored;
    // An unchanged choice costs no write: with "blue" stored, choosing "blue" again ends here. A
    // missing key goes on to setString, whose refusal is logged.
    if (m_Config.getString(stored, key) && stored == name) return;
    if (!m_Config.setString(key, name))
        tz2::getLogger().writeLine("config.ini has no key " + tz2::toNarrow(key) + "; the choice is not kept.");
    saveConfig();
}

void DesktopShell::loadColors(bool fromDefaults)
{
    if (!fromDefaults) {
        m_Colors.load(m_Config);
        return;
    }
    std::wstring path;
    // A separate Ini keeps the installed file's other values out of m_Config. The default colours
    // reach m_Colors only; the user's file changes when saveColors is called.
    tz2::Ini defaults;
    if (!userFile("configdata", L"config.ini", false, path) || !defaults.load(tz2::Filename(path.c_str()))) {
        tz2::getLogger().writeLine("Could not read the installed config.ini for its colours.");
        return;
    }
    if (!m_Colors.load(defaults)) tz2::getLogger().writeLine("The installed config.ini has no colours.");
}

void DesktopShell::saveColors()
{
    // Written whole by the save (failures logged there).
    if (!m_Colors.save(m_Config)) tz2::getLogger().writeLine("config.ini has no group for the colours.");
    saveConfig();
}

void DesktopShell::chooseFont()
{
    // The dialog works on copies, so Cancel leaves the label font's remembered choice as it was.
    LOGFONTW font = m_LabelFont.m_DialogFont;
    COLORREF color = m_LabelFont.m_DialogColor;
    if (!m_FontChooser(dialogOwner(), font, color)) return;
    // Remembered before the font is made: even if that fails, the dialog opens with this choice
    // next time.
    m_LabelFont.m_DialogFont = font;
    m_LabelFont.m_DialogColor = color;
    // Returning here leaves m_Config untouched, so a font that could not be made is never written
    // to the file.
    if (!m_LabelFont.createFrom(font)) {
        tz2::getLogger().writeLine("Could not make the chosen label font.");
        return;
    }
    if (m_Calls.redrawIconLabels) m_Calls.redrawIconLabels();
    // The name and height are taken from m_LabelFont after createFrom, not from the dialog's
    // record. The colour is not stored here.
    m_Config.selectGroup(L"graphics");
    m_Config.setString(L"font", m_LabelFont.m_FontName);
    if (tz2::IniGroup* graphics = m_Config.findGroup(L"graphics"))
        graphics->setInt(L"fontheight", m_LabelFont.m_iFontHeight);
    saveConfig();
}

void DesktopShell::createLabelFont(const std::wstring& face, int height)
{
    if (!m_LabelFont.create(face, height))
        tz2::getLogger().writeLine("Could not make the label font " + tz2::toNarrow(face) + ".");
    // The labels are redrawn after a failure too; the callback is optional and may be unset.
    if (m_Calls.redrawIconLabels) m_Calls.redrawIconLabels();
}
