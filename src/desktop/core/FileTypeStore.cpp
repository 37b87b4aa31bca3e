// Loading, listing, adding and removing the add menu's file types in configaddfiles.ini.
#include "desktop/core/FileTypeStore.h"

#include "app/DirectoryManager.h"
#include "desktop/core/FileTemplates.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/scalartypes/string/StringConversion.h"

// Holds one ini object in memory and keeps the user's file in step with it. Loading fills the
// object, listing reads it, and adding or removing changes it first and then saves it whole. When
// that save fails, the file is loaded again to drop the unsaved change. Loading has to succeed
// first: until then the list is empty and changes are refused.
const wchar_t* const FileTypeStore::FileName = L"configaddfiles.ini";

namespace {

const wchar_t* const kGroup = L"addfiles";

std::wstring nameKey(int index) { return L"file" + std::to_wstring(index); }
std::wstring extensionKey(int index) { return L"fileext" + std::to_wstring(index); }

// The file's path in the named folder; false when the folder is not
// registered (or, with `create`, cannot be made).
bool pathIn(const char* folder, bool create, std::wstring& path)
{
    std::wstring directory;
    if (!tz2::getDirectoryManager().getPathWithSlash(directory, folder, create)) return false;
    // Set on success only; a caller whose folder fails keeps the path it passed in.
    path = directory + FileTypeStore::FileName;
    return true;
}

std::unique_ptr<tz2::Ini> read(const std::wstring& path)
{
    auto file = std::make_unique<tz2::Ini>();
    // A file that cannot be read gives null, never a half-filled object.
    if (!file->load(tz2::Filename(path.c_str()))) return nullptr;
    return file;
}

} // namespace

bool FileTypeStore::load()
{
    // Dropped before anything can fail, so that each early return leaves nothing held instead of
    // an older state.
    m_pFile.reset();
    std::wstring path;
    if (!pathIn("configappdata", false, path)) return false;
    m_pFile = read(path);
    if (m_pFile) return true;
    std::wstring installed;
    if (!pathIn("configdata", false, installed)) return false;
    m_pFile = read(installed);
    if (!m_pFile) return false;
    // From now on the per-user copy is the one read and changed.
    if (!saveUserCopy()) tz2::getLogger().writeLine("Could not copy the installed configaddfiles.ini for the user.");
    // A failed copy does not fail the load: the installed types are in memory and can be listed,
    // and the next add or remove tries to write the user's copy again.
    return true;
}

std::vector<FileType> FileTypeStore::list() const
{
    std::vector<FileType> types;
    const tz2::IniGroup* group = m_pFile ? m_pFile->findGroup(kGroup) : nullptr;
    if (!group) return types;
    for (int index = 0; index < kFileTemplateSlots; ++index) {
        const tz2::IniEntry* name = group->findEntry(nameKey(index));
        const tz2::IniEntry* extension = group->findEntry(extensionKey(index));
        if (!name || !extension) continue;
        if (!isAcceptableFileTemplateExtension(extension->getValue())) {
            tz2::getLogger().writeLine("The file type " + tz2::toNarrow(name->getValue()) + " of configaddfiles.ini (" +
                                       std::to_string(index) + ") is not listed: its extension \"" +
                                       tz2::toNarrow(extension->getValue()) + "\" cannot end a file name.");
            continue;
        }
        // The index is the pair's number in the file, not its place in the list: with pairs 0 and
        // 3, the second row carries 3.
        types.push_back({index, name->getValue(), extension->getValue()});
    }
    return types;
}

bool FileTypeStore::add(const std::wstring& name, const std::wstring& extension)
{
    if (!m_pFile) return false;
    if (!addFileTemplate(*m_pFile, name, extension)) {
        tz2::getLogger().writeLine("The file type " + tz2::toNarrow(name) + " (" + tz2::toNarrow(extension) +
                                   ") was not added: not a plain name and extension, or no free place.");
        return false;
    }
    if (saveUserCopy()) return true;
    load(); // what is held is the file on disk again
    return false;
}

bool FileTypeStore::remove(const FileType& type)
{
    tz2::IniGroup* group = m_pFile ? m_pFile->findGroup(kGroup) : nullptr;
    // Also turns away a default FileType, whose index is -1.
    if (!group || type.index < 0 || type.index >= kFileTemplateSlots) return false;
    const tz2::IniEntry* name = group->findEntry(nameKey(type.index));
    const tz2::IniEntry* extension = group->findEntry(extensionKey(type.index));
    if (!name || !extension || name->getValue() != type.name || extension->getValue() != type.extension) {
        tz2::getLogger().writeLine("The file type " + tz2::toNarrow(type.name) +
                                   " was not removed: configaddfiles.ini no longer holds it at " +
                                   std::to_string(type.index) + ".");
        return false;
    }
    group->removeEntry(nameKey(type.index));
    group->removeEntry(extensionKey(type.index));
    if (saveUserCopy()) return true;
    // The pair is already gone from memory here; loading again brings back what the disk holds.
    load();
    return false;
}

bool FileTypeStore::saveUserCopy() const
{
    std::wstring path;
    // Asks for the folder to be created, unlike loading, since the user may not have one yet.
    if (m_pFile && pathIn("configappdata", true, path) && m_pFile->save(tz2::Filename(path.c_str()))) return true;
    tz2::getLogger().writeLine("Could not save configaddfiles.ini to " + tz2::toNarrow(path) + ".");
    return false;
}
