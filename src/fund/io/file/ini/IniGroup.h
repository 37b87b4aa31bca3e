// One group of an ini file and its key and value entries.
//
// Keys are compared exactly (case-sensitive). A group keeps its entries both
// by key and in the order in which they were first added, so that a file that
// is read and saved again keeps its order. Adding never overwrites: the first
// value of a key wins, and the setters change only keys that exist.
//
// Only what the reader gives back as written is held (`isIniKey`,
// `isIniValue`): a line break in a value would start another entry, a
// leading blank or "=" would be skipped. Adding or setting anything else is
// refused and logged, and the old value stays.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tz2 {

// A key the reader reads back as itself: not empty, without a blank, "=",
// "]" or line break, and not starting with "[" (that opens a group).
bool isIniKey(const std::wstring& key);
// A value the reader reads back as itself: without a line break, and not
// starting with a blank or "=" (the reader skips those after the key).
bool isIniValue(const std::wstring& value);

class IniEntry {
public:
    IniEntry(const std::wstring& key, const std::wstring& value) : m_Key(key), m_Value(value) {}

    const std::wstring& getKey() const { return m_Key; }
    const std::wstring& getValue() const { return m_Value; }
    // False, and the value kept, for one that is no `isIniValue` (logged).
    bool setValue(const std::wstring& value);

private:
    std::wstring m_Key;
    std::wstring m_Value;
};

class IniGroup {
public:
    explicit IniGroup(const std::wstring& name) : m_Name(name) {}
    IniGroup(const IniGroup&) = delete;
    IniGroup& operator=(const IniGroup&) = delete;

    const std::wstring& getName() const { return m_Name; }
    // In insertion order; the group owns them.
    const std::vector<IniEntry*>& getEntries() const { return m_Order; }

    // Appends a new entry; false, and nothing changes, when the key exists
    // or the key or the value would not read back as written (logged).
    bool addEntry(const std::wstring& key, const std::wstring& value);
    // Null when absent. The entry stays valid until it is removed or the group
    // is destroyed.
    IniEntry* findEntry(const std::wstring& key) const;
    bool removeEntry(const std::wstring& key);

    // Defined for int, bool and float: the value converted with fromString
    // (so a bool is "0" or "1"; any other text reads as false). False, `out`
    // unchanged, when the key is absent.
    template <typename T>
    bool getValue(T& out, const std::wstring& key) const;

    // A colour channel: the value read as an unsigned decimal number of which
    // the low 8 bits are kept ("300" gives 44). False, `out` unchanged, when
    // the key is absent or its value holds no number.
    bool getByte(const std::wstring& key, unsigned char& out) const;

    // Write the decimal text of the value into an existing key ("0" or "1"
    // for a bool); false when the key is absent. Keys are never added.
    // Through `IniEntry::setValue`, like Ini::setString.
    bool setInt(const std::wstring& key, int value);
    bool setValue(const std::wstring& key, unsigned char value);
    bool setValue(const std::wstring& key, bool value);

    // Appends "[name]", one "key=value" line per entry in insertion order,
    // then an empty line; every line ends with CR LF.
    void write(std::wstring& out) const;

private:
    bool setText(const std::wstring& key, const std::wstring& text);

    std::wstring m_Name;
    std::map<std::wstring, std::unique_ptr<IniEntry>> m_Entries;
    std::vector<IniEntry*> m_Order;
};

} // namespace tz2
