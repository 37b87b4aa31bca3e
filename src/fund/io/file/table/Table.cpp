/*
 * Turns tab-separated text into rows of cells and answers queries on them. `load` reads the whole
 * file and `parse` cuts it up; `select` then collects pointers to the matching rows, and
 * `findFirst` searches only that collection, so `select` has to run first. The rows are heap
 * objects owned by the table, so the collected pointers stay valid when a later `load` grows the
 * row list.
 */
#include "fund/io/file/table/Table.h"

#include "fund/debug/Assert.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"

namespace tz2 {
namespace {

bool matches(const Row& row, const std::vector<TableCondition>& conditions)
{
    for (const TableCondition& condition : conditions) {
        // A row too short for the column is a plain mismatch here; asking Row::get for it would
        // raise the assertion.
        if (condition.column < 0 || condition.column >= row.getCellCount()) return false;
        std::wstring cell;
        row.get(cell, condition.column);
        if (cell != condition.value) return false;
    }
    return true;
}

} // namespace

bool Row::get(std::wstring& out, int column) const
{
    if (column < 0) {
        TZ2_FAIL("Error in Row::get. Negative column.");
        return false;
    }
    if (column >= getCellCount()) {
        TZ2_FAIL("Error in Row::get. Column out of range.");
        return false;
    }
    out = m_Cells[static_cast<size_t>(column)];
    return true;
}

bool Table::load(const Filename& file)
{
    if (!readTextFile(file.getFullPath(), m_Text)) return false;
    m_Position = 0;
    parse();
    return true;
}

void Table::parse()
{
    const size_t end = m_Text.size();
    while (m_Position < end) {
        Row* open = nullptr;
        while (m_Position < end) {
            const wchar_t c = m_Text[m_Position];
            if (c == L'\r') {
                ++m_Position;
            } else if (c == L'\n') {
                ++m_Position;
                // No cell was started on this line, so a null entry keeps row numbers in step with
                // line numbers.
                if (!open) m_Rows.push_back(nullptr);
                break;
            } else {
                if (!open) {
                    m_Rows.push_back(std::make_unique<Row>());
                    open = m_Rows.back().get();
                }
                const size_t start = m_Position;
                while (m_Position < end && m_Text[m_Position] != L'\t' && m_Text[m_Position] != L'\n' &&
                       m_Text[m_Position] != L'\r')
                    ++m_Position;
                open->m_Cells.push_back(m_Text.substr(start, m_Position - start));
                // Stepping over a single TAB makes two TABs in a row give an empty cell between
                // them, while a TAB right before the line end adds no cell.
                if (m_Position < end && m_Text[m_Position] == L'\t') ++m_Position;
            }
        }
    }
}

bool Table::select(const std::vector<TableCondition>& conditions)
{
    m_Selection.clear();
    for (const auto& row : m_Rows)
        if (row && matches(*row, conditions)) m_Selection.push_back(row.get());
    return !m_Selection.empty();
}

const Row* Table::findFirst(const std::vector<TableCondition>& conditions) const
{
    for (const Row* row : m_Selection)
        if (matches(*row, conditions)) return row;
    return nullptr;
}

const Row* Table::getRow(int index) const
{
    if (index < 0 || index >= getRowCount()) return nullptr;
    return m_Rows[static_cast<size_t>(index)].get();
}

} // namespace tz2
