/*
 * Checks the conversion of vectors, rectangles, colours and matrices to wide strings and back.
 * Writing puts components in field order with single spaces, and reading accepts other white space
 * between them. tryFromString resets its target to start values, fills in numbers until one is
 * missing, and reports whether the text held enough of them. A false result therefore still
 * changes the target, which is why the tests preload it with other values.
 */
#include "fund/math/MathText.h"

#include <gtest/gtest.h>

#include <string>

using tz2::fromString;
using tz2::toWString;
using tz2::tryFromString;

TEST(MathText, WritesComponentsInFieldOrderWithSingleSpaces)
{
    EXPECT_EQ(toWString(tz2::Vector2Float(1.5f, -2)), L"1.5 -2");
    EXPECT_EQ(toWString(tz2::Vector2Int(-3, 4)), L"-3 4");
    EXPECT_EQ(toWString(tz2::Vector3Float(1, 2.5f, -3)), L"1 2.5 -3");
    // Numbers appear with up to six significant digits; 1e6 would need seven, so it switches to
    // exponent form.
    EXPECT_EQ(toWString(tz2::Vector4Float(0.25f, 0, 1e6f, -1)), L"0.25 0 1e+06 -1");
    EXPECT_EQ(toWString(tz2::RectFloat(0.1f, 0.2f, 0.3f, 0.4f)), L"0.1 0.2 0.3 0.4");
    EXPECT_EQ(toWString(tz2::RectInt(-1, 2, 300, 4000)), L"-1 2 300 4000");
    EXPECT_EQ(toWString(tz2::ColorRGBAUChar(255, 0, 0, 255)), L"255 0 0 255");
    EXPECT_EQ(toWString(tz2::ColorRGBAFloat(1, 0.5f, 0, 1)), L"1 0.5 0 1");
}

TEST(MathText, MatrixIsWrittenRowByRow)
{
    // Each row but the last ends in a space and a carriage return with line feed; the last has
    // nothing after it.
    EXPECT_EQ(toWString(tz2::Matrix4()), L"1 0 0 0 \r\n0 1 0 0 \r\n0 0 1 0 \r\n0 0 0 1");
    tz2::Matrix4 m;
    m.setTranslation(7, 8, 9);
    // Element 1 is row 0, column 1, so a transposed writer would put the 2 in the second line.
    m.m[1] = 2;
    EXPECT_EQ(toWString(m), L"1 2 0 0 \r\n0 1 0 0 \r\n0 0 1 0 \r\n7 8 9 1");
}

TEST(MathText, ReadsComponentsSeparatedByAnyWhiteSpace)
{
    tz2::Vector3Float v(9, 9, 9);
    EXPECT_TRUE(tryFromString(L" 1\t2.5\r\n -3", v));
    EXPECT_EQ(v, tz2::Vector3Float(1, 2.5f, -3));

    EXPECT_EQ(fromString<tz2::Vector2Float>(L"0.5 0.25"), tz2::Vector2Float(0.5f, 0.25f));
    EXPECT_EQ(fromString<tz2::Vector2Int>(L"-3  4"), tz2::Vector2Int(-3, 4));
    EXPECT_EQ(fromString<tz2::Vector4Float>(L"1 2 3 4"), tz2::Vector4Float(1, 2, 3, 4));
    EXPECT_EQ(fromString<tz2::RectFloat>(L"0.1 0.2 0.3 0.4"), tz2::RectFloat(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(fromString<tz2::RectInt>(L"-1 2 300 4000"), tz2::RectInt(-1, 2, 300, 4000));
    EXPECT_EQ(fromString<tz2::ColorRGBAFloat>(L"0.25 0.5 0.75 1"), tz2::ColorRGBAFloat(0.25f, 0.5f, 0.75f, 1));
}

TEST(MathText, ByteColourChannelsKeepTheirLowByte)
{
    tz2::ColorRGBAUChar color;
    // Out-of-range numbers don't fail the read. They are reduced modulo 256: 256 becomes 0, 511
    // becomes 255 and -1 becomes 255.
    EXPECT_TRUE(tryFromString(L"256 1 2 3", color));
    EXPECT_EQ(color, tz2::ColorRGBAUChar(0, 1, 2, 3));
    EXPECT_TRUE(tryFromString(L"511 -1 255 0", color));
    EXPECT_EQ(color, tz2::ColorRGBAUChar(255, 255, 255, 0));
}

TEST(MathText, ShortTextsKeepTheStartValuesForMissingComponents)
{
    struct Case {
        const char* name;
        const wchar_t* text;
        tz2::ColorRGBAFloat expected;
    };
    // The nines must be gone even for empty text, because missing channels become 0. Reading ends
    // at the first word, so the two ones after "x" are not used.
    const Case cases[] = {
        {"empty", L"", {0, 0, 0, 0}},
        {"two numbers", L"0.5 0.25", {0.5f, 0.25f, 0, 0}},
        {"stops at a word", L"0.5 x 1 1", {0.5f, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tz2::ColorRGBAFloat color(9, 9, 9, 9);
        EXPECT_FALSE(tryFromString(c.text, color));
        EXPECT_EQ(color, c.expected);
    }

    tz2::Vector3Float v(9, 9, 9);
    EXPECT_FALSE(tryFromString(L"4", v));
    EXPECT_EQ(v, tz2::Vector3Float(4, 0, 0));
    tz2::RectInt rect(9, 9, 9, 9);
    EXPECT_FALSE(tryFromString(L"1 2 3", rect));
    EXPECT_EQ(rect, tz2::RectInt(1, 2, 3, 0));
}

TEST(MathText, MatrixReadStartsFromIdentity)
{
    tz2::Matrix4 m;
    m.setTranslation(5, 5, 5);
    // Sixteen numbers replace the whole matrix, including the earlier translation.
    EXPECT_TRUE(tryFromString(toWString(tz2::Matrix4()), m));
    EXPECT_EQ(m, tz2::Matrix4());

    // Four numbers set row 0 and keep rows 1 to 3 of the identity.
    tz2::Matrix4 partial;
    // If reading began from the old contents, this scale of 3 would survive on the diagonal of
    // rows 1 and 2.
    partial.setScale(3, 3, 3);
    EXPECT_FALSE(tryFromString(L"2 3 4 5", partial));
    tz2::Matrix4 expected;
    expected.m[0] = 2;
    expected.m[1] = 3;
    expected.m[2] = 4;
    expected.m[3] = 5;
    EXPECT_EQ(partial, expected);

    // Extra numbers after the sixteenth are ignored.
    const tz2::Matrix4 read = fromString<tz2::Matrix4>(L"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17");
    for (int k = 0; k < 16; ++k) EXPECT_EQ(read.m[k], static_cast<float>(k + 1)) << k;
}

TEST(MathText, WrittenValuesReadBack)
{
    tz2::Matrix4 m;
    m.rotateY(0.5f);
    m.setTranslation(-10, 20.5f, 3);
    const tz2::Matrix4 read = fromString<tz2::Matrix4>(toWString(m));
    // Six digits of text can't hold a full float, so the matrix is compared with a tolerance; the
    // byte and int values below come back exactly.
    for (int k = 0; k < 16; ++k) EXPECT_NEAR(read.m[k], m.m[k], 1e-5f) << k;

    const tz2::ColorRGBAUChar color(1, 128, 254, 255);
    EXPECT_EQ(fromString<tz2::ColorRGBAUChar>(toWString(color)), color);
    const tz2::RectInt rect(-5, 0, 1920, 1080);
    EXPECT_EQ(fromString<tz2::RectInt>(toWString(rect)), rect);
}
