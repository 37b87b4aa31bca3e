/*
 * Parses ini text into named groups and writes them back in order. A load puts the whole file into
 * m_Text, and parse moves m_Position through it once, opening groups and handing them their
 * entries. m_Groups owns the groups and finds them by name, while m_Order points to the same
 * objects in creation order for saving. Key lookups and edits are passed on to the current group,
 * so selectGroup has to come before them.
 */
#include "fund/io/file/ini/Ini.h"

#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"

#include <algorithm>
#include <windows.h>

namespace tz2 {
namespace {

bool isLineEnd(wchar_t c) { return c == L'\r' || c == L'\n'; }

bool endsToken(wchar_t c) { return c == L' ' || c == L'=' || c == L']' || isLineEnd(c); }

} // namespace

bool Ini::load(const Filename& file)
{
    if (!readTextFile(file.getFullPath(), m_Text)) return false;
    m_Position = 0;
    parse();
    return true;
}

bool Ini::save(const Filename& file) const
{
    // A plain string, not a wide stream: with 16-bit wchar_t a stream takes
    // U+FFFF for its end-of-file value and drops it where its buffer grows.
    std::wstring units(1, L'\xFEFF');
    for (const IniGroup* group : m_Order) group->write(units);
    std::string bytes;
    bytes.reserve(units.size() * 2);
    for (wchar_t unit : units) {
        // Low byte first, the order that the mark announces: U+FEFF goes out as FF FE, which
        // hasUtf16Bom looks for at the next load.
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>((unit >> 8) & 0xFF));
    }
    return replaceFile(file.getFullPath(), bytes.data(), bytes.size());
}

void Ini::clear()
{
    // The plain pointers go before the groups they point to, since clearing m_Groups destroys the
    // groups.
    m_pCurrentGroup = nullptr;
    m_Order.clear();
    m_Groups.clear();
    m_Text.clear();
    m_Position = 0;
}

IniGroup* Ini::selectGroup(const std::wstring& name)
{
    m_pCurrentGroup = findGroup(name);
    return m_pCurrentGroup;
}

IniGroup* Ini::findGroup(const std::wstring& name) const
{
    auto found = m_Groups.find(name);
    return found == m_Groups.end() ? nullptr : found->second.get();
}

bool Ini::getString(std::wstring& out, const std::wstring& key, bool) const
{
    if (!m_pCurrentGroup) return false;
    const IniEntry* entry = m_pCurrentGroup->findEntry(key);
    if (!entry) return false;
    out = entry->getValue();
    return true;
}

bool Ini::setString(const std::wstring& key, const std::wstring& value)
{
    if (!m_pCurrentGroup) return false;
    IniEntry* entry = m_pCurrentGroup->findEntry(key);
    return entry && entry->setValue(value);
}

bool Ini::removeKey(const std::wstring& key) { return m_pCurrentGroup && m_pCurrentGroup->removeEntry(key); }

template <typename T>
bool Ini::getValue(T& out, const std::wstring& key) const
{
    if (!m_pCurrentGroup) return false;
    m_pCurrentGroup->getValue(out, key);
    return true;
}

template bool Ini::getValue<int>(int&, const std::wstring&) const;
template bool Ini::getValue<bool>(bool&, const std::wstring&) const;
template bool Ini::getValue<float>(float&, const std::wstring&) const;

bool Ini::getByte(const std::wstring& key, unsigned char& out) const
{
    if (!m_pCurrentGroup) return false;
    m_pCurrentGroup->getByte(key, out);
    return true;
}

bool Ini::setValue(const std::wstring& key, unsigned char value)
{
    return m_pCurrentGroup && m_pCurrentGroup->setValue(key, value);
}

bool Ini::setValue(const std::wstring& key, bool value)
{
    return m_pCurrentGroup && m_pCurrentGroup->setValue(key, value);
}

IniGroup* Ini::openGroup(const std::wstring& name)
{
    // The lookup adds an empty slot for a new name, so a null slot marks a group still to be made.
    // A name met again gives the existing group, whose later entries join the earlier ones without
    // a second place in m_Order.
    auto& slot = m_Groups[name];
    if (!slot) {
        slot = std::make_unique<IniGroup>(name);
        m_Order.push_back(slot.get());
    }
    return slot.get();
}

void Ini::skipBlanksAndLineEnds()
{
    while (!atEnd() && (m_Text[m_Position] == L' ' || isLineEnd(m_Text[m_Position]))) ++m_Position;
}

std::wstring Ini::readToken()
{
    const size_t start = m_Position;
    while (!atEnd() && !endsToken(m_Text[m_Position])) ++m_Position;
    return m_Text.substr(start, m_Position - start);
}

std::wstring Ini::readRestOfLine()
{
    const size_t start = m_Position;
    while (!atEnd() && !isLineEnd(m_Text[m_Position])) ++m_Position;
    return m_Text.substr(start, m_Position - start);
}

// Every loop turn consumes at least one character: a token stops only at a
// space, "=", "]" or a line end, and what follows a key (separators, then the
// rest of the line, which includes a "]") is consumed before the next turn.
void Ini::parse()
{
    // Local to this parse: entries before the first bracketed line go to the default group, even
    // when an earlier load left other groups.
    IniGroup* open = nullptr;
    while (true) {
        skipBlanksAndLineEnds();
        const std::wstring token = readToken();
        if (!token.empty() && token[0] == L'[') {
            // The token still holds its bracket: "[video]" stops at "]" as "[video" and opens
            // "video", while "[]" gives only "[" and takes the fallback name.
            open = openGroup(token.size() == 1 ? std::wstring(L"nogroupname") : token.substr(1));
            if (!atEnd() && m_Text[m_Position] == L']') ++m_Position;
        } else {
            while (!atEnd() && (m_Text[m_Position] == L' ' || m_Text[m_Position] == L'=')) ++m_Position;
            std::wstring value;
            // Nothing after the separators leaves the value empty: "key=" is kept as an entry with
            // no text, and the line end waits for the next turn.
            if (!atEnd() && !isLineEnd(m_Text[m_Position])) value = readRestOfLine();
            if (!open) open = openGroup(L"defaultgroup");
            if (!token.empty()) open->addEntry(token, value);
        }
        if (atEnd()) return;
    }
}

} // namespace tz2
