// The sort keys switched by the sorting menu's rows: a key's row inverts its
// key alone, a direction's row sets the direction, another row changes nothing.
#include "desktop/interaction/SortingRows.h"

#include "desktop/interaction/PopupMenuRows.h"
#include "desktop/items/SortOptions.h"

#include <gtest/gtest.h>

namespace {

// same() compares through this table alone, so a sort field left out of it could change without
// any test here noticing.
bool SortOptions::*const kKeys[] = {&SortOptions::date, &SortOptions::name,  &SortOptions::type,
                                    &SortOptions::size, &SortOptions::depth, &SortOptions::ascending};

// Compares field by field through member pointers, the direction included.
bool same(const SortOptions& a, const SortOptions& b)
{
    for (bool SortOptions::*key : kKeys)
        if (a.*key != b.*key) return false;
    return true;
}

TEST(SortingRowsTest, AKeysRowInvertsThatKeyAlone)
{
    // Each case ties a row to the field it should invert, so a row wired to the wrong field fails
    // in same().
    const struct {
        int row;
        bool SortOptions::*key;
    } cases[] = {{SortByName, &SortOptions::name},
                 {SortByType, &SortOptions::type},
                 {SortByDate, &SortOptions::date},
                 {SortBySize, &SortOptions::size},
                 {SortByDepth, &SortOptions::depth}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // The second key must differ from the one under test: it is name, except in the name case,
        // where date stands in.
        bool SortOptions::*other = c.key == &SortOptions::name ? &SortOptions::date : &SortOptions::name;
        SortOptions keys;
        keys.*other = true;
        keys.ascending = true;
        // The copy is taken after the other key and the direction are set, so the comparison also
        // catches a switch that clears them.
        SortOptions expected = keys;
        expected.*c.key = true;
        EXPECT_FALSE(isSortRowOn(keys, c.row));
        switchSortRow(keys, c.row);
        EXPECT_TRUE(same(keys, expected));
        EXPECT_TRUE(isSortRowOn(keys, c.row));
        // A second switch has to take the key back off, which tells inverting from setting.
        switchSortRow(keys, c.row);
        EXPECT_FALSE(isSortRowOn(keys, c.row));
        EXPECT_TRUE(keys.*other && keys.ascending) << "the other keys stay";
    }
}

TEST(SortingRowsTest, TheDirectionRowsSetTheDirectionAndOtherRowsChangeNothing)
{
    SortOptions keys;
    keys.name = true;
    // With ascending still at its default, the descending row already counts as on: the two rows
    // read one flag.
    EXPECT_TRUE(isSortRowOn(keys, SortDescending));
    EXPECT_FALSE(isSortRowOn(keys, SortAscending));
    switchSortRow(keys, SortAscending);
    switchSortRow(keys, SortAscending); // sets, does not invert
    EXPECT_TRUE(keys.ascending);
    EXPECT_TRUE(isSortRowOn(keys, SortAscending));
    EXPECT_FALSE(isSortRowOn(keys, SortDescending));
    switchSortRow(keys, SortDescending);
    EXPECT_FALSE(keys.ascending);
    EXPECT_TRUE(keys.name) << "a direction leaves the keys";

    const SortOptions before = keys;
    // None of these numbers belongs to a key or a direction, so they must neither change the
    // options nor read as on.
    for (int row : {0, 8, -1}) {
        switchSortRow(keys, row);
        EXPECT_FALSE(isSortRowOn(keys, row));
    }
    EXPECT_TRUE(same(keys, before));
}

} // namespace
