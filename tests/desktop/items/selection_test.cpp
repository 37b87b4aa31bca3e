// The marked list and the icons' marked flags changed together: unmarking
// every icon (also icons the list and the flags disagree on), marking only
// some, the list from the flags and the flags from the list; the marked
// files and folders as the file commands take them.
#include "desktop/items/Selection.h"

#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/IconLists.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class SelectionListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i) m_Items.m_Icons.push_back(tz2::makePtr<Icon>());
    }
    Icon* at(int i) const { return m_Items.m_Icons[size_t(i)].get(); }
    std::vector<bool> flags() const
    {
        std::vector<bool> out;
        for (const tz2::PtrOf<Icon>& icon : m_Items.m_Icons) out.push_back(icon->isMarked());
        return out;
    }

    IconLists m_Items;
    Selection m_Selection{m_Items};
};

TEST_F(SelectionListTest, UnmarkAllClearsTheListAndEveryFlagAndSaysWhetherAnyWasMarked)
{
    EXPECT_FALSE(m_Selection.unmarkAll()) << "nothing was marked";

    // A flag the list lacks, and a listed icon no longer in the icon list
    // (taken off, still shrinking away).
    const tz2::PtrOf<Icon> takenOff = tz2::makePtr<Icon>();
    takenOff->setMarked(true);
    at(2)->setMarked(true);
    at(0)->setMarked(true);
    m_Items.m_MarkedIcons = {at(0), takenOff.get()};
    EXPECT_TRUE(m_Selection.unmarkAll());
    EXPECT_TRUE(m_Selection.empty());
    EXPECT_EQ(flags(), std::vector<bool>(4, false));
    EXPECT_FALSE(takenOff->isMarked());

    // A listed icon whose flag is already off counts as none marked.
    m_Items.m_MarkedIcons = {at(1)};
    EXPECT_FALSE(m_Selection.unmarkAll());
    EXPECT_TRUE(m_Selection.empty());
}

TEST_F(SelectionListTest, TheListAndTheFlagsFollowEachOther)
{
    // The list from the flags, in the icon list's order.
    at(3)->setMarked(true);
    at(1)->setMarked(true);
    m_Selection.collect();
    EXPECT_EQ(m_Selection.icons(), (std::vector<Icon*>{at(1), at(3)}));

    // The flags from the list, in marking order kept.
    m_Items.m_MarkedIcons = {at(2), at(0)};
    m_Selection.restoreFlags();
    EXPECT_EQ(flags(), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(m_Selection.icons(), (std::vector<Icon*>{at(2), at(0)}));

    m_Selection.remove(at(2));
    m_Selection.remove(at(1)); // not listed: nothing changes
    EXPECT_EQ(m_Selection.icons(), (std::vector<Icon*>{at(0)}));
    EXPECT_TRUE(at(2)->isMarked()) << "leaving the list keeps the flag";
}

TEST_F(SelectionListTest, MarkOnlyAndUnmarkWhereKeepListAndFlagsInStep)
{
    at(0)->setMarked(true);
    m_Items.m_MarkedIcons = {at(0)};
    m_Selection.markOnly([this](const Icon& icon) { return &icon == at(1) || &icon == at(3); });
    EXPECT_EQ(flags(), (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(m_Selection.icons(), (std::vector<Icon*>{at(1), at(3)}));

    at(3)->setScreenSpaceFlag(true);
    m_Selection.unmarkWhere([](const Icon& icon) { return icon.isInScreenSpace(); });
    EXPECT_EQ(flags(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(m_Selection.icons(), (std::vector<Icon*>{at(1)}));
}

TEST_F(SelectionListTest, FileSystemItemsTakeEachMarkedFileOnceInMarkingOrder)
{
    // An icon listed twice (marked again while a drag held it) counts once.
    m_Items.m_MarkedIcons = {at(2), at(0), at(2), at(3)};
    EXPECT_EQ(m_Selection.fileSystemItems(), (std::vector<Icon*>{at(2), at(0), at(3)}));
    m_Items.m_MarkedIcons.clear();
    EXPECT_TRUE(m_Selection.fileSystemItems().empty());
}

} // namespace
