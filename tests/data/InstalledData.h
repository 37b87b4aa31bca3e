// What the data tests share: where the installed data folder is, the key
// manifest (data-src/manifest.tsv), and a recorder of the language texts
// that a lookup found missing.
#pragma once

#include "fund/io/file/lang/Lang.h"
#include "support/TestSupport.h"
#include "tools/ToolRun.h"

#include <windows.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace datatest {

// The program folder's data folder as the build installs it (ORVIDE_BIN_DIR,
// set by ctest); empty outside ctest.
inline std::wstring installedData()
{
    const std::wstring bin = tooltest::folderFromEnvironment("ORVIDE_BIN_DIR");
    return bin.empty() ? bin : bin + L"/data";
}

inline std::wstring widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

struct ManifestRow {
    int line = 0;
    std::string file; // "config.ini", ..., or "lang"
    std::string group;
    std::string key; // "-": the group only
    std::string type;
    std::string reader;
};

// The rows of the manifest in the source tree; a malformed line becomes a
// row with an empty file, which the tests report with its line.
inline std::vector<ManifestRow> readManifest()
{
    std::vector<ManifestRow> rows;
    std::istringstream lines(tz2test::readFileBytes(tz2test::sourceDir() + L"/data-src/manifest.tsv"));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> cells;
        std::istringstream cellsIn(line);
        for (std::string cell; std::getline(cellsIn, cell, '\t');) cells.push_back(cell);
        ManifestRow row;
        row.line = number;
        if (cells.size() == 5) {
            row.file = cells[0];
            row.group = cells[1];
            row.key = cells[2];
            row.type = cells[3];
            row.reader = cells[4];
        }
        rows.push_back(row);
    }
    return rows;
}

// The names of the files in a folder that match the pattern ("*.txt").
inline std::vector<std::wstring> filesIn(const std::wstring& folder, const std::wstring& pattern)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((folder + L"/" + pattern).c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(data.cFileName);
    } while (FindNextFileW(search, &data));
    FindClose(search);
    return names;
}

// While it lives, every language text a lookup finds missing is recorded as
// "group/key".
class LangMissRecorder {
public:
    LangMissRecorder() : m_Previous(tz2::langMissFunction)
    {
        misses().clear();
        tz2::langMissFunction = &record;
    }
    ~LangMissRecorder() { tz2::langMissFunction = m_Previous; }
    LangMissRecorder(const LangMissRecorder&) = delete;
    LangMissRecorder& operator=(const LangMissRecorder&) = delete;

    // Answers and forgets the misses so far.
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(misses());
        return taken;
    }

private:
    static std::vector<std::string>& misses()
    {
        static std::vector<std::string> list;
        return list;
    }
    static void record(const std::wstring& group, const std::wstring& key, int)
    {
        misses().push_back(tooltest::narrow(group) + "/" + tooltest::narrow(key));
    }

    tz2::LangMissFunc m_Previous;
};

} // namespace datatest
