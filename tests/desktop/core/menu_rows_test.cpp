// The twelve popup menus' tables as the application gives them, walked row
// by row: every row has a command (a row without one would be shown and do
// nothing), the ids a table names are its own rows, and every row's text is
// in the installed language file.
#include "data/InstalledData.h"
#include "support/TarvekFixture.h"

#include "fund/io/file/Filename.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/scalartypes/string/StringConversion.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using tz2test::TestTarvek;

const char* const kMenuNames[] = {
#define MENU_ROWS_TEST_NAME(Name) #Name,
    ORVIDE_POPUP_MENUS(MENU_ROWS_TEST_NAME)
#undef MENU_ROWS_TEST_NAME
};

std::string rowName(const PopupMenuRow& row) { return std::to_string(row.id) + " (" + tz2::toNarrow(row.key) + ")"; }

TEST(MenuRows, EveryRowOfEveryMenuHasItsCommand)
{
    TestTarvek tarvek;
    for (int i = 0; i < kPopupMenuCount; ++i) {
        SCOPED_TRACE(kMenuNames[i]);
        const PopupMenuDescription& menu = tarvek.menus()[PopupMenuId(i)].getDescription();
        EXPECT_TRUE(menu.hasRows()) << "every menu has rows";
        for (const PopupMenuRow& row : menu.rows) EXPECT_TRUE(row.command.isSet()) << "row " << rowName(row);
        EXPECT_TRUE(menu.list.firstId < 0 || menu.list.command.isSet()) << "the list rows";
        EXPECT_TRUE(!menu.list.hasRemoveCells() || menu.list.removeCommand.isSet()) << "the remove marks";
    }
}

// A table that names a row it lacks (a hit order, a reference row, a
// partner, an indent, a lit row) or gives one id twice would hit, light or
// run the wrong row or none.
TEST(MenuRows, TheIdsATableNamesAreItsOwnRows)
{
    TestTarvek tarvek;
    for (int i = 0; i < kPopupMenuCount; ++i) {
        SCOPED_TRACE(kMenuNames[i]);
        const PopupMenuDescription& menu = tarvek.menus()[PopupMenuId(i)].getDescription();
        std::set<int> ids;
        for (const PopupMenuRow& row : menu.rows) {
            EXPECT_TRUE(ids.insert(row.id).second) << "row " << rowName(row) << " twice";
            EXPECT_TRUE(row.partnerId < 0 || menu.findRow(row.partnerId)) << "partner of row " << rowName(row);
            EXPECT_TRUE(row.startsAfterId < 0 || menu.findRow(row.startsAfterId)) << "indent of row " << rowName(row);
            const PopupMenuListRows& list = menu.list;
            EXPECT_FALSE(list.firstId >= 0 && row.id >= list.firstId && row.id <= list.lastId)
                << "row " << rowName(row) << " among the list's ids";
            EXPECT_FALSE(list.hasRemoveCells() && row.id >= list.removeFirstId && row.id <= list.removeLastId)
                << "row " << rowName(row) << " among the remove marks' ids";
        }
        EXPECT_TRUE(menu.rows.empty() || menu.findRow(menu.referenceRowId)) << "the reference row";
        // A hit order tries every row once.
        if (!menu.hitOrder.empty()) {
            EXPECT_EQ(std::set<int>(menu.hitOrder.begin(), menu.hitOrder.end()), ids) << "the hit order";
            EXPECT_EQ(menu.hitOrder.size(), ids.size()) << "the hit order";
        }
        for (const PopupMenuLock& lock : menu.locks)
            EXPECT_TRUE(lock.litRowId < 0 || menu.findRow(lock.litRowId)) << "the lit row " << lock.litRowId;
    }
}

// A text missing from the language file would show "!langnoentry!".
TEST(MenuRows, EveryRowsTextIsInTheInstalledLanguageFile)
{
    const std::wstring data = datatest::installedData();
    ASSERT_FALSE(data.empty()) << "ORVIDE_BIN_DIR is set by ctest";
    tz2::Lang installed;
    ASSERT_TRUE(installed.Load(tz2::Filename((data + L"/lang/english.txt").c_str())));
    TestTarvek tarvek;
    datatest::LangMissRecorder recorder;
    for (int i = 0; i < kPopupMenuCount; ++i) {
        const PopupMenuDescription& menu = tarvek.menus()[PopupMenuId(i)].getDescription();
        if (!menu.languageGroup) {
            EXPECT_TRUE(menu.rows.empty()) << kMenuNames[i] << ": rows without a language group";
            continue;
        }
        installed.selectGroup(menu.languageGroup);
        for (const PopupMenuRow& row : menu.rows) installed.getText(row.key);
    }
    for (const std::string& miss : recorder.take()) ADD_FAILURE() << "missing: " << miss;
}

} // namespace
