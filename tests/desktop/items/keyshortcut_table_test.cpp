// The hotkey groups: which keys bind, the table's rules under seeded random
// binds, rebinds, leaves, forgets and reloads against a model, the rebuild
// from damaged key lists (what a key flies to and marks is the marking
// part's: core/selection/desktop_selection_test.cpp).
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/KeyShortcutTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>

namespace {

// Every rule the table keeps, and every live icon's keys are its group's.
void expectTableRules(const KeyShortcutTable& table, const std::vector<tz2::PtrOf<Icon>>& live, const std::string& step)
{
    // insert() and emplace() report through their second value whether the entry was new, which is
    // how a repeated key or an icon in two groups is found.
    std::set<int> keys;
    std::map<const Icon*, int> groupOf;
    for (const KeyShortcutGroup& group : table.getGroups()) {
        EXPECT_TRUE(keys.insert(group.key).second) << step << ": key " << group.key << " has two groups";
        EXPECT_FALSE(group.icons.empty()) << step << ": key " << group.key << " has an empty group";
        EXPECT_FALSE(KeyShortcutTable::isReservedKey(group.key)) << step << ": reserved key " << group.key;
        for (const Icon* icon : group.icons)
            EXPECT_TRUE(groupOf.emplace(icon, group.key).second) << step << ": an icon stands in two groups";
    }
    // Checks the other direction: an icon found in a group must list exactly that key, and a live
    // icon found in none must have an empty list.
    for (const tz2::PtrOf<Icon>& icon : live) {
        const auto found = groupOf.find(icon.get());
        const std::vector<int> expected = found == groupOf.end() ? std::vector<int>{} : std::vector<int>{found->second};
        EXPECT_EQ(icon->getKeyShortcuts(), expected) << step << ": an icon's keys are not its group's";
    }
}

unsigned testSeed()
{
    // A given seed repeats a failed run. Text that does not start with a number becomes seed 0,
    // because strtoul() returns 0 for it.
    if (const char* given = std::getenv("ORVIDE_TEST_SEED"))
        return static_cast<unsigned>(std::strtoul(given, nullptr, 10));
    return std::random_device{}();
}

TEST(KeyShortcutTable, RandomBindsLeavesForgetsAndReloadsKeepTheRules)
{
    const unsigned seed = testSeed();
    std::cout << "seed " << seed << " (ORVIDE_TEST_SEED repeats it)" << std::endl;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Keys that bind are mixed with reserved ones such as 'Q' and 'I', so refused binds occur as
    // well. So few keys for twelve icons make rebinding a used key common.
    const std::vector<int> keys = {'1', '2', 'B', 'K', 116 /* F5 */, 'S', 'I', 'Q', 9, 32};

    // This vector owns the icons while the groups hold plain pointers to them, so an icon has to
    // leave the table before it leaves this list.
    std::vector<tz2::PtrOf<Icon>> live;
    for (int i = 0; i < 12; ++i) live.emplace_back(new Icon);
    // One key per icon is built into the map: assigning a new key replaces the old one, just as a
    // bind moves an icon.
    std::map<const Icon*, int> model; // the key each icon should carry; absent: none
    KeyShortcutTable table;

    auto someIcons = [&] {
        std::vector<Icon*> chosen;
        // The choice may be empty or name an icon twice, so both cases reach bind() and remove().
        const int count = std::uniform_int_distribution<int>(0, 4)(random);
        for (int i = 0; i < count && !live.empty(); ++i)
            chosen.push_back(live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(random)].get());
        return chosen;
    };

    for (int step = 0; step < 400; ++step) {
        std::string name;
        // Leave, forget and reload each take one of ten outcomes; the other seven bind, so that
        // the table keeps filling up.
        switch (std::uniform_int_distribution<int>(0, 9)(random)) {
        case 0: { // the row that takes the marked icons' keys away
            const std::vector<Icon*> icons = someIcons();
            for (Icon* icon : icons) {
                // The icon's own list is emptied here by the caller, and remove() then has to
                // bring the groups in line with it.
                icon->getKeyShortcuts().clear();
                model.erase(icon);
            }
            table.remove(icons);
            name = "leave";
            break;
        }
        case 1: { // an icon goes away
            // Here continue belongs to the for loop: the step is skipped together with its checks.
            if (live.empty()) continue;
            const size_t index = std::uniform_int_distribution<size_t>(0, live.size() - 1)(random);
            // The table lets go of the icon first; the erase below may destroy it, and a group
            // would be left with a dangling pointer.
            table.forgetIcon(live[index].get());
            model.erase(live[index].get());
            live.erase(live.begin() + static_cast<long>(index));
            name = "forget";
            break;
        }
        case 2: { // a snapshot gives the icons the keys they had, the table is made anew
            // A copy, because the rebuild replaces the groups it is compared with.
            const std::vector<KeyShortcutGroup> before = table.getGroups();
            table.rebuildFromIcons(live);
            ASSERT_EQ(table.getGroups().size(), before.size()) << "step " << step;
            for (const KeyShortcutGroup& group : before) {
                const KeyShortcutGroup* rebuilt = table.findGroup(group.key);
                ASSERT_NE(rebuilt, nullptr) << "step " << step;
                // Compared as sets, since a rebuild lists the icons in icon order and not in the
                // order in which they were bound.
                EXPECT_EQ(std::set<Icon*>(rebuilt->icons.begin(), rebuilt->icons.end()),
                          std::set<Icon*>(group.icons.begin(), group.icons.end()))
                    << "step " << step;
            }
            name = "reload";
            break;
        }
        default: { // bind or rebind
            const int key = keys[std::uniform_int_distribution<size_t>(0, keys.size() - 1)(random)];
            const std::vector<Icon*> icons = someIcons();
            // bind() must refuse a reserved key or an empty choice, and the model then stays as it
            // was, so the later checks also show that a refused bind changes nothing.
            const bool bindable = !KeyShortcutTable::isReservedKey(key) && !icons.empty();
            EXPECT_EQ(table.bind(key, icons), bindable) << "step " << step;
            if (bindable) {
                // The key's old icons lose it before the new ones get it; the other way round, the
                // new entries would be erased too. If '1' is on A and B and is bound to C, the
                // model keeps just C for '1'.
                for (auto entry = model.begin(); entry != model.end();)
                    entry = entry->second == key ? model.erase(entry) : std::next(entry);
                for (Icon* icon : icons) model[icon] = key;
            }
            name = "bind " + std::to_string(key);
            break;
        }
        }
        const std::string where = "step " + std::to_string(step) + " (" + name + ")";
        expectTableRules(table, live, where);
        for (const tz2::PtrOf<Icon>& icon : live) {
            const KeyShortcutGroup* group = nullptr;
            // Looks the icon up in the groups themselves and not through its key list, so the
            // model is held against the table directly.
            for (const KeyShortcutGroup& entry : table.getGroups())
                if (std::find(entry.icons.begin(), entry.icons.end(), icon.get()) != entry.icons.end()) group = &entry;
            const auto expected = model.find(icon.get());
            if (expected == model.end())
                EXPECT_EQ(group, nullptr) << where;
            else
                EXPECT_TRUE(group && group->key == expected->second) << where;
        }
        // The checks above are mostly non-fatal, so the run is ended here; later steps would
        // repeat the first error and bury it.
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(KeyShortcutTable, RebindingMovesIconsAndEmptiedGroupsGo)
{
    tz2::PtrOf<Icon> a = new Icon, b = new Icon, c = new Icon;
    KeyShortcutTable table;
    ASSERT_TRUE(table.bind('1', {a.get(), b.get()}));
    ASSERT_TRUE(table.bind('2', {c.get()}));
    // This takes a out of the group of '1', which leaves b there alone.
    ASSERT_TRUE(table.bind('3', {a.get(), a.get()}));
    EXPECT_EQ(table.findGroup('1')->icons, (std::vector<Icon*>{b.get()})) << "1 keeps what is left";
    EXPECT_EQ(table.findGroup('3')->icons, (std::vector<Icon*>{a.get()})) << "an icon listed twice is bound once";
    // One bind with three effects: c loses '2', b moves over from '1', and the group of '1' is
    // left empty and goes.
    ASSERT_TRUE(table.bind('2', {b.get()}));
    EXPECT_FALSE(table.hasGroup('1')) << "emptied";
    EXPECT_TRUE(c->getKeyShortcuts().empty()) << "the key's old icons lose it";
    EXPECT_EQ(b->getKeyShortcuts(), std::vector<int>{'2'});
    std::vector<int> order;
    for (const KeyShortcutGroup& group : table.getGroups()) order.push_back(group.key);
    // '2' was first bound before '3', but binding it again puts its group at the end.
    EXPECT_EQ(order, (std::vector<int>{'3', '2'})) << "the order of binding";
}

TEST(KeyShortcutTable, RebuildGivesEachIconOneKeyThatMayBeBound)
{
    struct Case {
        const char* name;
        // The list an icon holds before the rebuild, as damaged data might leave it; kept is what
        // the rebuild must write back into the icon.
        std::vector<int> stored;
        std::vector<int> kept;
    } cases[] = {
        {"one key", {'1'}, {'1'}},
        {"two keys: the first", {'5', '1'}, {'5'}},
        {"reserved first: the next", {'Q', '1'}, {'1'}},
        {"only reserved", {'I'}, {}},
        {"none", {}, {}},
    };
    std::vector<tz2::PtrOf<Icon>> icons;
    // One icon per case in the same order, so that an index fits both lists in the checks below.
    for (const Case& c : cases) {
        icons.emplace_back(new Icon);
        icons.back()->getKeyShortcuts() = c.stored;
    }
    KeyShortcutTable table;
    table.rebuildFromIcons(icons);
    for (size_t i = 0; i < icons.size(); ++i) EXPECT_EQ(icons[i]->getKeyShortcuts(), cases[i].kept) << cases[i].name;
    expectTableRules(table, icons, "rebuild");
    // The first and the third case end up with '1'. The second also had it stored but keeps '5',
    // so it must not appear here.
    EXPECT_EQ(table.findGroup('1')->icons, (std::vector<Icon*>{icons[0].get(), icons[2].get()})) << "icon order";
}

} // namespace
