// Checking and adding a file type of the add menu in configaddfiles.ini.
#include "desktop/core/FileTemplates.h"

#include "fund/io/file/ini/Ini.h"

namespace {

// Decides whether a name and an extension may form a file type, and writes an accepted pair into
// the ini object it is given. The pair rule is both half rules together, and adding applies it
// before touching the group, so a refused pair leaves the object as it was. Saving is left to the
// caller.
bool hasControlCharacter(const std::wstring& text)
{
    for (wchar_t c : text)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

} // namespace

bool isAcceptableFileTemplateName(const std::wstring& name)
{
    return !name.empty() && !hasControlCharacter(name) && tz2::isIniValue(name);
}

bool isAcceptableFileTemplateExtension(const std::wstring& extension)
{
    if (extension.empty() || hasControlCharacter(extension) || !tz2::isIniValue(extension)) return false;
    if (extension.find_first_of(L"<>:\"/\\|?*") != std::wstring::npos) return false;
    // The platform would drop a trailing dot or blank from the file's name.
    if (extension.back() == L'.' || extension.back() == L' ') return false;
    // A single inner dot passes this test, as in "tar.gz"; "a..b" does not.
    return extension.find(L"..") == std::wstring::npos;
}

bool isAcceptableFileTemplate(const std::wstring& name, const std::wstring& extension)
{
    return isAcceptableFileTemplateName(name) && isAcceptableFileTemplateExtension(extension);
}

bool addFileTemplate(tz2::Ini& file, const std::wstring& name, const std::wstring& extension)
{
    if (!isAcceptableFileTemplate(name, extension)) return false;
    tz2::IniGroup* group = file.findGroup(L"addfiles");
    // A group made here is empty, so index 0 is free and the loop succeeds at once.
    if (!group) group = file.addGroup(L"addfiles");
    for (int index = 0; index < kFileTemplateSlots; ++index) {
        const std::wstring nameKey = L"file" + std::to_wstring(index);
        const std::wstring extensionKey = L"fileext" + std::to_wstring(index);
        // One key alone makes an index taken.
        if (group->findEntry(nameKey) || group->findEntry(extensionKey)) continue;
        group->addEntry(nameKey, name);
        group->addEntry(extensionKey, extension);
        return true;
    }
    return false;
}
