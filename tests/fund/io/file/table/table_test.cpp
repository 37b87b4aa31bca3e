/*
 * Checks how tab-separated text files become rows and cells, and how rows are then picked by cell
 * value. Each test writes a small file, loads it into a Table, and turns rows back into short
 * strings to compare. Loading appends to the rows already held, select stores the matching rows in
 * the table, and findFirst searches that stored selection rather than the whole table, so its
 * result depends on the last select.
 */
#include "fund/io/file/table/Table.h"

#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "[cell][cell],null,[cell]": one entry per row, null for an empty line.
std::wstring describe(const tz2::Table& table)
{
    std::wstring out;
    for (int i = 0; i < table.getRowCount(); ++i) {
        if (i > 0) out += L",";
        // An empty line holds its index with a null row, so a row must be tested before use.
        const tz2::Row* row = table.getRow(i);
        if (!row) {
            out += L"null";
            continue;
        }
        for (int column = 0; column < row->getCellCount(); ++column) {
            std::wstring cell;
            row->get(cell, column);
            out += L"[" + cell + L"]";
        }
    }
    return out;
}

// Names rows by their first cell, which the selection test uses as a row number: rows 1 and 5 give
// "1;5;".
std::wstring firstCells(const std::vector<const tz2::Row*>& rows)
{
    std::wstring out;
    for (const tz2::Row* row : rows) {
        std::wstring cell;
        row->get(cell, 0);
        out += cell + L";";
    }
    return out;
}

class TableTest : public ::testing::Test {
protected:
    void SetUp() override { m_Folder = tz2test::makeTempFolder(L"table"); }
    tz2::Filename write(const std::wstring& name, const std::string& bytes) const
    {
        const std::wstring path = m_Folder + L"/" + name;
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(tz2::writeFile(path, bytes.data(), bytes.size()));
        return tz2::Filename(path.c_str());
    }

    std::wstring m_Folder;
};

TEST_F(TableTest, ParsesRowsAndCellsInBothEncodings)
{
    struct Case {
        const char* name;
        // A std::string with its own length can carry the zero byte that one case needs; a plain
        // literal would end there.
        std::string text;
        std::wstring expected;
    };
    // A tab closes the cell before it, and an empty rest after the last tab adds none: "b\t\t"
    // gives b and one empty cell. In the same way a final line end adds no further row.
    const std::vector<Case> cases = {
        {"two tabs give an empty cell", "a\t\tb", L"[a][][b]"},
        {"leading tab", "\tx\ty", L"[][x][y]"},
        {"trailing tab adds no cell", "a\t\nb\t\t\n", L"[a],[b][]"},
        {"LF line ends", "g\tk\ttext\nh\tm\n", L"[g][k][text],[h][m]"},
        {"CR LF line ends", "g\tk\ttext\r\nh\tm\r\n", L"[g][k][text],[h][m]"},
        {"empty lines keep their place", "a\n\nb\n\n", L"[a],null,[b],null"},
        {"a line of CR only is empty", "a\r\n\r\nb", L"[a],null,[b]"},
        {"empty first line", "\nx", L"null,[x]"},
        {"spaces belong to cells", " a \t b", L"[ a ][ b]"},
        {"text ends at its first zero", std::string("a\tb\nc\0d", 7), L"[a][b],[c]"},
        {"bytes above 127", "\xE9\t\xFF", L"[\u00E9][\u00FF]"},
    };
    for (const Case& c : cases) {
        for (bool utf16 : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (utf16 ? " (UTF-16)" : " (8-bit)"));
            // A new table for each run, since load would add to the rows of the one before.
            tz2::Table table;
            ASSERT_TRUE(table.load(write(L"t.txt", utf16 ? tz2test::asUtf16(c.text) : c.text)));
            EXPECT_EQ(describe(table), c.expected);
        }
    }
}

TEST_F(TableTest, LoadFailsWithoutTextAndAppendsOtherwise)
{
    tz2::Table table;
    EXPECT_FALSE(table.load(tz2::Filename((m_Folder + L"/missing.txt").c_str())));
    ASSERT_TRUE(tz2::createUtf16File(m_Folder + L"/mark.txt"));
    EXPECT_FALSE(table.load(tz2::Filename((m_Folder + L"/mark.txt").c_str())));
    EXPECT_FALSE(table.load(write(L"zero.txt", std::string("\0a", 2))));
    // None of the three failed loads, from a missing file, a file without text and one that starts
    // with a zero, may leave a row behind.
    EXPECT_EQ(table.getRowCount(), 0);

    ASSERT_TRUE(table.load(write(L"a.txt", "a\n\n")));
    ASSERT_TRUE(table.load(write(L"b.txt", "b")));
    EXPECT_EQ(describe(table), L"[a],null,[b]");
}

TEST_F(TableTest, SelectsMatchingRowsOnly)
{
    tz2::Table table;
    // Row 4 differs from the others in case only. Row 6 ends in two tabs, so it has an empty cell
    // in column 2, whereas column 5 exists just in rows 2 and 5.
    ASSERT_TRUE(table.load(write(L"s.txt", "1\tinfo\tx\n"
                                           "\n"
                                           "2\tmenu\tx\ta\tb\tfifth\n"
                                           "3\tinfo\ty\n"
                                           "4\tInfo\tx\n"
                                           "5\tinfo\tx\ta\tb\tfifth\n"
                                           "6\tinfo\t\t")));

    struct Case {
        const char* name;
        std::vector<tz2::TableCondition> conditions;
        std::wstring expected;
    };
    const std::vector<Case> cases = {
        {"no conditions: every row but the empty line", {}, L"1;2;3;4;5;6;"},
        {"one column, exact case", {{1, L"info"}}, L"1;3;5;6;"},
        {"all conditions must hold", {{1, L"info"}, {2, L"x"}}, L"1;5;"},
        {"short rows never match a far column", {{5, L"fifth"}}, L"2;5;"},
        {"an empty cell matches an empty value", {{2, L""}}, L"6;"},
        {"negative column", {{-1, L"1"}}, L""},
        {"nothing matches", {{1, L"none"}}, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // select answers whether anything matched. The cases share one table, and row 2 turns up
        // after a selection of 1 and 5, so each call starts again from all rows.
        EXPECT_EQ(table.select(c.conditions), !c.expected.empty());
        EXPECT_EQ(firstCells(table.getSelection()), c.expected);
    }

    ASSERT_TRUE(table.select({{1, L"info"}}));
    // The selection is 1, 3, 5, 6. Row 1 has no column 3 and row 3 has y in column 2, so row 5 is
    // the first that fits.
    const tz2::Row* row = table.findFirst({{2, L"x"}, {3, L"a"}});
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(firstCells({row}), L"5;");
    // Rows outside the selection are not found.
    EXPECT_EQ(table.findFirst({{1, L"menu"}}), nullptr);
    // Without conditions the first selected row is the answer.
    EXPECT_EQ(firstCells({table.findFirst({})}), L"1;");
}

TEST_F(TableTest, RowGetReportsColumnsOutsideTheRow)
{
    tz2::Table table;
    ASSERT_TRUE(table.load(write(L"r.txt", "a\tb")));
    const tz2::Row* row = table.getRow(0);
    ASSERT_NE(row, nullptr);
    // A failed get leaves the target as it was, so the text must survive both bad columns, -1 and
    // 2, the first one past the end.
    std::wstring cell = L"kept";
    EXPECT_FALSE(row->get(cell, -1));
    EXPECT_TRUE(tz2test::tookAssertionContaining("Error in Row::get."));
    EXPECT_FALSE(row->get(cell, 2));
    EXPECT_TRUE(tz2test::tookAssertionContaining("Error in Row::get."));
    EXPECT_EQ(cell, L"kept");
    EXPECT_TRUE(row->get(cell, 1));
    EXPECT_EQ(cell, L"b");
}

} // namespace
