/*
 * Holds the entries of one group and admits only text that the ini reader would give back
 * unchanged. addEntry checks key and value, IniEntry::setValue checks a new value, and both log
 * what they refuse. The typed setters turn their value into text and go through setText, so they
 * meet the same check. m_Entries owns the entries and m_Order lists the same objects for writing,
 * so adding and removing must change both.
 */
#include "fund/io/file/ini/IniGroup.h"

#include "fund/io/file/logger/Logger.h"
#include "fund/scalartypes/string/StringConversion.h"

#include <algorithm>

namespace tz2 {
namespace {

bool holdsLineBreak(const std::wstring& text) { return text.find_first_of(L"\r\n") != std::wstring::npos; }

void logRefused(const std::wstring& key, const std::wstring& value)
{
    getLogger().writeLine("Ini: the entry \"" + toNarrow(key) +
                          "\" is not written: its key or value would not read back as it is (a line break, or a "
                          "blank or \"=\" where the reader skips them). Value: \"" +
                          toNarrow(value) + "\"");
}

} // namespace

bool isIniKey(const std::wstring& key)
{
    // A blank would split the key: "a b=1" reads back as key "a" with the value "b=1".
    return !key.empty() && key[0] != L'[' && key.find_first_of(L" =]\r\n") == std::wstring::npos;
}

bool isIniValue(const std::wstring& value)
{
    // Only the first character matters for blanks and "=", as the reader skips them just after the
    // key: "b=c" comes back whole, while "=c" would come back as "c".
    return !holdsLineBreak(value) && (value.empty() || (value[0] != L' ' && value[0] != L'='));
}

bool IniEntry::setValue(const std::wstring& value)
{
    if (!isIniValue(value)) {
        logRefused(m_Key, value);
        return false;
    }
    m_Value = value;
    return true;
}

bool IniGroup::addEntry(const std::wstring& key, const std::wstring& value)
{
    if (!isIniKey(key) || !isIniValue(value)) {
        logRefused(key, value);
        return false;
    }
    // Enters the key with a null entry first, so a key already there is found out before an entry
    // is made for it.
    auto inserted = m_Entries.emplace(key, nullptr);
    if (!inserted.second) return false;
    inserted.first->second = std::make_unique<IniEntry>(key, value);
    m_Order.push_back(inserted.first->second.get());
    return true;
}

IniEntry* IniGroup::findEntry(const std::wstring& key) const
{
    auto found = m_Entries.find(key);
    return found == m_Entries.end() ? nullptr : found->second.get();
}

bool IniGroup::removeEntry(const std::wstring& key)
{
    auto found = m_Entries.find(key);
    if (found == m_Entries.end()) return false;
    // m_Order lets go of the pointer first, because erasing from the map destroys the entry.
    m_Order.erase(std::find(m_Order.begin(), m_Order.end(), found->second.get()));
    m_Entries.erase(found);
    return true;
}

template <typename T>
bool IniGroup::getValue(T& out, const std::wstring& key) const
{
    const IniEntry* entry = findEntry(key);
    if (!entry) return false;
    out = fromString<T>(entry->getValue());
    return true;
}

template bool IniGroup::getValue<int>(int&, const std::wstring&) const;
template bool IniGroup::getValue<bool>(bool&, const std::wstring&) const;
template bool IniGroup::getValue<float>(float&, const std::wstring&) const;

bool IniGroup::getByte(const std::wstring& key, unsigned char& out) const
{
    const IniEntry* entry = findEntry(key);
    if (!entry) return false;
    unsigned long number = 0;
    if (!tryFromString<unsigned long>(entry->getValue(), number)) return false;
    out = static_cast<unsigned char>(number & 0xFFu);
    return true;
}

bool IniGroup::setText(const std::wstring& key, const std::wstring& text)
{
    IniEntry* entry = findEntry(key);
    return entry && entry->setValue(text);
}

bool IniGroup::setInt(const std::wstring& key, int value) { return setText(key, toWString(value)); }

bool IniGroup::setValue(const std::wstring& key, unsigned char value)
{
    // Widened to a number type so that toWString is not handed a character type.
    return setText(key, toWString(static_cast<unsigned>(value)));
}

bool IniGroup::setValue(const std::wstring& key, bool value) { return setText(key, toWString(value)); }

void IniGroup::write(std::wstring& out) const
{
    out += L'[';
    out += m_Name;
    out += L"]\r\n";
    for (const IniEntry* entry : m_Order) {
        out += entry->getKey();
        out += L'=';
        out += entry->getValue();
        out += L"\r\n";
    }
    out += L"\r\n";
}

} // namespace tz2
