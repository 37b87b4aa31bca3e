// A calendar date and time of day as a plain set of clamped fields, and its
// conversions to and from the Windows SYSTEMTIME and FILETIME forms.
//
// Whether a value is UTC or local time is the producer's business: file times
// converted with fileTimeToDateTime are UTC, getFileLastWriteTime (File.h)
// gives local time for display.
#pragma once

#include <string>

struct _SYSTEMTIME;
struct _FILETIME;

namespace tz2 {

class DateTime {
public:
    // Saturday, 1 January 2000, 00:00:00.000.
    DateTime() = default;

    // Every field through its setter; month and day of week are stored as given.
    void set(int year, int month, int dayOfWeek, int day, int hour, int minute, int second, int millisecond);

    // Clamped to 1601..30827, 1..31, 0..23, 0..59, 0..59 and 0..999: a value
    // outside its range becomes the nearest bound.
    void setYear(int year);
    void setDay(int day);
    void setHour(int hour);
    void setMinute(int minute);
    void setSecond(int second);
    void setMillisecond(int millisecond);
    // Stored unchanged (1 to 12 and 0 = Sunday to 6 by convention).
    void setMonth(int month) { m_iMonth = month; }
    void setDayOfWeek(int dayOfWeek) { m_iDayOfWeek = dayOfWeek; }

    int getYear() const { return m_iYear; }
    int getMonth() const { return m_iMonth; }
    int getDayOfWeek() const { return m_iDayOfWeek; }
    int getDay() const { return m_iDay; }
    int getHour() const { return m_iHour; }
    int getMinute() const { return m_iMinute; }
    int getSecond() const { return m_iSecond; }
    int getMillisecond() const { return m_iMillisecond; }

    bool operator==(const DateTime& other) const;
    bool operator!=(const DateTime& other) const { return !(*this == other); }

private:
    int m_iYear = 2000;
    int m_iMonth = 1;
    int m_iDayOfWeek = 6;
    int m_iDay = 1;
    int m_iHour = 0;
    int m_iMinute = 0;
    int m_iSecond = 0;
    int m_iMillisecond = 0;
};

void systemTimeToDateTime(DateTime& out, const _SYSTEMTIME& time);
void dateTimeToSystemTime(_SYSTEMTIME& out, const DateTime& value);

// Through FileTimeToSystemTime: the result is in UTC, as file times are.
// False (out unchanged) when the platform cannot convert the value.
bool fileTimeToDateTime(DateTime& out, const _FILETIME& time);

// The local time as the C run-time's asctime text ("Wed Jan 02 02:03:55 1980\n"),
// each byte widened to one wide character.
void currentAscTime(std::wstring& out);

} // namespace tz2
