/*
 * Pins down how numbers, bools and strings of both character widths turn into each other. Tables
 * of cases drive toWString in one direction, and tryFromString together with fromString in the
 * other; both readers are held to the same expected value, so a failed read has to give zero from
 * either. readNumber is tested apart because it carries a position through a text with several
 * numbers. The last test joins the directions and reads back what was written. The process locale
 * is shared state, and the test that changes it puts it back.
 */
#include "fund/scalartypes/string/StringConversion.h"

#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <cmath>
#include <string>

using tz2::fromString;
using tz2::toWString;
using tz2::tryFromString;

TEST(StringConversion, IntegersToText)
{
    EXPECT_EQ(toWString(0), L"0");
    EXPECT_EQ(toWString(-1), L"-1");
    EXPECT_EQ(toWString(1234567), L"1234567"); // no digit grouping
    EXPECT_EQ(toWString(INT_MIN), L"-2147483648");
    // Converting -1 to unsigned gives 2^32 - 1; a writer that went through int would print "-1"
    // here.
    EXPECT_EQ(toWString(static_cast<unsigned>(-1)), L"4294967295");
    // The value lies above INT_MAX (2147483647), so it also shows that unsigned long is not
    // squeezed through int.
    EXPECT_EQ(toWString(4000000000ul), L"4000000000");
    EXPECT_EQ(toWString(true), L"1");
    EXPECT_EQ(toWString(false), L"0");
}

TEST(StringConversion, FloatsToTextInDefaultStreamFormat)
{
    struct Case {
        float value;
        const wchar_t* text;
    };
    // The default format keeps six significant digits and drops trailing zeros. 123456 fits, while
    // 1234567 has seven digits and is rounded to 1.23457e+06. Exponent form begins at 1e6 upwards
    // and below 1e-4, so 0.0001 stays plain and 0.00001 becomes 1e-05.
    const Case cases[] = {
        {0.0f, L"0"},
        {1.0f, L"1"},
        {0.5f, L"0.5"},
        {-2.25f, L"-2.25"},
        {0.1f, L"0.1"},
        {123456.0f, L"123456"},
        {1234567.0f, L"1.23457e+06"},
        {1e6f, L"1e+06"},
        {0.0001f, L"0.0001"},
        {0.00001f, L"1e-05"},
        {3.14159265f, L"3.14159"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(toWString(c.value), c.text);
    }
}

TEST(StringConversion, NumbersStayInCFormatUnderAnotherLocale)
{
    // A process locale with a decimal comma must not change the file formats.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // The text behind the pointer may be overwritten by the next setlocale call, so it is copied
    // before the locale changes.
    const std::string saved = previous ? previous : "C";
    // The second name is tried only if the first is refused. When both fail the locale is still
    // the old one, so the skip has nothing to restore.
    if (!std::setlocale(LC_ALL, "German_Germany.1252") && !std::setlocale(LC_ALL, "de_DE"))
        GTEST_SKIP() << "no German locale available";
    // Only the two conversions run under the decimal comma; their results are kept and checked
    // once the old locale is back. A reader that followed the locale would stop at the '.' and
    // return 2.
    const std::wstring written = toWString(1.5f);
    const float read = fromString<float>(L"2.5");
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(written, L"1.5");
    EXPECT_EQ(read, 2.5f);
}

TEST(StringConversion, NarrowAndWideByCharacterValue)
{
    // Where char is signed, 0xE9 and 0x80 are negative. Widening them without a step through
    // unsigned char would extend the sign and give 0xFFE9 and 0xFF80 in a 16-bit wchar_t.
    const std::string narrow("A\xE9\x80z", 4);
    const std::wstring wide = tz2::toWide(narrow);
    ASSERT_EQ(wide.size(), 4u);
    EXPECT_EQ(wide[0], L'A');
    EXPECT_EQ(wide[1], static_cast<wchar_t>(0xE9)); // a byte above 127 keeps its value
    EXPECT_EQ(wide[2], static_cast<wchar_t>(0x80));
    EXPECT_EQ(tz2::toNarrow(wide), narrow);

    // Narrowing keeps the low byte of each character: 0x20AC becomes 0xAC and 0x0141 becomes 0x41,
    // the letter 'A', so such text does not survive a round trip. The braces list single
    // characters so that the zero counts as one of them; building from a plain literal would end
    // there.
    const std::wstring above255 = {L'a', static_cast<wchar_t>(0x20AC), static_cast<wchar_t>(0x0141), L'\0', L'b'};
    const std::string cut = tz2::toNarrow(above255);
    ASSERT_EQ(cut.size(), 5u); // same length, embedded zero kept
    EXPECT_EQ(static_cast<unsigned char>(cut[1]), 0xACu);
    EXPECT_EQ(static_cast<unsigned char>(cut[2]), 0x41u);
    EXPECT_EQ(cut[3], '\0');
    EXPECT_EQ(cut[4], 'b');
    EXPECT_EQ(tz2::toWide(""), L"");
}

TEST(StringConversion, ReadsInt)
{
    struct Case {
        const wchar_t* text;
        bool parses;
        int value;
    };
    // Leading blanks are skipped, one sign may stand directly before the digits, and whatever
    // follows the digits is ignored. "- 5" fails because a blank parts the sign from its digit. A
    // number out of range is refused rather than clamped: 2147483648, one above INT_MAX, gives 0
    // and not INT_MAX.
    const Case cases[] = {
        {L"42", true, 42},
        {L"-17", true, -17},
        {L"+5", true, 5},
        {L"  \t\r\n 8", true, 8},
        {L"12abc", true, 12},
        {L"3 4", true, 3},
        {L"007", true, 7},
        {L"2147483647", true, INT_MAX},
        {L"-2147483648", true, INT_MIN},
        {L"2147483648", false, 0},
        {L"-2147483649", false, 0},
        {L"99999999999999999999999", false, 0},
        {L"", false, 0},
        {L"   ", false, 0},
        {L"abc", false, 0},
        {L"-", false, 0},
        {L"- 5", false, 0},
        {L".5", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        // No row expects -99, so a failed read that left the output alone would be caught: failure
        // has to store 0.
        int value = -99;
        EXPECT_EQ(tryFromString<int>(c.text, value), c.parses);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(fromString<int>(c.text), c.value);
    }
}

TEST(StringConversion, ReadsUnsigned)
{
    struct Case {
        const wchar_t* text;
        bool parses;
        unsigned value;
    };
    // The first two rows sit on either side of the limit: 2^32 - 1 is read, 2^32 is refused.
    const Case cases[] = {
        {L"4294967295", true, 4294967295u},
        {L"4294967296", false, 0u},
        {L"-1", true, 4294967295u}, // a minus sign negates within the type, as a stream reads it
        {L"17x", true, 17u},
        {L"x", false, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        unsigned value = 99;
        EXPECT_EQ(tryFromString<unsigned>(c.text, value), c.parses);
        EXPECT_EQ(value, c.value);
        // unsigned long has 32 bits on Windows, so the same rows, including the overflow at
        // 4294967296, hold for it.
        unsigned long longValue = 99;
        EXPECT_EQ(tryFromString<unsigned long>(c.text, longValue), c.parses);
        EXPECT_EQ(longValue, c.value);
    }
}

TEST(StringConversion, ReadsBoolAsZeroOrOne)
{
    struct Case {
        const wchar_t* text;
        bool parses;
        bool value;
    };
    // The whole number counts, not its first digit: "1abc" reads as 1, but "10" is ten and is
    // refused instead of stopping after the 1. The words true and false are not accepted.
    const Case cases[] = {
        {L"1", true, true},      {L"0", true, false},      {L" 1", true, true},   {L"1abc", true, true},
        {L"+1", true, true},     {L"2", false, false},     {L"-1", false, false}, {L"10", false, false},
        {L"true", false, false}, {L"false", false, false}, {L"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        // A bool has no spare value to mark an unwritten output, so it starts as the opposite of
        // the expected one.
        bool value = !c.value;
        EXPECT_EQ(tryFromString<bool>(c.text, value), c.parses);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(fromString<bool>(c.text), c.value);
    }
}

TEST(StringConversion, ReadsFloat)
{
    struct Case {
        const wchar_t* text;
        bool parses;
        float value;
    };
    // One digit on either side of the point is enough, so ".5" and "5." are read and "." is not.
    // An unfinished exponent is given back: "2e+" yields the 2 before it.
    const Case cases[] = {
        {L" 2.5e1", true, 25.0f},   {L"1.5 2", true, 1.5f},
        {L"-0.25", true, -0.25f},   {L"+3", true, 3.0f},
        {L".5", true, 0.5f},        {L"5.", true, 5.0f},
        {L"1e+2", true, 100.0f},    {L"1E-2", true, 0.01f},
        {L"1e", true, 1.0f}, // an exponent letter without digits is not part of the number
        {L"2e+", true, 2.0f},       {L"3.5f", true, 3.5f},
        {L"12abc", true, 12.0f},    {L"0x10", true, 0.0f},  // no hexadecimal form: reads the 0
        {L"1,5", true, 1.0f},                               // the decimal point is always '.'
        {L"3.4e38", true, 3.4e38f}, {L"1e39", false, 0.0f}, // out of range
        {L"inf", false, 0.0f},      {L"nan", false, 0.0f},
        {L"", false, 0.0f},         {L".", false, 0.0f},
        {L"-", false, 0.0f},        {L"e5", false, 0.0f},
        {L"abc", false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        float value = -99.0f;
        EXPECT_EQ(tryFromString<float>(c.text, value), c.parses);
        // The comparison is exact, so the reader has to land on the same float as the compiler's
        // literal, even for 0.01 and 3.4e38, which have no exact binary form.
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(fromString<float>(c.text), c.value);
    }
}

TEST(StringConversion, ReadingStopsAtTheEndOfTheText)
{
    // The text is the first two characters of a longer buffer; nothing after
    // them may be read.
    const wchar_t buffer[] = L"12345";
    const std::wstring text(buffer, 2);
    EXPECT_EQ(fromString<int>(text), 12);
    EXPECT_EQ(fromString<float>(std::wstring(buffer, 3)), 123.0f);
    const wchar_t exponent[] = L"1e5";
    // The string holds just "1e", which reads as 1; going on to the 5 would give 100000.
    EXPECT_EQ(fromString<float>(std::wstring(exponent, 2)), 1.0f);
    // An embedded zero ends the number like any other non-digit.
    EXPECT_EQ(fromString<int>(std::wstring(L"4\0"
                                           L"2",
                                           3)),
              4);
}

TEST(StringConversion, ReadNumberMovesPastEachNumber)
{
    const std::wstring text = L" 1 -2.5\t3x";
    // The position goes in and comes out, so each call starts where the one before stopped. In
    // this text the numbers end at indexes 2, 7 and 9, the last being the 'x'.
    std::size_t pos = 0;
    int first = 0;
    ASSERT_TRUE(tz2::readNumber(text, pos, first));
    EXPECT_EQ(first, 1);
    float second = 0;
    ASSERT_TRUE(tz2::readNumber(text, pos, second));
    EXPECT_EQ(second, -2.5f);
    int third = 0;
    ASSERT_TRUE(tz2::readNumber(text, pos, third));
    EXPECT_EQ(third, 3);
    const std::size_t atX = pos;
    // Starting from 7 shows that a failed read stores 0. The position must stay put, so that a
    // caller can go on from the text that was not a number.
    float fourth = 7;
    EXPECT_FALSE(tz2::readNumber(text, pos, fourth));
    EXPECT_EQ(fourth, 0.0f);
    EXPECT_EQ(pos, atX);
}

TEST(StringConversion, WrittenNumbersReadBack)
{
    for (int value : {0, 1, -1, 77, INT_MAX, INT_MIN}) EXPECT_EQ(fromString<int>(toWString(value)), value);
    for (bool value : {false, true}) EXPECT_EQ(fromString<bool>(toWString(value)), value);
    // Text holds six significant digits, so floats are compared within a millionth of their size:
    // about 0.12 for 123456, and exactly for 0.
    for (float value : {0.0f, 0.1f, -2.5f, 1e-5f, 123456.0f, 1.5e20f}) {
        const float read = fromString<float>(toWString(value));
        EXPECT_NEAR(read, value, std::fabs(value) * 1e-6f) << value;
    }
}
