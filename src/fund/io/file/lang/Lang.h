// The user-visible texts of one language, from a tab-separated language file
// (data/lang/<language>.txt): one row per text with the columns group, key,
// text and second text; further columns are ignored. "<endl>" in a text
// stands for a line break. When a group and key occur twice, the first row
// wins.
//
// Callers select a group, then ask for the texts of its keys. The selection
// stays until the next selectGroup, whoever makes it, so every caller selects
// its group right before its lookups. Missing texts never fail: they come
// back as the visible placeholders "!langnoentry!" and "!langnocell!".
// Main thread only.
#pragma once

#include "fund/io/file/table/Table.h"

#include <string>

namespace tz2 {

class Filename;

// Called whenever getText answers a placeholder, with the group selected at
// the time (empty when none is), the key and the column; null, the default,
// calls nothing. Tests of the installed language files put a recorder here,
// so that any text the code reads and a file lacks fails them.
using LangMissFunc = void (*)(const std::wstring& group, const std::wstring& key, int column);
extern LangMissFunc langMissFunction;

// The text with every "<endl>" replaced by a line feed, as `Lang::getText`
// gives its texts; for texts that callers put together from several.
std::wstring withLineBreaks(std::wstring text);

class Lang {
public:
    // Reads the language file; false, with an assertion, when it cannot be
    // read. Loaded afterwards exactly when it succeeded.
    bool Load(const Filename& file);

    // Selects the rows of the group. An unknown group is reported by an
    // assertion and leaves nothing selected; without a loaded file nothing
    // happens.
    void selectGroup(const std::wstring& group);

    // The text of the key in the selected group: column 0 is the text, 1 the
    // second text, each "<endl>" replaced by a line feed. "!langnoentry!"
    // without a loaded file, for a key the group lacks and for any other
    // column; "!langnocell!" when the row lacks that column. The last argument
    // has no effect.
    std::wstring getText(const std::wstring& key, int column = 0, bool unused = false) const;

private:
    // The placeholder, after telling langMissFunction.
    std::wstring miss(const wchar_t* placeholder, const std::wstring& key, int column) const;

    bool m_bLoaded = false;
    Table m_Table;
    std::wstring m_SelectedGroup;
};

} // namespace tz2
