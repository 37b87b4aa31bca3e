// The language and theme menus' listers: the language files and the themes the program folder holds.
#include "desktop/interaction/SettingsMenus.h"

#include "fund/io/file/File.h"
#include "fund/io/file/SpecialFolder.h"
#include "fund/io/file/TextDecoding.h"

#include <deque>

namespace {

// The names of the entries of one folder: the files with the extension
// "txt" without it, or the folders. A file named only ".txt" gives no name.
std::vector<std::wstring> listNames(const std::wstring& folder, bool folders)
{
    std::deque<std::wstring> queue;
    std::vector<std::wstring> files, subfolders, names;
    if (!tz2::listDirectory(queue, files, subfolders, folder, false)) return names;
    for (const std::wstring& path : folders ? subfolders : files) {
        std::wstring leaf = path.substr(path.find_last_of(L"\\/") + 1);
        if (!folders) {
            const size_t dot = leaf.rfind(L'.');
            if (dot == std::wstring::npos) continue;
            std::wstring extension = leaf.substr(dot + 1);
            tz2::toLowerInPlace(extension);
            if (extension != L"txt") continue;
            leaf.erase(dot);
        }
        if (!leaf.empty()) names.push_back(leaf);
    }
    return names;
}

} // namespace

std::vector<std::wstring> listLanguages(const std::wstring& programFolder)
{
    return listNames(programFolder + L"/data/lang/", false);
}

std::vector<std::wstring> listThemes(const std::wstring& programFolder)
{
    return listNames(programFolder + L"/data/textures/themes", true);
}

std::vector<std::wstring> settingsListTexts(const std::vector<std::wstring>& names)
{
    std::vector<std::wstring> texts;
    for (const std::wstring& name : names) texts.push_back(L"  " + name);
    return texts;
}

std::wstring SettingsMenuState::programFolder() const
{
    return m_ProgramFolder.empty() ? tz2::getProgramFolder() : m_ProgramFolder;
}
