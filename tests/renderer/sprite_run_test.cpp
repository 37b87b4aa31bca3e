// The order a block's held-back sprites are drawn in: each texture and
// tint's sprites together, but never a sprite before an earlier one whose
// screen area it meets (renderer_dx9_test compares the pixels of a busy
// block so drawn with those of its sprites in their own order); their own
// order wherever that cannot be told.
#include "renderer/SpriteRun.h"

#include "fund/image/Image.h"
#include "support/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using tz2::ColorRGBAUChar;

// A sprite of a 10 x 10 source at (x, y) on a 200 x 100 target, of texture
// `texture` (0 or 1) and tint `tint`.
struct Placed {
    int texture;
    float x, y;
    int tint = 0;
    enum class Matrix { Plain, None, BehindTheEye, NotFinite } matrix = Matrix::Plain;
};

std::vector<uint32_t> orderOf(const std::vector<Placed>& sprites)
{
    static tz2test::RecordingTexture textures[2] = {tz2test::RecordingTexture(nullptr),
                                                    tz2test::RecordingTexture(nullptr)};
    tz2::SpriteRun run;
    run.begin(200, 100);
    for (const Placed& sprite : sprites) {
        tz2::Matrix4 matrix;
        matrix.setTranslation(sprite.x, sprite.y, 0.0f);
        if (sprite.matrix == Placed::Matrix::BehindTheEye) matrix(3, 3) = -1.0f;
        if (sprite.matrix == Placed::Matrix::NotFinite) matrix(3, 0) = std::nanf("");
        run.add(&textures[sprite.texture], tz2::RectInt(0, 0, 10, 10), ColorRGBAUChar(255, 255, 255, 255),
                ColorRGBAUChar(uint8_t(sprite.tint), 0, 0, 0),
                sprite.matrix == Placed::Matrix::None ? nullptr : &matrix);
    }
    return run.drawOrder();
}

TEST(SpriteRun, DrawsEachTexturesSpritesTogetherWithoutPassingOneTheyMeet)
{
    using M = Placed::Matrix;
    const struct Case {
        const char* name;
        std::vector<Placed> sprites;
        std::vector<uint32_t> order;
    } cases[] = {
        {"apart: by texture, in their order within it", {{0, 0, 0}, {1, 20, 0}, {0, 40, 0}, {1, 60, 0}}, {0, 2, 1, 3}},
        {"a picture and its label under it, twice", {{0, 0, 0}, {1, 0, 10}, {0, 50, 0}, {1, 50, 10}}, {0, 2, 1, 3}},
        {"one meets an earlier one of the other texture: after it", {{0, 0, 0}, {1, 5, 5}, {0, 100, 0}}, {0, 2, 1}},
        {"a chain of meetings keeps its order", {{0, 0, 0}, {1, 5, 5}, {0, 10, 10}, {1, 100, 0}}, {0, 3, 1, 2}},
        {"one texture meeting itself is one group", {{0, 0, 0}, {0, 5, 5}, {1, 100, 0}, {0, 50, 50}}, {0, 1, 3, 2}},
        {"less than two pixels apart still meets (the device's rounding)",
         {{0, 0, 0}, {1, 11.5f, 0}, {0, 100, 0}},
         {0, 2, 1}},
        {"another tint is another group", {{0, 0, 0}, {0, 20, 0, 7}, {0, 40, 0}, {0, 60, 0, 7}}, {0, 2, 1, 3}},
        {"off the target: meets nothing", {{0, 0, 0}, {1, -50, 0}, {0, -45, 0}, {1, 100, 0}}, {0, 2, 1, 3}},
        {"a corner behind the eye meets everything",
         {{0, 0, 0}, {1, 100, 0, 0, M::BehindTheEye}, {0, 150, 0}},
         {0, 1, 2}},
        {"a value not finite meets everything", {{0, 0, 0}, {1, 100, 0, 0, M::NotFinite}, {0, 150, 0}}, {0, 1, 2}},
        {"one without a matrix keeps the whole run in order",
         {{0, 0, 0}, {1, 20, 0}, {0, 40, 0, 0, M::None}},
         {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(orderOf(c.sprites), c.order);
    }
}

TEST(SpriteRun, SpritesPiledOnEachOtherKeepTheirOwnOrder)
{
    // Every sprite meets the one before it, of the other texture.
    std::vector<Placed> piled;
    for (int i = 0; i < 2000; ++i) piled.push_back(Placed{i % 2, 50.0f + float(i % 7), 40.0f});
    const std::vector<uint32_t> order = orderOf(piled);
    ASSERT_EQ(order.size(), piled.size());
    for (uint32_t i = 0; i < order.size(); ++i) ASSERT_EQ(order[i], i);
    // A run of one, and an empty one.
    EXPECT_EQ(orderOf({{1, 0, 0}}), std::vector<uint32_t>{0});
    EXPECT_TRUE(orderOf({}).empty());
}

} // namespace
