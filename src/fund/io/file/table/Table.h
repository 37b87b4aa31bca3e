// Tab-separated text files in memory: a list of rows of text cells, and
// queries for the rows whose cells in given columns equal given values. The
// language files are tables whose first two columns are group and key.
//
// Reading accepts 8-bit text (each byte one character) and UTF-16
// little-endian text that starts with the byte-order mark FF FE. Rows end at
// LF, CR is ignored, cells are separated by TAB; there is no quoting, so a
// cell holds neither a TAB nor a line break. An empty line becomes a null row,
// so row numbers equal line numbers. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tz2 {

class Filename;

class Row {
public:
    // Columns are numbered from 0.
    int getCellCount() const { return static_cast<int>(m_Cells.size()); }
    // The cell and true; false, with an assertion, for a negative column or
    // one the row does not reach.
    bool get(std::wstring& out, int column) const;

private:
    friend class Table;
    std::vector<std::wstring> m_Cells;
};

// A row matches when it has a cell at `column` that equals `value` exactly
// (case-sensitive).
struct TableCondition {
    int column = 0;
    std::wstring value;
};

class Table {
public:
    Table() = default;
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Reads and parses the file, appending its rows to those already held.
    // False when the file cannot be read or holds no text.
    bool load(const Filename& file);

    // Selection := every non-null row, in row order, that matches all
    // conditions (every row for an empty list). Answers whether it is not
    // empty. The selection points into the table's own rows.
    bool select(const std::vector<TableCondition>& conditions);
    // The first row of the current selection that matches all conditions, or
    // null.
    const Row* findFirst(const std::vector<TableCondition>& conditions) const;

    int getRowCount() const { return static_cast<int>(m_Rows.size()); }
    // Null for an empty line and for an index outside the rows.
    const Row* getRow(int index) const;
    const std::vector<const Row*>& getSelection() const { return m_Selection; }

private:
    void parse();

    std::vector<std::unique_ptr<Row>> m_Rows;
    // The text of the last file read and the parser's position in it.
    std::wstring m_Text;
    size_t m_Position = 0;
    std::vector<const Row*> m_Selection;
};

} // namespace tz2
