// An ini file in memory: groups of key and value texts, each group opened by
// a bracketed line. Used for config.ini, configaddfiles.ini and
// configprograms.ini.
//
// Reading accepts 8-bit text (each byte one character) and UTF-16
// little-endian text that starts with the byte-order mark FF FE. There are no
// comments, no escapes and no quoting: the value is everything after the
// separator up to the line end. Groups keep the order in which they were first
// met and keys the order in which they were first added; the first value of a
// key wins. Saving writes UTF-16 with the byte-order mark, so every character
// survives a save and a load.
//
// Lookups go through a current group that the caller selects first; loading
// does not change it. Main thread only.
#pragma once

#include "fund/io/file/ini/IniGroup.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tz2 {

class Filename;

class Ini {
public:
    Ini() = default;
    Ini(const Ini&) = delete;
    Ini& operator=(const Ini&) = delete;

    // Parses the file into the groups, adding to what is there. False, with
    // the groups unchanged, when the file cannot be read or holds no text.
    bool load(const Filename& file);

    // Rewrites the whole file: every group in creation order as "[name]", its
    // entries as "key=value" lines and an empty line, CR LF line ends, as
    // UTF-16 little-endian after the byte-order mark. The text goes into
    // "<file>.tmp" beside the target, which replaces the target only when the
    // whole write succeeded; on any failure the target is left as it was and
    // the temporary file removed. Answers whether the file was replaced.
    bool save(const Filename& file) const;
    // Drops every group and the text read; no group is current then.
    void clear();

    // Makes the named group current (null when it does not exist); returns it.
    IniGroup* selectGroup(const std::wstring& name);
    // The group or null; the current group is unchanged.
    IniGroup* findGroup(const std::wstring& name) const;
    // The group, added after the others when missing; the current group is
    // unchanged.
    IniGroup* addGroup(const std::wstring& name) { return openGroup(name); }
    IniGroup* getCurrentGroup() const { return m_pCurrentGroup; }
    // In creation order.
    const std::vector<IniGroup*>& getGroups() const { return m_Order; }

    // The value of the key in the current group. False when no group is
    // current or the key is absent. The last argument has no effect.
    bool getString(std::wstring& out, const std::wstring& key, bool unused = false) const;
    // Changes an existing key of the current group; never adds one. False when
    // no group is current, the key is absent or the value would not read
    // back as written (IniGroup.h).
    bool setString(const std::wstring& key, const std::wstring& value);
    bool removeKey(const std::wstring& key);

    // Defined for int, bool and float. False only when no group is current;
    // a missing key answers true and leaves `out` unchanged, so callers set
    // their defaults first.
    template <typename T>
    bool getValue(T& out, const std::wstring& key) const;
    // The same rule for a colour channel (see IniGroup::getByte).
    bool getByte(const std::wstring& key, unsigned char& out) const;

    // Through the current group (see IniGroup::setValue); false without one.
    bool setValue(const std::wstring& key, unsigned char value);
    bool setValue(const std::wstring& key, bool value);

private:
    IniGroup* openGroup(const std::wstring& name);
    void parse();
    void skipBlanksAndLineEnds();
    std::wstring readToken();
    std::wstring readRestOfLine();
    bool atEnd() const { return m_Position >= m_Text.size(); }

    std::map<std::wstring, std::unique_ptr<IniGroup>> m_Groups;
    std::vector<IniGroup*> m_Order;
    // The text of the last file read and the parser's position in it.
    std::wstring m_Text;
    size_t m_Position = 0;
    IniGroup* m_pCurrentGroup = nullptr;
};

} // namespace tz2
