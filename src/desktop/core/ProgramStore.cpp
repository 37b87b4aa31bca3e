// The open-with menu's programs per extension in configprograms.ini: loading with the installed fallback, listing, adding, removing.
#include "desktop/core/ProgramStore.h"

#include "app/DirectoryManager.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/ini/Ini.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/scalartypes/string/StringConversion.h"

namespace {

// The one ini group that holds all entries. `load` adds it when the file lacks it, so a null group
// later on means that no file is loaded.
const wchar_t* const kGroup = L"programs";

void logLine(const std::string& text) { tz2::getLogger().writeLine(text); }

} // namespace

// Nothing is read here. Until `load` succeeds, `programsFor` answers an empty list, `add` answers
// NotSaved and `remove` answers false.
ProgramStore::ProgramStore(std::string userFolder, std::string installedFolder, std::wstring fileName)
    : m_UserFolder(std::move(userFolder)), m_InstalledFolder(std::move(installedFolder)),
      m_FileName(std::move(fileName))
{}

ProgramStore::~ProgramStore() = default;

bool ProgramStore::load()
{
    // Dropped before anything is tried, so after a failed load no earlier contents remain that a
    // later `add` could write over the file on disk.
    m_pFile.reset();
    auto file = std::make_unique<tz2::Ini>();
    const std::string name = tz2::toNarrow(m_FileName);
    std::wstring folder;
    bool loaded = tz2::getDirectoryManager().getPathWithSlash(folder, m_UserFolder, false) &&
                  file->load(tz2::Filename((folder + m_FileName).c_str()));
    // `folder` is filled even when only the parsing failed, which is how a missing copy is told
    // from an unreadable one. A copy that can be read whole but that the ini loader refuses passes
    // on to the installed file, which is then saved in its place.
    if (!loaded && !folder.empty() && tz2::fileExists(folder + m_FileName)) {
        // The user's copy is there but could not be read (another program
        // holds it, say): it is not replaced by the installed one.
        std::vector<char> bytes;
        size_t size = 0;
        if (!tz2::readWholeFile(folder + m_FileName, bytes, size)) {
            logLine("Could not read the user's " + name + "; it is left as it is.");
            return false;
        }
    }
    if (!loaded) {
        std::wstring installed;
        if (!tz2::getDirectoryManager().getPathWithSlash(installed, m_InstalledFolder, false) ||
            !file->load(tz2::Filename((installed + m_FileName).c_str()))) {
            logLine("Could not read " + name + ": neither the user's copy nor the installed one.");
            return false;
        }
        // From now on the user's copy exists.
        if (!tz2::getDirectoryManager().getPathWithSlash(folder, m_UserFolder, true) ||
            !file->save(tz2::Filename((folder + m_FileName).c_str())))
            logLine("Could not save the installed " + name + " as the user's copy.");
    }
    // A failed save above does not fail the load: the installed entries are usable from memory,
    // and the next `add` or `remove` tries to save again.
    if (!file->findGroup(kGroup)) file->addGroup(kGroup);
    m_pFile = std::move(file);
    return true;
}

// Refuses what would break the line `key=value` or look like a group header. An empty extension
// passes; its keys are the bare slot numbers.
bool ProgramStore::isKeyExtension(const std::wstring& extension)
{
    if (!extension.empty() && extension[0] == L'[') return false;
    return extension.find_first_of(L" =]\r\n") == std::wstring::npos;
}

// Slot 2 of "txt" has the key "txt2".
std::wstring ProgramStore::keyOf(const std::wstring& extension, int index)
{
    return extension + std::to_wstring(index);
}

// Free slots are skipped, so a position in the result is not a slot number: with slots 0 and 2
// filled, the second program comes from slot 2.
std::vector<std::wstring> ProgramStore::programsFor(const std::wstring& extension) const
{
    std::vector<std::wstring> programs;
    const tz2::IniGroup* group = m_pFile ? m_pFile->findGroup(kGroup) : nullptr;
    if (!group || !isKeyExtension(extension)) return programs;
    for (int index = 0; index < kSlots; ++index)
        if (const tz2::IniEntry* entry = group->findEntry(keyOf(extension, index)))
            programs.push_back(entry->getValue());
    return programs;
}

ProgramStore::Added ProgramStore::add(const std::wstring& extension, const std::wstring& program)
{
    if (!isKeyExtension(extension)) {
        logLine("No program is stored for the extension \"" + tz2::toNarrow(extension) + "\": it cannot be a key of " +
                tz2::toNarrow(m_FileName) + ".");
        return Added::NoKey;
    }
    tz2::IniGroup* group = m_pFile ? m_pFile->findGroup(kGroup) : nullptr;
    if (!group) return Added::NotSaved;
    // The first free slot is taken, so a gap left by `remove` is filled again before higher slots.
    // The same program is not looked for and can be stored twice.
    for (int index = 0; index < kSlots; ++index) {
        const std::wstring key = keyOf(extension, index);
        if (group->findEntry(key)) continue;
        // A line break would read back as another program (logged there).
        if (!group->addEntry(key, program)) return Added::Refused;
        // After NotSaved from here the entry stays in memory: `programsFor` lists it, and a later
        // successful save writes it too.
        return save() ? Added::Stored : Added::NotSaved;
    }
    logLine("No program is stored for the extension \"" + tz2::toNarrow(extension) + "\": it has " +
            std::to_string(kSlots) + " already.");
    return Added::Full;
}

// Clears the first slot whose value equals the program exactly; a second copy in a later slot
// stays, and the other slots are not moved down. False means either that nothing matched or that
// the save failed, and in the latter case the entry is already gone from memory.
bool ProgramStore::remove(const std::wstring& extension, const std::wstring& program)
{
    tz2::IniGroup* group = m_pFile ? m_pFile->findGroup(kGroup) : nullptr;
    if (!group || !isKeyExtension(extension)) return false;
    for (int index = 0; index < kSlots; ++index) {
        const std::wstring key = keyOf(extension, index);
        const tz2::IniEntry* entry = group->findEntry(key);
        if (!entry || entry->getValue() != program) continue;
        group->removeEntry(key);
        return save();
    }
    return false;
}

// Uses `m_pFile` without a test: both callers have found their group in it first.
bool ProgramStore::save()
{
    std::wstring folder;
    if (tz2::getDirectoryManager().getPathWithSlash(folder, m_UserFolder, true) &&
        m_pFile->save(tz2::Filename((folder + m_FileName).c_str())))
        return true;
    logLine("Could not save " + tz2::toNarrow(folder + m_FileName) + ".");
    return false;
}
