// Tarvek's settings and user files: config.ini and its upgrade, colours, label font, icon ids, file types, start-up shortcut.
#include "desktop/core/Tarvek.h"

#include "app/DirectoryManager.h"
#include "desktop/core/ConfigUpgrade.h"
#include "desktop/core/StartupShortcut.h"
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/ini/Ini.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/scalartypes/string/StringConversion.h"

#include <commdlg.h>

#include <unordered_set>

bool Tarvek::userFile(const char* folder, const wchar_t* file, bool create, std::wstring& path)
{
    std::wstring directory;
    if (!tz2::getDirectoryManager().getPathWithSlash(directory, folder, create)) return false;
    path = directory + file;
    return true;
}

bool Tarvek::saveConfig()
{
    std::wstring path;
    if (!userFile("configappdata", L"config.ini", true, path)) {
        tz2::getLogger().writeLine("Could not save config.ini: \"configappdata\" is not registered.");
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
    m_ConfigSave.failed();
    return false;
}

void Tarvek::retryConfigSaveWhenDue()
{
    if (m_ConfigSave.isDue()) saveConfig();
}

void Tarvek::upgradeUserConfig()
{
    if (!isPerUser()) return;
    std::wstring path;
    tz2::Ini installed;
    if (!userFile("configdata", L"config.ini", false, path) || !installed.load(tz2::Filename(path.c_str()))) {
        tz2::getLogger().writeLine("Could not read the installed config.ini to bring the user's copy up to date.");
        return;
    }
    const int added = addMissingKeys(m_Config, installed);
    if (added == 0) return;
    tz2::getLogger().writeLine("Added " + std::to_string(added) +
                               " settings of the installed config.ini to the user's copy.");
    saveConfig();
}

bool Tarvek::readSettings() { return readDesktopSettings(m_Config, m_Settings, &tz2::getLogger()); }

void Tarvek::loadColors(bool fromDefaults)
{
    if (!fromDefaults) {
        m_Colors.load(m_Config);
        return;
    }
    std::wstring path;
    tz2::Ini defaults;
    if (!userFile("configdata", L"config.ini", false, path) || !defaults.load(tz2::Filename(path.c_str()))) {
        tz2::getLogger().writeLine("Could not read the installed config.ini for its colours.");
        return;
    }
    if (!m_Colors.load(defaults)) tz2::getLogger().writeLine("The installed config.ini has no colours.");
}

void Tarvek::saveColors()
{
    // Written whole by the save (failures logged there).
    if (!m_Colors.save(m_Config)) tz2::getLogger().writeLine("config.ini has no group for the colours.");
    saveConfig();
}

bool Tarvek::showFontDialog(HWND owner, LOGFONTW& font, COLORREF& color)
{
    CHOOSEFONTW choice = {};
    choice.lStructSize = sizeof(choice);
    choice.hwndOwner = owner;
    choice.lpLogFont = &font;
    choice.Flags = CF_SCREENFONTS | CF_EFFECTS | (font.lfFaceName[0] ? CF_INITTOLOGFONTSTRUCT : 0);
    choice.rgbColors = color;
    if (!ChooseFontW(&choice)) return false;
    color = choice.rgbColors;
    return true;
}

void Tarvek::chooseFont()
{
    LOGFONTW font = m_LabelFont.m_DialogFont;
    COLORREF color = m_LabelFont.m_DialogColor;
    if (!m_FontChooser(dialogOwner(), font, color)) return;
    m_LabelFont.m_DialogFont = font;
    m_LabelFont.m_DialogColor = color;
    if (!m_LabelFont.createFrom(font)) {
        tz2::getLogger().writeLine("Could not make the chosen label font.");
        return;
    }
    redrawIconLabels();
    m_Config.selectGroup(L"graphics");
    m_Config.setString(L"font", m_LabelFont.m_FontName);
    if (tz2::IniGroup* graphics = m_Config.findGroup(L"graphics"))
        graphics->setInt(L"fontheight", m_LabelFont.m_iFontHeight);
    saveConfig();
}

void Tarvek::createLabelFont(const std::wstring& face, int height)
{
    if (!m_LabelFont.create(face, height))
        tz2::getLogger().writeLine("Could not make the label font " + tz2::toNarrow(face) + ".");
    redrawIconLabels();
}

int Tarvek::allocateIconId()
{
    std::wstring path;
    if (m_IconIds.getFile().empty() && userFile("configappdata", L"nexticonid.txt", true, path))
        m_IconIds.setFile(path);
    // Asked only once every id is used up: the ids held now.
    std::unordered_set<int> taken;
    bool listed = false;
    return m_IconIds.allocate([&](int id) {
        if (!listed) {
            for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) taken.insert(icon->getId());
            for (const tz2::PtrOf<Group>& group : m_Items.m_Groups) taken.insert(group->getId());
            listed = true;
        }
        return taken.count(id) > 0;
    });
}

void Tarvek::loadNextIconId()
{
    std::wstring path;
    if (userFile("configappdata", L"nexticonid.txt", false, path)) m_IconIds.setFile(path);
    m_IconIds.load();
}

void Tarvek::raiseNextIconId(int seen) { m_IconIds.raise(seen); }

bool Tarvek::setStartupShortcut(bool create)
{
    std::wstring link, target;
    if (!StartupShortcut::locate(link, target)) {
        tz2::getLogger().writeLine("Could not find the Startup folder or the program's own file.");
        return false;
    }
    const StartupShortcut shortcut(link, target, m_ShellLinkFactory);
    return create ? shortcut.create() : shortcut.remove();
}

bool Tarvek::hasStartupShortcut() const
{
    std::wstring link, target;
    return StartupShortcut::locate(link, target) && StartupShortcut(link, target).exists();
}
