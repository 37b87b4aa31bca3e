// The programs the open-with menu offers per file extension: group
// "programs" of configprograms.ini, one entry per program, its key the
// lower-case extension without the dot followed by one decimal digit (txt0
// to txt9), its value the program's full path with "/" separators.
//
// One digit keeps every key naming one extension: with longer indices
// "ps10" would be both ps's eleventh program and ps1's first. So an
// extension holds at most ten programs; gaps left by a removal are skipped
// when listing and filled first when adding.
//
// Only an extension that reads back as itself is a key: the engine's ini
// reader ends a key at a blank, "=", "]" or a line end and opens a group at
// a leading "[" ("x.a=b" would store key "a=b0", read back as "a"). Such an
// extension lists nothing and stores nothing.
//
// Every operation starts from the file as it is on disk (`load`): the
// user's copy in the named folder "configappdata", or, when that is missing
// or holds no text, the installed one in "configdata", saved at once as the
// user's copy (the folder made). A user's copy that is there but cannot be
// read is left alone and nothing is loaded. A changed file is written whole
// (`tz2::Ini::save`).
// Failures are logged. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tz2 {
class Ini;
}

class ProgramStore {
public:
    static constexpr int kSlots = 10; // programs per extension, indices 0 to 9

    enum class Added {
        Stored,   // under the lowest free index, and the file saved
        NoKey,    // the extension is no safe key: nothing stored
        Full,     // ten programs already: nothing stored
        NotSaved, // added, but the user's copy could not be written
        Refused,  // the path would not read back as written (a line break, a leading blank): nothing stored
    };

    // The named folders and the file name; tests may pass others.
    explicit ProgramStore(std::string userFolder = "configappdata", std::string installedFolder = "configdata",
                          std::wstring fileName = L"configprograms.ini");
    ~ProgramStore();
    ProgramStore(const ProgramStore&) = delete;
    ProgramStore& operator=(const ProgramStore&) = delete;

    // Reads the file afresh as described above; a missing group "programs"
    // is created (written with the next change). False, and nothing held,
    // when no copy can be read.
    bool load();
    bool isLoaded() const { return m_pFile != nullptr; }

    // The extension reads back as its keys' stem: no blank, "=", "]" or
    // line end, and no leading "[". The empty extension of a file without
    // one is a stem too (keys "0" to "9").
    static bool isKeyExtension(const std::wstring& extension);
    // The key of one index (0 to 9) of the extension.
    static std::wstring keyOf(const std::wstring& extension, int index);

    // The programs stored for the extension, in index order; empty without
    // a loaded file or for an extension that is no key.
    std::vector<std::wstring> programsFor(const std::wstring& extension) const;
    // Adds the program under the extension's lowest free index and saves.
    Added add(const std::wstring& extension, const std::wstring& program);
    // Removes the lowest index of the extension whose value is exactly the
    // program and saves; false when none matches (nothing written) or the
    // save failed.
    bool remove(const std::wstring& extension, const std::wstring& program);

private:
    bool save();

    std::string m_UserFolder;
    std::string m_InstalledFolder;
    std::wstring m_FileName;
    std::unique_ptr<tz2::Ini> m_pFile;
};
