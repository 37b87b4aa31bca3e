// The icon lists' end: every icon and group let go, the marked list and the
// fixed icons forgotten, the hotkey groups kept.
#include "desktop/items/IconLists.h"

#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"

#include <gtest/gtest.h>

namespace {

TEST(IconLists, RemoveAllLetsGoOfEveryIconAndGroup)
{
    IconLists items;
    // The test keeps a counted reference of its own to each object, so they outlive removeAll and
    // their counts can be read afterwards.
    const tz2::PtrOf<Icon> origin = tz2::makePtr<Icon>();
    const tz2::PtrOf<Icon> file = tz2::makePtr<Icon>();
    const tz2::PtrOf<Icon> button = tz2::makePtr<Icon>();
    const tz2::PtrOf<Icon> shrinking = tz2::makePtr<Icon>();
    const tz2::PtrOf<Group> group = tz2::makePtr<Group>();
    items.m_Icons = {origin, file};
    items.m_GuiIcons = {button};
    items.m_RemovedIcons = {shrinking};
    items.m_Groups = {group};
    items.m_MarkedIcons = {file.get()};
    items.m_pOriginIcon = origin.get();
    // One icon fills three of the fixed pointers and is also in the icon list, the marked list and
    // the key group. Its final count of 1 therefore shows that none of these, the kept key group
    // included, still holds a counted reference to it.
    items.m_pTrashIcon = items.m_pComputerIcon = items.m_pJumpIcon = file.get();
    ASSERT_TRUE(items.m_KeyShortcuts.bind('K', {file.get()}));

    items.removeAll();

    EXPECT_TRUE(items.m_Icons.empty());
    EXPECT_TRUE(items.m_GuiIcons.empty());
    EXPECT_TRUE(items.m_RemovedIcons.empty());
    EXPECT_TRUE(items.m_Groups.empty());
    EXPECT_TRUE(items.m_MarkedIcons.empty());
    EXPECT_EQ(items.m_pOriginIcon, nullptr);
    EXPECT_EQ(items.m_pTrashIcon, nullptr);
    EXPECT_EQ(items.m_pComputerIcon, nullptr);
    EXPECT_EQ(items.m_pJumpIcon, nullptr);
    // Asking by this address is valid because the test's own reference keeps the icon alive.
    EXPECT_FALSE(items.isListed(file.get()));
    EXPECT_TRUE(items.m_KeyShortcuts.hasGroup('K'));
    // The lists held the only other references.
    EXPECT_EQ(file->getReferenceCount(), 1);
    EXPECT_EQ(button->getReferenceCount(), 1);
    EXPECT_EQ(shrinking->getReferenceCount(), 1);
    EXPECT_EQ(group->getReferenceCount(), 1);
}

} // namespace
