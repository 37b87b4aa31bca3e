// The hotkey groups: which keys bind, the table's rules under seeded random
// binds, rebinds, leaves, forgets and reloads against a model, the rebuild
// from damaged key lists, and what a key flies to and marks through Tarvek.
#include "desktop/items/Group.h"
#include "desktop/items/Icon.h"
#include "desktop/items/KeyShortcutTable.h"
#include "scene/graphic/Sprite.h"
#include "scene/graphic/Text.h"
#include "support/HeadlessTarvek.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>

namespace {

using tz2test::HeadlessTarvek;

// Every rule the table keeps, and every live icon's keys are its group's.
void expectTableRules(const KeyShortcutTable& table, const std::vector<tz2::PtrOf<Icon>>& live, const std::string& step)
{
    std::set<int> keys;
    std::map<const Icon*, int> groupOf;
    for (const KeyShortcutGroup& group : table.getGroups()) {
        EXPECT_TRUE(keys.insert(group.key).second) << step << ": key " << group.key << " has two groups";
        EXPECT_FALSE(group.icons.empty()) << step << ": key " << group.key << " has an empty group";
        EXPECT_FALSE(KeyShortcutTable::isReservedKey(group.key)) << step << ": reserved key " << group.key;
        for (const Icon* icon : group.icons)
            EXPECT_TRUE(groupOf.emplace(icon, group.key).second) << step << ": an icon stands in two groups";
    }
    for (const tz2::PtrOf<Icon>& icon : live) {
        const auto found = groupOf.find(icon.get());
        const std::vector<int> expected = found == groupOf.end() ? std::vector<int>{} : std::vector<int>{found->second};
        EXPECT_EQ(icon->getKeyShortcuts(), expected) << step << ": an icon's keys are not its group's";
    }
}

unsigned testSeed()
{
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
    const std::vector<int> keys = {'1', '2', 'B', 'K', 116 /* F5 */, 'S', 'I', 'Q', 9, 32};

    std::vector<tz2::PtrOf<Icon>> live;
    for (int i = 0; i < 12; ++i) live.emplace_back(new Icon);
    std::map<const Icon*, int> model; // the key each icon should carry; absent: none
    KeyShortcutTable table;

    auto someIcons = [&] {
        std::vector<Icon*> chosen;
        const int count = std::uniform_int_distribution<int>(0, 4)(random);
        for (int i = 0; i < count && !live.empty(); ++i)
            chosen.push_back(live[std::uniform_int_distribution<size_t>(0, live.size() - 1)(random)].get());
        return chosen;
    };

    for (int step = 0; step < 400; ++step) {
        std::string name;
        switch (std::uniform_int_distribution<int>(0, 9)(random)) {
        case 0: { // the row that takes the marked icons' keys away
            const std::vector<Icon*> icons = someIcons();
            for (Icon* icon : icons) {
                icon->getKeyShortcuts().clear();
                model.erase(icon);
            }
            table.remove(icons);
            name = "leave";
            break;
        }
        case 1: { // an icon goes away
            if (live.empty()) continue;
            const size_t index = std::uniform_int_distribution<size_t>(0, live.size() - 1)(random);
            table.forgetIcon(live[index].get());
            model.erase(live[index].get());
            live.erase(live.begin() + static_cast<long>(index));
            name = "forget";
            break;
        }
        case 2: { // a snapshot gives the icons the keys they had, the table is made anew
            const std::vector<KeyShortcutGroup> before = table.getGroups();
            table.rebuildFromIcons(live);
            ASSERT_EQ(table.getGroups().size(), before.size()) << "step " << step;
            for (const KeyShortcutGroup& group : before) {
                const KeyShortcutGroup* rebuilt = table.findGroup(group.key);
                ASSERT_NE(rebuilt, nullptr) << "step " << step;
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
            const bool bindable = !KeyShortcutTable::isReservedKey(key) && !icons.empty();
            EXPECT_EQ(table.bind(key, icons), bindable) << "step " << step;
            if (bindable) {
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
            for (const KeyShortcutGroup& entry : table.getGroups())
                if (std::find(entry.icons.begin(), entry.icons.end(), icon.get()) != entry.icons.end()) group = &entry;
            const auto expected = model.find(icon.get());
            if (expected == model.end())
                EXPECT_EQ(group, nullptr) << where;
            else
                EXPECT_TRUE(group && group->key == expected->second) << where;
        }
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(KeyShortcutTable, RebindingMovesIconsAndEmptiedGroupsGo)
{
    tz2::PtrOf<Icon> a = new Icon, b = new Icon, c = new Icon;
    KeyShortcutTable table;
    ASSERT_TRUE(table.bind('1', {a.get(), b.get()}));
    ASSERT_TRUE(table.bind('2', {c.get()}));
    ASSERT_TRUE(table.bind('3', {a.get(), a.get()}));
    EXPECT_EQ(table.findGroup('1')->icons, (std::vector<Icon*>{b.get()})) << "1 keeps what is left";
    EXPECT_EQ(table.findGroup('3')->icons, (std::vector<Icon*>{a.get()})) << "an icon listed twice is bound once";
    ASSERT_TRUE(table.bind('2', {b.get()}));
    EXPECT_FALSE(table.hasGroup('1')) << "emptied";
    EXPECT_TRUE(c->getKeyShortcuts().empty()) << "the key's old icons lose it";
    EXPECT_EQ(b->getKeyShortcuts(), std::vector<int>{'2'});
    std::vector<int> order;
    for (const KeyShortcutGroup& group : table.getGroups()) order.push_back(group.key);
    EXPECT_EQ(order, (std::vector<int>{'3', '2'})) << "the order of binding";
}

TEST(KeyShortcutTable, RebuildGivesEachIconOneKeyThatMayBeBound)
{
    struct Case {
        const char* name;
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
    for (const Case& c : cases) {
        icons.emplace_back(new Icon);
        icons.back()->getKeyShortcuts() = c.stored;
    }
    KeyShortcutTable table;
    table.rebuildFromIcons(icons);
    for (size_t i = 0; i < icons.size(); ++i) EXPECT_EQ(icons[i]->getKeyShortcuts(), cases[i].kept) << cases[i].name;
    expectTableRules(table, icons, "rebuild");
    EXPECT_EQ(table.findGroup('1')->icons, (std::vector<Icon*>{icons[0].get(), icons[2].get()})) << "icon order";
}

// ---- Through the application -------------------------------------------------

class HotkeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Tarvek.setUp());
        ASSERT_TRUE(m_Tarvek.loadTexts(std::string(HeadlessTarvek::kIconTexts) +
                                       "textcenter\tkeyres\tKey reserved\n"
                                       "textcenter\tnoiconsmarked\tNothing marked\n"));
        m_Tarvek.setMonitors({tz2::RectInt(0, 0, 1000, 500)});
        m_Tarvek.overlays().centredMessage().attach(&m_Message, &m_Back, &m_Shadow);
        DesktopCalls& calls = m_Tarvek.calls();
        calls.unmarkAll = [this] {
            ++m_iUnmarks;
            for (Icon* icon : m_Tarvek.items().m_MarkedIcons) icon->setMarked(false);
            m_Tarvek.items().m_MarkedIcons.clear();
        };
        calls.isSingleMarkedGroupMarker = [this] {
            const std::vector<Icon*>& marked = m_Tarvek.items().m_MarkedIcons;
            return marked.size() == 1 && marked[0]->getGroup() && marked[0]->getGroup()->isMarker(marked[0]);
        };
        calls.zoomToTargetIcons = [this] { m_Flights.push_back(m_Tarvek.views().m_ZoomTargets); };
    }

    Icon* file(const wchar_t* name) { return m_Tarvek.makeIcon(std::wstring(L"C:/desktop/") + name, IconKind::File); }
    void mark(std::vector<Icon*> icons)
    {
        for (Icon* icon : icons) icon->setMarked(true);
        m_Tarvek.items().m_MarkedIcons = std::move(icons);
    }

    tz2test::ComScope m_Com;
    HeadlessTarvek m_Tarvek;
    tz2::Text m_Message;
    tz2::Sprite m_Back;
    tz2::Sprite m_Shadow;
    int m_iUnmarks = 0;
    std::vector<std::vector<Icon*>> m_Flights;
};

TEST_F(HotkeyTest, ReservedKeysAreRefusedOthersBind)
{
    struct Case {
        const char* name;
        int key;
        bool binds;
    } cases[] = {
        {"S", 'S', false},      {"W", 'W', false},          {"Delete", VK_DELETE, false},
        {"Tab", VK_TAB, false}, {"Space", VK_SPACE, false}, {"F2", VK_F2, false},
        {"I", 'I', false},      {"Q", 'Q', false},          {"1", '1', true},
        {"B", 'B', true},       {"F5", VK_F5, true},
    };
    Icon* icon = file(L"a.txt");
    mark({icon});
    for (const Case& c : cases) {
        EXPECT_EQ(m_Tarvek.assignKeyShortcut(c.key, {icon}), c.binds) << c.name;
        EXPECT_EQ(m_Tarvek.hasKeyShortcutGroup(c.key), c.binds) << c.name;
        if (c.binds) {
            EXPECT_EQ(icon->getKeyShortcuts(), std::vector<int>{c.key}) << c.name;
        }
    }
    EXPECT_EQ(m_Message.getText(), L"Key reserved") << "the first refusal's message";
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons, std::vector<Icon*>{icon}) << "a file stays marked";
}

TEST_F(HotkeyTest, NothingMarkedIsRefused)
{
    EXPECT_FALSE(m_Tarvek.assignKeyShortcut('1', {}));
    EXPECT_FALSE(m_Tarvek.hasKeyShortcutGroup('1'));
    EXPECT_EQ(m_Message.getText(), L"Nothing marked");
}

TEST_F(HotkeyTest, KeysFlyToAndMarkTheirIcons)
{
    Icon* a = file(L"a.txt");
    Icon* b = file(L"b.txt");
    Icon* member = file(L"c.txt");
    Icon* corners[2] = {m_Tarvek.makeIcon(m_Tarvek.themePath(L"point.png"), IconKind::GroupMarker),
                        m_Tarvek.makeIcon(m_Tarvek.themePath(L"point.png"), IconKind::GroupMarker)};
    tz2::PtrOf<Group> group = new Group;
    group->addMember(member);
    group->setMarker(GroupMarker::CornerTopLeft, corners[0]);
    group->setMarker(GroupMarker::CornerBottomRight, corners[1]);
    for (Icon* icon : {member, corners[0], corners[1]}) icon->setGroup(group.get());
    Icon* jumper = m_Tarvek.makeIcon(m_Tarvek.themePath(L"jump.png"), IconKind::Jumper);
    m_Tarvek.views().m_DesktopView = CameraView{1.0f, 2.0f, 0.5f, 0.5f};
    jumper->storeCurrentView();
    m_Tarvek.views().m_DesktopView = CameraView{0.0f, 0.0f, 1.0f, 1.0f};

    mark({b, a});
    ASSERT_TRUE(m_Tarvek.assignKeyShortcut('1', {b, a}));
    mark({corners[0]});
    ASSERT_TRUE(m_Tarvek.assignKeyShortcut('2', {corners[0]}));
    EXPECT_TRUE(m_Tarvek.items().m_MarkedIcons.empty()) << "a lone group marker is unmarked after binding";
    mark({jumper});
    ASSERT_TRUE(m_Tarvek.assignKeyShortcut('3', {jumper}));
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons, std::vector<Icon*>{jumper}) << "a jump location stays marked";

    ASSERT_TRUE(m_Tarvek.zoomToKeyShortcutIcons('1'));
    ASSERT_TRUE(m_Tarvek.zoomToKeyShortcutIcons('2'));
    ASSERT_EQ(m_Flights.size(), 2u);
    EXPECT_EQ(m_Flights[0], (std::vector<Icon*>{b, a})) << "the icons in the order they were marked";
    EXPECT_EQ(m_Flights[1], (std::vector<Icon*>{member, corners[0], corners[1]})) << "the marker's whole group";
    ASSERT_TRUE(m_Tarvek.zoomToKeyShortcutIcons('3'));
    EXPECT_EQ(m_Flights.size(), 2u) << "a jump location flies to its view, not to itself";
    EXPECT_TRUE(m_Tarvek.views().m_CameraMove.moving);
    EXPECT_EQ(m_Tarvek.views().m_CameraMove.moveTargetOffset, tz2::Vector2Float(1.0f, 2.0f));
    EXPECT_FALSE(m_Tarvek.zoomToKeyShortcutIcons('4'));

    const int unmarksBefore = m_iUnmarks;
    ASSERT_TRUE(m_Tarvek.selectKeyShortcutIcons('2'));
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons, (std::vector<Icon*>{member, corners[0], corners[1]}));
    EXPECT_TRUE(member->isMarked() && corners[1]->isMarked());
    ASSERT_TRUE(m_Tarvek.selectKeyShortcutIcons('1'));
    EXPECT_EQ(m_Tarvek.items().m_MarkedIcons, (std::vector<Icon*>{b, a}));
    EXPECT_FALSE(member->isMarked()) << "marking unmarks first";
    EXPECT_EQ(m_iUnmarks, unmarksBefore + 2);
    EXPECT_FALSE(m_Tarvek.selectKeyShortcutIcons('4'));

    m_Tarvek.removeFromKeyShortcutGroups({a, b});
    EXPECT_FALSE(m_Tarvek.hasKeyShortcutGroup('1'));
    group->setMarker(GroupMarker::CornerTopLeft, nullptr);
    group->setMarker(GroupMarker::CornerBottomRight, nullptr);
    for (Icon* icon : {member, corners[0], corners[1]}) icon->setGroup(nullptr);
}

} // namespace
