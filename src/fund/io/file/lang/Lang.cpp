/*
 * Looks up display texts in a table, narrowed first to a group and then searched by key. Load must
 * succeed before a selection takes effect, and lookups that fail go through miss, which reports
 * them and gives the placeholder.
 */
#include "fund/io/file/lang/Lang.h"

#include "fund/debug/Assert.h"
#include "fund/io/file/Filename.h"

namespace tz2 {
namespace {

const wchar_t* const kNoEntry = L"!langnoentry!";
const wchar_t* const kNoCell = L"!langnocell!";

} // namespace

std::wstring withLineBreaks(std::wstring text)
{
    static const std::wstring marker = L"<endl>";
    // Goes on one character further, past the line feed just put in.
    for (size_t at = text.find(marker); at != std::wstring::npos; at = text.find(marker, at + 1))
        text.replace(at, marker.size(), L"\n");
    return text;
}

LangMissFunc langMissFunction = nullptr;

bool Lang::Load(const Filename& file)
{
    m_bLoaded = m_Table.load(file);
    TZ2_ASSERT(m_bLoaded, "Error in Lang::Load. Initialization of lang module failed.");
    return m_bLoaded;
}

void Lang::selectGroup(const std::wstring& group)
{
    if (!m_bLoaded) return;
    m_SelectedGroup = group;
    const bool found = m_Table.select({{0, group}});
    TZ2_ASSERT(found, "Error in Lang::selectGroup. Could not find group.");
}

std::wstring Lang::getText(const std::wstring& key, int column, bool) const
{
    if (!m_bLoaded) return miss(kNoEntry, key, column);
    const Row* row = m_Table.findFirst({{1, key}});
    if (!row || (column != 0 && column != 1)) return miss(kNoEntry, key, column);
    std::wstring text;
    // Cells 0 and 1 hold group and key, so the texts start at cell 2: a row of 3 cells has column
    // 0 but lacks column 1.
    if (column + 2 >= row->getCellCount()) return miss(kNoCell, key, column);
    row->get(text, column + 2);
    return withLineBreaks(text);
}

std::wstring Lang::miss(const wchar_t* placeholder, const std::wstring& key, int column) const
{
    if (langMissFunction) langMissFunction(m_bLoaded ? m_SelectedGroup : std::wstring(), key, column);
    return placeholder;
}

} // namespace tz2
