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

namespace {

// Every icon of the icon list and the top bar redraws its label and key
// badge (after the label font changed).
void redrawIconLabels(const IconLists& items, LabelAtlas& atlas)
{
    const LabelAtlas::Batch batch(atlas);
    for (auto* list : {&items.m_Icons, &items.m_GuiIcons})
        for (const tz2::PtrOf<Icon>& icon : *list) {
            icon->refreshLabel();
            if (icon->getBadgeSprite()) icon->updateKeyShortcutBadge();
        }
}

} // namespace

// "<named folder>/<file>", the folder created when missing; false when
// the name is not registered.
bool Tarvek::userFile(const char* folder, const wchar_t* file, bool create, std::wstring& path)
{
    std::wstring directory;
    if (!tz2::getDirectoryManager().getPathWithSlash(directory, folder, create)) return false;
    path = directory + file;
    return true;
}

// Saves config.ini into "configappdata"; a save that fails is logged
// and tried again (`m_ConfigSave`) until one goes through.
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

// Adds to the user's config.ini the groups and keys of the installed one
// that it lacks (values kept) and saves it when any were added; before
// the settings are read.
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

// The 25 colour settings from the user's config.ini, or with true from
// the installed one; nothing is saved.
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

// Writes the 25 colour settings (existing keys only) and saves config.ini.
void Tarvek::saveColors()
{
    // Written whole by the save (failures logged there).
    if (!m_Colors.save(m_Config)) tz2::getLogger().writeLine("config.ini has no group for the colours.");
    saveConfig();
}

// The font dialog (through `m_Seams.m_FontChooser`); on OK a new label font,
// the icons' labels redrawn, "font" and "fontheight" saved.
void Tarvek::chooseFont()
{
    LOGFONTW font = m_LabelFont.m_DialogFont;
    COLORREF color = m_LabelFont.m_DialogColor;
    if (!m_Seams.m_FontChooser(dialogOwner(), font, color)) return;
    m_LabelFont.m_DialogFont = font;
    m_LabelFont.m_DialogColor = color;
    if (!m_LabelFont.createFrom(font)) {
        tz2::getLogger().writeLine("Could not make the chosen label font.");
        return;
    }
    redrawIconLabels(m_Items, m_IconDrawing.m_LabelAtlas);
    m_Config.selectGroup(L"graphics");
    m_Config.setString(L"font", m_LabelFont.m_FontName);
    if (tz2::IniGroup* graphics = m_Config.findGroup(L"graphics"))
        graphics->setInt(L"fontheight", m_LabelFont.m_iFontHeight);
    saveConfig();
}

// The label font from a face and height; the icons redraw their labels.
void Tarvek::createLabelFont(const std::wstring& face, int height)
{
    if (!m_LabelFont.create(face, height))
        tz2::getLogger().writeLine("Could not make the label font " + tz2::toNarrow(face) + ".");
    redrawIconLabels(m_Items, m_IconDrawing.m_LabelAtlas);
}

// Icon and group ids: the next one (nexticonid.txt rewritten), the
// start-up's read, and the high-water mark of the ids a snapshot holds.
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

// The start-up shortcut in the user's Startup folder; false on failure.
bool Tarvek::setStartupShortcut(bool create)
{
    std::wstring link, target;
    if (!StartupShortcut::locate(link, target)) {
        tz2::getLogger().writeLine("Could not find the Startup folder or the program's own file.");
        return false;
    }
    const StartupShortcut shortcut(link, target, m_Seams.m_ShellLinkFactory);
    return create ? shortcut.create() : shortcut.remove();
}

bool Tarvek::hasStartupShortcut() const
{
    std::wstring link, target;
    return StartupShortcut::locate(link, target) && StartupShortcut(link, target).exists();
}
