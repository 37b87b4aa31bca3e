/*
 * Checks a block that keeps a list of sprite pointers and sorts it by the width of each sprite's
 * rectangle. The tests own the sprites, set their rectangles, add them to a block and read the
 * list back after sorting in either direction. Saving is covered too: linked child nodes are
 * stored with the block, while the sprite list and the enabled state are not.
 */
#include "scene/graphic/Sprite.h"
#include "scene/graphic/SpriteBlock.h"

#include "scene/graphic/GraphicTestSupport.h"
#include "scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tz2;
using scenetest::ByteWriter;

namespace {

class SpriteBlockTest : public graphictest::SceneRendererTest {};

// Width is right minus left; a null entry is shown as -1, which no rectangle with right at or
// beyond left can give.
std::vector<float> widthsOf(const SpriteBlock& block)
{
    std::vector<float> widths;
    for (const Sprite* s : block.getSprites())
        widths.push_back(s ? s->getUVPosSize().right - s->getUVPosSize().left : -1.0f);
    return widths;
}

TEST_F(SpriteBlockTest, NewBlockIsEnabledAndEmpty)
{
    Ptr created(createObjectByName("SpriteBlock"));
    auto* block = dynamic_cast<SpriteBlock*>(created.get());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(created->getRtti()->getBase(), &Node::classRtti());
    EXPECT_TRUE(block->isEnabled());
    EXPECT_TRUE(block->getSprites().empty());
    scenetest::expectPropertiesAndTags(SpriteBlock::classRtti(), {{"Enabled", "PropSpriteBlockEnabled"}});
    SpriteBlock::classRtti().setPropertyFromString("Enabled", block, L"0");
    EXPECT_FALSE(block->isEnabled());
}

TEST_F(SpriteBlockTest, RemoveTakesOnlyTheFirstEntry)
{
    Sprite a, b;
    SpriteBlock block;
    block.addSprite(&a);
    block.addSprite(&b);
    block.addSprite(&a);
    block.removeSprite(&a);
    // From a, b, a the front a goes and b, a remains. Removing a sprite that was never added
    // leaves the list alone.
    EXPECT_EQ(block.getSprites(), (std::vector<Sprite*>{&b, &a}));
    Sprite absent;
    block.removeSprite(&absent);
    EXPECT_EQ(block.getSprites(), (std::vector<Sprite*>{&b, &a}));
}

TEST_F(SpriteBlockTest, SortsByRelativeWidth)
{
    struct Case {
        bool descending;
        std::vector<float> expected;
    };
    const Case cases[] = {{false, {0.1f, 0.2f, 0.3f}}, {true, {0.3f, 0.2f, 0.1f}}};
    for (const Case& c : cases) {
        Sprite sprites[3];
        const float widths[] = {0.3f, 0.1f, 0.2f};
        SpriteBlock block;
        for (int i = 0; i < 3; ++i) {
            // The rectangles start at 0.5, so the right edges are 0.8, 0.6 and 0.7. Subtracting
            // 0.5 again brings rounding, for which EXPECT_FLOAT_EQ leaves room.
            sprites[i].setUVPosSize(RectFloat(0.5f, 0.0f, 0.5f + widths[i], 0.1f));
            block.addSprite(&sprites[i]);
        }
        block.sortSprites(c.descending);
        const std::vector<float> sorted = widthsOf(block);
        ASSERT_EQ(sorted.size(), 3u);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(sorted[i], c.expected[i]) << "descending " << c.descending;
    }
}

// Sprites of one width keep their order through every sort (forty, beyond
// what a sort leaves to insertion): the clouds of screen-space icons of one
// size do not swap from frame to frame.
TEST_F(SpriteBlockTest, EqualWidthsKeepTheirOrder)
{
    // Created at full size and never grown, so the addresses given to the block stay valid.
    std::vector<Sprite> sprites(40);
    SpriteBlock block;
    for (size_t i = 0; i < sprites.size(); ++i) {
        // Sprites 0, 3, 6 and so on are 0.1 wide, the others 0.2. The left edge is 0, so the right
        // edge alone can be compared as the width below.
        sprites[i].setUVPosSize(RectFloat(0.0f, 0.0f, i % 3 ? 0.2f : 0.1f, 0.1f));
        block.addSprite(&sprites[i]);
    }
    for (bool descending : {false, true, false}) {
        block.sortSprites(descending);
        const std::vector<Sprite*>& sorted = block.getSprites();
        for (size_t i = 1; i < sorted.size(); ++i) {
            const float a = sorted[i - 1]->getUVPosSize().right, b = sorted[i]->getUVPosSize().right;
            if (a == b)
                EXPECT_LT(sorted[i - 1], sorted[i]) << "descending " << descending << " at " << i;
            else
                EXPECT_EQ(a < b, !descending) << i;
        }
    }
}

TEST_F(SpriteBlockTest, NullEntriesSortAsTheNarrowest)
{
    Sprite wide;
    wide.setUVPosSize(RectFloat(0, 0, 0.5f, 0.5f));
    SpriteBlock block;
    block.addSprite(&wide);
    block.addSprite(nullptr);
    block.sortSprites(false);
    // Null goes first ascending and last descending: it moves with the direction and has no fixed
    // end of the list.
    EXPECT_EQ(block.getSprites(), (std::vector<Sprite*>{nullptr, &wide}));
    block.sortSprites(true);
    EXPECT_EQ(block.getSprites(), (std::vector<Sprite*>{&wide, nullptr}));
}

TEST_F(SpriteBlockTest, IsStoredAsANodeAndLoadsEnabledAndEmpty)
{
    Sprite member;
    SpriteBlock block;
    block.setName(L"backs");
    block.setEnabled(false);
    block.addSprite(&member);
    // The child is a real link and belongs to what is saved, unlike the sprite added above.
    block.addLink(new Node, links::Child());
    const scenetest::Bytes saved = scenetest::savedBytes(block);
    // The count is 2, for the block and its child node; the member sprite is not included. Only
    // this beginning of the file is compared.
    const scenetest::Bytes head = ByteWriter().int32(2).objectRecord("SpriteBlock", L"backs").bytes();
    // Stops the test before the next line would read past the end of a file that is too short.
    ASSERT_GE(saved.size(), head.size());
    EXPECT_EQ(scenetest::Bytes(saved.begin(), saved.begin() + head.size()), head);
    Ptr loaded = scenetest::roundTrip(block);
    auto* back = dynamic_cast<SpriteBlock*>(loaded.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getName(), L"backs");
    EXPECT_TRUE(back->isEnabled());
    EXPECT_TRUE(back->getSprites().empty());
    EXPECT_EQ(back->getLinkList(links::Child()).size(), 1u);
}

} // namespace
