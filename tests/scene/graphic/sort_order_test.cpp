/*
 * Checks the two building blocks of a stable sort by float key. One turns a key and a direction
 * into an unsigned number whose plain order equals the key comparison; the other sorts pairs of a
 * 64-bit key and an index and tells whether anything moved. The first is checked against the
 * comparison function itself, the second against orders written out by hand.
 */
#include "scene/graphic/SortOrder.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace tz2;

namespace {

// Every pair of keys, the awkward ones among them: the numbers' order is the
// comparison's, in both directions, and keys that neither comes before get
// one number.
TEST(SortOrder, KeyBitsOrderKeysAsTheComparisonDoes)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Eighteen keys give 324 ordered pairs in each direction, including each key with itself.
    // 0.02f and 0.020000001f are neighbouring floats, so a conversion that loses the last bit
    // would make them equal.
    const float keys[] = {std::numeric_limits<float>::quiet_NaN(),
                          -std::numeric_limits<float>::quiet_NaN(),
                          -inf,
                          -std::numeric_limits<float>::max(),
                          -2.5f,
                          -1.0f,
                          -std::numeric_limits<float>::min(),
                          -std::numeric_limits<float>::denorm_min(),
                          -0.0f,
                          0.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::min(),
                          0.02f,
                          0.020000001f,
                          1.0f,
                          2.5f,
                          std::numeric_limits<float>::max(),
                          inf};
    for (const bool descending : {false, true})
        for (const float a : keys)
            for (const float b : keys) {
                SCOPED_TRACE(testing::Message() << a << " " << b << (descending ? " descending" : " ascending"));
                const std::uint32_t bitsA = keyBits(a, descending), bitsB = keyBits(b, descending);
                EXPECT_EQ(bitsA < bitsB, isKeyBefore(a, b, descending));
                // Equal numbers must mean exactly that neither key comes first; otherwise a later
                // tie-break would be skipped or wrongly applied.
                EXPECT_EQ(bitsA == bitsB, !isKeyBefore(a, b, descending) && !isKeyBefore(b, a, descending));
            }
}

TEST(SortOrder, KeyedIndexesGoAsAStableSortByKey)
{
    struct Case {
        std::vector<std::uint64_t> keys;
        bool moved;
        std::vector<std::uint32_t> order;
    };
    // The flag is false when the entries were already in order, which includes no entries, one
    // entry and equal neighbours. With keys 3, 1, 3, 1, 3 the two ones come first as indexes 1 and
    // 3, followed by 0, 2, 4. The last case uses keys beyond 32 bits.
    const Case cases[] = {
        {{}, false, {}},
        {{7}, false, {0}},
        {{1, 2, 2, 5}, false, {0, 1, 2, 3}},
        {{5, 2, 1}, true, {2, 1, 0}},
        {{3, 1, 3, 1, 3}, true, {1, 3, 0, 2, 4}},
        {{~0ull, 0, ~0ull, 1ull << 32}, true, {1, 3, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case of " << c.keys.size() << " keys, first order " << c.order.size());
        std::vector<KeyedIndex> entries;
        // The index records the starting position, so the indexes read after sorting show where
        // each entry came from.
        for (size_t i = 0; i < c.keys.size(); ++i) entries.push_back(KeyedIndex{c.keys[i], std::uint32_t(i)});
        EXPECT_EQ(sortKeyedIndexes(entries), c.moved);
        std::vector<std::uint32_t> order;
        for (const KeyedIndex& entry : entries) order.push_back(entry.index);
        EXPECT_EQ(order, c.order);
    }
}

} // namespace
