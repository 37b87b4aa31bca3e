// Where a texture's levels hold ink: unknown texels count as ink, a write
// replaces exactly the texels it covers (across the words of a row), and
// the kept answers follow the writes.
#include "renderer/TextureInk.h"

#include "fund/image/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tz2::ColorRGBAUChar;
using tz2::RectInt;

// A picture of `width` x `height`, transparent but for the pixels of `inked`
// (alpha 1, the faintest ink there is).
tz2::Image pictureWith(int width, int height, const std::vector<std::pair<int, int>>& inked)
{
    tz2::Image picture(width, height);
    for (const auto& [x, y] : inked) picture.setPixel(x, y, ColorRGBAUChar(0, 0, 0, 1));
    return picture;
}

std::string boxText(bool found, const RectInt& box)
{
    if (!found) return "none";
    return std::to_string(box.left) + "," + std::to_string(box.top) + "," + std::to_string(box.right) + "," +
           std::to_string(box.bottom);
}

TEST(TextureInk, LevelsHaveTheDevicesSizesAndStartAsInk)
{
    tz2::TextureInk ink;
    EXPECT_FALSE(ink.isKnown());
    RectInt box;
    EXPECT_FALSE(ink.inkWithin(0, RectInt(0, 0, 4, 4), box)) << "a map never reset has no level";

    ink.reset(300, 20, 4);
    ASSERT_TRUE(ink.isKnown());
    ASSERT_EQ(ink.getLevelCount(), 4);
    const int widths[] = {300, 150, 75, 37}, heights[] = {20, 10, 5, 2};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(ink.getLevelWidth(k), widths[k]);
        EXPECT_EQ(ink.getLevelHeight(k), heights[k]);
        // Nothing written yet: every texel counts as ink, the window clipped
        // to the level.
        ASSERT_TRUE(ink.inkWithin(k, RectInt(-5, -5, 1000, 1000), box));
        EXPECT_EQ(boxText(true, box), boxText(true, RectInt(0, 0, widths[k], heights[k])));
    }
    ink.forget();
    EXPECT_FALSE(ink.isKnown());
    EXPECT_FALSE(ink.inkWithin(0, RectInt(0, 0, 4, 4), box));
}

TEST(TextureInk, AWriteReplacesTheTexelsItCoversAndNoOthers)
{
    // A 200 x 4 level: a transparent picture over all of it, then pictures
    // with ink at the edges of the 64-bit words of a row.
    tz2::TextureInk ink;
    ink.reset(200, 4, 1);
    ink.write(0, 0, 0, pictureWith(200, 4, {}));
    RectInt box;
    EXPECT_FALSE(ink.inkWithin(0, RectInt(0, 0, 200, 4), box)) << "all written transparent";

    ink.write(0, 60, 1, pictureWith(10, 2, {{3, 0}, {4, 1}})); // texels 63 and 64
    const struct {
        const char* name;
        RectInt window;
        std::string expected;
    } cases[] = {
        {"the whole level", RectInt(0, 0, 200, 4), "63,1,65,3"},
        {"left of the word edge", RectInt(0, 0, 64, 4), "63,1,64,2"},
        {"right of the word edge", RectInt(64, 0, 200, 4), "64,2,65,3"},
        {"beside the ink", RectInt(65, 0, 200, 4), "none"},
        {"the row above", RectInt(0, 0, 200, 1), "none"},
        {"outside the level", RectInt(200, 0, 300, 4), "none"},
    };
    for (const auto& c : cases) {
        const bool found = ink.inkWithin(0, c.window, box);
        EXPECT_EQ(boxText(found, box), c.expected) << c.name;
    }

    // A picture partly outside the level writes its part inside; an
    // overwrite with transparent texels takes the ink away again.
    ink.write(0, 190, -1, pictureWith(20, 3, {{9, 2}, {15, 2}}));
    EXPECT_EQ(boxText(ink.inkWithin(0, RectInt(100, 0, 200, 4), box), box), "199,1,200,2");
    ink.write(0, 63, 1, pictureWith(2, 2, {}));
    EXPECT_EQ(boxText(ink.inkWithin(0, RectInt(0, 0, 150, 4), box), box), "none");
    // A level the map lacks takes nothing.
    ink.write(3, 0, 0, pictureWith(4, 4, {{0, 0}}));
    EXPECT_EQ(boxText(ink.inkWithin(0, RectInt(0, 0, 150, 4), box), box), "none");
}

TEST(TextureInk, InkAroundASourceFollowsTheWrites)
{
    // Two cells of 16 x 4 side by side; the first holds ink in its middle.
    tz2::TextureInk ink;
    ink.reset(32, 4, 3);
    for (int k = 0; k < 3; ++k) ink.write(k, 0, 0, pictureWith(32 >> k, 4 >> k, {}));
    ink.write(0, 0, 0, pictureWith(16, 4, {{7, 1}, {8, 2}}));
    ink.write(1, 0, 0, pictureWith(8, 2, {{3, 0}, {4, 1}}));
    ink.write(2, 0, 0, pictureWith(4, 1, {{1, 0}, {2, 0}}));

    const std::vector<RectInt>& first = ink.inkAround(RectInt(0, 0, 16, 4), 2);
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(boxText(true, first[0]), "7,1,9,3");
    EXPECT_EQ(boxText(true, first[1]), "3,0,5,2");
    EXPECT_EQ(boxText(true, first[2]), "1,0,3,1");
    // The second cell's window reaches the first cell's ink only where the
    // levels' texels grow: at level 2 (4 texels of level 0 a texel) its
    // window starts at texel 4 - 1 - 2 = 1.
    const std::vector<RectInt> second = ink.inkAround(RectInt(16, 0, 32, 4), 2);
    EXPECT_TRUE(second[0].left >= second[0].right);
    EXPECT_TRUE(second[1].left >= second[1].right);
    EXPECT_EQ(boxText(true, second[2]), "1,0,3,1");

    // Ink written into the second cell is seen by the next question.
    ink.write(0, 16, 0, pictureWith(16, 4, {{15, 3}}));
    EXPECT_EQ(boxText(true, ink.inkAround(RectInt(16, 0, 32, 4), 2)[0]), "31,3,32,4");
}

} // namespace
