/*
 * Checks how colours are laid out in memory and how they are packed into 32-bit ARGB and 16-bit
 * 5-6-5 values. Layout tests copy objects into byte arrays, since channel order in memory differs
 * between the RGBA and BGR forms. Packing tests compare against argb(), which builds the expected
 * word independently of the colour classes. Float channels are clamped and truncated, and byte
 * channels are scaled down with flooring.
 */
#include "fund/math/Color.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

using tz2::ColorBGRUChar;
using tz2::ColorR5G6B5;
using tz2::ColorRGBAFloat;
using tz2::ColorRGBAUChar;
using tz2::ColorRGBFloat;

namespace {

// Unsigned parameters keep 255 << 24 out of signed overflow. Nothing is masked, so each argument
// must be 0 to 255 or it spills into the neighbouring channel.
std::uint32_t argb(unsigned a, unsigned r, unsigned g, unsigned b) { return a << 24 | r << 16 | g << 8 | b; }

} // namespace

TEST(Color, LayoutsMatchPixelMemory)
{
    // The sizes rule out padding, which the memcpy calls below depend on.
    static_assert(sizeof(ColorRGBAUChar) == 4, "four bytes");
    static_assert(sizeof(ColorBGRUChar) == 3, "three bytes, no alpha");
    static_assert(sizeof(ColorRGBAFloat) == 16 && sizeof(ColorRGBFloat) == 12, "float channels");
    static_assert(std::is_trivially_copyable<ColorRGBAUChar>::value, "plain value");
    static_assert(std::is_trivially_copyable<ColorBGRUChar>::value, "plain value");

    const ColorRGBAUChar rgba(1, 2, 3, 4);
    unsigned char bytes[4];
    std::memcpy(bytes, &rgba, 4);
    EXPECT_EQ(bytes[0], 1); // red first
    EXPECT_EQ(bytes[3], 4);

    const ColorBGRUChar bgr(5, 6, 7);
    // Copies three bytes only; bytes[3] still holds the alpha from the RGBA check.
    std::memcpy(bytes, &bgr, 3);
    EXPECT_EQ(bytes[0], 5); // blue first
    EXPECT_EQ(bgr.r, 7);
}

TEST(Color, DefaultsAreZero)
{
    EXPECT_EQ(ColorRGBAUChar(), ColorRGBAUChar(0, 0, 0, 0));
    EXPECT_EQ(ColorRGBAFloat(), ColorRGBAFloat(0, 0, 0, 0));
    EXPECT_EQ(ColorRGBFloat(), ColorRGBFloat(0, 0, 0));
    EXPECT_EQ(ColorBGRUChar(), ColorBGRUChar(0, 0, 0));
    EXPECT_EQ(ColorR5G6B5().value, 0u);
}

TEST(Color, SetAndBgrAssignmentCopyChannels)
{
    ColorRGBAUChar color;
    color.set(ColorRGBAUChar(10, 20, 30, 40));
    EXPECT_EQ(color, ColorRGBAUChar(10, 20, 30, 40));

    ColorBGRUChar bgr;
    // The assignment drops alpha 40 and stores blue first, so 10, 20, 30 appears in memory as 30,
    // 20, 10.
    bgr = color;
    unsigned char bytes[3];
    std::memcpy(bytes, &bgr, 3);
    EXPECT_EQ(bytes[0], 30);
    EXPECT_EQ(bytes[1], 20);
    EXPECT_EQ(bytes[2], 10);
}

TEST(ColorRGBAFloat, ToARGBTruncatesAndClampsChannels)
{
    struct Case {
        const char* name;
        ColorRGBAFloat color;
        std::uint32_t expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each channel is scaled by 255 and truncated: 0.5 gives 127.5 and packs as 127, 0.999 gives
    // 254.7 and packs as 254. Without the clamp 1.5 would give 382, whose low byte is 126. A NaN
    // channel becomes 0 and leaves its neighbours alone.
    const Case cases[] = {
        {"opaque red", {1, 0, 0, 1}, argb(255, 255, 0, 0)},
        {"zero", {0, 0, 0, 0}, 0u},
        {"half grey truncates", {0.5f, 0.5f, 0.5f, 1}, argb(255, 127, 127, 127)},
        {"just below one", {0.999f, 0, 0, 0}, argb(0, 254, 0, 0)},
        {"channel order", {0.2f, 0.4f, 0.6f, 0.8f}, argb(204, 51, 102, 153)},
        {"overbright clamps, not wraps", {1.5f, 2, 0, 1.01f}, argb(255, 255, 255, 0)},
        {"negative clamps to zero", {-0.5f, 0, -1, 1}, argb(255, 0, 0, 0)},
        {"not a number packs as zero", {nan, 1, 1, 1}, argb(255, 0, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.color.toARGB(), c.expected);
    }
}

TEST(Color, OtherFormsPackToARGBWithOpaqueAlphaWhereTheyHaveNone)
{
    EXPECT_EQ(ColorRGBFloat(1, 0.5f, 0).toARGB(), argb(255, 255, 127, 0));
    EXPECT_EQ(ColorRGBFloat(3, -1, 0.2f).toARGB(), argb(255, 255, 0, 51));
    EXPECT_EQ(ColorRGBAUChar(1, 2, 3, 4).toARGB(), argb(4, 1, 2, 3));
    // The constructor takes blue first, so red is 1 here.
    EXPECT_EQ(ColorBGRUChar(3, 2, 1).toARGB(), argb(255, 1, 2, 3));
}

TEST(ColorR5G6B5, FromBytesMapsFullChannelsToFullFields)
{
    struct Case {
        const char* name;
        ColorRGBAUChar color;
        std::uint32_t value;
    };
    // Red and blue scale as c * 31 / 255 and green as c * 63 / 255, both floored: 128 gives 15 and
    // 31. A red of 8 gives 0.97 and so 0, where a plain shift by 3 would give 1; 9 gives 1.09 and
    // so 1. Alpha has no influence.
    const Case cases[] = {
        {"white", {255, 255, 255, 0}, 65535u},
        {"black", {0, 0, 0, 255}, 0u},
        {"red", {255, 0, 0, 255}, 63488u},
        {"green", {0, 255, 0, 255}, 2016u},
        {"blue", {0, 0, 255, 255}, 31u},
        {"middle floors", {128, 128, 128, 0}, (15u * 64 + 31) * 32 + 15},
        {"small values floor to zero", {8, 4, 8, 0}, 0u},
        {"just enough for one step", {9, 5, 9, 0}, (1u * 64 + 1) * 32 + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColorR5G6B5(c.color).value, c.value);
    }
}

TEST(ColorR5G6B5, FieldsAndBytes)
{
    ColorR5G6B5 color;
    // The low byte comes first: 248 * 256 + 31 = 63519. The upper five bits of 248 are all set,
    // which makes red 31 and leaves green 0.
    color.setBytes(31, 248);
    EXPECT_EQ(color.value, 63519u);
    EXPECT_EQ(color.red(), 31u);
    EXPECT_EQ(color.green(), 0u);
    EXPECT_EQ(color.blue(), 31u);
    EXPECT_EQ(color.lowByte(), 31);
    EXPECT_EQ(color.highByte(), 248);

    color.set(10, 40, 20);
    EXPECT_EQ(color.red(), 10u);
    EXPECT_EQ(color.green(), 40u);
    EXPECT_EQ(color.blue(), 20u);
    EXPECT_EQ(color.value, (10u << 11) | (40u << 5) | 20u);

    ColorR5G6B5 low;
    // Compares 255 with 256, so swapped bytes would reverse the result.
    low.setBytes(0xFF, 0x00);
    ColorR5G6B5 high;
    high.setBytes(0x00, 0x01);
    EXPECT_TRUE(high > low); // unsigned packed order, high byte counts more
    EXPECT_FALSE(low > high);
    EXPECT_FALSE(low > low);
}
