/*
 * Checks a date and time value: its default, the bounds its setters keep, and its passage through
 * the Windows SYSTEMTIME and FILETIME structures. A table of member function pointers runs each
 * setter with its getter, and a further test sends a full row of bad values through set, which has
 * to clamp in the same way. The conversions compare whole values, so a field lost on the way shows
 * up.
 */
#include "fund/time/DateTime.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

TEST(DateTime, DefaultIsSaturdayFirstOfJanuary2000)
{
    tz2::DateTime d;
    EXPECT_EQ(d.getYear(), 2000);
    EXPECT_EQ(d.getMonth(), 1);
    EXPECT_EQ(d.getDayOfWeek(), 6);
    EXPECT_EQ(d.getDay(), 1);
    EXPECT_EQ(d.getHour(), 0);
    EXPECT_EQ(d.getMinute(), 0);
    EXPECT_EQ(d.getSecond(), 0);
    EXPECT_EQ(d.getMillisecond(), 0);
}

TEST(DateTime, SettersClampToTheNearestBound)
{
    struct Case {
        const char* field;
        void (tz2::DateTime::*set)(int);
        int (tz2::DateTime::*get)() const;
        int value;
        int expected;
    };
    using D = tz2::DateTime;
    // Month and weekday are stored as given, as the last two rows show with 13 and 9, so code that
    // uses them as an index cannot rely on a range.
    const Case cases[] = {
        {"year", &D::setYear, &D::getYear, 1600, 1601},
        {"year", &D::setYear, &D::getYear, 1601, 1601},
        {"year", &D::setYear, &D::getYear, 40000, 30827},
        {"year", &D::setYear, &D::getYear, 2024, 2024},
        {"day", &D::setDay, &D::getDay, 0, 1},
        {"day", &D::setDay, &D::getDay, 32, 31},
        {"day", &D::setDay, &D::getDay, 15, 15},
        {"hour", &D::setHour, &D::getHour, -1, 0},
        {"hour", &D::setHour, &D::getHour, 24, 23},
        {"minute", &D::setMinute, &D::getMinute, 60, 59},
        {"minute", &D::setMinute, &D::getMinute, -3, 0},
        {"second", &D::setSecond, &D::getSecond, 61, 59},
        {"ms", &D::setMillisecond, &D::getMillisecond, -5, 0},
        {"ms", &D::setMillisecond, &D::getMillisecond, 1000, 999},
        {"month", &D::setMonth, &D::getMonth, 13, 13},
        {"weekday", &D::setDayOfWeek, &D::getDayOfWeek, 9, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.value));
        // Each row gets a fresh object, so no earlier setter can affect its result.
        D d;
        (d.*c.set)(c.value);
        EXPECT_EQ((d.*c.get)(), c.expected);
    }
}

TEST(DateTime, SetGoesThroughTheSetters)
{
    tz2::DateTime d;
    // The weekday comes before the day: 7 is the weekday and is kept, while 0 is the day and
    // becomes 1.
    d.set(99999, 13, 7, 0, 25, -1, 75, 5000);
    EXPECT_EQ(d.getYear(), 30827);
    EXPECT_EQ(d.getMonth(), 13);
    EXPECT_EQ(d.getDayOfWeek(), 7);
    EXPECT_EQ(d.getDay(), 1);
    EXPECT_EQ(d.getHour(), 23);
    EXPECT_EQ(d.getMinute(), 0);
    EXPECT_EQ(d.getSecond(), 59);
    EXPECT_EQ(d.getMillisecond(), 999);
}

TEST(DateTime, SystemTimeAndFileTimeRoundTrip)
{
    SYSTEMTIME in = {};
    in.wYear = 2021;
    in.wMonth = 7;
    // A file time carries no weekday of its own; it follows from the date. This must therefore be
    // the true one for the comparison below: 1 July 2021 was a Thursday, 4 when Sunday is 0.
    in.wDayOfWeek = 4;
    in.wDay = 1;
    in.wHour = 12;
    in.wMinute = 34;
    in.wSecond = 56;
    in.wMilliseconds = 789;
    tz2::DateTime d;
    tz2::systemTimeToDateTime(d, in);
    SYSTEMTIME out = {};
    tz2::dateTimeToSystemTime(out, d);
    // Comparing bytes works because SYSTEMTIME is eight 16-bit fields without padding.
    EXPECT_EQ(memcmp(&in, &out, sizeof(in)), 0);

    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&in, &ft));
    tz2::DateTime fromFile;
    ASSERT_TRUE(tz2::fileTimeToDateTime(fromFile, ft));
    EXPECT_EQ(fromFile, d) << "file times convert as UTC, unchanged";

    // A FILETIME beyond the SYSTEMTIME range is refused, the output untouched.
    FILETIME bad;
    bad.dwHighDateTime = 0xFFFFFFFF;
    bad.dwLowDateTime = 0xFFFFFFFF;
    tz2::DateTime untouched;
    EXPECT_FALSE(tz2::fileTimeToDateTime(untouched, bad));
    EXPECT_EQ(untouched, tz2::DateTime());
}

TEST(DateTime, AscTimeTextEndsWithLineFeed)
{
    std::wstring text;
    tz2::currentAscTime(text);
    // "Www Mmm dd hh:mm:ss yyyy\n"
    ASSERT_EQ(text.size(), 25u);
    EXPECT_EQ(text.back(), L'\n');
    // "Www Mmm dd " takes 11 characters, so the hour fills indexes 11 and 12.
    EXPECT_EQ(text[13], L':');
    EXPECT_EQ(text[16], L':');
}

} // namespace
