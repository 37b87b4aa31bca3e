/*
 * Checks a block that holds a list of renderables and sorts it by a key each renderable supplies.
 * A small test renderable with a fixed key and tie-break stands in for real ones, and the block is
 * given plain pointers to objects the tests own. The sort is checked against hand-written orders,
 * against the rules for neighbouring entries, and against std::stable_sort using the same key
 * comparison. The remaining tests cover adding, removing and saving, where the list and the
 * enabled state turn out not to be stored.
 */
#include "scene/graphic/RenderBlock.h"
#include "scene/graphic/Renderable.h"
#include "scene/graphic/SortOrder.h"

#include "scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace tz2;
using scenetest::ByteWriter;

namespace {

// The key is a public field so that a test can change it between sorts. The call counter is raised
// only through getSortKey, so it shows whether a sort really asked for the key.
class KeyedRenderable : public Renderable {
public:
    explicit KeyedRenderable(float key, unsigned tieBreak = 0) : m_fKey(key), m_uTieBreak(tieBreak) {}
    float getSortKey() override
    {
        ++m_iKeyCalls;
        return m_fKey;
    }
    unsigned getSortTieBreak() override { return m_uTieBreak; }
    float m_fKey;
    unsigned m_uTieBreak;
    int m_iKeyCalls = 0;
};

std::vector<float> keysOf(const RenderBlock& block)
{
    std::vector<float> keys;
    // Null entries are shown as -1, so tests that use this helper with null entries should avoid
    // -1 as a real key. The field is read directly, which leaves the call counter untouched.
    for (Renderable* r : block.getRenderables()) keys.push_back(r ? static_cast<KeyedRenderable*>(r)->m_fKey : -1.0f);
    return keys;
}

TEST(RenderBlock, NewBlockIsEnabledAndEmpty)
{
    Ptr created(createObjectByName("RenderBlock"));
    auto* block = dynamic_cast<RenderBlock*>(created.get());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(created->getRtti()->getBase(), &Node::classRtti());
    EXPECT_TRUE(block->isEnabled());
    EXPECT_TRUE(block->getRenderables().empty());
    scenetest::expectPropertiesAndTags(RenderBlock::classRtti(), {{"Enabled", "PropRenderBlockEnabled"}});
    RenderBlock::classRtti().setPropertyFromString("Enabled", block, L"0");
    EXPECT_FALSE(block->isEnabled());
}

TEST(RenderBlock, RemoveTakesOnlyTheFirstEntry)
{
    KeyedRenderable a(1), b(2);
    RenderBlock block;
    block.addRenderable(&a);
    block.addRenderable(&b);
    block.addRenderable(&a);
    block.removeRenderable(&a);
    // The list was a, b, a. Removing a takes the front one and leaves b, a, so the keys read 2, 1.
    // Removing an entry that is not in the list changes nothing.
    EXPECT_EQ(keysOf(block), (std::vector<float>{2, 1}));
    KeyedRenderable absent(9);
    block.removeRenderable(&absent);
    EXPECT_EQ(keysOf(block), (std::vector<float>{2, 1}));
}

TEST(RenderBlock, SortsByKeyInEitherDirection)
{
    struct Case {
        std::vector<float> keys;
        bool descending;
        std::vector<float> expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {{5, 1, 3}, true, {5, 3, 1}},
        {{5, 1, 3}, false, {1, 3, 5}},
        {{2, 2, 1}, false, {1, 2, 2}},
        // A key that is no number sorts as the smallest, keeping the order
        // strict (a sort with an inconsistent order may run off the array).
        {{4, nan, 1, nan, 3, 2, nan, 6, 5, 0, 9, 8, 7, nan, 12, 11, 10, 15, 14, 13},
         true,
         {15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, nan, nan, nan, nan}},
    };
    for (const Case& c : cases) {
        // The block stores addresses, so they are handed over only after this vector is filled;
        // growing it later would leave the block with dangling pointers.
        std::vector<KeyedRenderable> items;
        for (float key : c.keys) items.emplace_back(key);
        RenderBlock block;
        for (KeyedRenderable& item : items) block.addRenderable(&item);
        block.sortRenderables(c.descending);
        const std::vector<float> sorted = keysOf(block);
        ASSERT_EQ(sorted.size(), c.expected.size());
        for (size_t i = 0; i < sorted.size(); ++i) {
            // NaN is not equal to itself, so EXPECT_EQ would fail even in the right position.
            if (std::isnan(c.expected[i]))
                EXPECT_TRUE(std::isnan(sorted[i])) << "index " << i;
            else
                EXPECT_EQ(sorted[i], c.expected[i]) << "index " << i;
        }
    }
}

// Equal keys: the tie-break decides in the sort's direction, and entries
// equal in both keep their order, sort after sort (forty of them, beyond
// what a sort leaves to insertion).
TEST(RenderBlock, EqualKeysGoByTheTieBreakAndOtherwiseKeepTheirOrder)
{
    std::vector<KeyedRenderable> items;
    items.reserve(40);
    // Makes four groups of ten: entry 0 has key 2 and tie-break 7, entry 1 has 1 and 7, entry 2
    // has 2 and 3, entry 3 has 1 and 3, and so on. Ascending, the order is therefore 3, 7, 11 and
    // onwards, then 1, 5, then 2, 6, then 0, 4.
    for (unsigned i = 0; i < 40; ++i) items.emplace_back(i % 2 ? 1.0f : 2.0f, i % 4 < 2 ? 7u : 3u);
    RenderBlock block;
    for (KeyedRenderable& item : items) block.addRenderable(&item);
    for (bool descending : {false, true, false}) {
        SCOPED_TRACE(descending ? "descending" : "ascending");
        // The second and third pass sort a list that is already in order, which must leave it
        // unchanged.
        for (int pass = 0; pass < 3; ++pass) {
            block.sortRenderables(descending);
            const std::vector<Renderable*>& sorted = block.getRenderables();
            ASSERT_EQ(sorted.size(), items.size());
            for (size_t i = 1; i < sorted.size(); ++i) {
                const auto* a = static_cast<const KeyedRenderable*>(sorted[i - 1]);
                const auto* b = static_cast<const KeyedRenderable*>(sorted[i]);
                if (a->m_fKey != b->m_fKey) {
                    EXPECT_EQ(a->m_fKey < b->m_fKey, !descending) << i;
                } else if (a->m_uTieBreak != b->m_uTieBreak) {
                    EXPECT_EQ(a->m_uTieBreak < b->m_uTieBreak, !descending) << i;
                } else {
                    // The items lie in one vector and were added from front to back, so a lower
                    // address means added earlier. This holds in both directions, since a
                    // descending sort must not reverse equal entries.
                    EXPECT_LT(a, b) << "equal entries keep the order they were added in, at " << i;
                }
            }
        }
    }
}

// Many entries of few keys and tie-breaks (NaN, -0 and null entries among
// them), sorted again and again with their keys changed in between: every
// sort leaves the order a stable sort by the documented comparison leaves.
TEST(RenderBlock, SortsAsAStableSortByTheComparisonDoes)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float keys[] = {nan, -1.0f, -0.0f, 0.0f, 0.5f, 2.0f, 2.0f, 7.0f};
    std::vector<KeyedRenderable> items;
    items.reserve(300);
    unsigned seed = 12345;
    // A generator with a fixed start gives the same numbers on every run, so a failure can be
    // repeated. The unsigned arithmetic wraps by definition, and the result lies between 0 and
    // 32767.
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFFu;
    };
    for (int i = 0; i < 300; ++i) items.emplace_back(keys[next() % 8], next() % 3);
    RenderBlock block;
    // About one entry in 29 is added as null instead of the item.
    for (KeyedRenderable& item : items) block.addRenderable(next() % 29 ? &item : nullptr);
    for (const bool descending : {false, true, true, false}) {
        for (int pass = 0; pass < 3; ++pass) {
            SCOPED_TRACE(testing::Message() << (descending ? "descending" : "ascending") << ", pass " << pass);
            // Some keys change, as the icons' sizes do between frames.
            for (KeyedRenderable& item : items)
                if (next() % 5 == 0) item.m_fKey = keys[next() % 8];
            // Copied from the block's present order and not from items, because a stable sort
            // keeps equal entries as the previous sort left them. The copy is taken after the keys
            // have changed and before the block sorts.
            std::vector<Renderable*> expected = block.getRenderables();
            // For the comparison a null entry counts as key NaN with tie-break 0, so it is level
            // with a real entry that has exactly those values, and the two keep their order.
            const auto key = [nan](Renderable* r) { return r ? static_cast<KeyedRenderable*>(r)->m_fKey : nan; };
            const auto tieBreak = [](Renderable* r) { return r ? static_cast<KeyedRenderable*>(r)->m_uTieBreak : 0u; };
            // The key is tested both ways round; only when neither entry comes before the other
            // does the tie-break decide, and it follows the direction of the sort.
            std::stable_sort(expected.begin(), expected.end(), [&](Renderable* a, Renderable* b) {
                if (isKeyBefore(key(a), key(b), descending)) return true;
                if (isKeyBefore(key(b), key(a), descending)) return false;
                return descending ? tieBreak(a) > tieBreak(b) : tieBreak(a) < tieBreak(b);
            });
            block.sortRenderables(descending);
            EXPECT_EQ(block.getRenderables(), expected);
        }
    }
}

TEST(RenderBlock, SortAsksTheKeysAfreshAndPutsNullEntriesFirstAscending)
{
    KeyedRenderable a(3), b(1);
    RenderBlock block;
    block.addRenderable(&a);
    block.addRenderable(nullptr);
    block.addRenderable(&b);
    block.sortRenderables(false);
    EXPECT_EQ(keysOf(block), (std::vector<float>{-1, 1, 3}));
    // The sort is the only thing in this test that calls getSortKey, so a count above zero proves
    // the keys were asked for during it.
    EXPECT_GT(a.m_iKeyCalls, 0);
    EXPECT_GT(b.m_iKeyCalls, 0);
}

TEST(RenderBlock, IsStoredAsANodeAndLoadsEnabledAndEmpty)
{
    KeyedRenderable a(1);
    RenderBlock block;
    block.setName(L"icons");
    block.setEnabled(false);
    block.addRenderable(&a);
    // After the name come only -888 and 0; neither the disabled state nor the added renderable
    // leaves a trace. That is why the loaded block is enabled although the saved one was not.
    EXPECT_EQ(scenetest::savedBytes(block),
              ByteWriter().int32(1).objectRecord("RenderBlock", L"icons").int32(-888).int32(0).bytes());
    Ptr loaded = scenetest::roundTrip(block);
    auto* back = dynamic_cast<RenderBlock*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getName(), L"icons");
    EXPECT_TRUE(back->isEnabled());
    EXPECT_TRUE(back->getRenderables().empty());
}

} // namespace
